// paddock: the game. In a window it runs in real time until the window is closed (or for
// --frames N); headless, it loads a scene, runs frames at a fixed frame time and can print
// the scene's state. --screenshot saves the last frame; headless runs draw it in a hidden window.
// A race run (--race-type, --until-finish, --report) takes its screenshot and dump once the
// race and its post-race panels are over. Without a display a window is refused: it would run
// unseen, for ever.
//
// Exit status: 0 done; 1 a failure with its message; 2 a bad command line; 3 a race that did
// not end in time; 4 another copy of the game is using the profile; 5 the run's changes to the
// profile could not be saved; 6 a window was wanted but there is no display to show it on;
// 7 a replay played back otherwise than it was recorded; 8 an import that would replace a
// profile holding keys, without --force.
//
// --replay plays a recorded race on a copy of the profile as it stood when the race began, kept
// in memory: the player's own profile is neither read nor changed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/ContentHash.h"
#include "app/ContentLocator.h"
#include "app/RaceRunner.h"
#include "app/ReplayFile.h"
#include "app/ReplayGhost.h"
#include "app/ReplayLapTaker.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayViewer.h"
#include "app/Version.h"
#include "app/WindowRaceRecorder.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLimiter.h"
#include "engine/core/SceneDump.h"
#include "engine/gl/RenderSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowSystem.h"
#include "engine/sqlite/ProfileExport.h"
#include "engine/sqlite/ProfileLock.h"
#include "engine/sqlite/SqliteDriverSession.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/DriverProfiles.h"
#include "platform/LogFile.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "race/ChosenGhost.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"

using namespace paddock;

namespace {

constexpr int kExitRaceTimedOut = 3;
constexpr int kExitProfileInUse = 4;
constexpr int kExitNotSaved = 5;
constexpr int kExitNoDisplay = 6;
constexpr int kExitReplayDiverged = 7;
constexpr int kExitProfileNotEmpty = 8;
bool g_logRuns = false;  // the log file keeps info lines: a run's start and end go there too

int Play(CommandLine* cl, IPreferencesStore& store, const ReplayFile* replay,
         SqliteDriverSession* session = nullptr);
int PlayReplay(CommandLine* cl);
int ChooseGhostReplay(CommandLine* cl);
std::vector<ChosenGhost::Offer> SavedReplays();
std::string ReplaysFolder();
int CopyProfile(const CommandLine& cl, SqliteStore& store);
int DriverCommand(const CommandLine& cl);
std::string DriverProfile(const CommandLine& cl, std::string& error);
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
    // The menu takes replays' laps with a copy of this game, as --ghost-replay does.
    ChosenGhost::fromReplay = [content = cl->content](const std::string& file, int lap,
                                                      std::string& why) {
        return ReplayGhost::Take(file, lap, ContentLocator::ExecutablePath(), content, why);
    };
    ChosenGhost::savedReplays = [] { return SavedReplays(); };
    if (!cl->replay.empty()) return PlayReplay(&*cl);
    if (cl->DriverCommand()) return DriverCommand(*cl);
    if (!cl->ghostReplay.empty()) {
        if (const int status = ChooseGhostReplay(&*cl); status != 0) return status;
    }
    std::string profile = cl->profile;
    if (profile.empty()) {
        profile = DriverProfile(*cl, error);
        if (profile.empty()) {
            std::fprintf(stderr, "paddock: %s\n", error.c_str());
            return 2;
        }
    }
    // One copy of the game per profile, held until the process ends (or the menu switches to
    // another driver); before any window opens.
    SqliteDriverSession session(profile);
    if (!session.Open()) {
        std::fprintf(stderr, "paddock: %s.\n", session.lock().message().c_str());
        return kExitProfileInUse;
    }
    if (!session.lock().held() && !session.lock().message().empty()) {
        Debug::LogWarning("Profile used without a lock: " + session.lock().message());
    }
    IDriverSession::Install(&session);
    // The store outlives the engine, which flushes it once more when it shuts down.
    int status = !cl->exportProfile.empty() || !cl->importProfile.empty()
                     ? CopyProfile(*cl, session.store())
                     : Play(&*cl, session.store(), nullptr, &session);
    // The flush at quit may wait a little for a lock; what it cannot write is reported.
    SqliteStore& store = session.store();
    if (!store.FinalFlush()) {
        std::string why = store.SavingProblem();
        if (why.empty()) why = "Saving is off.";
        std::fprintf(stderr, "paddock: the changes of this run were not saved to %s. %s\n",
                     store.path().c_str(), why.c_str());
        if (status == 0) status = kExitNotSaved;
    }
    if (log && g_logRuns)
        log->Write("[info] paddock finished with status " + std::to_string(status));
    return status;
}

