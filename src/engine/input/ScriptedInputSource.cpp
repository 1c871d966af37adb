/*
 * Turns a JSON script into timed input events and plays them back as an input source. Parsing
 * checks the whole script first and yields a source only when no fault was found, so playback
 * works on steps already validated. Each step holds its events and the frame or game time from
 * which it is due. A poll hands out the steps that have come due, marks them done, and keeps back
 * the releases of tapped keys for the poll after. That makes the steps and pending releases
 * one-way state: a source plays its script once.
 */
#include "engine/input/ScriptedInputSource.h"

#include <cmath>

#include "platform/ContentFile.h"
#include "platform/Time.h"
#include "platform/input/Input.h"

namespace paddock {

namespace {

using json = nlohmann::json;

// Gathers faults instead of stopping at the first, so one load reports everything wrong with a
// script. A fault reads like "race.json: /events/2/frame: expected ...", the middle part being the
// path inside the JSON.
struct Reader {
    std::string file;
    std::vector<std::string> faults;
    void Fail(const std::string& place, const std::string& why) {
        faults.push_back(file + ": " + place + ": " + why);
    }
};

// Takes an array of exactly n numbers. On false, `out` may already hold the elements before the
// bad one, so callers use it only after true.
bool ReadVector(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        // Screen pixels and g: nowhere near a float's limit, nor an int's once converted.
        const double d = j[i].get<double>();
        // The comparison is negated so that a NaN, for which every ordering is false, is refused
        // too.
        if (!(std::abs(d) <= 1e9)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

}  // namespace

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Load(const std::string& file,
                                                               std::string& error) {
    std::string text;
    if (!ContentFile::ReadText(file, text, error)) return nullptr;
    return Parse(text, file, error);
}

// Accepts either a bare array of events or an object with "events" and, optionally, "devices".
// After the JSON itself has parsed, faults no longer end the work: checking goes on, and the
// result is thrown away at the end if any were recorded.
std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Parse(const std::string& text,
                                                                const std::string& file,
                                                                std::string& error) {
    json doc;
    if (!ContentFile::ParseJson(text, file, doc, error)) return nullptr;
    Reader r{file, {}};
    const json* list = &doc;
    std::string base;
    if (doc.is_object() && doc.contains("events")) {
        list = &doc["events"];
        base = "/events";
    }
    // An object without "events" lands here too: `list` still points at the object itself and
    // `base` is empty, so the fault is placed at "/".
    if (!list->is_array()) {
        r.Fail(base.empty() ? "/" : base, "expected a list of events");
    }
    auto source = std::unique_ptr<ScriptedInputSource>(new ScriptedInputSource());
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "events" && it.key() != "devices") {
                r.Fail("/" + it.key(), "unknown field '" + it.key() + "'");
            }
        }
    }
    if (doc.is_object() && doc.contains("devices")) {
        const json& d = doc["devices"];
        const char* kExpected =
            "expected a list of \"keyboard\", \"gamepad\", \"touchScreen\", \"accelerometer\"";
        if (!d.is_array()) r.Fail("/devices", kExpected);
        // The array test is repeated in the loop condition because the fault above does not leave
        // the function.
        for (size_t i = 0; d.is_array() && i < d.size(); ++i) {
            // An entry that is not a string becomes an empty name, matches no device and is
            // reported by the last branch.
            const std::string name = d[i].is_string() ? d[i].get<std::string>() : "";
            InputDevices& m = source->devices_;
            if (name == "keyboard") {
                m.keyboard = true;
            } else if (name == "gamepad") {
                // Counted, not flagged: listing "gamepad" twice declares two controllers, while
                // repeating another device changes nothing.
                m.gamepads += 1;
            } else if (name == "touchScreen") {
                m.touchScreen = true;
            } else if (name == "accelerometer") {
                m.accelerometer = true;
            } else {
                r.Fail("/devices/" + std::to_string(i), kExpected);
            }
        }
    }
    static const char* const kActions[] = {"axis",      "key",          "press", "pointerDown",
                                           "pointerUp", "acceleration", "text",  "click"};
    for (size_t i = 0; list->is_array() && i < list->size(); ++i) {
        const json& e = (*list)[i];
        std::string place = base + "/" + std::to_string(i);
        if (!e.is_object()) {
            r.Fail(place, "an event is an object");
            continue;
        }
        Step step;
        bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
        // Equal flags mean both fields or neither. The step is still examined further, so that
        // faults in its action show up in the same load.
        if (hasFrame == hasTime) {
            r.Fail(place, "an event needs exactly one of \"frame\" and \"time\"");
        } else if (hasFrame) {
            // Only a JSON integer without a sign passes: 3 is taken, while -1 and 3.0 are refused.
            if (!e["frame"].is_number_unsigned()) {
                r.Fail(place + "/frame", "expected a whole number of frames, 0 or more");
            } else {
                step.frame = e["frame"].get<uint64_t>();
            }
        } else if (!e["time"].is_number() || e["time"].get<double>() < 0) {
            r.Fail(place + "/time", "expected seconds of game time, 0 or more");
        } else {
            step.atTime = true;
            step.time = e["time"].get<double>();
        }

        std::string action;
        int actions = 0;
        for (const char* a : kActions) {
            if (e.contains(a)) {
                action = a;
                ++actions;
            }
        }
        // Runs before the count of actions is judged, so a misspelt action such as "pres" is named
        // as an unknown field besides the complaint that no action was found. "value" is known
        // only beside "axis", and "down" only beside "key".
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            bool known = k == "frame" || k == "time" || k == "comment" ||
                         (k == "value" && action == "axis") || (k == "down" && action == "key");
            for (const char* a : kActions) known = known || k == a;
            if (!known) r.Fail(place + "/" + k, "unknown field '" + k + "'");
        }
        if (actions != 1) {
            r.Fail(place,
                   "an event needs exactly one of \"axis\", \"key\", \"press\", "
                   "\"pointerDown\", \"pointerUp\", \"acceleration\", \"text\", \"click\"");
            continue;
        }
        // Exactly one action was found, so the key exists; indexing a const JSON object with an
        // absent key would not be allowed.
        const json& v = e[action];
        std::string at = place + "/" + action;
        if (action == "axis") {
            // A name is tried as a controller's stick or trigger first and as a named input axis
            // second, so the controller wins if both know it.
            const auto pad = v.is_string() ? KeyCodeFromName(v.get<std::string>()) : std::nullopt;
            const bool padAxis = pad && IsPadAxis(*pad);
            if (!v.is_string() || (!padAxis && !Input::HasAxis(v.get<std::string>()))) {
                r.Fail(at,
                       "expected the name of an input axis such as \"Horizontal\" or "
                       "\"Vertical\", or of a controller's stick or trigger such as "
                       "\"PadRightTrigger\"");
            } else if (!e.contains("value") || !e["value"].is_number() ||
                       std::abs(e["value"].get<double>()) > 1) {
                r.Fail(place + "/value", "an axis event needs a \"value\" from -1 to 1");
            } else if (padAxis) {
                step.events.push_back(InputEvent::PadAxis(*pad, e["value"].get<float>()));
            } else {
                step.events.push_back(
                    InputEvent::AxisValue(v.get<std::string>(), e["value"].get<float>()));
            }
        } else if (action == "key") {
            auto key = v.is_string() ? KeyCodeFromName(v.get<std::string>()) : std::nullopt;
            if (!key || *key == KeyCode::None) {
                r.Fail(
                    at,
                    "expected a key name such as \"Escape\", \"Return\", \"A\" or \"LeftShift\"");
            } else if (e.contains("down") && !e["down"].is_boolean()) {
                r.Fail(place + "/down", "expected true or false");
            } else {
                bool down = e.contains("down") ? e["down"].get<bool>() : true;
                // Without "down" the key is tapped: pressed in one poll and released by the next.
                // With "down": true it stays held until another event with "down": false.
                step.tap = !e.contains("down");
                step.events.push_back(InputEvent::Key(*key, down));
            }
        } else if (action == "press" || action == "pointerDown" || action == "pointerUp") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                r.Fail(at, "expected the name of a user-interface object");
            } else {
                auto type = action == "press"         ? InputEvent::Type::NamedPress
                            : action == "pointerDown" ? InputEvent::Type::NamedPointerDown
                                                      : InputEvent::Type::NamedPointerUp;
                step.events.push_back(InputEvent::Named(type, v.get<std::string>()));
            }
        } else if (action == "acceleration") {
            float f[3];
            if (!ReadVector(v, f, 3)) {
                r.Fail(at, "expected [x, y, z] in g");
            } else {
                InputEvent ev;
                ev.type = InputEvent::Type::Acceleration;
                ev.vector = {f[0], f[1], f[2]};
                step.events.push_back(ev);
            }
        } else if (action == "text") {
            if (!v.is_string()) {
                r.Fail(at, "expected the typed text");
            } else {
                InputEvent ev;
                ev.type = InputEvent::Type::Text;
                ev.text = v.get<std::string>();
                step.events.push_back(ev);
            }
        } else if (action == "click") {
            float f[2];
            if (!ReadVector(v, f, 2)) {
                r.Fail(at, "expected [x, y] in screen pixels");
            } else {
                // Unlike a tapped key, a click is complete within one poll. The press must come
                // before the release, as InputSystem::BeginFrame passes events on in order.
                step.events.push_back(
                    InputEvent::Pointer(InputEvent::Type::PointerDown, -1, {f[0], f[1]}));
                step.events.push_back(
                    InputEvent::Pointer(InputEvent::Type::PointerUp, -1, {f[0], f[1]}));
            }
        }
        // Steps with faults are stored as well, which does no harm because the check below then
        // drops the whole source.
        source->steps_.push_back(std::move(step));
    }
    if (!r.faults.empty()) {
        error.clear();
        for (const std::string& f : r.faults) error += (error.empty() ? "" : "\n") + f;
        return nullptr;
    }
    return source;
}

