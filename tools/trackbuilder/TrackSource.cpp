/*
 * Turns the JSON description of a track into a TrackSource, or into a list of reasons why it was
 * refused. TrackSource::Parse walks the document block by block and hands values to a Reader,
 * which checks type and range, stores what passes and records what fails in the caller's error
 * list. A failure does not stop the walk, unless the document is no object at all, so one run
 * reports many mistakes together. Optional keys that are absent leave the TrackSource defaults in
 * place. The lap itself comes either from sections, read inside Parse, or from points, read by
 * ParseSpline. The result is handed out only if the error list is empty at the end.
 */
#include "TrackSource.h"

#include <cctype>
#include <cmath>
#include <type_traits>

#include "VenueScenery.h"

namespace paddock::trackbuilder {

using nlohmann::json;

namespace {

// Checks and copies single values out of the JSON. Its methods share one pattern: an absent key
// leaves the target untouched, and so does a bad value, which is also recorded as a failure.
// Required keys therefore need a check of their own in the caller.
class Reader {
  public:
    explicit Reader(std::vector<std::string>& errors) : errors_(errors) {}

    // The place is a slash-separated path from the root, so a bad angle in the fourth section
    // reads "/sections/3/arc: expected a number".
    void Fail(const std::string& place, const std::string& why) {
        errors_.push_back(place + ": " + why);
    }

    // Both limits are inclusive. The type of `out` decides whether fractions are accepted.
    template <class N>
    void Number(const json& j, const char* key, N& out, const std::string& place, double lo,
                double hi) {
        // contains() is also false when `j` is not an object, so callers may go on reading after
        // Object has refused the block.
        if (!j.contains(key)) return;
        const json& v = j[key];
        // For a whole-number target even 10.0 is refused, because the JSON library stores it as a
        // floating-point value.
        if (!v.is_number() || (std::is_integral_v<N> && !v.is_number_integer())) {
            return Fail(place + "/" + key,
                        std::is_integral_v<N> ? "expected a whole number" : "expected a number");
        }
        // Read as a double so that the range test sees the value as written. Converted to an int
        // first, 3000000000 could wrap into the allowed range.
        double d = v.get<double>();
        if (d < lo || d > hi) {
            // dump() prints the limits in short form, such as "between 0.2 and 4.0", where
            // std::to_string would give 0.200000.
            return Fail(place + "/" + key,
                        "must lie between " + json(lo).dump() + " and " + json(hi).dump());
        }
        out = static_cast<N>(d);
    }

