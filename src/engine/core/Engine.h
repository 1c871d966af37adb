#pragma once
// The frame loop and the owner of the loaded scene and the backend systems.
//
// One frame: fixed steps (FixedUpdate, fixed-step routines, systems' FixedStep) as many as the
// accumulated game time allows; systems' BeginFrame (input); pending Starts; Update; routines
// waiting a frame or game seconds; LateUpdate; systems' Render; systems' EndFrame; destroys;
// a requested scene switch; the store flush.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildList.h"
#include "engine/core/EngineSystem.h"

namespace paddock {

class Scene;
class IPreferencesStore;

struct EngineOptions {
    std::string contentRoot;         // folder holding scenes/ and resources/; empty: built-in
    float fixedFrameTime = 1.0f / 60.0f;  // headless frame time
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    /// The store PlayerPrefs uses and the frame loop flushes; not owned.
    void SetStore(IPreferencesStore* store);

    /// Loads a scene by name from the build list and makes it active now (start-up, tests).
    /// A scene that fails to load is refused with its errors in the log; returns false.
    bool LoadSceneNow(const std::string& name);
    /// An empty scene, made active now (tests and tools).
    Scene& NewScene(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    const BuildList& buildList() const { return buildList_; }

    /// One frame with `realDeltaTime` seconds of real time.
    void RunFrame(float realDeltaTime);
    /// `frames` frames at the fixed frame time.
    void RunFrames(int frames);
    float fixedFrameTime() const { return options_.fixedFrameTime; }

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    /// Scene switch requests from the game (SceneManager); carried out at the end of the frame
    /// or, for asynchronous loads, over the next frames.
    void RequestSceneLoad(const std::string& name, bool async);
    float asyncProgress() const { return asyncProgress_; }

private:
    void SwitchTo(std::unique_ptr<Scene> next);
    void AdvanceAsyncLoad();

    EngineOptions options_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<Scene> scene_;
    BuildList buildList_;
    IPreferencesStore* store_ = nullptr;
    double accumulator_ = 0;
    bool quitRequested_ = false;
    std::string pendingScene_;
    bool pendingAsync_ = false;
    float asyncProgress_ = 0;
    int asyncFramesLeft_ = 0;
};

}  // namespace paddock
