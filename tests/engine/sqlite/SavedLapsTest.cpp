// The time-trial ghost and the lap records of a track, kept in a real profile file across a
// restart of the game, and what is done with values that are damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "race/GhostRecording.h"
#include "race/LapRecords.h"

namespace paddock {
namespace {

using test::TempDir;
using Sample = GhostVehicle::Sample;

// Builds a made-up lap that is the same on each call with the same arguments. Sample i belongs to
// time i * 0.02, on a circle of radius 100, so Lap(3000, 0) ends at t = 59.98. The offset shifts
// x, which lets a test tell two laps apart by position as well as by length.
std::vector<Sample> Lap(int samples, float offset) {
    std::vector<Sample> lap;
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        lap.push_back(std::make_shared<GhostVehicle::VehiclePositions>(
            Vector3(std::sin(t) * 100 + offset, 0.5f, std::cos(t) * 100),
            Quaternion(0, std::sin(t / 2), 0, std::cos(t / 2)), Vector3(t * 360, -0.0f, 1e-30f)));
    }
    return lap;
}

// Compares the numbers exactly, without a tolerance, because a saved ghost must come back
// unchanged. The size check has to be fatal: the loop indexes b by the length of a. A fatal
// failure leaves just this helper, and the calling test goes on.
void ExpectSameSamples(const std::vector<Sample>& a, const std::vector<Sample>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i]->pos, b[i]->pos);
        EXPECT_EQ(a[i]->rot.x, b[i]->rot.x);
        EXPECT_EQ(a[i]->rot.y, b[i]->rot.y);
        EXPECT_EQ(a[i]->rot.z, b[i]->rot.z);
        EXPECT_EQ(a[i]->rot.w, b[i]->rot.w);
        EXPECT_EQ(a[i]->wheelRot, b[i]->wheelRot);
    }
}

// Simulates restarts: a test holds the store from Start() in a scope, and the end of the scope is
// the quit. PlayerPrefs is shared by the whole process, so TearDown takes the store away from it
// before the next test.
class SavedLapsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetPrintEnabled(false); }
    void TearDown() override {
        PlayerPrefs::SetStore(nullptr);
        Debug::SetPrintEnabled(true);
    }
    // The game started on the profile file; gone again when the returned store is.
    std::unique_ptr<SqliteStore> Start() {
        auto store = std::make_unique<SqliteStore>(profile_);
        EXPECT_TRUE(store->IsPersistent()) << store->SavingProblem();
        // PlayerPrefs gets a plain pointer while the caller owns the store. The caller must
        // therefore keep the result in a variable for as long as it uses GhostRecording,
        // LapRecords or PlayerPrefs.
        PlayerPrefs::SetStore(store.get());
        return store;
    }

    // Must stay declared before profile_, whose initializer calls dir_.File(); members are
    // initialized in order of declaration.
    TempDir dir_;
    const std::string profile_ = dir_.File("profile.sqlite");
};

TEST_F(SavedLapsTest, TheBestGhostOfEachTrackSurvivesARestartAndOnlyAFasterLapReplacesIt) {
    // The faster lap differs in both length (2900 against 3000 samples) and position (x shifted by
    // 5), so a mix-up of the two cannot go unnoticed.
    const std::vector<Sample> first = Lap(3000, 0), faster = Lap(2900, 5);
    {
        auto game = Start();
        EXPECT_FALSE(GhostRecording::Load("speedway")) << "nothing saved yet";
        EXPECT_TRUE(GhostRecording::Offer("speedway", 61.25f, first));
        EXPECT_TRUE(GhostRecording::Offer("Monza", 80.0f, Lap(10, 1)));
    }  // quit: the profile is written and closed
    {
        auto game = Start();
        auto saved = GhostRecording::Load("speedway");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->lapTime, 61.25f);
        ExpectSameSamples(saved->samples, first);
        EXPECT_EQ(GhostRecording::Load("Monza")->samples.size(), 10u) << "one ghost per track";

        EXPECT_FALSE(GhostRecording::Offer("speedway", 61.25f, faster)) << "a tie keeps the old";
        EXPECT_FALSE(GhostRecording::Offer("speedway", 70.0f, faster));
        EXPECT_FALSE(GhostRecording::Offer("speedway", 50.0f, {})) << "no samples, no ghost";
        // NaN compares false with any number, so a check that merely refuses slower times would
        // let it in. The valid offer comes last: had one of the refused ones been stored, 60.5 or
        // its samples would show it.
        EXPECT_FALSE(GhostRecording::Offer("speedway", NAN, faster));
        EXPECT_TRUE(GhostRecording::Offer("speedway", 60.5f, faster));
    }
    auto game = Start();
    auto saved = GhostRecording::Load("speedway");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lapTime, 60.5f);
    ExpectSameSamples(saved->samples, faster);
}

