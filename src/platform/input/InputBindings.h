#pragma once
// Which keys and game controller controls play each race action: two keys and two controller
// controls (buttons, or stick and trigger directions) per action. The defaults are the profile
// keys' defaults (platform/ProfileKeys.h); the player's changes are stored there, one key per
// action, and the table in use is read again whenever the profile changes, so a new binding
// plays from the next frame, in a race too. Input builds its "Horizontal" and "Vertical" axes
// and its action buttons from it.
//
// Stored form: the four slots' key names (KeyCode names) joined by commas, an unbound slot
// empty: "UpArrow,W,PadRightTrigger,PadLeftStickUp". A stored value that does not read as that
// gives the action its defaults and one line in the log.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProfileKey.h"
#include "platform/input/KeyCode.h"

namespace paddock {

class InputBindings {
  public:
    enum class Action {
        SteerLeft,
        SteerRight,
        Throttle,
        Brake,
        Nitro,
        Respawn,
        Camera,
        LookBack,
        Pause
    };
    static constexpr int kActionCount = 9;
    /// Slots 0 and 1 hold keyboard keys, 2 and 3 controller controls.
    static constexpr int kSlotCount = 4;
    static constexpr int kFirstPadSlot = 2;
    using Slots = std::array<KeyCode, kSlotCount>;

    static InputBindings Defaults();
    /// The stored bindings: an absent key gives that action's defaults, and so does an
    /// unreadable one (logged once per value).
    static InputBindings Load();
    /// Writes every action's key.
    void Store() const;
    /// Deletes every action's key, so the defaults apply.
    static void DeleteStored();

    /// The table in use: the stored bindings as they are now.
    static const InputBindings& Current();
    /// Moves whenever Current() reads differently.
    static uint64_t CurrentVersion();

    KeyCode Get(Action action, int slot) const;
    const Slots& slots(Action action) const { return slots_[Index(action)]; }
    /// False, and nothing changes, when the control does not fit the slot (a controller control
    /// in a key slot, or the other way) or the slot does not exist. KeyCode::None unbinds.
    bool Set(Action action, int slot, KeyCode control);
    /// The bound controls, in slot order.
    std::vector<KeyCode> Controls(Action action) const;
    /// One of the action's controls is bound to another action as well.
    bool Conflicts(Action action) const;
    /// The control in that slot is bound to another action as well.
    bool Shared(Action action, int slot) const;

    static bool SlotTakes(int slot, KeyCode control);
    static std::string Encode(const Slots& slots);
    /// Nothing when the text is not four comma-separated slots that fit.
    static std::optional<Slots> Decode(const std::string& text);
    static const ProfileKey& StoredKey(Action action);
    /// What the controls screen calls it: "STEER LEFT".
    static const char* Label(Action action);
    /// A control as the player reads it: "UP ARROW", "PAD X", "RIGHT TRIGGER"; "-" for none.
    static std::string ControlLabel(KeyCode control);

    static Action ActionAt(int index) { return static_cast<Action>(index); }
    static int Index(Action action) { return static_cast<int>(action); }

    bool operator==(const InputBindings&) const = default;

  private:
    std::array<Slots, kActionCount> slots_{};
};

}  // namespace paddock
