/*
 * Owns the current scene and the systems around it, and drives both frame by frame. RunFrame()
 * advances the clock, catches up on fixed steps, runs the updates and rendering, and only then
 * carries out scene loads. A blocking request waits in pendingScene_ and an asynchronous one in
 * g_async, so neither replaces a scene in the middle of its callbacks. Every successful load ends
 * in SwitchTo(), which unloads the old scene before the new one awakes.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <future>

#include "engine/core/SceneLoader.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/IPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace paddock {

namespace {
// The engine constructed last; a destructor clears it only while it still points to that engine.
Engine* g_engine = nullptr;

// An asynchronous load reads and parses the file on a worker thread and builds the scene on
// the main thread. It always takes the same number of frames, so headless runs stay
// deterministic.
constexpr int kAsyncLoadFrames = 4;
#ifdef __EMSCRIPTEN__
// The browser build has no threads: the file is read when the load collects it, on the same
// frame as elsewhere.
constexpr std::launch kAsyncLoadLaunch = std::launch::deferred;
#else
constexpr std::launch kAsyncLoadLaunch = std::launch::async;
#endif

// One load in flight. The pair in `parsed` holds true and the document, or false and the error
// text as a JSON string.
struct AsyncLoad {
    std::string name;
    std::shared_ptr<AsyncState> state;
    std::future<std::pair<bool, nlohmann::json>> parsed;
    std::string file;
    int frame = 0;
};
// A new request replaces the load held here. Destroying a future from std::launch::async waits for
// its worker, so the replacement can block for a moment.
std::unique_ptr<AsyncLoad> g_async;
std::shared_ptr<AsyncState> g_blockingState;
}  // namespace

Engine* Engine::current() {
    return g_engine;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    g_engine = this;
    if (!options_.contentRoot.empty()) Resources::SetContentRoot(options_.contentRoot);
    Time::state() = Time::State{};
    Random::InitState(options_.seed);
    Resources::SetTemplateLoader([](const std::string& path) -> GameObject* {
        std::string file = Resources::FileFor(path, ".json");
        return file.empty() ? nullptr : SceneLoader::LoadTemplate(file);
    });
    // Read back after SetContentRoot() above, so the layers and the build list come from the root
    // given in the options.
    std::string root = Resources::contentRoot();
    SceneLoader::LoadLayers(root + "/layers.json");
    buildList_.Load(root + "/scenes/build.json");
    SceneManager::SetBackend({
        [this](const std::string& name, bool async, std::shared_ptr<AsyncState> state) {
            // The request comes first, since it creates the AsyncLoad that the caller's state is
            // attached to.
            RequestSceneLoad(name, async);
            if (async && g_async) {
                g_async->state = state;
            } else {
                g_blockingState = state;
            }
        },
        [this](int index) {
            const std::string* n = buildList_.NameAt(index);
            return n ? *n : std::string();
        },
        [this] { return static_cast<int>(buildList_.names().size()); },
    });
    Application::SetQuitHandler([this] { RequestQuit(); });
}

// The order matters: systems hear of the unloading while the scene still exists, and preferences
// are flushed before the store is detached. The backend and the quit handler capture `this`, so
// both are removed before the engine is gone.
Engine::~Engine() {
    if (scene_) {
        for (auto& s : systems_) s->OnSceneUnloading(*scene_);
        scene_->Unload();
        scene_.reset();
    }
    Scene::SetActive(nullptr);
    g_async.reset();
    PlayerPrefs::store().Flush();
    if (store_ && &PlayerPrefs::store() == store_) PlayerPrefs::SetStore(nullptr);
    systems_.clear();
    SceneManager::SetBackend({});
    Application::SetQuitHandler(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

// A system added while a scene is running gets OnSceneLoaded at once, but no OnSceneAwaking for
// that scene, whose awaking is past.
void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    if (scene_) system->OnSceneLoaded(*scene_);
    systems_.push_back(std::move(system));
}

void Engine::SetStore(IPreferencesStore* store) {
    store_ = store;
    PlayerPrefs::SetStore(store);
}

// A name outside the build list is allowed here and gives the scene index -1.
Scene& Engine::NewScene(const std::string& name) {
    SwitchTo(std::make_unique<Scene>(name, buildList_.IndexOf(name)));
    return *scene_;
}

bool Engine::LoadSceneNow(const std::string& name) {
    int index = buildList_.IndexOf(name);
    std::string file = Resources::contentRoot() + "/scenes/" + name + ".json";
    if (index < 0) {
        Debug::LogError("Scene '" + name +
                        "' is not in the build list (content/scenes/build.json)");
        // Usually a mistyped --scene: say what it could have been.
        std::string names;
        for (const std::string& n : buildList_.names()) names += (names.empty() ? "" : ", ") + n;
        Debug::LogError(names.empty() ? std::string("The build list holds no scene")
                                      : "The scenes are: " + names);
        return false;
    }
    // The new scene is read before the old one is touched, so a failed load leaves the current
    // scene running.
    std::unique_ptr<Scene> next = SceneLoader::LoadScene(file, name, index);
    if (!next) return false;
    SwitchTo(std::move(next));
    return true;
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
    if (scene_) {
        for (auto& s : systems_) s->OnSceneUnloading(*scene_);
        scene_->Unload();
        scene_.reset();
    }
    scene_ = std::move(next);
    // Made active before any system callback or Awake runs, so that code finds the new scene as
    // the active one.
    Scene::SetActive(scene_.get());
    for (auto& s : systems_) s->OnSceneAwaking(*scene_);
    // Awake and OnEnable in hierarchy order, over a copy: Awake may add objects.
    std::vector<GameObject*> roots = scene_->roots();
    for (GameObject* r : roots) {
        if (Object::Resolve(r->objectId())) scene_->AwakeTree(r);
    }
    for (auto& s : systems_) s->OnSceneLoaded(*scene_);
}

void Engine::RequestSceneLoad(const std::string& name, bool async) {
    if (buildList_.IndexOf(name) < 0) {
        Debug::LogError("Scene '" + name +
                        "' is not in the build list (content/scenes/build.json)");
        return;
    }
    if (!async) {
        // Only the name is kept; a second blocking request in the same frame replaces the first.
        pendingScene_ = name;
        return;
    }
    g_async = std::make_unique<AsyncLoad>();
    g_async->name = name;
    g_async->file = Resources::contentRoot() + "/scenes/" + name + ".json";
    // The worker gets its own copy of the path, as g_async may be replaced on the main thread
    // while it reads.
    std::string file = g_async->file;
    g_async->parsed = std::async(kAsyncLoadLaunch, [file] {
        nlohmann::json doc;
        std::string err;
        bool ok = SceneLoader::ReadJson(file, doc, err);
        if (!ok) doc = err;
        return std::make_pair(ok, std::move(doc));
    });
    asyncProgress_ = 0;
}

void Engine::AdvanceAsyncLoad() {
    if (!g_async) return;
    AsyncLoad& a = *g_async;
    ++a.frame;
    // With four frames the progress goes 0.3, 0.6, 0.9, 0.9; it reaches 1 only once the scene has
    // been switched.
    float p = std::min(0.9f, 0.9f * static_cast<float>(a.frame) / (kAsyncLoadFrames - 1));
    asyncProgress_ = p;
    if (a.state) a.state->progress = p;
    if (a.frame < kAsyncLoadFrames) return;
    // Waits if the worker is still parsing: a slow file makes this frame longer but never changes
    // the frame on which the scene appears.
    auto [ok, doc] = a.parsed.get();
    // What is needed later is copied out and g_async is emptied before SwitchTo(), because Awake
    // code may request another load, which a later reset would throw away.
    std::shared_ptr<AsyncState> state = a.state;
    std::string name = a.name, file = a.file;
    g_async.reset();
    if (!ok) {
        Debug::LogError("Scene '" + name + "' refused: " + doc.get<std::string>());
        return;
    }
    auto next = std::make_unique<Scene>(name, buildList_.IndexOf(name));
    SceneLoadResult r = SceneLoader::Build(doc, file, *next);
    if (!r.ok) {
        for (const std::string& e : r.errors) Debug::LogError(e);
        Debug::LogError("Scene '" + name + "' refused");
        return;
    }
    SwitchTo(std::move(next));
    asyncProgress_ = 1;
    if (state) {
        state->progress = 1;
        state->done = true;
    }
}

void Engine::RunFrame(float realDeltaTime) {
    Time::State& t = Time::state();
    ++t.frameCount;
    t.unscaledDeltaTime = realDeltaTime;
    t.realTime += realDeltaTime;
    // The cap keeps one long frame from causing a burst of fixed steps: with a maximum of 0.1, a
    // frame of 0.5 s at scale 1 advances the game by 0.1 s.
    t.deltaTime = std::min(realDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    Scene* scene = scene_.get();
    if (scene) {
        scene->RunStarts();  // Start comes before a component's first FixedUpdate
        const double step = t.fixedDeltaTime;
        // Runs as many whole steps as fit and leaves the rest for later frames: from zero, a step
        // of 0.02 and a time of 0.05 give two steps, with 0.01 carried over. The 1e-9 keeps
        // rounding from delaying a step that is just due.
        while (t.fixedTime + step <= t.time + 1e-9) {
            ++t.fixedStepCount;
            t.fixedTime += step;
            t.inFixedStep = true;
            scene->RunFixedUpdate();
            scene->RunFixedRoutines();
            for (auto& s : systems_) s->FixedStep(*scene, t.fixedDeltaTime);
            t.inFixedStep = false;
        }
        for (auto& s : systems_) s->BeginFrame(*scene);
        // Again, for components that appeared during the fixed steps: their Start comes before
        // their first Update.
        scene->RunStarts();
        scene->RunUpdate();
        scene->RunFrameRoutines();
        scene->RunLateUpdate();
        for (auto& s : systems_) s->Render(*scene);
        for (auto& s : systems_) s->EndFrame(*scene);
        scene->ProcessDestroys();
    }
    if (!pendingScene_.empty()) {
        // Taken out and cleared before loading, so a request made by the new scene's Awake stays
        // pending for the next frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        bool ok = LoadSceneNow(name);
        if (g_blockingState) {
            g_blockingState->progress = ok ? 1.0f : 0.0f;
            g_blockingState->done = ok;
            g_blockingState.reset();
        }
    }
    AdvanceAsyncLoad();
    PlayerPrefs::store().Flush();
}

void Engine::RunFrames(int frames) {
    // A quit request is looked at between frames; the frame that makes it still runs to its end.
    for (int i = 0; i < frames && !quitRequested_; ++i) RunFrame(options_.fixedFrameTime);
}

}  // namespace paddock
