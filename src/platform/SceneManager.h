#pragma once
// Scene switching for the game: by name or build index, blocking (at the end of this frame)
// or asynchronous with progress over the next frames.
#include <functional>
#include <memory>
#include <string>

namespace paddock {

class Scene;

/// Progress of an asynchronous scene load: 0 → 1; isDone once the new scene is active.
class AsyncOperation {
public:
    float progress() const;
    bool isDone() const;

private:
    friend class SceneManager;
    std::shared_ptr<struct AsyncState> state_;
};

struct AsyncState {
    float progress = 0;
    bool done = false;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static AsyncOperation LoadSceneAsync(const std::string& name);
    static AsyncOperation LoadSceneAsync(int buildIndex);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings();

    /// The engine carries out the requests: name, async, and the state to update.
    struct Backend {
        std::function<void(const std::string&, bool, std::shared_ptr<AsyncState>)> load;
        std::function<std::string(int)> nameOf;  // empty when the index is out of range
        std::function<int()> count;
    };
    static void SetBackend(Backend backend);
};

}  // namespace paddock
