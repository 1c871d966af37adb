/*
 * Runs the scene load and the curtain fades as routines that advance one step a frame, working on
 * the widgets held by the shared RaceUI. The bar and the curtain are fetched again on each pass,
 * because either can go away while a routine is suspended.
 */
#include "hud/ScreenTransitions.h"

#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace paddock {

Routine ScreenTransitions::DisplayLoadingScreen(std::string level) {
    if (GameObject* p = ui_.ProgressPanel.get()) p->SetActive(true);
    AsyncOperation load = SceneManager::LoadSceneAsync(level);
    while (!load.isDone()) {
        // The cast drops the fraction: a progress of 0.459 shows as 45.
        ui_.loadProgress = static_cast<int>(load.progress() * 100);
        if (Slider* bar = ui_.ProgressBar.get()) {
            bar->SetValue(static_cast<float>(ui_.loadProgress));
        }
        co_await NextFrame{};
    }
}

Routine ScreenTransitions::ScreenFadeOut(float speed) {
    Image* curtain = ui_.screenFade.get();
    if (!curtain) co_return;
    Color c = curtain->color;
    c.a = 1;
    curtain->color = c;
    while (c.a > 0) {
        // At speed 0.5 with 0.1 s frames alpha falls by 0.05 a frame, so clearing takes about 2 s.
        c.a -= Time::deltaTime() * speed;
        if (!(curtain = ui_.screenFade.get())) co_return;
        curtain->color = c;
        co_await NextFrame{};
    }
}

Routine ScreenTransitions::ScreenFadeIn(float speed) {
    Image* curtain = ui_.screenFade.get();
    if (!curtain) co_return;
    Color c = curtain->color;
    c.a = 0;
    curtain->color = c;
    while (c.a < 1) {
        c.a += Time::deltaTime() * speed;
        if (!(curtain = ui_.screenFade.get())) co_return;
        curtain->color = c;
        co_await NextFrame{};
        // Tested after the wait, so the fully closed curtain is in place for a frame before the
        // scene changes.
        if (c.a >= 1) SceneManager::LoadScene(ui_.menuScene);
    }
}

}  // namespace paddock