// Appends to `events`, which may already hold what other sources reported. Releases owed from the
// last poll go first, so a key tapped on two successive polls is let go before it is pressed
// again. Every call uses up due steps, including one made through InputSystem::PollForFilter.
void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), nextPoll_.begin(), nextPoll_.end());
    nextPoll_.clear();
    uint64_t frame = Time::frameCount();
    double time = Time::timeAsDouble();
    // Steps need not be sorted, since each unfinished one is tested on every poll. Those due
    // together are sent in file order, and a step whose frame was skipped is sent at the next
    // poll.
    for (Step& s : steps_) {
        if (s.done) continue;
        // The small allowance absorbs rounding in summed frame times: a step at 0.5 s is due when
        // the clock reads 0.4999995.
        bool due = s.atTime ? time + 1e-6 >= s.time : frame >= s.frame;
        if (!due) continue;
        s.done = true;
        events.insert(events.end(), s.events.begin(), s.events.end());
        // `tap` is set only where a key event is added to the step, so front() exists and is that
        // key.
        if (s.tap) nextPoll_.push_back(InputEvent::Key(s.events.front().key, false));
    }
}

// Merges into what earlier sources declared, because InputSystem passes one InputDevices through
// all of them: flags are or-ed, and controllers add up, 1 here and 2 elsewhere making 3.
void ScriptedInputSource::AddDevices(InputDevices& devices) const {
    devices.keyboard = devices.keyboard || devices_.keyboard;
    devices.gamepads += devices_.gamepads;
    devices.touchScreen = devices.touchScreen || devices_.touchScreen;
    devices.accelerometer = devices.accelerometer || devices_.accelerometer;
}

// A key still waiting for its release keeps the script unfinished, so stopping on true does not
// leave a tapped key held. An empty script is finished from the start.
bool ScriptedInputSource::finished() const {
    if (!nextPoll_.empty()) return false;
    for (const Step& s : steps_) {
        if (!s.done) return false;
    }
    return true;
}

}  // namespace paddock
