/*
 * Shows the loading panel and, as a coroutine resumed each frame, copies the scene load's progress
 * into the menu's read-out and bar.
 */
#include "career/LoadingScreen.h"

#include "career/MenuWidgets.h"
#include "platform/SceneManager.h"

namespace paddock {

Routine LoadingScreen::Show(std::string level) {
    MenuWidgets::Show(w_.ProgressPanel, true);
    AsyncOperation load = SceneManager::LoadSceneAsync(level);
    while (!load.isDone()) {
        // Truncated to whole percent: 0.427 gives 42.
        w_.loadProgress = static_cast<int>(load.progress() * 100);
        if (Slider* bar = w_.ProgressBar.get()) bar->SetValue(static_cast<float>(w_.loadProgress));
        co_await NextFrame{};
    }
}

}  // namespace paddock
