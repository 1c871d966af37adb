// Scene files: references by path, refusal of malformed data with file, place and reason,
// asynchronous loading, scene dumps.
#include <gtest/gtest.h>

#include <sstream>

#include "ProbeComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneDump.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace paddock::test {
namespace {

// Points the engine at the fixture content, so the scene and resource names in these tests resolve
// there.
EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = PLATFORM_FIXTURES;
    return o;
}

TEST(SceneLoader, ResolvesPathsAndTemplateResources) {
    Engine engine(Options());
    // Asserted, since the lookups below dereference what Find returns and need the scene to be
    // there.
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    auto* a = GameObject::Find("A")->GetComponent<Probe>();
    EXPECT_EQ(a->target.get(), GameObject::Find("C"));
    EXPECT_EQ(a->child.get(), GameObject::Find("B"));
    auto* c = GameObject::Find("C")->GetComponent<Probe>();
    ASSERT_TRUE(c->prefab);
    EXPECT_TRUE(c->prefab->isTemplate());
    // Compares pointers: loading the same template again must give the very object the scene's
    // field refers to.
    EXPECT_EQ(c->prefab.get(), Resources::LoadTemplate("Templates/Box")) << "templates are cached";
}

struct BadScene {
    const char* scene;
    const char* expected;  // part of the logged reason
};

class SceneLoaderRefuses : public ::testing::TestWithParam<BadScene> {};

// Loads a good scene, then a bad one, and checks that the log holds the reason and the file name
// while the good scene stays in place.
TEST_P(SceneLoaderRefuses, WithFilePlaceAndReasonAndKeepsTheCurrentScene) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Other"));
    // Created after the good load, so the messages looked for come from the refused one.
    LogCapture log;
    EXPECT_FALSE(engine.LoadSceneNow(GetParam().scene));
    EXPECT_TRUE(log.ContainsSubstring(GetParam().expected)) << GetParam().scene;
    EXPECT_TRUE(log.ContainsSubstring(std::string(GetParam().scene) + ".json"));
    EXPECT_EQ(engine.scene()->name(), "Other");
    // Looks for an object as well as the name, so a scene that kept its name but lost its contents
    // would fail.
    EXPECT_NE(GameObject::Find("Lonely"), nullptr);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.scene;
}

// The place is a path into the JSON counted from 0: /objects/0/components/0/count is the count
// field of the first object's first component. The function at the end names each case after its
// scene, so scene names must be unique here and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderRefuses,
    ::testing::Values(
        BadScene{"BadJson", "BadJson.json:3:19: parse error"},
        BadScene{"UnknownType",
                 "/objects/0/components/0/type: unknown component type 'NoSuchThing'"},
        BadScene{"UnknownField", "/objects/0/components/0/labl: 'Probe' has no field 'labl'"},
        BadScene{"BadValue", "/objects/0/components/0/count: expected a number"},
        BadScene{"BadPath", "/objects/0/components/0/target: no object at path '/Nowhere'"},
        BadScene{"Missing", "Missing.json: cannot be read"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.scene); });

// Probe has a field called type, which is also the key that normally names the component. With the
// component key doing the naming, type reaches the field as the number 2.
TEST(SceneLoader, AComponentWithATypeFieldIsNamedByTheComponentKey) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("ComponentKey"));
    auto* p = GameObject::Find("A")->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, 2);
    EXPECT_EQ(p->label, "typed");
}

TEST(SceneLoader, SceneNotInTheBuildListIsRefused) {
    Engine engine(Options());
    LogCapture log;
    EXPECT_FALSE(engine.LoadSceneNow("Elsewhere"));
    EXPECT_TRUE(log.ContainsSubstring("'Elsewhere' is not in the build list"));
}

TEST(SceneLoader, AsyncLoadReportsProgressOverFramesThenSwitches) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Other"));
    AsyncOperation op = SceneManager::LoadSceneAsync("Basic");
    // The first sample is taken before any frame runs, which is why it must be exactly 0.
    std::vector<float> progress{op.progress()};
    // The limit of 20 samples allows 19 frames, so a load that never finishes fails the assertion
    // below and does not hang the test.
    while (!op.isDone() && progress.size() < 20) {
        engine.RunFrames(1);
        progress.push_back(op.progress());
    }
    ASSERT_TRUE(op.isDone());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_GT(progress.size(), 3u) << "the load spreads over several frames";
    // Equal neighbours pass: progress may stand still for a frame but must not fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Basic");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
}

TEST(SceneLoader, BlockingLoadByBuildIndexHappensAtFrameEnd) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    // Only requests the load: the old scene stays current for the rest of this frame's code, and
    // the switch comes when a frame has run.
    SceneManager::LoadScene(1);
    EXPECT_EQ(engine.scene()->name(), "Basic");
    engine.RunFrames(1);
    EXPECT_EQ(engine.scene()->name(), "Other");
}

TEST(SceneLoader, DumpShowsOnePathPerLineWithFieldsAfterFrames) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    // Changed after loading, so count=7 in the dump can only come from the live component.
    GameObject::Find("A")->GetComponent<Probe>()->count = 7;
    std::ostringstream out;
    SceneDump::Write(*engine.scene(), out);
    std::string text = out.str();
    // The leading line break ties the path to the start of a line, so /A cannot match inside a
    // longer path.
    EXPECT_NE(text.find("\n/A active tag=Alpha layer=Default pos=(1,2,3) rot=(0,90,0) | Probe {"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("count=7"), std::string::npos);
    // A reference to a scene object is written as its path, and one to a template as its resource
    // name.
    EXPECT_NE(text.find("target=\"/C\""), std::string::npos);
    EXPECT_NE(text.find("prefab={\"resource\":\"Templates/Box\"}"), std::string::npos);
    EXPECT_NE(text.find("\n/A/Hidden inactive"), std::string::npos);
    EXPECT_NE(text.find("\n/C active tag=Untagged layer=IgnoreCollision"), std::string::npos);
}

TEST(Resources, TextLoadsAndPathsCannotLeaveTheContentFolder) {
    Engine engine(Options());
    // A failed load becomes an empty string here, which fails the comparison and does not throw.
    EXPECT_EQ(Resources::LoadText("Names").value_or(""), "one\ntwo\n");
    EXPECT_FALSE(Resources::LoadText("NoSuchText").has_value());
    EXPECT_FALSE(Resources::LoadText("../scenes/build").has_value());
    // An absolute path is a separate case from "..": std::filesystem drops the folder in front
    // when an absolute path is appended to it.
    EXPECT_FALSE(Resources::LoadText("/etc/passwd").has_value());
    EXPECT_EQ(Resources::LoadTemplate("../scenes/Basic"), nullptr);
}

}  // namespace
}  // namespace paddock::test
