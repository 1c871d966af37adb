// The shipped menu and race screen laid out at 4:3, 16:10, 16:9 and 21:9: every screen of the
// menu's state machine, every other panel of its canvas, each drop-down opened, and every panel
// of the race screen (countdown, HUD, pause, results with 18 rows, finance, standings...) keep
// every visible rectangle on the screen, no two texts overlap, no control half covers another
// picture, and the garage's 3D price sign stays clear of the interface. Pictures of the race
// at four sizes are kept as artefacts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenLayout.h"
#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlUiRenderer.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/DropdownBlocker.h"
#include "platform/ui/Screen.h"
#include "race/RaceManager.h"

namespace paddock::test {
namespace {

struct Size {
    int width, height;
    const char* shape;
};
// 4:3, 16:10, 16:9 at two sizes, 21:9.
const Size kSizes[] = {
    {1024, 768, "4:3"},   {1280, 800, "16:10"}, {1280, 720, "16:9"},
    {1920, 1080, "16:9"}, {2560, 1080, "21:9"},
};

class ScreenLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        PlayerPrefs::DeleteAll();
        PlayerData::currency = 0;
        Time::SetTimeScale(1);
        Resources::ClearCache();
        std::string error;
        SdlWindow::Options o;
        o.hidden = true;
        o.vsync = false;
        o.resizable = true;  // the race is pictured at four sizes
        // Opened at 4:3: a hidden window under a virtual X server that is made taller than it
        // opened keeps part of its old drawing surface, so the pictures only grow from here.
        o.width = 1024;
        o.height = 768;
        window_ = SdlWindow::Open(o, error);
        if (!window_) GTEST_SKIP() << "no window: " << error;
        EngineOptions options;
        options.contentRoot = PADDOCK_CONTENT_DIR;
        options.seed = 5;
        engine_ = std::make_unique<Engine>(options);
        EngineAssembly::Systems built = EngineAssembly::Assemble(
            *engine_, {.sound = EngineAssembly::Sound::None,
                       .window = window_.get(),
                       .showFrames = false});  // the window's events pumped: it resizes
        render_ = built.render;
        if (!render_) GTEST_SKIP() << "no OpenGL 3.3 core context: " << built.error;
        GlSceneRenderer& scene = render_->sceneRenderer();
        measure_ = std::make_unique<GlUiRenderer>(scene.sprites(), scene.textures(), scene.fonts());
    }
    void TearDown() override {
        measure_.reset();
        engine_.reset();
        window_.reset();
        RaceManager::playerAutopilot = false;
        PlayerPrefs::DeleteAll();
        PlayerData::currency = 0;
        Resources::ClearCache();
        Time::SetTimeScale(1);
    }

    /// The layout at every size, each fault reported with the screen's name. `atEachSize`
    /// runs at each size before the layout is taken (opening a list, which places itself on
    /// the screen it opens on) and `afterEachSize` after it.
    void CheckAtEverySize(const std::string& screen, bool worldTexts,
                          const std::function<void()>& atEachSize = nullptr,
                          const std::function<void()>& afterEachSize = nullptr) {
        for (const Size& s : kSizes) {
            Screen::SetResolution(s.width, s.height);
            if (atEachSize) atEachSize();
            ScreenLayout layout =
                ScreenLayout::Take(*measure_, render_->sceneRenderer().fonts(), worldTexts);
            for (const std::string& fault : layout.Faults(screen + " (" + s.shape + ")")) {
                ADD_FAILURE() << fault;
            }
            if (afterEachSize) afterEachSize();
        }
        Screen::SetResolution(1280, 720);
        ++screensChecked_;
    }

