#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ContentLocator.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;

// A prefix laid out as an install makes it (bin/, share/paddock/content) beside a build tree
// (build/src/app/paddock with build/content).
class ContentLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("paddock-locator-" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Content(const fs::path& dir) {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["Menu"]})";
        return dir;
    }
    // The game's own file: its folder is there, as a running program's always is.
    std::string Exe(const fs::path& file) {
        fs::create_directories(file.parent_path());
        return file.string();
    }
    fs::path root_;
};

TEST_F(ContentLocatorTest, AnInstalledGameReadsTheContentOfItsOwnPrefix) {
    Content(root_ / "moved" / "share" / "paddock" / "content");
    Content(root_ / "content");  // a build's content, which an installed game must not take
    auto r = ContentLocator::Find("", nullptr, Exe(root_ / "moved" / "bin" / "paddock"),
                                  "../../content");
    EXPECT_EQ(r.folder, (root_ / "moved" / "share" / "paddock" / "content").string());
}

TEST_F(ContentLocatorTest, AGameInItsBuildTreeReadsTheBuildsContent) {
    Content(root_ / "build" / "content");
    auto r = ContentLocator::Find("", nullptr, Exe(root_ / "build" / "src" / "app" / "paddock"),
                                  "../../content");
    EXPECT_EQ(r.folder, (root_ / "build" / "content").string());
    EXPECT_EQ(r.looked.size(), 2u);
}

TEST_F(ContentLocatorTest, TheOptionComesBeforeTheVariableAndBothBeforeTheGamesOwnPlace) {
    const fs::path mine = Content(root_ / "mine"), env = Content(root_ / "env");
    Content(root_ / "share" / "paddock" / "content");
    const std::string exe = Exe(root_ / "bin" / "paddock");
    EXPECT_EQ(ContentLocator::Find(mine.string(), env.c_str(), exe, "").folder, mine.string());
    EXPECT_EQ(ContentLocator::Find("", env.c_str(), exe, "").folder, env.string());
    EXPECT_EQ(ContentLocator::Find("", "", exe, "").folder,
              (root_ / "share" / "paddock" / "content").string())
        << "an empty variable is unset";
    // A folder named by the player is taken as it is: the engine says what it lacks.
    fs::create_directories(root_ / "bare");
    EXPECT_EQ(ContentLocator::Find((root_ / "bare").string(), nullptr, exe, "").folder,
              (root_ / "bare").string());
}

TEST_F(ContentLocatorTest, NoContentNamesEveryPlaceLookedAt) {
    const std::string exe = Exe(root_ / "bin" / "paddock");
    auto r = ContentLocator::Find("", nullptr, exe, "../../content");
    EXPECT_TRUE(r.folder.empty());
    const std::string installed = (root_ / "bin" / ".." / "share" / "paddock" / "content").string();
    EXPECT_NE(r.error.find("\n  " + installed + " (installed with the game)"), std::string::npos)
        << r.error;
    EXPECT_NE(r.error.find("content (the build's content)"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("--content DIR or the PADDOCK_CONTENT variable"), std::string::npos);

    // A named folder that is not there is not replaced by another.
    Content(root_ / "share" / "paddock" / "content");
    r = ContentLocator::Find("", (root_ / "typo").c_str(), exe, "");
    EXPECT_TRUE(r.folder.empty());
    EXPECT_NE(r.error.find((root_ / "typo").string() + " (PADDOCK_CONTENT)"), std::string::npos)
        << r.error;
    EXPECT_EQ(r.looked.size(), 1u);
    r = ContentLocator::Find("", nullptr, "", "");
    EXPECT_NE(r.error.find("the game's own path is unknown"), std::string::npos) << r.error;
}

TEST(ContentLocatorSelf, TheExecutablePathIsThisProgram) {
    const std::string self = ContentLocator::ExecutablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(fs::path(self).filename(), "app_tests");
}

}  // namespace
}  // namespace paddock
