// paddock: the game. In a window it runs in real time until the window is closed (or for
// --frames N); headless, it loads a scene, runs frames at a fixed frame time and can print
// the scene's state. --screenshot saves the last frame; headless runs draw it in a hidden window.
// A race run (--race-type, --until-finish, --report) takes its screenshot and dump once the
// race and its post-race panels are over. Without a display a window is refused: it would run
// unseen, for ever.
//
// Exit status: 0 done; 1 a failure with its message; 2 a bad command line; 3 a race that did
// not end in time; 4 another copy of the game is using the profile; 5 the run's changes to the
// profile could not be saved; 6 a window was wanted but there is no display to show it on.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/ContentLocator.h"
#include "app/RaceRunner.h"
#include "app/Version.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLimiter.h"
#include "engine/core/SceneDump.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowSystem.h"
#include "engine/sqlite/ProfileLock.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/LogFile.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/render/Display.h"

using namespace paddock;

namespace {

constexpr int kExitRaceTimedOut = 3;
constexpr int kExitProfileInUse = 4;
constexpr int kExitNotSaved = 5;
constexpr int kExitNoDisplay = 6;
bool g_logRuns = false;  // the log file keeps info lines: a run's start and end go there too

int Play(CommandLine* cl, SqliteStore& store);
int NoDisplay(const std::string& why);
std::string VersionText();
LogFile* OpenLogFile(const CommandLine& cl, int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "paddock: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("paddock %s\n", VersionText().c_str());
        return 0;
    }
    LogFile* log = OpenLogFile(*cl, argc, argv);
    const ContentLocator::Result content =
        ContentLocator::Find(cl->content, std::getenv("PADDOCK_CONTENT"),
                             ContentLocator::ExecutablePath(), PADDOCK_BUILD_CONTENT_RELATIVE);
    if (content.folder.empty()) {
        Debug::LogError(content.error);
        return 1;
    }
    cl->content = content.folder;
    Debug::LogDebug("Content from " + content.folder);
    // One copy of the game per profile, held until the process ends; before any window opens.
    const std::string profile =
        cl->profile.empty() ? SqliteStore::DefaultProfilePath() : cl->profile;
    ProfileLock lock(profile);
    if (lock.heldElsewhere()) {
        std::fprintf(stderr, "paddock: %s.\n", lock.message().c_str());
        return kExitProfileInUse;
    }
    if (!lock.held() && !lock.message().empty()) {
        Debug::LogWarning("Profile used without a lock: " + lock.message());
    }
    // The store outlives the engine, which flushes it once more when it shuts down.
    SqliteStore store(profile);
    int status = Play(&*cl, store);
    // The flush at quit may wait a little for a lock; what it cannot write is reported.
    if (!store.FinalFlush()) {
        std::string why = store.SavingProblem();
        if (why.empty()) why = "Saving is off.";
        std::fprintf(stderr, "paddock: the changes of this run were not saved to %s. %s\n",
                     profile.c_str(), why.c_str());
        if (status == 0) status = kExitNotSaved;
    }
    if (log && g_logRuns)
        log->Write("[info] paddock finished with status " + std::to_string(status));
    return status;
}

