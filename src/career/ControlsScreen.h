#pragma once
// The controls screen, opened from the settings over the settings panel: a row per race action
// with its two keys and its two game controller controls. Pressing a cell asks for a new one:
// the next key (for a key cell) or controller button, stick or trigger push (for a controller
// cell) is taken, Escape cancels and Backspace clears the cell. The rows of actions that share a
// control are shown in red, and the shared control's cells. "RESET TO DEFAULTS" deletes the stored
// bindings. Every change is stored at once, so it plays from the next frame.
//
// The panel's layout, which the menu generator writes: "Rows/<Action>" for each action
// (SteerLeft, SteerRight, Throttle, Brake, Nitro, Respawn, Camera, LookBack, Pause) holding the
// text "Name" and the buttons "<Action>Key", "<Action>AltKey", "<Action>Pad", "<Action>AltPad",
// each with a text "Label"; the button "ResetControls"; the text "Prompt".
#include <array>
#include <cstdint>
#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace paddock {

class ControlsScreen {
  public:
    using Action = InputBindings::Action;

    /// The menu's authored panels; the menu owns them.
    ControlsScreen(const Ref<GameObject>& controlsPanel, const Ref<GameObject>& settingsPanel)
        : controlsPanel(controlsPanel), settingsPanel(settingsPanel) {}

    /// Connects the panel's buttons; their handlers belong to `owner`. Once, at menu start.
    void Wire(const Object* owner);
    /// Shows the screen in place of the settings panel.
    void Open();
    /// Back to the settings panel; a cell still waiting gives up.
    void Close();
    bool open() const;

    /// Every frame: a waiting cell takes the key pressed. True when the frame's back key
    /// (Escape) was used here, so it does not also leave the screen.
    bool Update();

    /// The cell waits for the next key or controller control.
    void StartRebind(Action action, int slot);
    bool waiting() const { return waiting_; }
    void ResetToDefaults();
    /// Writes every cell's label and the rows' colours from the bindings in use.
    void Refresh();

    /// The row and cell names of the panel's layout.
    static const char* RowName(Action action);
    static std::string CellName(Action action, int slot);

  private:
    GameObject* Cell(Action action, int slot) const;
    Text* CellLabel(Action action, int slot) const;
    Text* Found(const std::string& path) const;
    void Bind(KeyCode control);

    const Ref<GameObject>& controlsPanel;
    const Ref<GameObject>& settingsPanel;
    bool waiting_ = false;
    Action action_ = Action::SteerLeft;
    int slot_ = 0;
    uint64_t askedAtFrame_ = 0;
};

}  // namespace paddock
