/*
 * Paces a replay by the wall clock: elapsed real time times the speed fills a budget, and a
 * recorded frame runs once the budget covers its recorded time. Key presses come through an event
 * filter on the input system, set for the viewer's lifetime, and change the pause, speed and
 * single-step state that the pacing loop reads. While no frame is due, the loop polls that filter
 * itself, so a paused replay can be resumed.
 */
#include "app/ReplayViewer.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/ReplayPlayer.h"
#include "camera/CameraSwitcher.h"
#include "camera/DriverView.h"
#include "camera/PlayerCamera.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/input/InputSystem.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "race/Statistics.h"

namespace paddock {

ReplayViewer::ReplayViewer(Engine& engine, ReplayPlayer& player, InputSystem& input,
                           RenderSystem* render, double speed)
    : engine_(engine),
      player_(player),
      input_(input),
      render_(render),
      speed_(std::clamp(speed, kMinSpeed, kMaxSpeed)),
      last_(std::chrono::steady_clock::now()) {
    input_.SetEventFilter([this](std::vector<InputEvent>& events) { Take(events); });
    ShowHelp();
}

ReplayViewer::~ReplayViewer() {
    // The filter holds this object's address, so it must go first. Drawing is switched back on
    // because a fast replay may have ended on an undrawn frame. Both systems must outlive the
    // viewer.
    input_.SetEventFilter(nullptr);
    if (render_) {
        render_->SetOverlay({});
        render_->SetDrawing(true);
    }
}

void ReplayViewer::Take(std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        // Auto-repeat is ignored, or holding Space would flip the pause over and over.
        if (e.type == InputEvent::Type::KeyDown && !e.repeat) Key(e.key);
    }
    // The race reads only what was recorded.
    events.clear();
}

void ReplayViewer::Key(KeyCode key) {
    switch (key) {
        case KeyCode::Space:
        case KeyCode::P:
            paused_ = !paused_;
            break;
        case KeyCode::Period:
            if (paused_) stepOnce_ = true;
            break;
        case KeyCode::UpArrow:
            speed_ = std::min(kMaxSpeed, speed_ * 2);
            break;
        case KeyCode::DownArrow:
            speed_ = std::max(kMinSpeed, speed_ / 2);
            break;
        case KeyCode::Alpha1:
            speed_ = 1;
            break;
        case KeyCode::C:
            if (CameraSwitcher::instance) CameraSwitcher::instance->SwitchCamera();
            break;
        case KeyCode::N:
            FollowCar(1);
            break;
        case KeyCode::B:
            FollowCar(-1);
            break;
        case KeyCode::H:
            help_ = !help_;
            break;
        case DriverView::kToggleKey:
            DriverView::Toggle();
            break;
        default:
            return;
    }
    ShowHelp();
}

void ReplayViewer::FollowCar(int offset) {
    Scene* scene = Scene::active();
    if (!scene) return;
    std::vector<Transform*> cars;
    for (GameObject* root : scene->roots()) {
        for (Statistics* s : root->GetComponentsInChildren<Statistics>(false))
            cars.push_back(s->transform());
    }
    if (cars.empty()) return;
    const int n = static_cast<int>(cars.size());
    // Adding n before the second remainder keeps a step back from going negative: with 4 cars, 0 -
    // 1 gives -1, then 3. It also brings the index into range when there are fewer cars than at
    // the last press.
    car_ = ((car_ + offset) % n + n) % n;
    for (PlayerCamera* camera : scene->FindObjectsOfType<PlayerCamera>()) {
        camera->target = cars[static_cast<size_t>(car_)];
    }
}

void ReplayViewer::ShowHelp() {
    if (!render_) return;
    char state[96];
    std::snprintf(state, sizeof state, "REPLAY  %s  x%g  frame %llu / %llu",
                  paused_ ? "PAUSED" : "PLAYING", speed_,
                  static_cast<unsigned long long>(player_.framesPlayed()),
                  static_cast<unsigned long long>(player_.frameCount()));
    std::vector<std::string> lines{state};
    if (help_) {
        lines.push_back("SPACE pause   . one frame   UP/DOWN speed   1 normal");
        lines.push_back("C camera   N/B next/previous car   F3 driver's view   H hide help");
    }
    render_->SetOverlay(std::move(lines));
}

bool ReplayViewer::Step() {
    using Clock = std::chrono::steady_clock;
    while (!engine_.quitRequested()) {
        const Clock::time_point now = Clock::now();
        const double wall = std::chrono::duration<double>(now - last_).count();
        // Moves on during a pause too, so the time spent paused is not played at once on resuming.
        last_ = now;
        // A stall (a slow frame, a dragged window) is not made up for in a burst.
        if (!paused_) budget_ = std::min(budget_ + wall * speed_, 0.25 * std::max(1.0, speed_));
        const double dt = player_.NextDelta();
        if (stepOnce_ || (!paused_ && budget_ >= dt)) {
            if (stepOnce_) {
                stepOnce_ = false;
            } else {
                // What is left decides the drawing below: 0.05 s with frames of 0.02 s leaves
                // 0.03, so another frame is due and this one is skipped; the next leaves 0.01 and
                // is drawn. A single step costs no budget.
                budget_ -= dt;
            }
            // Fast, only the frame that catches up with the clock is drawn.
            if (render_) render_->SetDrawing(paused_ || budget_ < dt);
            engine_.RunFrame(static_cast<float>(dt));
            if (player_.framesPlayed() % 15 == 0) ShowHelp();
            return !engine_.quitRequested();
        }
        // Waiting for the clock, or paused: the keys are still heard.
        input_.PollForFilter();
        // The missing game time divided by the speed is the real time to sleep: 0.02 s at speed 4
        // is 0.005 s. The 0.01 s cap keeps keys responsive. A key just polled may have ended a
        // pause with budget to spare, making this negative, hence the max below.
        const double wait = paused_ ? 0.01 : std::min(0.01, (dt - budget_) / speed_);
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, wait)));
    }
    return false;
}

}  // namespace paddock