namespace {

int Play(CommandLine* cl, SqliteStore& store) {
    std::string error;
    // Declared before the engine: the renderer frees its GL objects while the context lives.
    std::unique_ptr<SdlWindow> window;
    // A window on screen opens as the player set it up, with this run's overrides; headless
    // runs keep the default drawing, so their pictures do not depend on the profile.
    Display::Overrides overrides;
    if (cl->windowWidth > 0)
        overrides.size = DisplaySettings::Size{cl->windowWidth, cl->windowHeight};
    overrides.fullscreen = cl->fullscreen;
    Display::SetOverrides(overrides);
    DisplaySettings chosen;
    if (!cl->headless) {
        PlayerPrefs::SetStore(&store);
        chosen = DisplaySettings::Load();
    }
    const DisplaySettings shown = Display::WithOverrides(chosen);
    if (!cl->headless) {
        // SDL falls back to drawing off screen when it finds no display; a window there would
        // run unseen until killed. A driver asked for by name is the caller's choice.
        const std::string driver = SdlWindow::VideoDriver(error);
        if (driver.empty()) return NoDisplay(error);
        if (SdlWindow::DrawsUnseen(driver) && !std::getenv("SDL_VIDEODRIVER")) {
            return NoDisplay("SDL found none and chose its '" + driver + "' video driver");
        }
    }
    if (!cl->headless || !cl->screenshot.empty()) {
        SdlWindow::Options wo;
        wo.hidden = cl->headless;
        wo.vsync = !cl->headless && shown.vsync;
        // A headless screenshot is taken at --window's size when one is given.
        if (!cl->headless || overrides.size) {
            wo.width = shown.size.width;
            wo.height = shown.size.height;
        }
        window = SdlWindow::Open(wo, error);
        if (!window && !cl->headless) return NoDisplay(error);
        if (!window) {
            Debug::LogError("Cannot take a screenshot: " + error);
            return 1;
        }
    }
    Application::SetHeadless(cl->headless);

    EngineOptions options;
    options.contentRoot = cl->content;
    options.seed = cl->seed;
    Engine engine(options);
    EngineAssembly::Options parts;
    parts.store = &store;
    // Headless runs record what would be heard; the window plays through the sound card.
    parts.sound =
        cl->headless ? EngineAssembly::Sound::Recording : EngineAssembly::Sound::SoundCard;
    parts.recordingHistoryLimit = 256;  // nobody reads the history of a played race
    if (!cl->input.empty()) {
        auto script = ScriptedInputSource::Load(cl->input, error);
        if (!script) {
            Debug::LogError("Input script refused: " + error);
            return 1;
        }
        parts.inputSources.push_back(std::move(script));
    }
    parts.window = window.get();
    parts.windowInput = !cl->headless;
    parts.showFrameRate = cl->fps;
    EngineAssembly::Systems systems = EngineAssembly::Assemble(engine, std::move(parts));
    if (!systems.error.empty()) {
        Debug::LogError("Cannot draw: " + systems.error);
        return 1;
    }
    SdlWindowSystem* windowSystem = systems.window;
    // The window system is the display's backend now: the mode and the rest follow.
    if (!cl->headless) Display::Apply(chosen);

    if (RaceRunner::Wanted(*cl)) {
        int status = RaceRunner(engine, *cl).Run(std::cout);
        // A race that ran (to its end or out of time) leaves its last screen to shoot and dump.
        if (status != 0 && status != kExitRaceTimedOut) return status;
        if (windowSystem && !cl->screenshot.empty()) {
            windowSystem->RequestScreenshot(cl->screenshot);
            engine.RunFrames(1);
            if (!windowSystem->screenshotError().empty() && status == 0) status = 1;
        }
        if (cl->dump && engine.scene()) SceneDump::Write(*engine.scene(), std::cout);
        return status;
    }

    std::string scene = cl->scene;
    if (scene.empty()) {
        const std::string* first = engine.buildList().NameAt(0);
        if (!first) {
            Debug::LogError("No scene to open: the build list is empty");
            return 1;
        }
        scene = *first;
    }
    if (!engine.LoadSceneNow(scene)) return 1;
    int frames = cl->frames >= 0 ? cl->frames : (cl->dump ? 0 : 600);
    bool shoot = windowSystem && !cl->screenshot.empty();
    if (cl->headless) {
        engine.RunFrames(shoot ? frames - 1 : frames);
        if (shoot) {
            windowSystem->RequestScreenshot(cl->screenshot);
            engine.RunFrames(1);
        }
    } else {
        // Real time, until the window closes or the frames asked for have run.
        int limit = cl->frames >= 0 ? cl->frames : (shoot ? 600 : -1);
        using Clock = std::chrono::steady_clock;
        const auto seconds = [](Clock::time_point t) {
            return std::chrono::duration<double>(t.time_since_epoch()).count();
        };
        FrameLimiter limiter;
        auto last = Clock::now();
        for (int i = 0; (limit < 0 || i < limit) && !engine.quitRequested(); ++i) {
            if (shoot && i == limit - 1) windowSystem->RequestScreenshot(cl->screenshot);
            auto now = Clock::now();
            engine.RunFrame(std::chrono::duration<float>(now - last).count());
            last = now;
            const double interval =
                FrameLimiter::Interval(Display::current().frameCap, Display::refreshRate());
            const double wait = limiter.WaitBeforeNextFrame(seconds(Clock::now()), interval);
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    if (shoot && !windowSystem->screenshotError().empty()) return 1;
    if (cl->dump && engine.scene()) SceneDump::Write(*engine.scene(), std::cout);
    return 0;
}

int NoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "paddock: there is no display to show the game on (%s).\n"
                 "Run it where DISPLAY or WAYLAND_DISPLAY is set, or race without a window:\n"
                 "  paddock --headless --race-type circuit --autopilot --until-finish\n"
                 "(scripts/play does this by itself when there is no display).\n",
                 why.c_str());
    return kExitNoDisplay;
}

std::string VersionText() {
    std::string text = kPaddockVersion;
    if (kPaddockCommit[0]) text += std::string(" (commit ") + kPaddockCommit + ")";
    return text;
}

// The log file keeps the messages of every run at --log-level and above (standard error shows
// them from info, as always). It is never closed: messages come until the process ends.
LogFile* OpenLogFile(const CommandLine& cl, int argc, char** argv) {
    const LogLevel level =
        cl.logLevel.empty() ? LogLevel::Info : *CommandLine::LevelFromName(cl.logLevel);
    auto* log = new LogFile;
    std::string why;
    if (!log->Open(LogFile::DefaultPath(), why)) {
        delete log;
        Debug::LogWarning("No log file this run: " + why);
        return nullptr;
    }
    Debug::SetLogFile(log, level);
    std::string line = "[info] paddock " + VersionText() + " started:";
    for (int i = 0; i < argc; ++i) line += std::string(" ") + argv[i];
    g_logRuns = level <= LogLevel::Info;
    if (g_logRuns) log->Write(line);
    return log;
}

}  // namespace