    /// The direct children of the scene's root canvases: the panels a screen is made of. An
    /// open drop-down's list and blocker sit there too until the end of the frame that closed
    /// them; they are checked with their drop-down, never as a screen of their own.
    static std::vector<GameObject*> Panels() {
        std::vector<GameObject*> out;
        for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
            Transform* t = c->transform();
            for (int i = 0; i < t->childCount(); ++i) {
                GameObject* go = t->GetChild(i)->gameObject();
                if (go->GetComponent<DropdownBlocker>() || go->name == "Dropdown List") continue;
                out.push_back(go);
            }
        }
        return out;
    }
    static std::string ShownPanels() {
        std::string names;
        for (GameObject* p : Panels()) {
            if (p->activeSelf()) names += (names.empty() ? "" : "+") + p->name;
        }
        return names;
    }
    /// Each drop-down of the shown panels opened in turn, at every size.
    void CheckOpenLists(const std::string& screen, bool worldTexts) {
        Scene* scene = Scene::active();
        for (Dropdown* d : scene->FindObjectsOfType<Dropdown>()) {
            if (!d->gameObject()->activeInHierarchy()) continue;
            CheckAtEverySize(
                screen + " with " + ScreenLayout::PathOf(d->gameObject()) + " open", worldTexts,
                [d] { d->Show(); }, [d] { d->Hide(); });
        }
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    std::unique_ptr<GlUiRenderer> measure_;
    int screensChecked_ = 0;
};

TEST_F(ScreenLayouts, EveryMenuScreenFitsEveryScreenShape) {
    // A career under way, with the longest names the form takes and money in the millions.
    PlayerPrefs::SetString("PlayerName", "Oskar Delacroix-Hale");
    PlayerPrefs::SetString("TeamName", "Violet Dynamics Team");
    PlayerPrefs::SetString("Gender", "Male");
    PlayerPrefs::SetString("Age", "24");
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
    PlayerPrefs::SetInt("MAINSPONSOR", 2);
    PlayerPrefs::SetInt("Currency", 12345678);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(2);
    GameObject* menuGo = GameObject::Find("Menu");
    ASSERT_NE(menuGo, nullptr);
    MenuScript* menu = menuGo->GetComponent<MenuScript>();
    ASSERT_NE(menu, nullptr);

    // Every state of the menu, as its state machine shows it; a value past the last state
    // shows no panel.
    std::set<GameObject*> seen;
    for (int state = 0; state < 64; ++state) {
        for (GameObject* p : Panels()) p->SetActive(false);
        menu->menuState = static_cast<MenuScript::MenuState>(state);
        menu->UpdateUIPanels();
        const std::string shown = ShownPanels();
        if (shown.empty()) continue;
        engine_->RunFrames(2);  // the screen's texts are written
        for (GameObject* p : Panels()) {
            if (p->activeSelf()) seen.insert(p);
        }
        const std::string screen = "menu state " + std::to_string(state) + " (" + shown + ")";
        CheckAtEverySize(screen, true);
        CheckOpenLists(screen, true);
    }
    EXPECT_GE(screensChecked_, 13);

    // The panels no state shows on its own (the dialogs, the loading screen): each alone.
    for (GameObject* panel : Panels()) {
        if (seen.count(panel)) continue;
        for (GameObject* p : Panels()) p->SetActive(p == panel);
        CheckAtEverySize("menu panel " + panel->name, true);
        CheckOpenLists("menu panel " + panel->name, true);
    }
}

TEST_F(ScreenLayouts, TheGaragePriceSignStaysClearOfTheInterfaceAsTheCarTurns) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(2);
    MenuScript* menu = GameObject::Find("Menu")->GetComponent<MenuScript>();
    menu->menuState = MenuScript::MenuState::CarSelection;
    menu->UpdateUIPanels();
    render_->SetDrawing(false);
    // A quarter turn between looks (the turntable turns at 2 degrees a second), each car.
    float lastYaw = 0;
    for (size_t car = 0; car < menu->menuCars.size(); ++car) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            engine_->RunFrames(quarter == 0 ? 2 : 45 * 60);
            const std::string screen =
                "garage, car " + std::to_string(car) + " turned " + std::to_string(90 * quarter);
            GameObject* shown = menu->menuCars[car].car.get();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->activeInHierarchy()) << screen;
            const float yaw = shown->transform()->eulerAngles().y;
            if (quarter > 0) {
                EXPECT_NEAR(std::fmod(yaw - lastYaw + 360.0f, 360.0f), 90.0f, 1.0f) << screen;
            }
            lastYaw = yaw;
            bool signSeen = false;
            CheckAtEverySize(screen, true, [&] {
                ScreenLayout l =
                    ScreenLayout::Take(*measure_, render_->sceneRenderer().fonts(), true);
                for (const auto& it : l.items()) {
                    signSeen |= it.path == "3D " + ScreenLayout::PathOf(shown) + "/PriceSign";
                }
            });
            EXPECT_TRUE(signSeen) << screen << ": the price sign is not in view";
        }
        menu->Next();
    }
}

