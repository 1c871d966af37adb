// The portable profile on real SQLite files: an export imported into a fresh profile gives the
// same keys, types and values; a damaged, cut or foreign file, or a profile that already holds
// keys, leaves the stored profile exactly as it was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "TempDir.h"
#include "engine/sqlite/ProfileExport.h"
#include "engine/sqlite/SqliteStore.h"

namespace paddock::test {
namespace {

std::vector<PreferenceEntry> Stored(const std::string& path) {
    SqliteStore s(path);
    return s.Entries();
}

// Every type with its awkward values: a float's sign of zero and its extremes, an empty string,
// bytes that are not text, a long value, keys that sort oddly.
void FillCareer(SqliteStore& s) {
    s.SetInt("Money", 1234567);
    s.SetInt("RacerPoints18", -7);
    s.SetInt("Min", std::numeric_limits<int32_t>::min());
    s.SetFloat("BestTime_speedway", 71.125f);
    s.SetFloat("NegZero", -0.0f);
    s.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    s.SetFloat("Huge", std::numeric_limits<float>::max());
    s.SetString("PlayerName", "Ayrton \xc3\xa9");
    s.SetString("Empty", "");
    s.SetString("Binary", std::string("a\0b\xff", 4));
    s.SetString("Long", std::string(100000, 'x'));
    s.SetString("a", "first");
    s.SetString("Z", "capital");
    s.Save();
}

void ExpectSame(const std::vector<PreferenceEntry>& a, const std::vector<PreferenceEntry>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].key, b[i].key);
        ASSERT_EQ(a[i].value.index(), b[i].value.index()) << a[i].key;
        if (const auto* f = std::get_if<float>(&a[i].value)) {
            EXPECT_EQ(std::bit_cast<uint32_t>(*f),
                      std::bit_cast<uint32_t>(std::get<float>(b[i].value)))
                << a[i].key;
        } else {
            EXPECT_TRUE(a[i].value == b[i].value) << a[i].key;
        }
    }
}

class ProfileExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            SqliteStore s(dir.File("home.sqlite"));
            FillCareer(s);
            std::string error;
            ASSERT_TRUE(ProfileExport::Export(s, exported, error)) << error;
        }
        // The profile an import must not harm.
        SqliteStore other(dir.File("other.sqlite"));
        other.SetInt("Money", 5);
        other.SetString("OnlyHere", "kept");
        other.Save();
    }

    ProfileExport::Imported Import(const std::string& file, const std::string& profile,
                                   bool replace, std::string& message) {
        SqliteStore s(dir.File(profile));
        return ProfileExport::Import(file, s, replace, message);
    }

    TempDir dir;
    std::string exported = dir.File("driver.paddockprofile");
};

TEST_F(ProfileExportTest, AnImportIntoAFreshProfileGivesEveryKeyTypeAndValue) {
    std::string message;
    ASSERT_EQ(Import(exported, "fresh.sqlite", false, message), ProfileExport::Imported::Done)
        << message;
    ExpectSame(Stored(dir.File("home.sqlite")), Stored(dir.File("fresh.sqlite")));
    EXPECT_EQ(Stored(dir.File("fresh.sqlite")).size(), 13u);
}

TEST_F(ProfileExportTest, AProfileThatHoldsKeysIsReplacedOnlyWhenAskedAndThenWhole) {
    const auto before = Stored(dir.File("other.sqlite"));
    std::string message;
    EXPECT_EQ(Import(exported, "other.sqlite", false, message), ProfileExport::Imported::NotEmpty);
    EXPECT_NE(message.find("--force"), std::string::npos) << message;
    ExpectSame(Stored(dir.File("other.sqlite")), before);

    ASSERT_EQ(Import(exported, "other.sqlite", true, message), ProfileExport::Imported::Done);
    // The old keys are gone, not merged: the profile is the exported one.
    ExpectSame(Stored(dir.File("other.sqlite")), Stored(dir.File("home.sqlite")));
}

TEST_F(ProfileExportTest, EveryFlippedBitIsRefusedAndChangesNothing) {
    const std::string good = TempDir::ReadBytes(exported);
    const auto before = Stored(dir.File("other.sqlite"));
    // A bit of every part of the file: the header, each key's length, type and value, the
    // checksum; a stride keeps the long value from taking all the time.
    for (size_t at = 0; at < good.size(); at += (at > 400 && at + 400 < good.size()) ? 997 : 1) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ (1 << (at % 8)));
        const std::string file = dir.File("flipped");
        TempDir::WriteBytes(file, bad);
        std::string message;
        ASSERT_EQ(Import(file, "other.sqlite", true, message), ProfileExport::Imported::Refused)
            << "byte " << at;
    }
    ExpectSame(Stored(dir.File("other.sqlite")), before);
}

TEST_F(ProfileExportTest, CutForeignAndMissingFilesAreRefusedWithAReason) {
    const std::string good = TempDir::ReadBytes(exported);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a paddock profile export"},
        {"header only", good.substr(0, 20), "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"without its checksum", good.substr(0, good.size() - 32), "cut short"},
        {"with bytes after it", good + "x", "bytes after its end"},
        {"a profile file", TempDir::ReadBytes(dir.File("home.sqlite")), "not a paddock profile"},
        {"another format",
         [&] {
             std::string b = good;
             b[16] = 9;
             return b;
         }(),
         "export format 9"},
    };
    const auto before = Stored(dir.File("other.sqlite"));
    for (const Case& c : cases) {
        const std::string file = dir.File("case");
        TempDir::WriteBytes(file, c.bytes);
        std::string message;
        EXPECT_EQ(Import(file, "other.sqlite", true, message), ProfileExport::Imported::Refused)
            << c.name;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("unchanged"), std::string::npos) << c.name << ": " << message;
    }
    std::string message;
    EXPECT_EQ(Import(dir.File("no-such-file"), "other.sqlite", true, message),
              ProfileExport::Imported::Refused);
    ExpectSame(Stored(dir.File("other.sqlite")), before);
}

TEST_F(ProfileExportTest, AnExportOfANewerProfileLayoutIsRefused) {
    std::string bytes = ProfileExport::Serialize(
        {{"Money", 3}}, static_cast<uint32_t>(SqliteStore::kFirstVersion + 50));
    std::string error;
    EXPECT_FALSE(ProfileExport::Parse(bytes, SqliteStore::kFirstVersion, error));
    EXPECT_NE(error.find("newer game"), std::string::npos) << error;
}

}  // namespace
}  // namespace paddock::test
