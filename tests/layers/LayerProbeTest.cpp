// Probes compiled with the flags that each layer's sources really get: a backend header, a
// backend library or an executable's header does not compile from game logic, a game header
// does not compile from a backend, and a game folder sees exactly the folders it uses. Each
// forbidden probe compiles in the folder it belongs to, so its failure elsewhere is the layer's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "CompileProbe.h"
#include "GameFolderUses.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GameFolders() {
    std::vector<std::string> out;
    for (const auto& [folder, uses] : kGameFolderUses) out.push_back(folder);
    return out;
}

// The backends this build compiles: engine/web is the browser build's (scripts/web), which
// the desktop build has no compile flags for.
std::vector<std::string> Backends() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(PADDOCK_SOURCE_DIR) / "engine"))
        if (e.is_directory() && e.path().filename() != "web")
            out.push_back("engine/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The first header of a folder by name, as its include is written ("race/Checkpoint.h").
std::string FirstHeader(const std::string& folder) {
    std::vector<std::string> headers;
    for (const auto& e : fs::directory_iterator(fs::path(PADDOCK_SOURCE_DIR) / folder))
        if (e.path().extension() == ".h") headers.push_back(e.path().filename().string());
    std::sort(headers.begin(), headers.end());
    return headers.empty() ? std::string() : folder + "/" + headers.front();
}

std::string Shown(const CompileProbe::Result& r) {
    return "exit " + std::to_string(r.status) + "\n" + r.output;
}

TEST(LayerProbeFlags, AreTheFlagsOfEverySourceOfTheFolder) {
    std::vector<std::string> folders = GameFolders();
    folders.push_back("platform");
    for (const std::string& b : Backends()) folders.push_back(b);
    for (const std::string& folder : folders) {
        const CompileProbe probe(folder);
        ASSERT_EQ(probe.error(), "") << folder;
        for (const std::string& file : probe.otherFlags())
            ADD_FAILURE() << file << " compiles with flags of its own; probe it on its own";
    }
}

struct ForbiddenCase {
    const char* name;
    const char* header;  ///< as written in the include
    const char* home;    ///< the folder whose sources may include it
    bool gameHeader;     ///< a game header (forbidden in the backends) rather than a backend's
};

void PrintTo(const ForbiddenCase& c, std::ostream* os) {
    *os << c.header << " (" << c.home << ")";
}

class LayerProbe : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(LayerProbe, ForbiddenHeaderCompilesOnlyAtHome) {
    const ForbiddenCase& c = GetParam();
    const std::string text = std::string("#include ") + c.header + "\n";
    const std::string bare = std::string(c.header).substr(1, std::string(c.header).size() - 2);

    const CompileProbe home(c.home);
    ASSERT_EQ(home.error(), "");
    const auto atHome = home.Compile(std::string(c.name) + "_home", text);
    ASSERT_EQ(atHome.status, 0) << c.home << " should compile the probe:\n" << Shown(atHome);

    std::vector<std::string> elsewhere = {"platform"};
    for (const std::string& f : c.gameHeader ? Backends() : GameFolders()) elsewhere.push_back(f);
    for (const std::string& folder : elsewhere) {
        if (folder == c.home) continue;
        const CompileProbe probe(folder);
        ASSERT_EQ(probe.error(), "") << folder;
        const auto r = probe.Compile(std::string(c.name) + "_" + folder, text);
        EXPECT_NE(r.status, 0) << c.header << " compiles with the flags of " << folder << "/";
        // Refused at the include, not for some other fault of the command.
        EXPECT_NE(r.output.find(bare), std::string::npos) << folder << ":\n" << Shown(r);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LayerProbe,
    ::testing::Values(
        ForbiddenCase{"BulletBackend", "\"engine/bullet/BulletPhysicsSystem.h\"", "engine/bullet",
                      false},
        ForbiddenCase{"EngineCore", "\"engine/core/Engine.h\"", "engine/core", false},
        ForbiddenCase{"ProfileBackend", "\"engine/sqlite/SqliteStore.h\"", "engine/sqlite", false},
        ForbiddenCase{"Executable", "\"app/RaceRunner.h\"", "app", false},
        ForbiddenCase{"Sqlite", "<sqlite3.h>", "engine/sqlite", false},
        ForbiddenCase{"Sdl", "<SDL.h>", "engine/sdl", false},
        ForbiddenCase{"SdlFolder", "<SDL2/SDL.h>", "engine/sdl", false},
        ForbiddenCase{"OpenGL", "<GL/gl.h>", "engine/gl", false},
        ForbiddenCase{"OpenAL", "<AL/al.h>", "engine/openal", false},
        ForbiddenCase{"Bullet", "<btBulletDynamicsCommon.h>", "engine/bullet", false},
        ForbiddenCase{"BulletFolder", "<bullet/btBulletDynamicsCommon.h>", "engine/bullet", false},
        ForbiddenCase{"RaceManager", "\"race/RaceManager.h\"", "race", true},
        ForbiddenCase{"RaceScreen", "\"hud/RaceUI.h\"", "hud", true},
        ForbiddenCase{"Car", "\"vehicle/Car_Controller.h\"", "vehicle", true},
        ForbiddenCase{"Camera", "\"camera/PlayerCamera.h\"", "camera", true},
        ForbiddenCase{"Menu", "\"career/MenuScript.h\"", "career", true}),
    [](const ::testing::TestParamInfo<ForbiddenCase>& info) {
        return std::string(info.param.name);
    });

class LayerGameFolder : public ::testing::TestWithParam<std::string> {};

TEST_P(LayerGameFolder, SeesPlatformItselfAndTheFoldersItUsesOnly) {
    const std::string& folder = GetParam();
    const std::vector<std::string>& uses = kGameFolderUses.at(folder);
    const CompileProbe probe(folder);
    ASSERT_EQ(probe.error(), "");
    std::string seen =
        "#include <nlohmann/json.hpp>\n"
        "#include <vector>\n"
        "#include \"platform/ComponentLookup.h\"\n"
        "#include \"platform/PlayerPrefs.h\"\n";
    for (const std::string& other : GameFolders()) {
        const std::string header = FirstHeader(other);
        ASSERT_FALSE(header.empty()) << other;
        if (other == folder || std::find(uses.begin(), uses.end(), other) != uses.end()) {
            seen += "#include \"" + header + "\"\n";
            continue;
        }
        const auto r = probe.Compile(folder + "_sees_" + other, "#include \"" + header + "\"\n");
        EXPECT_NE(r.output.find(header + ": No such file"), std::string::npos)
            << folder << "/ should not see " << header << ":\n"
            << Shown(r);
    }
    const auto r = probe.Compile(folder + "_sees", seen);
    EXPECT_EQ(r.status, 0) << folder << "/ should compile\n" << seen << Shown(r);
}

INSTANTIATE_TEST_SUITE_P(Folders, LayerGameFolder, ::testing::ValuesIn(GameFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace paddock::test