TEST_F(ScreenLayouts, EveryRacePanelFitsEveryScreenShapeAndIsPictured) {
    PlayerPrefs::SetInt("RaceType", 1);
    PlayerPrefs::SetInt("Opponents", 17);
    PlayerPrefs::SetInt("Laps", 2);
    RaceManager::playerAutopilot = true;
    ASSERT_TRUE(engine_->LoadSceneNow("speedway"));
    ASSERT_NE(RaceUI::instance, nullptr);
    RaceUI& ui = *RaceUI::instance;

    // The countdown, a second apart, and the race under way with all 18 in the standings.
    for (int second = 0; second < 4; ++second) {
        engine_->RunFrames(60);
        CheckAtEverySize("race countdown at " + std::to_string(second + 1) + " s", false);
    }
    render_->SetDrawing(false);
    engine_->RunFrames(20 * 60);
    render_->SetDrawing(true);
    CheckAtEverySize("race under way", false);
    int linesWritten = 0;
    for (const RaceUI::RaceStandings& row : ui.raceStandings) {
        linesWritten += row.racePanelRank && !row.racePanelRank->text.empty();
    }
    EXPECT_EQ(linesWritten, 18) << "the in-race standings show every racer";

    // The race's pictures at four sizes, taken with the standings filled.
    const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    for (const Size& s : {Size{1024, 768, "4:3"}, Size{1280, 720, "16:9"}, Size{1920, 1080, "16:9"},
                          Size{2560, 1080, "21:9"}}) {
        window_->SetSize(s.width, s.height);
        engine_->RunFrames(2);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = render_->ReadScreen(w, h);
        window_->Swap();
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
        // The whole picture is drawn, the top row (sky and HUD) included.
        bool topDrawn = false;
        for (int x = 0; x < w && !topDrawn; ++x)
            topDrawn = rgba[x * 4 + 3] == 255 && rgba[x * 4] != 255;
        EXPECT_TRUE(topDrawn) << s.width << "x" << s.height;
        std::string error;
        const std::string name =
            "Race-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
        EXPECT_TRUE(PngWriter::Write((dir / name).string(), w, h, rgba, error)) << error;
    }
    window_->SetSize(1280, 720);

    // Every panel of the race's flow, the results with every row filled.
    ui.Finance();
    RaceManager::instance->raceCompleted = true;
    std::set<GameObject*> seen;
    for (int state = 0; state < 64; ++state) {
        for (GameObject* p : Panels()) p->SetActive(false);
        ui.menuState = static_cast<RaceUI::MenuState>(state);
        ui.UpdateUIPanels();
        const std::string shown = ShownPanels();
        if (shown.empty()) continue;
        engine_->RunFrames(1);
        for (GameObject* p : Panels()) {
            if (p->activeSelf()) seen.insert(p);
        }
        CheckAtEverySize("race state " + std::to_string(state) + " (" + ShownPanels() + ")", false);
    }
    EXPECT_GE(screensChecked_, 5 + 7);
    for (GameObject* panel : Panels()) {
        if (seen.count(panel)) continue;
        for (GameObject* p : Panels()) p->SetActive(p == panel);
        CheckAtEverySize("race panel " + panel->name, false);
    }
}

}  // namespace
}  // namespace paddock::test
