// The measured length and corner count of a built track, as the track list reads them from the
// track's resources: a sound file, none at all, and files that are there but broken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "career/TrackInfo.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock::test {
namespace {

// Reads a track's Info.json through TrackInfo::Read from a temporary content root, and checks both
// the values and the log. SetUp points the process-wide content root at a folder of this process
// and creates the "ring" track without a file; a test then calls Write before reading. TearDown
// puts the saved root back before deleting the folder, so later tests find their resources again.
class TrackInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = Resources::contentRoot();
        root_ = std::filesystem::temp_directory_path() /
                ("paddock-trackinfo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "resources" / "Tracks" / "ring");
        Resources::SetContentRoot(root_.string());
    }
    void TearDown() override {
        Resources::SetContentRoot(saved_);
        std::filesystem::remove_all(root_);
    }
    // Each call replaces the whole file. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before the next Read.
    void Write(const std::string& text) {
        std::ofstream(root_ / "resources" / "Tracks" / "ring" / "Info.json") << text;
    }
    std::string saved_;
    std::filesystem::path root_;
};

TEST_F(TrackInfoTest, ASoundFileGivesTheLengthAndTheCorners) {
    Write(R"({"length": 3921.4, "corners": 14})");
    const std::optional<TrackInfo> info = TrackInfo::Read("ring");
    ASSERT_TRUE(info);
    EXPECT_FLOAT_EQ(info->length, 3921.4f);
    EXPECT_EQ(info->corners, 14);
    // 3921.4 metres are 3.9214 kilometres, written with two decimals.
    EXPECT_EQ(info->LengthText(), "3.92 KM");
}

TEST_F(TrackInfoTest, ATrackWithoutInfoHasNoneAndSaysNothing) {
    // Created before the reads, so it would catch a message from any of them: a missing file, a
    // missing folder and an empty name.
    LogCapture log;
    EXPECT_FALSE(TrackInfo::Read("ring"));
    EXPECT_FALSE(TrackInfo::Read("no_such_track"));
    EXPECT_FALSE(TrackInfo::Read(""));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TrackInfoTest, ABrokenFileIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        const char* text;
        const char* said;
    };
    // The length message also covers a list and a missing corner count. The corner message appears
    // once the length is good but the count is negative or not whole.
    const Case cases[] = {
        {"not JSON", "{\"length\": 3", "parse error"},
        {"a list", "[1, 2]", "needs a positive \"length\""},
        {"no corners", R"({"length": 3000})", "needs a positive \"length\""},
        {"a text length", R"({"length": "3 km", "corners": 4})", "needs a positive \"length\""},
        {"a zero length", R"({"length": 0, "corners": 4})", "needs a positive \"length\""},
        {"negative corners", R"({"length": 3000, "corners": -1})", "whole \"corners\" count"},
        {"fractional corners", R"({"length": 3000, "corners": 4.5})", "whole \"corners\" count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // A new capture for each case keeps an earlier message from satisfying a later check.
        LogCapture log;
        EXPECT_FALSE(TrackInfo::Read("ring"));
        EXPECT_TRUE(log.ContainsSubstring(c.said));
    }
    // A scene name that leaves the resources folder is not looked up at all.
    LogCapture log;
    EXPECT_FALSE(TrackInfo::Read("../../etc"));
}

}  // namespace
}  // namespace paddock::test