    /// [x, y, z], each from `lo` to `hi`.
    bool Triple(const json& j, const char* key, Vector3& out, const std::string& place, double lo,
                double hi, const char* shape) {
        // An absent key counts as success; false means that a failure was recorded.
        if (!j.contains(key)) return true;
        const json& v = j[key];
        bool ok = v.is_array() && v.size() == 3;
        // `ok` guards the loop, so no element is read unless there are exactly three, and
        // get<double>() runs only on numbers.
        for (size_t i = 0; ok && i < 3; ++i) {
            ok = v[i].is_number() && v[i].get<double>() >= lo && v[i].get<double>() <= hi;
        }
        if (!ok) {
            Fail(place + "/" + key, std::string("expected ") + shape + ", each between " +
                                        json(lo).dump() + " and " + json(hi).dump());
            return false;
        }
        // Assigned only after all three have passed, so `out` is never half changed.
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    void Str(const json& j, const char* key, std::string& out, const std::string& place) {
        if (!j.contains(key)) return;
        // The type test has to come first, since get<std::string>() throws on any other type.
        if (!j[key].is_string()) return Fail(place + "/" + key, "expected a string");
        out = j[key].get<std::string>();
    }

    void SideOf(const json& j, const char* key, Side& out, const std::string& place) {
        if (!j.contains(key)) return;
        // A value that is not a string ends in the same failure as an unknown word, without an
        // exception.
        std::string s = j[key].is_string() ? j[key].get<std::string>() : "";
        if (s == "left") {
            out = Side::Left;
        } else if (s == "right") {
            out = Side::Right;
        } else if (s == "both") {
            out = Side::Both;
        } else {
            Fail(place + "/" + key, "expected \"left\", \"right\" or \"both\"");
        }
    }

    // Refuses unknown keys as well as non-objects. A misspelt optional key such as "kerbWith"
    // would otherwise pass unnoticed and leave the default in force.
    void Object(const json& j, const std::string& place, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return Fail(place, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Fail(place + "/" + it.key(), "unknown key");
        }
    }

    // Refers to the caller's list, which must outlive the Reader.
    std::vector<std::string>& errors_;
};

// "points": [{"at": [x, z], "height", "bank"}...], "direction", "corners": {...}.
void ParseSpline(Reader& r, const json& doc, TrackSource& t) {
    // "points" must be present, which Parse has checked: operator[] on a const object may not be
    // used with a missing key.
    const json& list = doc["points"];
    if (!list.is_array() || list.size() < 4) {
        return r.Fail("/points", "expected a list of at least four points the lap runs through");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& j = list[i];
        // Counts positions in the source list, not in t.points, so messages still name the right
        // entry after a bad point has been skipped.
        std::string place = "/points/" + std::to_string(i);
        r.Object(j, place, {"at", "height", "bank"});
        if (!j.is_object()) continue;
        ControlPoint p;
        const json* at = j.contains("at") ? &j["at"] : nullptr;
        // The order matters: presence, array, length and number type are settled before
        // get<double>() is called on either coordinate.
        bool ok = at && at->is_array() && at->size() == 2 && (*at)[0].is_number() &&
                  (*at)[1].is_number() && std::fabs((*at)[0].get<double>()) <= 1e5 &&
                  std::fabs((*at)[1].get<double>()) <= 1e5;
        if (!ok) {
            r.Fail(place + "/at", "expected [x, z] in metres, each between -100000 and 100000");
            // The skipped point cannot lead to a lap with a gap, as the recorded failure makes
            // Parse return nothing.
            continue;
        }
        p.x = (*at)[0].get<float>();
        p.z = (*at)[1].get<float>();
        r.Number(j, "height", p.height, place, -500, 500);
        r.Number(j, "bank", p.bank, place, -20, 20);
        t.points.push_back(p);
    }
    if (doc.contains("direction")) {
        std::string d = doc["direction"].is_string() ? doc["direction"].get<std::string>() : "";
        if (d == "clockwise") {
            t.direction = 1;
        } else if (d == "anticlockwise") {
            t.direction = -1;
        } else {
            r.Fail("/direction", "expected \"clockwise\" or \"anticlockwise\"");
        }
    }
    if (doc.contains("corners")) {
        const json& j = doc["corners"];
        r.Object(j, "/corners", {"kerbs", "runoff", "gravel"});
        if (!j.is_object()) return;
        CornerStyle& c = t.corners;
        if (j.contains("kerbs")) {
            // A given list replaces the default kerbs instead of adding to them: ["apex"] leaves
            // only the apex kerb, and [] leaves none.
            c.kerbEntry = c.kerbApex = c.kerbExit = false;
            if (!j["kerbs"].is_array()) {
                r.Fail("/corners/kerbs", "expected a list of \"entry\", \"apex\", \"exit\"");
            } else {
                for (const json& k : j["kerbs"]) {
                    std::string n = k.is_string() ? k.get<std::string>() : "";
                    if (n == "entry") {
                        c.kerbEntry = true;
                    } else if (n == "apex") {
                        c.kerbApex = true;
                    } else if (n == "exit") {
                        c.kerbExit = true;
                    } else {
                        r.Fail("/corners/kerbs", "expected \"entry\", \"apex\" or \"exit\"");
                    }
                }
            }
        }
        if (j.contains("runoff")) {
            r.Object(j["runoff"], "/corners/runoff", {"inside", "outside"});
            r.Number(j["runoff"], "inside", c.runoffInside, "/corners/runoff", 2, 200);
            r.Number(j["runoff"], "outside", c.runoffOutside, "/corners/runoff", 2, 200);
        }
        if (j.contains("gravel")) {
            std::string g = j["gravel"].is_string() ? j["gravel"].get<std::string>() : "";
            // Both flags are always assigned, so "inside" also switches off a default on the
            // outside. "none" and an unknown word both clear the two flags, which is why the test
            // below has to tell them apart.
            c.gravelInside = g == "inside" || g == "both";
            c.gravelOutside = g == "outside" || g == "both";
            if (!c.gravelInside && !c.gravelOutside && g != "none") {
                r.Fail("/corners/gravel", "expected \"inside\", \"outside\", \"both\" or \"none\"");
            }
        }
    }
}

}  // namespace

std::optional<TrackSource> TrackSource::Parse(const json& doc, std::vector<std::string>& errors) {
    Reader r(errors);
    TrackSource t;
    // The root's place is empty, so that its keys are reported as "/name" or "/grid". A new
    // top-level key must be added to this list or documents using it are refused.
    r.Object(doc, "",
             {"name",       "trackNumber", "origin",     "heading",     "road",       "runoff",
              "barrier",    "sections",    "points",     "direction",   "corners",    "racingLine",
              "finishLine", "grid",        "startPoint", "checkpoints", "speedTraps", "offRoad",
              "scenery",    "terrain",     "venue"});
    // Going on would only add failures about the missing name, lap and finish line.
    if (!doc.is_object()) return std::nullopt;

    r.Str(doc, "name", t.name, "");
    if (t.name.empty()) r.Fail("/name", "a track needs a name");
    for (char c : t.name) {
        // The name becomes part of the scene's and resource folder's paths, so separators and dots
        // are kept out. The cast is needed because std::isalnum is undefined for negative char
        // values. The loop stops at the first bad character, giving one message per name.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
            r.Fail("/name", "letters, digits, '_' and '-' only (it names files)");
            break;
        }
    }
    r.Number(doc, "trackNumber", t.trackNumber, "", 1, 10);
    r.Triple(doc, "origin", t.origin, "", -1e5, 1e5, "[x, y, z]");
    r.Number(doc, "heading", t.heading, "", -360, 360);
    // The blocks below follow the same scheme: Object reports a wrong shape or stray keys, then
    // Number fills in what is there.
    if (doc.contains("road")) {
        const json& j = doc["road"];
        r.Object(j, "/road", {"width", "kerbWidth", "vergeWidth"});
        r.Number(j, "width", t.width, "/road", 8, 40);
        r.Number(j, "kerbWidth", t.kerbWidth, "/road", 0.2, 4);
        r.Number(j, "vergeWidth", t.vergeWidth, "/road", 0.5, 10);
    }
    r.Number(doc, "runoff", t.runoff, "", 2, 200);
    if (doc.contains("barrier")) {
        const json& j = doc["barrier"];
        r.Object(j, "/barrier", {"height", "thickness"});
        r.Number(j, "height", t.barrierHeight, "/barrier", 0.3, 10);
        r.Number(j, "thickness", t.barrierThickness, "/barrier", 0.1, 5);
    }

