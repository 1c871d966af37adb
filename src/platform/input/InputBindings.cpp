/*
 * Turns each action's four slots into one comma-joined profile string and back, and keeps the
 * parsed table cached for the running game. Reading goes from PlayerPrefs through Decode into a
 * table that starts as the defaults, so a bad or absent value costs only its own action. Current()
 * reloads that shared cache when the PlayerPrefs change counter differs. Edits made with Set()
 * stay in the caller's copy until Store() writes them, and the next Current() picks them up.
 */
#include "platform/input/InputBindings.h"

#include <cctype>
#include <limits>
#include <set>

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

namespace {

using K = ProfileKeys;

// In Action order.
const ProfileKey* const kStored[InputBindings::kActionCount] = {
    &K::BindSteerLeft, &K::BindSteerRight, &K::BindThrottle, &K::BindBrake, &K::BindNitro,
    &K::BindRespawn,   &K::BindCamera,     &K::BindLookBack, &K::BindPause,
};
// Indexed by Action like kStored, so a new action needs its entry at the same position in both
// tables.
const char* const kLabels[InputBindings::kActionCount] = {
    "STEER LEFT", "STEER RIGHT", "THROTTLE",  "BRAKE / REVERSE", "NITRO",
    "RESPAWN",    "CAMERA",      "LOOK BACK", "PAUSE",
};

// The changes value starts at the maximum so that the first Current() finds a difference and loads
// the profile.
struct Cache {
    uint64_t changes = std::numeric_limits<uint64_t>::max();
    InputBindings table = InputBindings::Defaults();
    uint64_t version = 0;
};

// Built on the first call rather than at program start, because its defaults are decoded from
// ProfileKeys objects.
Cache& TheCache() {
    static Cache c;
    return c;
}

// "LeftStickUp" -> "LEFT STICK UP".
std::string Words(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A space goes in only where a capital follows a non-capital, so a run of capitals stays
        // together. The casts keep negative char values out of the cctype functions.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            !std::isupper(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

InputBindings InputBindings::Defaults() {
    InputBindings b;
    for (int a = 0; a < kActionCount; ++a) {
        // The table's defaults are written to read; a fault there shows in the tests.
        if (auto slots = Decode(kStored[a]->stringDefault)) b.slots_[a] = *slots;
    }
    return b;
}

InputBindings InputBindings::Load() {
    InputBindings b = Defaults();
    for (int a = 0; a < kActionCount; ++a) {
        const ProfileKey& key = *kStored[a];
        if (!PlayerPrefs::HasKey(key)) continue;
        const std::string value = PlayerPrefs::GetString(key);
        if (auto slots = Decode(value)) {
            b.slots_[a] = *slots;
            continue;
        }
        // Load() runs again after any profile change, so the key and value pair is remembered to
        // avoid repeating the warning; a different bad value is reported anew.
        static std::set<std::string> reported;
        if (reported.insert(std::string(key.name) + "=" + value).second) {
            Debug::LogWarning(std::string("The stored controls for ") + kLabels[a] + " (" +
                              key.name + " = \"" + value +
                              "\") can not be read; the default controls are used.");
        }
    }
    return b;
}

void InputBindings::Store() const {
    for (int a = 0; a < kActionCount; ++a) PlayerPrefs::SetString(*kStored[a], Encode(slots_[a]));
}

void InputBindings::DeleteStored() {
    for (const ProfileKey* key : kStored) PlayerPrefs::DeleteKey(*key);
}

// The reference points into the shared cache, so a later call can change what it shows; copy the
// table before editing.
const InputBindings& InputBindings::Current() {
    Cache& c = TheCache();
    if (c.changes != PlayerPrefs::Changes()) {
        c.changes = PlayerPrefs::Changes();
        InputBindings now = Load();
        // Unrelated profile changes also move the counter; the version rises only if the bindings
        // differ.
        if (!(now == c.table)) {
            c.table = now;
            ++c.version;
        }
    }
    return c.table;
}

// Refreshes the cache first, so the version already accounts for the latest profile change.
uint64_t InputBindings::CurrentVersion() {
    Current();
    return TheCache().version;
}

KeyCode InputBindings::Get(Action action, int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[Index(action)][slot] : KeyCode::None;
}

bool InputBindings::Set(Action action, int slot, KeyCode control) {
    if (!SlotTakes(slot, control)) return false;
    slots_[Index(action)][slot] = control;
    return true;
}

std::vector<KeyCode> InputBindings::Controls(Action action) const {
    std::vector<KeyCode> out;
    for (KeyCode k : slots_[Index(action)]) {
        if (k != KeyCode::None) out.push_back(k);
    }
    return out;
}

bool InputBindings::Conflicts(Action action) const {
    for (int s = 0; s < kSlotCount; ++s) {
        if (Shared(action, s)) return true;
    }
    return false;
}

// Only other actions are searched: the same key in both slots of one action is not shared, and
// neither are unbound slots.
bool InputBindings::Shared(Action action, int slot) const {
    const KeyCode k = Get(action, slot);
    if (k == KeyCode::None) return false;
    for (int other = 0; other < kActionCount; ++other) {
        if (other == Index(action)) continue;
        for (KeyCode o : slots_[other]) {
            if (o == k) return true;
        }
    }
    return false;
}

bool InputBindings::SlotTakes(int slot, KeyCode control) {
    if (slot < 0 || slot >= kSlotCount) return false;
    if (control == KeyCode::None) return true;
    if (static_cast<int>(control) <= 0 || control >= KeyCode::Count) return false;
    // Both sides must agree: PadA in slot 2 gives true == true and fits, W in slot 2 gives false
    // == true and does not.
    return IsPadKey(control) == (slot >= kFirstPadSlot);
}

std::string InputBindings::Encode(const Slots& slots) {
    std::string out;
    for (int s = 0; s < kSlotCount; ++s) {
        if (s > 0) out += ',';
        if (slots[s] != KeyCode::None) out += KeyCodeName(slots[s]);
    }
    return out;
}

std::optional<InputBindings::Slots> InputBindings::Decode(const std::string& text) {
    Slots slots{};
    size_t start = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        const size_t comma = text.find(',', start);
        const bool last = s == kSlotCount - 1;
        // Only the last slot may lack a comma after it. "W,," fails at slot 2, which finds none,
        // and a fifth entry fails at slot 3, which finds one.
        if (last != (comma == std::string::npos)) return std::nullopt;
        const std::string name = text.substr(start, last ? std::string::npos : comma - start);
        if (!name.empty()) {
            auto key = KeyCodeFromName(name);
            if (!key || *key == KeyCode::None || !SlotTakes(s, *key)) return std::nullopt;
            slots[s] = *key;
        }
        start = comma + 1;
    }
    return slots;
}

const ProfileKey& InputBindings::StoredKey(Action action) {
    return *kStored[Index(action)];
}

const char* InputBindings::Label(Action action) {
    return kLabels[Index(action)];
}

std::string InputBindings::ControlLabel(KeyCode control) {
    if (control == KeyCode::None) return "-";
    std::string name = KeyCodeName(control);
    // The order of these tests matters: D-pad and axis controls are pad keys too, so the general
    // "PAD " case must come after them. PadDpadUp gives "D-PAD UP", PadLeftStickUp "LEFT STICK
    // UP", Alpha1 "1".
    if (name.rfind("Alpha", 0) == 0) return name.substr(5);
    if (name.rfind("PadDpad", 0) == 0) return "D-PAD " + Words(name.substr(7));
    if (IsPadAxis(control)) return Words(name.substr(3));
    if (IsPadKey(control)) return "PAD " + Words(name.substr(3));
    return Words(name);
}

}  // namespace paddock
