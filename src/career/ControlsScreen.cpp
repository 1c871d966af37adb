/*
 * Runs a two-state screen over a grid of bindings: either it is idle, or one cell, held in action_
 * and slot_, waits for a control. StartRebind begins the wait, Update looks for the answer each
 * frame, and Bind stores it and ends the wait. Widgets are looked up by path on each use instead
 * of being held, and a missing one is skipped. Refresh redraws the grid from the bindings and the
 * waiting cell; Close ends a wait without redrawing, so Open does that.
 */
#include "career/ControlsScreen.h"

#include "career/MenuWidgets.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"

namespace paddock {

namespace {

using B = InputBindings;

// Indexed by B::Index(action), so the order has to match it. The strings are also the names of the
// panel's row objects: changing one here alone makes that row's lookups fail.
const char* const kRows[B::kActionCount] = {
    "SteerLeft", "SteerRight", "Throttle", "Brake", "Nitro",
    "Respawn",   "Camera",     "LookBack", "Pause",
};
// In slot order. Slots from B::kFirstPadSlot up are treated as controller slots, so the key cells
// have to stay ahead of the pad cells.
const char* const kCells[B::kSlotCount] = {"Key", "AltKey", "Pad", "AltPad"};

constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kConflict{0.95f, 0.3f, 0.25f, 1};
constexpr Color kAsking{1, 0.8f, 0.2f, 1};

}  // namespace

const char* ControlsScreen::RowName(Action action) {
    return kRows[B::Index(action)];
}

std::string ControlsScreen::CellName(Action action, int slot) {
    return std::string(RowName(action)) + kCells[slot];
}

GameObject* ControlsScreen::Cell(Action action, int slot) const {
    GameObject* panel = controlsPanel.get();
    if (!panel) return nullptr;
    // For SteerLeft and slot 1 the path is Rows/SteerLeft/SteerLeftAltKey.
    Transform* t = panel->transform()->Find(std::string("Rows/") + RowName(action) + "/" +
                                            CellName(action, slot));
    return t ? t->gameObject() : nullptr;
}

Text* ControlsScreen::Found(const std::string& path) const {
    GameObject* panel = controlsPanel.get();
    Transform* t = panel ? panel->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

Text* ControlsScreen::CellLabel(Action action, int slot) const {
    return Found(std::string("Rows/") + RowName(action) + "/" + CellName(action, slot) + "/Label");
}

// Each call adds its listeners without looking for earlier ones, so a second call would make one
// press run its handler twice.
void ControlsScreen::Wire(const Object* owner) {
    GameObject* panel = controlsPanel.get();
    if (!panel) return;
    for (int a = 0; a < B::kActionCount; ++a) {
        for (int s = 0; s < B::kSlotCount; ++s) {
            GameObject* cell = Cell(B::ActionAt(a), s);
            Button* button = cell ? cell->GetComponent<Button>() : nullptr;
            if (!button) continue;
            // The indices are captured by value because the loop is over when a click arrives. The
            // screen itself is captured by pointer, so it has to outlive these listeners.
            button->onClick.AddListener(owner, [this, a, s] {
                // Enter or Space on a focused cell presses it: while a cell waits, any key
                // that presses a cell is the answer, taken by Update.
                if (waiting_ && Input::anyKeyDown()) return;
                MenuWidgets::Click();
                StartRebind(B::ActionAt(a), s);
            });
        }
    }
    if (Transform* reset = panel->transform()->Find("ResetControls")) {
        if (auto* button = reset->gameObject()->GetComponent<Button>()) {
            button->onClick.AddListener(owner, [this] {
                MenuWidgets::Click();
                ResetToDefaults();
            });
        }
    }
}

bool ControlsScreen::open() const {
    GameObject* panel = controlsPanel.get();
    return panel && panel->activeSelf();
}

void ControlsScreen::Open() {
    waiting_ = false;
    MenuWidgets::Show(settingsPanel, false);
    MenuWidgets::Show(controlsPanel, true);
    Refresh();
}

void ControlsScreen::Close() {
    waiting_ = false;
    MenuWidgets::Show(controlsPanel, false);
    MenuWidgets::Show(settingsPanel, true);
}

// A slot out of range is ignored and leaves an earlier wait as it was. A valid one moves the
// question to the new cell, since only one cell can wait.
void ControlsScreen::StartRebind(Action action, int slot) {
    if (slot < 0 || slot >= B::kSlotCount) return;
    waiting_ = true;
    action_ = action;
    slot_ = slot;
    // The key or click that opened the question is not its answer.
    askedAtFrame_ = Time::frameCount();
    Refresh();
}

void ControlsScreen::ResetToDefaults() {
    waiting_ = false;
    InputBindings::DeleteStored();
    Refresh();
}

// Changes a copy of the bindings in use and stores it only if Set accepts the control. The wait
// ends either way, so after a refusal the cell shows its old control again.
void ControlsScreen::Bind(KeyCode control) {
    InputBindings b = InputBindings::Current();
    if (b.Set(action_, slot_, control)) b.Store();
    waiting_ = false;
    Refresh();
}

bool ControlsScreen::Update() {
    if (!waiting_ || !open()) return false;
    // In the frame that asked, no press counts as an answer and the cell keeps waiting. A back key
    // is still reported as used, so it does not leave the screen.
    if (Time::frameCount() == askedAtFrame_) return Input::backKeyDown();
    // Tested ahead of the scan below, so the back key cancels the wait instead of being bound.
    if (Input::backKeyDown()) {
        waiting_ = false;
        Refresh();
        return true;
    }
    // Also ahead of the scan, and for both kinds of cell: Backspace clears the cell and cannot
    // itself be bound.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        Bind(KeyCode::None);
        return false;
    }
    const bool padCell = slot_ >= B::kFirstPadSlot;
    // A controller button may come with the key the menus read for it (the D-pad's arrows):
    // a frame with a controller press is a controller's.
    KeyCode pad = KeyCode::None, key = KeyCode::None;
    // When several controls of one kind go down in the same frame, the one with the lowest code is
    // taken.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        const KeyCode code = static_cast<KeyCode>(k);
        if (!Input::GetKeyDown(code)) continue;
        KeyCode& found = IsPadKey(code) ? pad : key;
        if (found == KeyCode::None) found = code;
    }
    // A press of the wrong kind is ignored and the cell goes on waiting. If a D-pad push arrives
    // as a pad code and an arrow key together, a key cell takes neither, because pad is set.
    if (padCell && pad != KeyCode::None) Bind(pad);
    if (!padCell && key != KeyCode::None && pad == KeyCode::None) Bind(key);
    return false;
}