    // The two are equal when both keys are present or both are missing, and either case is
    // refused. Beyond this test exactly one of them exists.
    if (doc.contains("sections") == doc.contains("points")) {
        r.Fail("/sections",
               "a lap is either \"sections\" (straights and arcs) or \"points\" (a spline)");
    } else if (doc.contains("points")) {
        ParseSpline(r, doc, t);
    } else if (!doc["sections"].is_array() || doc["sections"].empty()) {
        r.Fail("/sections", "expected a list of straights and arcs");
    } else {
        const json& list = doc["sections"];
        for (size_t i = 0; i < list.size(); ++i) {
            const json& j = list[i];
            std::string place = "/sections/" + std::to_string(i);
            r.Object(j, place, {"straight", "arc", "radius", "kerbs", "runoff", "gravel"});
            if (!j.is_object()) continue;
            Section s;
            // Exactly one of the two keys must be given, by the same comparison as for the lap.
            if (j.contains("straight") == j.contains("arc")) {
                r.Fail(place,
                       "a section is either {\"straight\": metres} or {\"arc\": degrees, "
                       "\"radius\": metres}");
                continue;
            }
            if (j.contains("straight")) {
                // "fit" only sets a flag and leaves the length unread. Any other string goes on to
                // Number, which refuses it.
                if (j["straight"].is_string() && j["straight"].get<std::string>() == "fit") {
                    s.fit = true;
                } else {
                    r.Number(j, "straight", s.length, place, 1, 5000);
                }
            } else {
                s.arc = true;
                // The sign gives the direction: positive turns right, negative left. The angle
                // must be read before the run-off and gravel below, which derive inside and
                // outside from it.
                r.Number(j, "arc", s.angle, place, -270, 270);
                if (s.angle == 0) r.Fail(place + "/arc", "an arc turns by a non-zero angle");
                if (!j.contains("radius")) r.Fail(place + "/radius", "an arc needs a radius");
                r.Number(j, "radius", s.radius, place, 10, 5000);
            }
            if (j.contains("kerbs")) {
                if (!j["kerbs"].is_array()) {
                    r.Fail(place + "/kerbs", "expected a list of \"entry\", \"apex\", \"exit\"");
                } else {
                    for (const json& k : j["kerbs"]) {
                        std::string n = k.is_string() ? k.get<std::string>() : "";
                        if (n == "entry") {
                            s.kerbEntry = true;
                        } else if (n == "apex") {
                            s.kerbApex = true;
                        } else if (n == "exit") {
                            s.kerbExit = true;
                        } else {
                            r.Fail(place + "/kerbs", "expected \"entry\", \"apex\" or \"exit\"");
                        }
                    }
                    // An empty list is still accepted on a straight.
                    if (!s.arc && (s.kerbEntry || s.kerbApex || s.kerbExit)) {
                        r.Fail(place + "/kerbs", "kerbs belong to arcs");
                    }
                }
            }
            if (j.contains("runoff")) {
                const json& ro = j["runoff"];
                if (ro.is_number()) {
                    // A single number applies to both sides.
                    r.Number(j, "runoff", s.runoffLeft, place, 2, 200);
                    s.runoffRight = s.runoffLeft;
                } else if (ro.is_object()) {
                    // For arcs "inside"/"outside" read better than left/right.
                    r.Object(ro, place + "/runoff", {"left", "right", "inside", "outside"});
                    // -1 stands for "not given"; the range of 2 to 200 keeps it apart from real
                    // values.
                    float in = -1, out = -1;
                    r.Number(ro, "left", s.runoffLeft, place + "/runoff", 2, 200);
                    r.Number(ro, "right", s.runoffRight, place + "/runoff", 2, 200);
                    r.Number(ro, "inside", in, place + "/runoff", 2, 200);
                    r.Number(ro, "outside", out, place + "/runoff", 2, 200);
                    if ((in >= 0 || out >= 0) && !s.arc)
                        r.Fail(place + "/runoff", "inside and outside belong to arcs");
                    bool right = s.angle > 0;
                    // Inside is the side the arc turns towards. With an angle of 90, inside 10 and
                    // outside 40 give 10 on the right and 40 on the left; with -90 they swap.
                    // These run after "left" and "right", so they win where both name the same
                    // side.
                    if (in >= 0) (right ? s.runoffRight : s.runoffLeft) = in;
                    if (out >= 0) (right ? s.runoffLeft : s.runoffRight) = out;
                } else {
                    r.Fail(
                        place + "/runoff",
                        "expected metres or {\"left\"|\"right\"|\"inside\"|\"outside\": metres}");
                }
            }
            if (j.contains("gravel")) {
                std::string g = j["gravel"].is_string() ? j["gravel"].get<std::string>() : "";
                bool right = s.angle > 0;
                // On a straight, "inside" and "outside" fall through to SideOf and are refused
                // there; "left", "right" and "both" work on either kind of section.
                if (g == "outside" && s.arc) {
                    s.gravel = right ? Side::Left : Side::Right;
                } else if (g == "inside" && s.arc) {
                    s.gravel = right ? Side::Right : Side::Left;
                } else {
                    r.SideOf(j, "gravel", s.gravel, place);
                }
            }
            t.sections.push_back(s);
        }
    }

