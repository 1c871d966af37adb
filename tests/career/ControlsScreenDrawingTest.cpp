// The controls screen drawn at 1280x720 (hidden window, or SDL's offscreen driver): as it opens,
// and with two actions sharing a key while a cell waits for one. Pictures are kept as artefacts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameOnScreen.h"
#include "career/MenuScript.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

using A = InputBindings::Action;

// Share of pixels close to the colour of a row in conflict.
float RedShare(const std::vector<uint8_t>& rgba) {
    size_t red = 0;
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
        red += r > 200 && g < 110 && b < 100;
    }
    return static_cast<float>(red) / static_cast<float>(n);
}

TEST(ControlsScreenDrawing, ShowsEveryRowAndTheConflictsInRed) {
    GameOnScreen game =
        GameOnScreen::Open(1280, 720, {.sound = EngineAssembly::Sound::None, .input = false});
    if (!game.render) GTEST_SKIP() << game.error;
    Engine* engine = game.engine.get();
    RenderSystem* renderer = game.render;
    std::string error;

    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
    PlayerPrefs::SetInt(ProfileKeys::ProfileCreated, 1);
    ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    engine->RunFrame(1.0f / 60.0f);
    MenuScript* menu = GameObject::Find("Menu")->GetComponent<MenuScript>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(UIInput::Press("Settings"));
    ASSERT_TRUE(UIInput::Press("Controls"));
    ASSERT_TRUE(menu->controls().open());

    const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    auto draw = [&](const std::string& name) {
        engine->RunFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = renderer->ReadScreen(w, h);
        game.window->Swap();
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
        // Nine rows of a name and four cells, the headings, title, back, prompt and reset.
        EXPECT_GT(renderer->uiGraphicsDrawn(), 9 * 5);
        PngWriter::Write((dir / ("ControlsScreen-" + name + ".png")).string(), w, h, rgba, error);
        return RedShare(rgba);
    };
    const float calm = draw("Defaults");

    InputBindings b = InputBindings::Current();
    ASSERT_TRUE(b.Set(A::Nitro, 1, KeyCode::V));  // the camera's key
    b.Store();
    menu->controls().StartRebind(A::Throttle, 0);
    const float conflicts = draw("Conflict");
    // Two names and two cells in red: some hundreds of pixels.
    EXPECT_GT(conflicts, calm + 0.0004f) << "calm " << calm;

    game.engine.reset();
    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
}

}  // namespace
}  // namespace paddock::test
