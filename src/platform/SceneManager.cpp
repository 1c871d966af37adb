/*
 * Hands scene requests to one installed backend, which does the loading. A request by build index
 * is first turned into a name and then takes the by-name path. An asynchronous request creates one
 * state shared by the backend, which updates it, and the returned operation, which reads it.
 */
#include "platform/SceneManager.h"

#include "platform/Debug.h"
#include "platform/Scene.h"

namespace paddock {

namespace {
// Built on first use; its callbacks start empty, so each is tested before it is called.
SceneManager::Backend& B() {
    static SceneManager::Backend b;
    return b;
}
}  // namespace

float AsyncOperation::progress() const { return state_ ? state_->progress : 0.0f; }
bool AsyncOperation::isDone() const { return state_ && state_->done; }

void SceneManager::SetBackend(Backend backend) { B() = std::move(backend); }

void SceneManager::LoadScene(const std::string& name) {
    if (B().load) B().load(name, false, std::make_shared<AsyncState>());
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = B().nameOf ? B().nameOf(buildIndex) : std::string();
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " is not in the build list");
        return;
    }
    LoadScene(name);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    AsyncOperation op;
    op.state_ = std::make_shared<AsyncState>();
    if (B().load) B().load(name, true, op.state_);
    return op;
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = B().nameOf ? B().nameOf(buildIndex) : std::string();
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " is not in the build list");
        AsyncOperation op;
        // Only the returned operation holds this state, so a refused index reads as progress 0 and
        // not done from then on.
        op.state_ = std::make_shared<AsyncState>();
        return op;
    }
    return LoadSceneAsync(name);
}

Scene* SceneManager::GetActiveScene() { return Scene::active(); }
int SceneManager::sceneCountInBuildSettings() { return B().count ? B().count() : 0; }

}  // namespace paddock
