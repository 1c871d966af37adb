// The display settings on a real window: the window takes the size and mode asked for, the 3D
// scene is drawn at the render scale and scaled up under a full-size user interface, and the
// high quality level smooths edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RenderFixture.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/sdl/SdlDisplay.h"
#include "platform/render/Display.h"
#include "platform/render/IDisplayBackend.h"
#include "platform/ui/Screen.h"

namespace paddock::test {
namespace {

using Size = DisplaySettings::Size;
using Mode = DisplaySettings::WindowMode;

class DisplayWindow : public RenderFixture {
  protected:
    void TearDown() override {
        Display::SetBackend(nullptr);
        Display::Apply({});
        RenderFixture::TearDown();
    }
    Size WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->handle(), &w, &h);
        return {w, h};
    }
    static bool OnX11() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::strcmp(driver, "x11") == 0;
    }
    /// The window system answers a change with events; they are read before the size is.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(5);
        }
        window_->RefreshScreenSize();
    }
};

TEST_F(DisplayWindow, TheWindowTakesTheSizeAndModeAskedFor) {
    if (!OnX11()) GTEST_SKIP() << "needs an X server (Xvfb)";
    // The fixture reads frames before any swap, so it runs without the window system, which
    // installs this same backend in the game.
    SdlDisplay backend(*window_);
    Display::SetBackend(&backend);
    SDL_ShowWindow(window_->handle());
    Settle();
    const Size desktop = Display::backend()->DesktopSize();
    ASSERT_GT(desktop.width, 0);

    DisplaySettings d;
    d.vsync = false;
    d.size = {1024, 576};
    ASSERT_TRUE(Display::Apply(d));
    Settle();
    EXPECT_EQ(WindowSize(), (Size{1024, 576}));
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 576);

    // Borderless takes the desktop whatever the size says.
    d.mode = Mode::Borderless;
    ASSERT_TRUE(Display::Apply(d));
    Settle();
    EXPECT_TRUE(SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(Screen::width(), desktop.width);
    EXPECT_EQ(Screen::height(), desktop.height);

    // Fullscreen runs at the display's mode nearest the size (a virtual screen has one).
    d.mode = Mode::Fullscreen;
    d.size = {800, 600};
    ASSERT_TRUE(Display::Apply(d));
    Settle();
    EXPECT_EQ(SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              SDL_WINDOW_FULLSCREEN);
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetWindowDisplayMode(window_->handle(), &mode), 0);
    EXPECT_EQ(Screen::width(), mode.w);
    EXPECT_EQ(Screen::height(), mode.h);

    // Back to a window of its own size.
    d.mode = Mode::Windowed;
    ASSERT_TRUE(Display::Apply(d));
    Settle();
    EXPECT_FALSE(SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(WindowSize(), (Size{800, 600}));
    EXPECT_EQ(Screen::width(), 800);

    // The sizes offered fit the desktop, and the one in force is among them.
    const auto sizes = Display::WindowSizes();
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), Size{800, 600}), sizes.end());
    for (Size s : sizes) {
        EXPECT_LE(s.width, desktop.width);
        EXPECT_LE(s.height, desktop.height);
    }
}

TEST_F(DisplayWindow, TheGamesWindowSystemIsTheBackendWhileItRuns) {
    {
        Engine engine;
        EngineAssembly::Systems built =
            EngineAssembly::Assemble(engine, {.sound = EngineAssembly::Sound::None,
                                              .physics = false,
                                              .input = false,
                                              .window = window_.get()});
        ASSERT_TRUE(built.window) << built.error;
        EXPECT_NE(Display::backend(), nullptr);
        EXPECT_GT(Display::WindowSizes().size(), 0u);
    }
    EXPECT_EQ(Display::backend(), nullptr) << "a window system that is gone is not called";
}

TEST_F(DisplayWindow, RenderScaleDrawsTheSceneSmallerAndTheInterfaceStaysFull) {
    AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    AddBox("Box", {0, 0, 0}, {3, 3, 3}, Color::green());
    Picture full = Draw();
    EXPECT_EQ(render_->sceneWidth(), 640);
    EXPECT_EQ(render_->sceneHeight(), 360);

    DisplaySettings d;
    d.renderScale = 50;
    Display::Apply(d);
    Picture half = Draw();
    half.Save("render_scale_50.png");
    EXPECT_EQ(render_->sceneWidth(), 320);
    EXPECT_EQ(render_->sceneHeight(), 180);
    ASSERT_EQ(half.width, 640) << "the window's picture keeps its size";
    ASSERT_EQ(half.height, 360);
    // The box fills the same part of the picture, scaled up.
    EXPECT_GT(half.ShareNear(Color::green(), 300, 160, 40, 40), 0.95f);
    EXPECT_NEAR(full.ShareNear(Color::green(), 0, 0, 640, 360),
                half.ShareNear(Color::green(), 0, 0, 640, 360), 0.01f);

    d.renderScale = 100;
    Display::Apply(d);
    Draw();
    EXPECT_EQ(render_->sceneWidth(), 640) << "back at full size the scene draws straight in";
}

TEST_F(DisplayWindow, MediumAndHighQualitySmoothTheEdgesOfTheScene) {
    AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    GameObject* box = AddBox("Box", {0, 0, 0}, {3, 3, 3}, Color::white());
    box->transform()->SetRotation(Quaternion::Euler(0, 0, 30));  // slanted edges
    // Pixels between black and white along the edges.
    auto blended = [](const Picture& p) {
        int n = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4) {
            if (p.rgba[i] > 40 && p.rgba[i] < 215) ++n;
        }
        return n;
    };
    DisplaySettings d;
    d.quality = DisplaySettings::Quality::Low;
    Display::Apply(d);
    const int plain = blended(Draw());
    // Medium: a smoothing pass over the picture, without samples.
    d.quality = DisplaySettings::Quality::Medium;
    Display::Apply(d);
    Picture medium = Draw();
    medium.Save("quality_medium.png");
    EXPECT_EQ(render_->sceneSamples(), 0);
    EXPECT_GT(blended(medium), plain + 100) << "no smoothed edge pixels at medium";
    d.quality = DisplaySettings::Quality::High;
    Display::Apply(d);
    Picture smooth = Draw();
    if (render_->SamplesFor(static_cast<int>(DisplaySettings::Quality::High)) == 0)
        GTEST_SKIP() << "the driver offers no multisampling";
    smooth.Save("quality_high.png");
    EXPECT_GT(render_->sceneSamples(), 1);
    EXPECT_GT(blended(smooth), plain + 100) << "no smoothed edge pixels";
    // Together with a render scale the samples are resolved, then scaled up.
    d.renderScale = 50;
    Display::Apply(d);
    Picture both = Draw();
    EXPECT_EQ(render_->sceneWidth(), 320);
    EXPECT_GT(both.ShareNear(Color::white(), 310, 170, 20, 20), 0.95f);
}

}  // namespace
}  // namespace paddock::test