TEST_F(SavedLapsTest, DamagedGhostDataIsRefusedWithAReasonAndKeptUntilABetterLap) {
    const std::string good = GhostRecording::Encode({42.0f, Lap(50, 0)});
    std::string flipped = good;
    // Swaps one character for another letter of the base64 alphabet. The text still decodes, so
    // the checksum is what has to notice the change.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    // A well-formed value of another count than it claims, signed as a whole.
    GhostRecording::Lap none{42.0f, {}};
    // The reasons follow the order of the checks. Cutting 8 characters removes two whole base64
    // groups of four, so the rest decodes and fails its checksum; cutting 3 leaves a broken group,
    // which is refused earlier. The lap without samples has a correct checksum and fails on its
    // count.
    struct Case {
        const char* name;
        std::string value;
        const char* reason;
    } const cases[] = {
        {"a bit changed", flipped, "checksum"},
        {"cut short", good.substr(0, good.size() - 8), "checksum"},
        {"cut inside a group", good.substr(0, good.size() - 3), "not ghost data"},
        {"not base64", "this is not a ghost!", "not ghost data"},
        {"empty", "", "not ghost data"},
        {"no samples", GhostRecording::Encode(none), "sample count"},
        {"another game's text", "UEdIT1NU", "not ghost data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(GhostRecording::Decode(c.value, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }

    {
        auto game = Start();
        PlayerPrefs::SetString(ProfileKeys::GhostLap("speedway"), flipped);
    }
    auto game = Start();
    // SetUp turned printing off, but the refusal has to reach stderr to be captured.
    Debug::SetPrintEnabled(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GhostRecording::Load("speedway"));
    const std::string said = testing::internal::GetCapturedStderr();
    Debug::SetPrintEnabled(false);
    EXPECT_NE(said.find("The saved ghost of speedway is not raced: it is damaged"),
              std::string::npos)
        << said;
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::GhostLap("speedway")), flipped)
        << "reading it changes nothing stored";
    // Any lap is better than a ghost that cannot be raced.
    EXPECT_TRUE(GhostRecording::Offer("speedway", 99.0f, Lap(20, 0)));
    // The 99 seconds are slower than the 42 the damaged value was made from, so its time did not
    // count in the comparison.
    EXPECT_EQ(GhostRecording::Load("speedway")->samples.size(), 20u);
}

