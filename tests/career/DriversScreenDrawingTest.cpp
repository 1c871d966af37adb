// The DRIVERS screen drawn at 1280x720 (hidden window, or SDL's offscreen driver) on a folder of
// three drivers and an export, and with its delete question open. Pictures are kept as
// artefacts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameOnScreen.h"
#include "career/DriversScreen.h"
#include "career/MenuScript.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sqlite/SqliteDriverSession.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

// Seeds three SQLite profiles, opens a driver session on bob and gives the session's store to a
// game with a real renderer. Button presses lead from the profile screen to the drivers list,
// where one export is made. The screen is then read back and written as a PNG twice, once with the
// list and once with the delete question open.
TEST(DriversScreenDrawing, ShowsTheDriversTheExportsAndTheQuestion) {
    const fs::path dir =
        fs::temp_directory_path() / ("paddock-drivers-drawn-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"alice", "bob", "carol"}) {
        // Each store lives for one pass of the loop, so none of the three is still in use when the
        // session opens bob.sqlite.
        SqliteStore s((dir / (std::string(name) + ".sqlite")).string());
        s.SetInt(ProfileKeys::ProfileCreated, 1);
        s.SetInt(ProfileKeys::Currency, 5000);
        s.Save();
    }
    auto session = std::make_unique<SqliteDriverSession>((dir / "bob.sqlite").string());
    ASSERT_TRUE(session->Open());
    // Install gets a bare pointer; the unique_ptr here stays the owner and has to outlast the
    // engine.
    IDriverSession::Install(session.get());

    GameOnScreen game = GameOnScreen::Open(
        1280, 720,
        {.store = &session->store(), .sound = EngineAssembly::Sound::None, .input = false});
    if (!game.render) GTEST_SKIP() << game.error;
    Engine* engine = game.engine.get();
    RenderSystem* renderer = game.render;
    std::string error;
    Resources::ClearCache();
    ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    engine->RunFrame(1.0f / 60.0f);
    MenuScript* menu = GameObject::Find("Menu")->GetComponent<MenuScript>();
    menu->ToProfilePanel();
    ASSERT_TRUE(UIInput::Press("Drivers"));
    ASSERT_TRUE(UIInput::Press("Export"));
    DriversScreen* screen = GameObject::Find("Menu")->GetComponent<DriversScreen>();
    ASSERT_EQ(screen->exports().size(), 1u);

    const fs::path out = PADDOCK_ARTEFACT_DIR;
    fs::create_directories(out);
    auto draw = [&](const std::string& name) {
        engine->RunFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = renderer->ReadScreen(w, h);
        // Swap comes after the read, because the contents of a back buffer are undefined once it
        // is swapped.
        game.window->Swap();
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
        // Title, back, both lists with their boxes and arrows, the field and six buttons.
        EXPECT_GT(renderer->uiGraphicsDrawn(), 20);
        // A failed ASSERT in a lambda leaves only the lambda, so the test goes on to the next
        // picture.
        ASSERT_TRUE(PngWriter::Write((out / ("DriversScreen-" + name + ".png")).string(), w, h,
                                     rgba, error))
            << error;
    };
    draw("List");
    // The selection starts on bob, who is being played and would be refused without a question, so
    // it moves on to carol first.
    ASSERT_TRUE(UIInput::Press("NextDriver"));
    ASSERT_TRUE(UIInput::Press("Delete"));
    ASSERT_TRUE(screen->confirmPanel->activeInHierarchy());
    draw("DeleteQuestion");

    // The engine goes before the session whose store it uses, and the folder goes last.
    game.engine.reset();
    session.reset();
    Resources::ClearCache();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace paddock::test
