#include "RaceServices.h"

#include "platform/ContentFile.h"

namespace paddock::trackbuilder {

using ordered_json = nlohmann::ordered_json;

bool RaceServices::ReadJson(const std::string& file, ordered_json& out, std::string& error) {
    return ContentFile::ReadJson(file, out, error);
}

namespace {

// The string under `key`, or `fallback` when there is none or it is not a string (the scene
// loader reports that when it reads the scene).
std::string StringOr(const ordered_json& o, const char* key, const std::string& fallback) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return fallback;
    return o[key].get<std::string>();
}

// Sets the field on every RaceUI component in `o` and its children; returns how many.
int SetOnRaceUI(ordered_json& o, int trackNumber) {
    int found = 0;
    if (!o.is_object()) return 0;
    if (o.contains("components") && o["components"].is_array()) {
        for (ordered_json& c : o["components"]) {
            if (StringOr(c, "type", "") == "RaceUI") {
                c["TrackNumber"] = trackNumber;
                ++found;
            }
        }
    }
    if (o.contains("children") && o["children"].is_array()) {
        for (ordered_json& k : o["children"]) found += SetOnRaceUI(k, trackNumber);
    }
    return found;
}

// Object references are absolute paths from the scene's roots: a template written out under
// another name than its root's takes its references along.
void Rename(ordered_json& v, const std::string& from, const std::string& to) {
    if (v.is_string()) {
        // This refers to the string inside v, so the replacement below is built in full before v
        // is overwritten.
        const std::string& s = v.get_ref<const std::string&>();
        // The slash in the second test stops at whole names: going from "/UI" to "/Race",
        // "/UI/Rank" becomes "/Race/Rank" while "/UIBar" stays as it is.
        if (s == from || s.compare(0, from.size() + 1, from + "/") == 0)
            v = to + s.substr(from.size());
    } else if (v.is_array() || v.is_object()) {
        for (auto& e : v) Rename(e, from, to);
    }
}

}  // namespace

bool RaceServices::Read(const std::string& file, ordered_json& out, std::string& error) {
    ordered_json doc;
    if (!ReadJson(file, doc, error)) return false;
    // An object without "objects" falls through as itself and fails the array test below.
    const ordered_json* list = doc.is_object() && doc.contains("objects") ? &doc["objects"] : &doc;
    if (!list->is_array()) {
        error = file + ": expected a list of objects in scene format";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if (!(*list)[i].is_object()) {
            error = file + ": /" + std::to_string(i) + ": expected an object";
            return false;
        }
    }
    // Assigned only after every entry has passed, so a failed read leaves the caller's value
    // untouched.
    out = *list;
    return true;
}

bool RaceServices::WithTrackNumber(const ordered_json& services, int trackNumber,
                                   const std::string& resourcesDir, ordered_json& out,
                                   std::vector<std::string>& errors) {
    out = ordered_json::array();
    int found = 0;
    for (const ordered_json& entry : services) {
        ordered_json o = entry;
        found += SetOnRaceUI(o, trackNumber);
        if (entry.contains("template") && entry["template"].is_string()) {
            std::string path = entry["template"].get<std::string>();
            if (path.find("..") != std::string::npos) {
                errors.push_back("race services: template '" + path + "' leaves the resources");
                return false;
            }
            ordered_json tpl;
            std::string err;
            if (!ReadJson(resourcesDir + "/" + path + ".json", tpl, err)) {
                errors.push_back("race services: template '" + path + "': " + err);
                return false;
            }
            // Only the race screen is written out; other templates stay references.
            if (tpl.is_object() && SetOnRaceUI(tpl, trackNumber) > 0) {
                ++found;
                // As the scene loader does with a template instance: the instance's header
                // replaces the template's, its components and children come after the template's.
                std::string from = "/" + StringOr(tpl, "name", "GameObject");
                for (const char* key : {"name", "tag", "layer", "position", "rotation", "scale"}) {
                    if (entry.contains(key)) tpl[key] = entry[key];
                }
                if (entry.contains("active") && entry["active"] == false) tpl["active"] = false;
                std::string to = "/" + StringOr(tpl, "name", "GameObject");
                if (to != from) Rename(tpl, from, to);
                for (const char* key : {"components", "children"}) {
                    if (!entry.contains(key) || !entry[key].is_array()) continue;
                    if (!tpl.contains(key)) tpl[key] = ordered_json::array();
                    if (!tpl[key].is_array()) {
                        errors.push_back("race services: template '" + path + "': /" + key +
                                         ": expected a list");
                        return false;
                    }
                    for (const ordered_json& x : o[key]) tpl[key].push_back(x);
                }
                o = tpl;
            }
        }
        out.push_back(o);
    }
    if (found == 0) {
        errors.push_back(
            "/trackNumber: the race services bring no race screen (RaceUI) to carry it");
        return false;
    }
    return true;
}

float RaceServices::StartClock(const nlohmann::ordered_json& services) {
    float clock = 10;  // the race manager's default
    for (const auto& o : services) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        for (const auto& c : o["components"]) {
            if (c.is_object() && c.value("type", "") == "RaceManager" &&
                c.contains("initialCheckpointTime") && c["initialCheckpointTime"].is_number()) {
                clock = c["initialCheckpointTime"].get<float>();
            }
        }
    }
    return clock;
}

}  // namespace paddock::trackbuilder