TEST_F(SavedLapsTest, RecordsKeepTheTenBestInTimeOrderWithTiesInTheOrderDriven) {
    using R = LapRecords::Record;
    // Insert returns the place counted from 1, or 0 when the lap is not kept. After the first
    // three calls the order is B 61, A 62, C 62.
    std::vector<R> records;
    EXPECT_EQ(LapRecords::Insert(records, {62.0f, "A", "TimeTrial", "2024-01-01"}), 1);
    EXPECT_EQ(LapRecords::Insert(records, {61.0f, "B", "Circuit", "2024-01-02"}), 1);
    EXPECT_EQ(LapRecords::Insert(records, {62.0f, "C", "Circuit", "2024-01-03"}), 3)
        << "a tie goes after the lap that set it first";
    // Adds 70 to 76 seconds, which with the three above makes exactly ten. The 60 second lap
    // further down then pushes out 76 and leaves 75 as the slowest.
    for (int i = 0; i < 7; ++i) LapRecords::Insert(records, {70.0f + i, "D", "Circuit", ""});
    ASSERT_EQ(records.size(), LapRecords::kKept);
    EXPECT_EQ(LapRecords::Insert(records, {76.0f, "late", "Circuit", ""}), 0)
        << "a tie with the tenth is not among the ten";
    EXPECT_EQ(LapRecords::Insert(records, {60.0f, "E", "TimeTrial", ""}), 1);
    ASSERT_EQ(records.size(), LapRecords::kKept);
    EXPECT_EQ(records.back().time, 75.0f) << "the slowest went";
    std::vector<std::string> cars;
    for (const R& r : records) cars.push_back(r.car);
    EXPECT_EQ(cars, (std::vector<std::string>{"E", "B", "A", "C", "D", "D", "D", "D", "D", "D"}));

    // Stored and read back the same, the times to the bit; odd names do not split a line.
    records[0].car = "Tab\there\nnewline";
    const std::vector<R> back = LapRecords::Parse(LapRecords::Serialize(records));
    ASSERT_EQ(back.size(), records.size());
    EXPECT_EQ(back[0].car, "Tab here newline");
    // Starts at 1 because record 0 comes back changed: its tab and newline, which separate fields
    // and lines in the stored text, became spaces.
    for (size_t i = 1; i < back.size(); ++i) EXPECT_EQ(back[i], records[i]);
    // This is the next float above 61. Written with six significant digits it would come back as
    // 61.
    const float awkward = 61.0000038f;
    EXPECT_EQ(LapRecords::Parse(LapRecords::Serialize({{awkward, "x", "y", "z"}}))[0].time,
              awkward);
}

TEST_F(SavedLapsTest, RecordsLiveInTheProfileAndAnOldBestTimeBecomesTheFirst) {
    {
        auto game = Start();
        // A profile of before the records: a best time only.
        PlayerPrefs::SetFloat(ProfileKeys::BestTimeFloat("speedway"), 63.5f);
        const std::vector<LapRecords::Record> seeded = LapRecords::Load("speedway");
        ASSERT_EQ(seeded.size(), 1u);
        EXPECT_EQ(seeded[0].time, 63.5f);
        EXPECT_EQ(LapRecords::Add("speedway", {64.0f, "Car", "TimeTrial", "2024-05-01"}), 2);
        EXPECT_EQ(LapRecords::Add("speedway", {62.0f, "Car", "Circuit", "2024-05-02"}), 1);
        EXPECT_EQ(LapRecords::Add("Monza", {90.0f, "Car", "Circuit", "2024-05-02"}), 1);
    }
    auto game = Start();
    const std::vector<LapRecords::Record> kept = LapRecords::Load("speedway");
    // The old best time counts as a record of its own: 62, 63.5 and 64 seconds.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].time, 62.0f);
    EXPECT_EQ(kept[1].time, 63.5f);
    EXPECT_EQ(kept[2].date, "2024-05-01");
    EXPECT_EQ(LapRecords::Load("Monza").size(), 1u);
    EXPECT_EQ(LapRecords::Line(kept[0]), "01:02:00  Car  Circuit  2024-05-02")
        << "as the track list shows it";

    // Lines that cannot be read are left out; the others stand.
    PlayerPrefs::SetString(ProfileKeys::LapRecords("speedway"),
                           "61.5\tCar\tCircuit\t2024-06-01\nnonsense\n-3\ta\tb\tc\nnan\ta\tb\tc\n");
    // Of the four lines, one has no fields, one has a negative time and one has a time that parses
    // but is not a number.
    const std::vector<LapRecords::Record> left = LapRecords::Load("speedway");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].time, 61.5f);
}

}  // namespace
}  // namespace paddock
