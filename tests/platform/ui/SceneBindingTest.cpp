// Buttons and sliders bound by name in scene data: handlers run on Press and on real clicks,
// copies keep their bindings inside the copy, and bad bindings refuse the scene.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/SceneDump.h"
#include "platform/Debug.h"
#include "platform/ui/Slider.h"

namespace paddock::test {
namespace {

// Points the engine at the test fixtures, so scene names such as "Buttons" are looked up there and
// not in the shipped content.
EngineOptions Options() {
    EngineOptions o;
    o.contentRoot = UI_FIXTURES;
    return o;
}

TEST(SceneBinding, ButtonCallsItsHandlerOnPressAndClick) {
    UiWorld w(Options());
    ASSERT_TRUE(w.engine.LoadSceneNow("Buttons"));
    auto* probe = GameObject::Find("Handlers")->GetComponent<UIProbe>();
    auto* play = GameObject::Find("PlayButton")->GetComponent<Button>();
    // Run-time listeners come after the bound calls.
    int clicksSeenByListener = -1;
    // Copies the count at the moment the listener runs: it stays -1 if the listener never runs, is
    // 0 if it runs before the bound call and 1 if after.
    play->onClick.AddListener([&] { clicksSeenByListener = probe->clicks; });

    EXPECT_TRUE(UIInput::Press("PlayButton"));
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(clicksSeenByListener, 1);
    UIInput::ClickAt({640, 360});  // the button sits in the middle of the screen
    EXPECT_EQ(probe->clicks, 2);

    // A float event calls its float handler and a handler without parameters.
    GameObject::Find("Volume")->GetComponent<Slider>()->SetValue(0.8f);
    // Comparing the whole vector also proves the handler ran exactly once for this change.
    EXPECT_EQ(probe->values, std::vector<float>{0.8f});
    // The third count comes from the slider's event, since no button was pressed after the second.
    EXPECT_EQ(probe->clicks, 3);

    // Dumps show the bindings as they are authored.
    std::string line = SceneDump::Line(*GameObject::Find("PlayButton"));
    // Matched as exact text, so a change to the dump's key order or spacing fails here too.
    EXPECT_NE(
        line.find(R"(onClick=[{"component":"UIProbe","method":"Clicked","target":"/Handlers"}])"),
        std::string::npos)
        << line;
}

TEST(SceneBinding, CopiesCallIntoTheCopyAndVanishedTargetsAreSkipped) {
    UiWorld w(Options());
    ASSERT_TRUE(w.engine.LoadSceneNow("Buttons"));
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* copy = Object::Instantiate(canvas);
    // Looked up through the copy's own transform, because the original has children of the same
    // names and a scene-wide search by name could return either.
    auto* copyButton = copy->transform()->Find("LocalButton")->gameObject()->GetComponent<Button>();
    auto* copyProbe = copy->transform()->Find("LocalProbe")->gameObject()->GetComponent<UIProbe>();
    auto* origProbe =
        canvas->transform()->Find("LocalProbe")->gameObject()->GetComponent<UIProbe>();
    // Invoked directly: a press by name would be ambiguous between the two buttons.
    copyButton->onClick.Invoke();
    EXPECT_EQ(copyProbe->clicks, 1);
    EXPECT_EQ(origProbe->clicks, 0);

    Object::Destroy(GameObject::Find("Handlers"));
    // Lets the destroy take effect before the press, so the binding finds its target gone.
    w.engine.RunFrames(1);
    LogCapture log;
    // Still true: the button itself was reached, only its bound call is skipped.
    EXPECT_TRUE(UIInput::Press("PlayButton"));
    EXPECT_TRUE(log.ContainsSubstring("target object of 'UIProbe.Clicked' is gone"));
}

// `scene` serves as the scene to load, the stem of the file name expected in the log and the
// test's name suffix, so it must be unique and hold only letters, digits or underscores.
struct BadBinding {
    const char* scene;
    const char* expected;
};

class SceneBindingRefuses : public ::testing::TestWithParam<BadBinding> {};

TEST_P(SceneBindingRefuses, WithPlaceAndReason) {
    UiWorld w(Options());
    // Must exist before the load, which is what writes the messages checked below.
    LogCapture log;
    EXPECT_FALSE(w.engine.LoadSceneNow(GetParam().scene));
    EXPECT_TRUE(log.ContainsSubstring(GetParam().expected)) << GetParam().scene;
    EXPECT_TRUE(log.ContainsSubstring(std::string(GetParam().scene) + ".json"));
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `BadBinding`.
void PrintTo(const BadBinding& c, std::ostream* os) {
    *os << c.scene;
}

// Places are zero-based paths into the scene's JSON: `components/2/onClick/0` is the first call of
// the third component. Most cases give only the tail, as the check looks for a substring.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBindingRefuses,
    ::testing::Values(
        BadBinding{
            "BadHandler",
            "/objects/0/children/0/components/2/onClick/0: 'UIProbe' has no UI handler 'Nope'"},
        BadBinding{"BadComponent", "onClick/0: unknown component type 'NoSuch'"},
        BadBinding{"BadTarget", "onClick/0: object '/Canvas' has no 'UIProbe'"},
        BadBinding{"BadPath", "onClick/0/target: no object at path '/Nowhere'"},
        BadBinding{"BadArgument",
                   "onClick/0: handler 'UIProbe.SetVolume' takes a value this event does not pass"},
        BadBinding{"NoTarget", "onClick/0: a call needs a \"target\" object path"},
        BadBinding{"NotAList", "onClick: expected a list"}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace paddock::test
