// paddock in the browser: the page (web/index.html) loads this program with the content and
// a profile folder that it keeps in IndexedDB, and passes its address's settings as the
// command line. Two runs:
//   - the game: the first scene of the build list on the page's canvas, one frame per
//     animation frame of the browser, until the page closes;
//   - a headless race (?headless-race=SEED): the same race as `paddock --headless --race-type
//     circuit --autopilot --until-finish --seed SEED` on a profile in memory, its report
//     written to the console between "paddock-report-begin" and "paddock-report-end".
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "app/RaceRunner.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/sqlite/SqliteStore.h"
#include "engine/web/CanvasAssembly.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebInputSource.h"
#include "engine/web/WebProfileStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"

using namespace paddock;

namespace {

constexpr const char* kContent = "/content";
constexpr const char* kProfile = "/profile/profile.db";

// The running game, kept past main(): the browser calls Frame() once per animation frame.
struct Game {
    std::unique_ptr<SqliteStore> profile;
    std::unique_ptr<WebProfileStore> store;
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<Engine> engine;
    double last = 0;
    long frames = 0;
};
Game* g_game = nullptr;

// clang-format off
EM_JS(void, TellPage, (const char* what, const char* detail), {
    if (typeof Module.paddockStatus === "function")
        Module.paddockStatus(UTF8ToString(what), UTF8ToString(detail));
});
EM_JS(void, OpenInBrowser, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

void Frame() {
    Game& g = *g_game;
    const double now = emscripten_get_now() / 1000.0;
    // A tab left in the background resumes with one ordinary frame, not a jump.
    double dt = g.last > 0 ? now - g.last : 1.0 / 60.0;
    if (dt > 0.25) dt = 1.0 / 60.0;
    g.last = now;
    g.engine->RunFrame(static_cast<float>(dt));
    if (++g.frames == 1) TellPage("running", "");
    if (g.engine->quitRequested()) {
        emscripten_cancel_main_loop();
        g.store->Flush();
        TellPage("quit", "");
    }
}

int HeadlessRace(CommandLine cl) {
    MemoryPreferencesStore store;
    Application::SetHeadless(true);
    EngineOptions options;
    options.contentRoot = cl.content;
    options.seed = cl.seed;
    Engine engine(options);
    EngineAssembly::Options parts;
    parts.store = &store;
    parts.sound = EngineAssembly::Sound::Recording;
    parts.recordingHistoryLimit = 256;
    EngineAssembly::Systems systems = EngineAssembly::Assemble(engine, std::move(parts));
    if (!systems.error.empty()) {
        Debug::LogError(systems.error);
        return 1;
    }
    cl.report = "/tmp/race-report.json";
    std::ostringstream text;
    const int status = RaceRunner(engine, cl).Run(text);
    std::ifstream in(cl.report);
    std::stringstream json;
    json << in.rdbuf();
    std::printf("paddock-report-begin status=%d\n%s\n%s\npaddock-report-end\n", status,
                text.str().c_str(), json.str().c_str());
    std::fflush(stdout);
    TellPage("race-done", std::to_string(status).c_str());
    return status;
}

int Play(const CommandLine& cl) {
    std::string error;
    auto* g = new Game;
    g_game = g;
    g->profile = std::make_unique<SqliteStore>(kProfile);
    g->store = std::make_unique<WebProfileStore>(*g->profile);
    if (!g->store->SavingProblem().empty()) Debug::LogWarning(g->store->SavingProblem());
    PlayerPrefs::SetStore(g->store.get());
    const DisplaySettings chosen = DisplaySettings::Load();
    g->canvas = WebCanvas::Open("#canvas", error);
    if (!g->canvas) {
        Debug::LogError("Cannot draw: " + error);
        TellPage("error", error.c_str());
        return 1;
    }
    Application::SetHeadless(false);
    Application::SetUrlOpener([](const std::string& url) {
        OpenInBrowser(url.c_str());
        return true;
    });
    EngineOptions options;
    options.contentRoot = cl.content;
    options.seed = cl.seed;
    g->engine = std::make_unique<Engine>(options);
    EngineAssembly::Options parts;
    parts.store = g->store.get();
    parts.sound = EngineAssembly::Sound::SoundCard;
    parts.recordingHistoryLimit = 256;
    parts.inputSources.push_back(std::make_unique<WebInputSource>(*g->canvas));
    EngineAssembly::Systems systems = EngineAssembly::Assemble(*g->engine, std::move(parts));
    CanvasAssembly::Systems canvas = CanvasAssembly::Add(*g->engine, *g->canvas, cl.fps);
    if (!systems.error.empty() || !canvas.error.empty()) {
        error = systems.error.empty() ? canvas.error : systems.error;
        Debug::LogError("Cannot draw: " + error);
        TellPage("error", error.c_str());
        return 1;
    }
    Display::Apply(chosen);
    std::string scene = cl.scene;
    if (scene.empty()) {
        const std::string* first = g->engine->buildList().NameAt(0);
        if (!first) {
            Debug::LogError("No scene to open: the build list is empty");
            return 1;
        }
        scene = *first;
    }
    if (!g->engine->LoadSceneNow(scene)) return 1;
    // The browser calls Frame() at its display's pace; main returns and the page runs on.
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}

}  // namespace

// The page calls this when it is hidden or closed: what is pending reaches the file, and the
// file the page's storage, as at a quit on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void paddock_web_flush() {
    if (g_game && g_game->store) g_game->store->Save();
}