    if (doc.contains("racingLine")) {
        const json& j = doc["racingLine"];
        r.Object(j, "/racingLine", {"offset", "nodeSpacing"});
        r.Number(j, "offset", t.racingLineOffset, "/racingLine", 0, 10);
        r.Number(j, "nodeSpacing", t.nodeSpacing, "/racingLine", 15, 30);
    }
    // Number passes over an absent key silently, so the requirement has to be tested here.
    if (!doc.contains("finishLine"))
        r.Fail("/finishLine", "the distance of the finish line is required");
    r.Number(doc, "finishLine", t.finishLine, "", 0, 1e6);
    if (doc.contains("grid")) {
        const json& j = doc["grid"];
        r.Object(j, "/grid", {"slots", "firstRow", "rowSpacing", "stagger", "columnOffset"});
        r.Number(j, "slots", t.gridSlots, "/grid", 20, 60);
        r.Number(j, "firstRow", t.gridFirstRow, "/grid", 2, 50);
        r.Number(j, "rowSpacing", t.gridRowSpacing, "/grid", 6, 30);
        r.Number(j, "stagger", t.gridStagger, "/grid", 0, 15);
        r.Number(j, "columnOffset", t.gridColumnOffset, "/grid", 1, 8);
    }
    if (doc.contains("startPoint")) {
        const json& j = doc["startPoint"];
        r.Object(j, "/startPoint", {"behindLine"});
        r.Number(j, "behindLine", t.startPointBehind, "/startPoint", 20, 2000);
    }
    // Reads a list of markers for both checkpoints and speed traps. An absent key leaves `out` as
    // it is.
    auto markers = [&r, &doc](const char* key, std::vector<Marker>& out) {
        if (!doc.contains(key)) return;
        if (!doc[key].is_array()) return r.Fail(std::string("/") + key, "expected a list");
        for (size_t i = 0; i < doc[key].size(); ++i) {
            const json& j = doc[key][i];
            std::string place = std::string("/") + key + "/" + std::to_string(i);
            r.Object(j, place, {"at", "timeToAdd"});
            Marker m;
            if (!j.contains("at")) r.Fail(place + "/at", "required");
            r.Number(j, "at", m.at, place, 0, 1e6);
            r.Number(j, "timeToAdd", m.timeToAdd, place, 0, 600);
            out.push_back(m);
        }
    };
    if (doc.contains("checkpoints") && doc["checkpoints"].is_object()) {
        // The builder places them itself, a clock's worth of race pace apart.
        const json& j = doc["checkpoints"];
        r.Object(j, "/checkpoints", {"timeToAdd"});
        // Set before the key is read, so an empty object asks for automatic checkpoints with a
        // time of 20.
        t.autoCheckpointTime = 20;
        r.Number(j, "timeToAdd", t.autoCheckpointTime, "/checkpoints", 5, 600);
    } else {
        markers("checkpoints", t.checkpoints);
    }
    markers("speedTraps", t.speedTraps);
    if (doc.contains("offRoad")) {
        if (!doc["offRoad"].is_array()) r.Fail("/offRoad", "expected a list");
        // The array test is repeated because the failure above does not leave the block, and
        // indexing a non-array by number would throw.
        for (size_t i = 0; doc["offRoad"].is_array() && i < doc["offRoad"].size(); ++i) {
            const json& j = doc["offRoad"][i];
            std::string place = "/offRoad/" + std::to_string(i);
            r.Object(j, place, {"from", "to", "side"});
            Zone z;
            r.Number(j, "from", z.from, place, 0, 1e6);
            r.Number(j, "to", z.to, place, 0, 1e6);
            r.SideOf(j, "side", z.side, place);
            // Equal distances are refused too, so a zone always has some length.
            if (z.to <= z.from) r.Fail(place, "\"to\" must lie beyond \"from\"");
            t.offRoad.push_back(z);
        }
    }
    if (doc.contains("scenery")) {
        if (!doc["scenery"].is_array()) r.Fail("/scenery", "expected a list");
        for (size_t i = 0; doc["scenery"].is_array() && i < doc["scenery"].size(); ++i) {
            const json& j = doc["scenery"][i];
            std::string place = "/scenery/" + std::to_string(i);
            r.Object(j, place, {"at", "side", "offset", "size", "material"});
            SceneryBox b;
            r.Number(j, "at", b.at, place, 0, 1e6);
            r.SideOf(j, "side", b.side, place);
            // SideOf accepts "both" for every key, so the single side is enforced here.
            if (b.side == Side::Both) r.Fail(place + "/side", "a box stands on one side");
            r.Number(j, "offset", b.offset, place, 0, 2000);
            // The lower limit of 0.01 rules out boxes that are flat or negative in any direction.
            r.Triple(j, "size", b.size, place, 0.01, 2000, "[along, up, across]");
            r.Str(j, "material", b.material, place);
            t.scenery.push_back(b);
        }
    }
    if (doc.contains("terrain")) {
        const json& j = doc["terrain"];
        r.Object(j, "/terrain",
                 {"margin", "heightmapResolution", "alphamapResolution", "hillHeight"});
        r.Number(j, "margin", t.terrainMargin, "/terrain", 20, 2000);
        r.Number(j, "heightmapResolution", t.heightmapResolution, "/terrain", 33, 2049);
        r.Number(j, "alphamapResolution", t.alphamapResolution, "/terrain", 16, 2048);
        r.Number(j, "hillHeight", t.hillHeight, "/terrain", 0, 200);
    }
    if (doc.contains("venue")) {
        const json& j = doc["venue"];
        r.Object(j, "/venue", {"style", "night", "wet"});
        r.Str(j, "style", t.venue.style, "/venue");
        // Tested even when "style" is absent, so the default style must be a known one as well.
        if (!VenueScenery::Known(t.venue.style))
            r.Fail("/venue/style", "expected one of " + VenueScenery::StyleList());
        for (const char* key : {"night", "wet"}) {
            if (!j.is_object() || !j.contains(key)) continue;
            // Numbers and strings such as 1 or "true" are refused; get<bool>() would throw on
            // them.
            if (!j[key].is_boolean()) {
                r.Fail(std::string("/venue/") + key, "expected true or false");
                continue;
            }
            (std::string(key) == "night" ? t.venue.night : t.venue.wet) = j[key].get<bool>();
        }
    }
    // Looks at the whole list, not just at failures from this call, so the caller must pass it in
    // empty or a valid document is refused.
    if (!errors.empty()) return std::nullopt;
    return t;
}

}  // namespace paddock::trackbuilder
