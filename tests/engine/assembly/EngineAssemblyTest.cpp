// The engine put together from its options: each part asked for is there and nothing else,
// headless runs leave out what needs a window, the store and the given input reach the game,
// and in a window the frame that was drawn is the one shown and shot.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/openal/OpenALAudioDevice.h"
#include "engine/sdl/SdlInputSource.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowSystem.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace paddock::test {
namespace {

using Sound = EngineAssembly::Sound;

// Sets only the content root; frame time and the rest keep the engine's defaults. Each test builds
// its own Engine from a fresh copy.
EngineOptions Content() {
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    return o;
}

// One hidden window for the program: X servers do not take kindly to a stream of GL windows.
SdlWindow* SharedWindow() {
    // The lambda runs once, on the first call, and its result is kept until the program exits, so
    // the window outlives each test's engine. A null result is kept too: later callers get the
    // same null without another try, and skip.
    static std::unique_ptr<SdlWindow> window = [] {
        // Must come before the window is opened, since SDL picks its video driver from the
        // environment. A display or driver that is already set is left alone.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options o;
        o.width = 320;
        o.height = 180;
        o.hidden = true;
        // Without vsync a swap does not wait for the display's refresh, which would slow the
        // frames the tests run.
        o.vsync = false;
        std::string error;
        return SdlWindow::Open(o, error);
    }();
    return window.get();
}

// What was built, in the frame order, e.g. "audio:recording physics input:window render window".
std::string Parts(const EngineAssembly::Systems& b) {
    // A word's place is set by the order of these checks, so the strings in the case table have to
    // list their parts in this same order.
    std::vector<std::string> parts;
    if (b.audio) {
        // A device that is neither of the two known kinds gives "audio:?", which no case expects,
        // so it fails the comparison instead of being passed over.
        parts.push_back(b.recording ? "audio:recording" : b.openal ? "audio:openal" : "audio:?");
        EXPECT_EQ(IAudioDevice::installed(), b.audio->device()) << "the device is the service";
    }
    if (b.physics) parts.push_back("physics");
    // The two words tell an input system that listens to the window from one that is there without
    // it, as in the HeadlessScreenshot case.
    if (b.input) parts.push_back(b.input->GetSource<SdlInputSource>() ? "input:window" : "input");
    if (b.render) parts.push_back("render");
    if (b.window) parts.push_back("window");
    // Joins with single spaces and none in front; with no parts the result is "", the default of
    // PartsCase::built.
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : " ") + p;
    return s;
}

// The options of one case, defaulting as EngineAssembly's do, and what they give.
struct PartsCase {
    // Becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* name = "";
    Sound sound = Sound::Recording;
    bool physics = true, input = true;
    bool window = false, windowInput = true, render = true, showFrames = true;
    // Left empty it claims something too: that nothing at all is built.
    const char* built = "";
};

class AssembledParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(AssembledParts, AreWhatTheOptionsAskFor) {
    const PartsCase& c = GetParam();
    // The window is opened only for cases that ask for one, so the headless cases still run where
    // none can be had.
    SdlWindow* window = c.window ? SharedWindow() : nullptr;
    if (c.window && !window) GTEST_SKIP() << "no window on this machine";
    Engine engine(Content());
    EngineAssembly::Systems built = EngineAssembly::Assemble(engine, {.sound = c.sound,
                                                                      .physics = c.physics,
                                                                      .input = c.input,
                                                                      .window = window,
                                                                      .windowInput = c.windowInput,
                                                                      .render = c.render,
                                                                      .showFrames = c.showFrames});
    // An assembly error ends the case here, before its parts are compared.
    ASSERT_EQ(built.error, "");
    EXPECT_EQ(Parts(built), c.built);
    // Asked for by the base type, the lookup covers parts that Parts() has no word for: the engine
    // must hold no system exactly when the expected string is empty.
    EXPECT_EQ(engine.GetSystem<EngineSystem>() == nullptr, std::string(c.built).empty());
}