void ControlsScreen::Refresh() {
    const InputBindings& b = InputBindings::Current();
    bool anyConflict = false;
    for (int a = 0; a < B::kActionCount; ++a) {
        const Action action = B::ActionAt(a);
        const bool conflict = b.Conflicts(action);
        anyConflict = anyConflict || conflict;
        if (Text* name = Found(std::string("Rows/") + RowName(action) + "/Name")) {
            name->text = B::Label(action);
            name->color = conflict ? kConflict : kNormal;
        }
        for (int s = 0; s < B::kSlotCount; ++s) {
            Text* label = CellLabel(action, s);
            if (!label) continue;
            // action_ and slot_ keep their values after a wait ends, so waiting_ has to be tested
            // with them.
            const bool asking = waiting_ && action == action_ && s == slot_;
            if (asking) {
                label->text = s >= B::kFirstPadSlot ? "PRESS A BUTTON" : "PRESS A KEY";
                label->color = kAsking;
            } else {
                label->text = B::ControlLabel(b.Get(action, s));
                label->color = b.Shared(action, s) ? kConflict : kNormal;
            }
        }
    }
    if (Text* prompt = Found("Prompt")) {
        if (waiting_) {
            prompt->text = std::string(slot_ >= B::kFirstPadSlot
                                           ? "Press a controller button, or push a stick or "
                                             "trigger, for "
                                           : "Press a key for ") +
                           B::Label(action_) + ". Escape cancels, Backspace clears.";
            prompt->color = kAsking;
        } else {
            prompt->text = anyConflict ? "Red rows share a control: one press does both." : "";
            prompt->color = kConflict;
        }
    }
}

}  // namespace paddock
