#pragma once
// Polls the input sources once a frame (after the fixed steps, before Start and Update),
// updates Input's state and the devices the sources know of for the frame, and hands pointer
// presses and typing to UIInput, so a button's handlers have run before any Update of the frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/input/IInputSource.h"

namespace paddock {

class InputSystem : public EngineSystem {
  public:
    /// Starts from rest: nothing held, no pointers, no selection.
    InputSystem();

    /// Sources are polled in the order added.
    void AddSource(std::unique_ptr<IInputSource> source);
    template <class T>
    T* GetSource() const {
        for (auto& s : sources_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    /// What the sources reported this frame.
    const std::vector<InputEvent>& frameEvents() const { return events_; }

    /// Sees (and may take out) the events polled each frame before the game does: a replay
    /// keeps the viewer's keys from the race it plays. Null: every event reaches the game.
    void SetEventFilter(std::function<void(std::vector<InputEvent>&)> filter) {
        filter_ = std::move(filter);
    }
    /// Polls the sources and hands the events to the filter only, outside a frame (a paused
    /// replay still listens to its keys); the game's input state stays as it was.
    void PollForFilter();

    void BeginFrame(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

  private:
    void RefreshDevices();

    std::vector<std::unique_ptr<IInputSource>> sources_;
    std::vector<InputEvent> events_;
    std::function<void(std::vector<InputEvent>&)> filter_;
};

}  // namespace paddock