// The page's own control-type switch (and the browser test's way to write the profile):
// "Touch" or "Tilt", stored as the menu's buttons store it.
extern "C" EMSCRIPTEN_KEEPALIVE void paddock_web_set_control_type(const char* type) {
    if (!g_game || !type) return;
    const std::string t = type;
    if (t != "Touch" && t != "Tilt") return;
    PlayerPrefs::SetString(ProfileKeys::MobileControlType.name, t);
}

// What the game shows now, as JSON, for the page and its tests: the scene, the input devices
// and touches, the device's gravity, the player's car (where, heading, speed, the inputs it
// gets and whether the player drives it) and the stored control type.
extern "C" EMSCRIPTEN_KEEPALIVE const char* paddock_web_probe() {
    static std::string out;
    nlohmann::json j;
    Scene* scene = SceneManager::GetActiveScene();
    j["scene"] = scene ? scene->name() : "";
    j["frames"] = g_game ? g_game->frames : 0;
    // Game time, which a slow machine's browser runs behind the clock.
    j["time"] = Time::time();
    const InputDevices& d = Input::devices();
    j["touch"] = d.touchScreen && !d.keyboard;
    j["keyboard"] = d.keyboard;
    j["touches"] = Input::touchCount();
    const Vector3 a = Input::acceleration();
    j["acceleration"] = {a.x, a.y, a.z};
    if (GameObject* car = GameObject::FindWithTag("Player")) {
        const Vector3 p = car->transform()->position();
        j["player"] = {p.x, p.y, p.z};
        // Heading in degrees about the up axis, growing to the right.
        const Vector3 f = car->transform()->forward();
        j["heading"] = std::atan2(f.x, f.z) * 180.0 / 3.14159265358979;
        if (const auto* c = car->GetComponent<Car_Controller>()) {
            j["speed"] = c->currentSpeed;
            j["motorInput"] = c->motorInput;
            j["steerInput"] = c->steerInput;
        }
        // Whose hands are on the car: the computer's through a rolling start, or the player's.
        const auto* hands = car->GetComponent<PlayerControl>();
        const auto* computer = car->GetComponent<OpponentControl>();
        j["playerDriving"] =
            hands && hands->isActiveAndEnabled() && !(computer && computer->isActiveAndEnabled());
        if (hands)
            j["steerType"] =
                hands->steerType == PlayerControl::SteerType::TouchSteer ? "touch" : "tilt";
    }
    j["controlType"] = PlayerPrefs::GetString(ProfileKeys::MobileControlType.name, "");
    j["playerName"] = PlayerPrefs::GetString(ProfileKeys::PlayerName.name, "");
    j["savingProblem"] = g_game && g_game->store ? g_game->store->SavingProblem() : "";
    out = j.dump();
    return out.c_str();
}

// Where the active object `name` is drawn, as JSON: its rectangle in CSS pixels from the
// canvas's top-left (what a finger touches); {} when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* paddock_web_rect(const char* name) {
    static std::string out;
    nlohmann::json j = nlohmann::json::object();
    GameObject* go = name ? GameObject::Find(name) : nullptr;
    if (go && go->activeInHierarchy() && g_game && g_game->canvas) {
        const RectTransform* rt = go->GetComponent<RectTransform>();
        if (rt) {
            const Rect r = rt->GetScreenRect();
            double cssW = 0, cssH = 0;
            emscripten_get_element_css_size("#canvas", &cssW, &cssH);
            const double sx = cssW / std::max(1, g_game->canvas->width());
            const double sy = cssH / std::max(1, g_game->canvas->height());
            j = {{"x", r.x * sx},
                 {"y", (g_game->canvas->height() - r.y - r.height) * sy},
                 {"width", r.width * sx},
                 {"height", r.height * sy}};
        }
    }
    out = j.dump();
    return out.c_str();
}

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "paddock: %s\n", error.c_str());
        TellPage("error", error.c_str());
        return 2;
    }
    if (cl->content.empty()) cl->content = kContent;
    if (cl->headless) return HeadlessRace(*cl);
    return Play(*cl);
}