// The defaults are the headless game's; headless, the window's parts are left out whatever
// they say.
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case names only what differs from PartsCase's defaults, in the order the fields are
// declared, as designated initializers require. HeadlessGame leaves render and showFrames on and
// still expects neither, because it has no window; the last two cases turn off one of the pair to
// show that drawing and showing are separate parts.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssembledParts,
    ::testing::Values(
        PartsCase{.name = "HeadlessGame", .built = "audio:recording physics input"},
        PartsCase{
            .name = "SoundCard", .sound = Sound::SoundCard, .built = "audio:openal physics input"},
        PartsCase{.name = "Nothing", .sound = Sound::None, .physics = false, .input = false},
        PartsCase{.name = "WindowedGame",
                  .sound = Sound::SoundCard,
                  .window = true,
                  .built = "audio:openal physics input:window render window"},
        PartsCase{.name = "HeadlessScreenshot",
                  .window = true,
                  .windowInput = false,
                  .built = "audio:recording physics input render window"},
        PartsCase{.name = "DrawingReadBeforeTheSwap",
                  .sound = Sound::None,
                  .physics = false,
                  .input = false,
                  .window = true,
                  .showFrames = false,
                  .built = "render"},
        PartsCase{.name = "ShownButNotDrawn",
                  .sound = Sound::None,
                  .physics = false,
                  .input = false,
                  .window = true,
                  .render = false,
                  .built = "window"}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

// An input source that presses a key in its first frame and lets go in the next.
class OneTap : public IInputSource {
  public:
    explicit OneTap(KeyCode key) : key_(key) {}
    // The first poll gives the press, the second the release, later ones nothing. It counts polls
    // and not time, so the tap lasts one frame only if it is polled once a frame.
    void Poll(std::vector<InputEvent>& events) override {
        if (polls_ < 2) events.push_back(InputEvent::Key(key_, polls_ == 0));
        ++polls_;
    }

  private:
    KeyCode key_;
    int polls_ = 0;
};

TEST(EngineAssembly, TheStoreIsTheGamesAndTheGivenInputReachesItBeforeTheFirstUpdate) {
    // Declared before the engine so that it is destroyed after it: PlayerPrefs works on this very
    // object, as the address check below shows.
    MemoryPreferencesStore store;
    Engine engine(Content());
    EngineAssembly::Options parts;
    parts.store = &store;
    parts.inputSources.push_back(std::make_unique<OneTap>(KeyCode::Escape));
    // Moved because the options own their input sources through unique_ptr and cannot be copied.
    EngineAssembly::Systems built = EngineAssembly::Assemble(engine, std::move(parts));
    EXPECT_EQ(&PlayerPrefs::store(), &store);
    // Written through PlayerPrefs and read from the store itself, which shows that the value
    // passes straight through.
    PlayerPrefs::SetInt("Laps", 4);
    EXPECT_EQ(store.GetInt("Laps"), 4);

    engine.NewScene("Assembly");
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // One event means that the press came alone: no other source added to the frame, and the
    // release is still to come.
    ASSERT_EQ(built.input->frameEvents().size(), 1u);
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST(EngineAssembly, InAWindowTheScreenshotIsTheFrameThatWasDrawn) {
    SdlWindow* window = SharedWindow();
    if (!window) GTEST_SKIP() << "no window on this machine";
    Engine engine(Content());
    EngineAssembly::Systems built =
        EngineAssembly::Assemble(engine, {.sound = Sound::None, .window = window});
    // Both parts are needed: one draws the frame, the other writes the shot.
    ASSERT_TRUE(built.render && built.window) << built.error;
    engine.NewScene("Assembly");
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Nothing else is in the scene, so the clear colour fills the picture and one pixel is enough
    // to check.
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 1, 1);

    const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "assembly_blue.png").string();
    // A picture left by an earlier run would otherwise pass for this one.
    std::filesystem::remove(shot);
    // Asked for before the frame runs, so that the frame below is the one written.
    built.window->RequestScreenshot(shot);
    engine.RunFrames(1);
    EXPECT_EQ(built.window->screenshotError(), "");
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, which fixes the step of 3
    // used below; n only reports the file's own count.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << shot;
    // The middle pixel: in a 320 by 180 picture it is (90 * 320 + 160) * 3 = byte 86880. The
    // bounds below leave room for small colour differences.
    const unsigned char* mid = px + (static_cast<size_t>(h / 2) * w + w / 2) * 3;
    EXPECT_LT(mid[0], 20);
    EXPECT_LT(mid[1], 20);
    EXPECT_GT(mid[2], 235) << "the camera's blue";
    stbi_image_free(px);
}

}  // namespace
}  // namespace paddock::test