namespace {

DriverProfiles Drivers() {
    return DriverProfiles(std::filesystem::path(SqliteStore::DefaultProfilePath()).parent_path());
}

// The profile of --driver, else of the driver who played last; it becomes the one used last.
std::string DriverProfile(const CommandLine& cl, std::string& error) {
    const DriverProfiles drivers = Drivers();
    const std::string name = cl.driver.empty() ? drivers.MostRecent() : cl.driver;
    if (!cl.driver.empty() && !drivers.Exists(name)) {
        error = "there is no driver named '" + name + "' (make one with --new-driver)";
        return {};
    }
    std::string ignored;
    if (drivers.Exists(name)) drivers.Choose(name, ignored);
    return drivers.PathOf(name);
}

int DriverCommand(const CommandLine& cl) {
    const DriverProfiles drivers = Drivers();
    std::string error;
    if (cl.listDrivers) {
        const std::string last = drivers.MostRecent();
        for (const std::string& name : drivers.List()) {
            std::printf("%s%s\n", name.c_str(), name == last ? "  (plays next)" : "");
        }
        return 0;
    }
    if (!cl.newDriver.empty()) {
        if (!drivers.Create(cl.newDriver, error)) {
            std::fprintf(stderr, "paddock: %s\n", error.c_str());
            return 1;
        }
        std::printf("Made the driver '%s' (%s).\n", cl.newDriver.c_str(),
                    drivers.PathOf(cl.newDriver).c_str());
        return 0;
    }
    const std::string& name = cl.renameFrom.empty() ? cl.deleteDriver : cl.renameFrom;
    if (!cl.renameFrom.empty() || cl.force) {
        // Not under a copy of the game that is playing as that driver.
        ProfileLock lock(drivers.PathOf(name));
        if (lock.heldElsewhere()) {
            std::fprintf(stderr, "paddock: %s.\n", lock.message().c_str());
            return kExitProfileInUse;
        }
        const bool done = cl.renameFrom.empty() ? drivers.Delete(name, error)
                                                : drivers.Rename(name, cl.renameTo, error);
        if (!done) {
            std::fprintf(stderr, "paddock: %s\n", error.c_str());
            return 1;
        }
        if (cl.renameFrom.empty()) {
            std::printf("Deleted the driver '%s'.\n", name.c_str());
        } else {
            // The lock file of a name no profile has any more.
            std::error_code ec;
            std::filesystem::remove(drivers.PathOf(name) + ".lock", ec);
            std::printf("Renamed the driver '%s' to '%s'.\n", name.c_str(), cl.renameTo.c_str());
        }
        return 0;
    }
    if (!drivers.Exists(name)) {
        std::fprintf(stderr, "paddock: there is no driver named '%s'\n", name.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "paddock: deleting the driver '%s' removes their career, money, records and "
                 "ghosts for good; give --force as well to delete them\n",
                 name.c_str());
    return kExitProfileNotEmpty;
}

int CopyProfile(const CommandLine& cl, SqliteStore& store) {
    std::string message;
    if (!cl.exportProfile.empty()) {
        if (!store.IsPersistent()) {
            std::fprintf(stderr, "paddock: the profile '%s' cannot be read: %s\n",
                         store.path().c_str(), store.SavingProblem().c_str());
            return 1;
        }
        if (!ProfileExport::Export(store, cl.exportProfile, message)) {
            std::fprintf(stderr, "paddock: %s\n", message.c_str());
            return 1;
        }
        std::printf("exported %zu keys of '%s' to '%s'\n", store.Entries().size(),
                    store.path().c_str(), cl.exportProfile.c_str());
        return 0;
    }
    const ProfileExport::Imported r =
        ProfileExport::Import(cl.importProfile, store, cl.force, message);
    if (r == ProfileExport::Imported::Done) {
        std::printf("%s\n", message.c_str());
        return 0;
    }
    std::fprintf(stderr, "paddock: %s\n", message.c_str());
    return r == ProfileExport::Imported::NotEmpty ? kExitProfileNotEmpty : 1;
}

int PlayReplay(CommandLine* cl) {
    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Load(cl->replay, error);
    if (!replay) {
        std::fprintf(stderr, "paddock: the replay %s\n", error.c_str());
        return 1;
    }
    if (replay->gameVersion != kPaddockVersion) {
        std::fprintf(stderr, "paddock: %s\n",
                     ReplayGhost::VersionRefusal(*replay, cl->replay).c_str());
        return 1;
    }
    const ReplayFile::Settings& s = replay->settings;
    cl->scene = s.scene;
    cl->raceType = s.raceType;
    cl->laps = s.laps;
    cl->opponents = s.opponents;
    cl->seed = s.seed;
    cl->autopilot = s.autopilot;
    cl->untilFinish = s.untilFinish;
    cl->frames = s.frames;
    // The profile as the race found it, in memory only.
    MemoryPreferencesStore store;
    for (const PreferenceEntry& e : replay->profile) {
        if (const auto* i = std::get_if<int32_t>(&e.value)) store.SetInt(e.key, *i);
        if (const auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
        if (const auto* v = std::get_if<std::string>(&e.value)) store.SetString(e.key, *v);
    }
    return Play(cl, store, &*replay);
}

std::string ReplaysFolder() {
    return (std::filesystem::path(SqliteStore::DefaultProfilePath()).parent_path() / "replays")
        .string();
}

// The replays in the data folder's replays/, by name; files that are no replay are left out.
std::vector<ChosenGhost::Offer> SavedReplays() {
    namespace fs = std::filesystem;
    const fs::path dir = ReplaysFolder();
    std::vector<ChosenGhost::Offer> offers;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string why;
        const std::optional<ReplayFile> replay = ReplayFile::Load(e.path().string(), why);
        if (!replay) {
            Debug::LogDebug("Not offered as a ghost: the replay " + why);
            continue;
        }
        offers.push_back({e.path().string(), e.path().filename().string(), replay->settings.scene});
    }
    std::sort(offers.begin(), offers.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return offers;
}

// --ghost-replay: the time trial is on the replay's track, against the lap asked for.
int ChooseGhostReplay(CommandLine* cl) {
    if (!cl->raceType.empty() &&
        RaceTypeTable::FromCliName(cl->raceType) != RaceTypeTable::FromCliName("timetrial")) {
        std::fprintf(stderr, "paddock: --ghost-replay races a time trial, not a %s race\n",
                     cl->raceType.c_str());
        return 2;
    }
    std::string error;
    std::optional<ChosenGhost::Choice> choice =
        ReplayGhost::Take(cl->ghostReplay, cl->ghostLap.value_or(0),
                          ContentLocator::ExecutablePath(), cl->content, error);
    if (!choice) {
        std::fprintf(stderr, "paddock: %s\n", error.c_str());
        return 1;
    }
    if (!cl->scene.empty() && cl->scene != choice->track) {
        std::fprintf(stderr,
                     "paddock: the replay '%s' was recorded on %s; its lap cannot be raced on %s\n",
                     cl->ghostReplay.c_str(), choice->track.c_str(), cl->scene.c_str());
        return 1;
    }
    cl->scene = choice->track;
    cl->raceType = "timetrial";
    ChosenGhost::Set(std::move(*choice));
    return 0;
}

int Play(CommandLine* cl, IPreferencesStore& store, const ReplayFile* replay,
         SqliteDriverSession* session) {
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
        // A replay keeps its own pace by the clock.
        wo.vsync = !cl->headless && shown.vsync && !replay;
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
    // A driver chosen in the menu brings their profile: the engine reads and flushes it.
    struct Unhook {
        SqliteDriverSession* s;
        ~Unhook() {
            if (s) s->SetStoreHook(nullptr);
        }
    } unhook{session};
    if (session) session->SetStoreHook([&engine](IPreferencesStore* s) { engine.SetStore(s); });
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

    if (replay || !cl->recordReplay.empty()) {
        const std::string content = ContentHash::Of(Resources::contentRoot(), error);
        if (content.empty()) {
            Debug::LogError(error);
            return 1;
        }
        if (replay && replay->contentHash != content) {
            std::fprintf(stderr, "paddock: %s\n", ReplayGhost::ContentRefusal(cl->replay).c_str());
            return 1;
        }
        ReplayRecorder* recorder = nullptr;
        ReplayPlayer* player = nullptr;
        if (replay) {
            auto p = std::make_unique<ReplayPlayer>(*replay);
            player = p.get();
            engine.AddSystem(std::move(p));
        } else {
            ReplayFile header;
            header.gameVersion = kPaddockVersion;
            header.contentHash = content;
            header.settings = {cl->scene, cl->raceType,  cl->laps,        cl->opponents,
                               cl->seed,  cl->autopilot, cl->untilFinish, cl->frames};
            header.profile = store.Entries();
            for (const InputAxis& a : Input::axes()) header.axisNames.push_back(a.name);
            auto r = std::make_unique<ReplayRecorder>(std::move(header));
            recorder = r.get();
            engine.AddSystem(std::move(r));
        }
        RaceRunner runner(engine, *cl);
        if (replay && replay->settings.endsWhereSaved) runner.RunToFrameLimit();
        std::unique_ptr<ReplayLapTaker> lapTaker;
        if (player && !cl->ghostOut.empty()) lapTaker = std::make_unique<ReplayLapTaker>();
        std::unique_ptr<ReplayViewer> viewer;
        if (player) {
            if (!cl->headless && systems.input) {
                viewer = std::make_unique<ReplayViewer>(engine, *player, *systems.input,
                                                        systems.render, cl->replaySpeed);
                runner.SetFrameRunner([&viewer] { return viewer->Step(); });
            } else {
                runner.SetFrameRunner([&engine, player] {
                    engine.RunFrame(player->NextDelta());
                    return !engine.quitRequested();
                });
            }
        }
        int status = runner.Run(std::cout);
        viewer.reset();
        if (recorder && (status == 0 || status == kExitRaceTimedOut)) {
            if (!recorder->Finish().Save(cl->recordReplay, error)) {
                Debug::LogError(error);
                if (status == 0) status = 1;
            }
        }
        if (player && !player->Finish() && !engine.quitRequested()) {
            std::fprintf(stderr, "paddock: the replay did not play as it was recorded: %s\n",
                         player->divergence().c_str());
            if (status == 0) status = kExitReplayDiverged;
        }
        if (lapTaker && status == 0 &&
            !lapTaker->Write(cl->ghostOut, cl->ghostLap.value_or(0), error)) {
            std::fprintf(stderr, "paddock: the replay '%s' %s\n", cl->replay.c_str(),
                         error.c_str());
            status = 1;
        }
        if (status != 0 && status != kExitRaceTimedOut) return status;
        if (windowSystem && !cl->screenshot.empty()) {
            windowSystem->RequestScreenshot(cl->screenshot);
            engine.RunFrames(1);
            if (!windowSystem->screenshotError().empty() && status == 0) status = 1;
        }
        if (cl->dump && engine.scene()) SceneDump::Write(*engine.scene(), std::cout);
        return status;
    }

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

    // Races started from here (the menu) are recorded, for the results panel's SAVE REPLAY.
    RaceManager::playerAutopilot = cl->autopilot;
    // Headless runs and a --seed keep every race on the seed asked for.
    std::optional<uint64_t> raceSeed;
    if (cl->headless || cl->seedGiven) raceSeed = cl->seed;
    engine.AddSystem(std::make_unique<WindowRaceRecorder>(ReplaysFolder(), raceSeed));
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
