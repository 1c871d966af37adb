// The include checker itself: it must refuse what the layers forbid, or the tree scan proves
// nothing. A small table of folders of its own, so these cases do not follow the game's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "IncludeRules.h"

namespace paddock::test {
namespace {

// One directive, the file it stands in and the verdict expected for it.
struct RuleCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, or GoogleTest rejects the suite.
    const char* name;
    const char* path;  ///< relative to src/
    const char* line;
    // Choose words that only the intended reason contains: <sqlite3.h> in a game file would also
    // be refused as a system header, so its case asks for "backend's library".
    const char* refusal;  ///< a part of the reason; nullptr when the include is allowed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase; without it a failing case would be shown as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.path << ": " << c.line;
}

class LayerIncludeRules : public ::testing::TestWithParam<RuleCase> {};

// Runs one case through the public Check, so the parsing of the directive is tested along with the
// rule.
TEST_P(LayerIncludeRules, JudgeTheInclude) {
    const RuleCase& c = GetParam();
    // race and hud use each other, camera uses race, and nobody uses camera. The refusal for race/
    // including camera/ rests on that gap, and the camera header case needs the camera to race
    // pair: a source could use it, a header may not.
    const IncludeRules rules({{"race", {"hud"}}, {"hud", {"race"}}, {"camera", {"race"}}});
    const auto found = rules.Check(c.path, std::string("// file\n") + c.line + "\n");
    if (!c.refusal) {
        // `front()` is evaluated only when the expectation fails, and then there is an element to
        // show.
        EXPECT_TRUE(found.empty()) << found.front();
        return;
    }
    // An assertion rather than an expectation, because `found[0]` is read next and an empty result
    // must end the test first. It also catches one include being reported twice.
    ASSERT_EQ(found.size(), 1u) << c.line;
    EXPECT_NE(found[0].find(std::string("src/") + c.path + ":2: "), std::string::npos) << found[0];
    EXPECT_NE(found[0].find(c.refusal), std::string::npos) << found[0];
}

// Many refusals have an allowed counterpart, and the two should change together.
// <btBulletDynamicsCommon.h> is refused in race/ but allowed in engine/bullet/; <unistd.h> is
// refused in race/, while platform/ may include <spawn.h>; hud/B.h is open to race/A.cpp but not
// to engine/gl/A.cpp. The last case shows that a file under app/ may include engine/, which no
// game file may.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerIncludeRules,
    ::testing::Values(
        // Game logic and the backends.
        RuleCase{"GameIncludesTheBulletBackend", "race/A.cpp",
                 "#include \"engine/bullet/BulletPhysicsSystem.h\"", "engine/ is the backends"},
        RuleCase{"GameHeaderIncludesTheEngine", "race/A.h", "#include \"engine/core/Engine.h\"",
                 "engine/ is the backends"},
        RuleCase{"GameReachesTheEngineRelatively", "race/A.cpp",
                 "#include \"../engine/core/Engine.h\"", "relative path"},
        RuleCase{"GameIncludesSqlite", "race/A.cpp", "#include <sqlite3.h>", "backend's library"},
        RuleCase{"GameIncludesSdl", "hud/A.cpp", "#include <SDL.h>", "backend's library"},
        RuleCase{"GameIncludesSdlFolder", "hud/A.cpp", "  #  include <SDL2/SDL_events.h>",
                 "backend's library"},
        RuleCase{"GameIncludesOpenAL", "hud/A.cpp", "#include <AL/al.h>", "backend's library"},
        RuleCase{"GameIncludesOpenGL", "camera/A.cpp", "#include <GL/gl.h>", "backend's library"},
        RuleCase{"GameIncludesBullet", "race/A.cpp", "#include <btBulletDynamicsCommon.h>",
                 "backend's library"},
        RuleCase{"GameIncludesBulletFolder", "race/A.cpp",
                 "#include <bullet/LinearMath/btVector3.h>", "backend's library"},
        RuleCase{"GameIncludesTheSystem", "race/A.cpp", "#include <unistd.h>",
                 "standard library and nlohmann/json only"},
        RuleCase{"GameIncludesNextHeader", "race/A.cpp", "#include_next <sqlite3.h>",
                 "backend's library"},
        RuleCase{"GameComputesItsInclude", "race/A.cpp", "#include BACKEND_HEADER", "macro"},
        RuleCase{"GameIncludesAnExecutable", "race/A.cpp", "#include \"app/RaceRunner.h\"",
                 "platform/ and the game folders only"},
        RuleCase{"GameIncludesWithoutFolder", "race/A.cpp", "#include \"B.h\"", "\"race/B.h\""},
        RuleCase{"GameIncludesPlatform", "race/A.h", "#include \"platform/Component.h\"", nullptr},
        RuleCase{"GameIncludesTheStandardLibrary", "race/A.h", "#include <string_view>", nullptr},
        RuleCase{"GameIncludesJson", "race/A.cpp", "#include <nlohmann/json.hpp>", nullptr},
        // Between game folders.
        RuleCase{"SourceIncludesAFolderItUses", "race/A.cpp", "#include \"hud/B.h\"", nullptr},
        RuleCase{"SourceIncludesItsOwnFolder", "camera/A.cpp", "#include \"camera/B.h\"", nullptr},
        RuleCase{"SourceIncludesAFolderItDoesNotUse", "race/A.cpp", "#include \"camera/B.h\"",
                 "race/ does not use camera/ (it uses hud/;"},
        RuleCase{"HeaderIncludesAFolderItUses", "camera/A.h", "#include \"race/B.h\"",
                 "a header of camera/ includes platform/ and camera/ only"},
        // platform/.
        RuleCase{"PlatformIncludesTheEngine", "platform/A.cpp", "#include \"engine/core/Engine.h\"",
                 "beneath the backends"},
        RuleCase{"PlatformIncludesGameLogic", "platform/physics/A.h", "#include \"race/B.h\"",
                 "knows no game logic"},
        RuleCase{"PlatformIncludesSqlite", "platform/A.cpp", "#include <sqlite3.h>",
                 "stay in engine/"},
        RuleCase{"PlatformIncludesTheSystem", "platform/A.cpp", "#include <spawn.h>", nullptr},
        // The backends.
        RuleCase{"BackendIncludesGameLogic", "engine/gl/A.cpp", "#include \"hud/B.h\"",
                 "backends never include game logic"},
        RuleCase{"BackendHeaderIncludesGameLogic", "engine/core/A.h", "#include \"race/B.h\"",
                 "backends never include game logic"},
        RuleCase{"BackendReachesGameLogicRelatively", "engine/gl/A.cpp",
                 "#include \"../../race/B.h\"", "relative path"},
        RuleCase{"BackendIncludesAnExecutable", "engine/gl/A.cpp", "#include \"app/B.h\"",
                 "platform/ and engine/ headers only"},
        RuleCase{"BackendIncludesItsLibrary", "engine/bullet/A.cpp",
                 "#include <btBulletDynamicsCommon.h>", nullptr},
        RuleCase{"BackendIncludesAnotherBackend", "engine/gl/A.cpp",
                 "#include \"engine/core/Engine.h\"", nullptr},
        // Outside the layers.
        RuleCase{"ExecutableIncludesAnything", "app/main.cpp", "#include \"engine/core/Engine.h\"",
                 nullptr}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Checks a text with several lines, where the cases above hold one directive each: reports must
// come in the order of the lines, and one refusal must not stop the reading.
TEST(LayerIncludeReport, CountsLinesAndReadsEveryInclude) {
    // The empty list still makes race a game folder. Without the entry the file would have no
    // layer, and neither refusal would appear.
    const IncludeRules rules(IncludeRules::FolderUses{{"race", {}}});
    const auto found = rules.Check("race/A.cpp",
                                   "#include \"platform/Ref.h\"\n"
                                   "#include <SDL.h>\n"
                                   "int x;\n"
                                   "#include \"engine/core/Engine.h\"\n");
    ASSERT_EQ(found.size(), 2u);
    // Matching from the start fixes the form of a report: path, line number, then the directive as
    // written, with the reason left open.
    EXPECT_TRUE(found[0].starts_with("src/race/A.cpp:2: #include <SDL.h>: ")) << found[0];
    EXPECT_TRUE(found[1].starts_with("src/race/A.cpp:4: #include \"engine/core/Engine.h\": "))
        << found[1];
}

}  // namespace
}  // namespace paddock::test
