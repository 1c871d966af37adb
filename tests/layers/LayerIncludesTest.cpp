// Every include of src/ against the layers: game logic sees platform/ and the game folders it
// uses, platform/ no backend, the backends no game logic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFolderUses.h"
#include "IncludeRules.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".hh" || ext == ".inl" || ext == ".cpp" ||
           ext == ".cc";
}

// The objections against every source under src/<folder>/, and how many files were read.
std::vector<std::string> Objections(const std::string& folder, int& files) {
    const IncludeRules rules(kGameFolderUses);
    const fs::path src(PADDOCK_SOURCE_DIR);
    std::vector<std::string> found;
    files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src / folder)) {
        if (!e.is_regular_file() || !IsSource(e.path())) continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        for (std::string& o :
             rules.Check(e.path().lexically_relative(src).generic_string(), text.str()))
            found.push_back(std::move(o));
        ++files;
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(LayerIncludes, GameLogicIncludesPlatformAndTheFoldersItUses) {
    for (const auto& [folder, uses] : kGameFolderUses) {
        int files = 0;
        const auto found = Objections(folder, files);
        EXPECT_GT(files, 0) << folder;
        EXPECT_TRUE(found.empty()) << Lines(found);
    }
}

TEST(LayerIncludes, PlatformIncludesNoBackendNorGameLogic) {
    int files = 0;
    const auto found = Objections("platform", files);
    EXPECT_GT(files, 0);
    EXPECT_TRUE(found.empty()) << Lines(found);
}

TEST(LayerIncludes, BackendsIncludeNoGameLogic) {
    int files = 0;
    const auto found = Objections("engine", files);
    EXPECT_GT(files, 0);
    EXPECT_TRUE(found.empty()) << Lines(found);
}

// A folder of src/ that is no layer would escape the checks above.
TEST(LayerIncludes, EveryFolderOfSrcIsALayer) {
    for (const auto& e : fs::directory_iterator(PADDOCK_SOURCE_DIR)) {
        if (!e.is_directory()) continue;
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "platform" || name == "engine" || name == "app" ||
                    kGameFolderUses.contains(name))
            << "src/" << name << " is none of platform/, engine/, app/ or a game folder "
            << "(paddock_game_folder)";
    }
}

}  // namespace
}  // namespace paddock::test
