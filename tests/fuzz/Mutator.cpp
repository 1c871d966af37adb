/*
 * Makes changed versions of a file's text for the fuzz harness, working on a copy of its parsed
 * JSON tree where there is one and on the raw bytes otherwise. Mutate is the entry: it gathers the
 * document's strings into seen_, lets EditTree change a few random places with replacements from
 * Value, and writes the tree back to text. A share of the results also gets a very deep tree from
 * Deep or some byte edits from EditBytes. The strings must be gathered before the tree is edited,
 * because Value draws on seen_ for names that occur elsewhere in the same document. Form stands
 * apart and picks whether the case is an ordinary file, a folder or a missing file.
 */
#include "Mutator.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace paddock::fuzz {

using nlohmann::json;

namespace {

// Numbers at the edges of what readers convert them to.
const double kNumbers[] = {0,
                           -1,
                           1,
                           0.5,
                           -0.0,
                           2,
                           3,
                           17,
                           100,
                           1e6,
                           -1e6,
                           1e9,
                           1e15,
                           1e18,
                           1e30,
                           3.4e38,
                           -3.4e38,
                           1e39,
                           -1e39,
                           1e300,
                           1e-45,
                           1e-300,
                           127,
                           128,
                           255,
                           256,
                           32767,
                           32768,
                           65535,
                           65536,
                           2147483647,
                           2147483648.,
                           -2147483648.,
                           -2147483649.,
                           4294967295.,
                           4294967296.,
                           9.2e18,
                           1.8e19};
// Strings that a reader may treat specially: paths that climb or start at the root, names, printf
// conversions, bytes that are not UTF-8, control characters and links.
const char* const kStrings[] = {"",
                                "../../../../../../etc/passwd",
                                "/etc/passwd",
                                "..",
                                ".",
                                "Audio",
                                "PlayerCars",
                                "a\\b",
                                "C:\\Windows",
                                "Menu",
                                "speedway",
                                "none",
                                "Untagged",
                                "Player",
                                "opponent1",
                                "%s%s%s%n",
                                "\xff\xfe",
                                "\xc3\xa9t\xc3\xa9",
                                "\x1b[31m",
                                "line\nbreak",
                                "https://example.org/a?b=1&c=2",
                                "https://x\x01y",
                                "javascript:alert(1)"};

// Every value in the document with the container it sits in (null for the root).
struct Spot {
    // Points into the live tree, so a Spot holds only until the tree changes shape: a list that
    // grows or loses an element moves its other elements.
    json* value;
    json* parent;
    // Only one of key and index means anything, depending on what the parent is; the root uses
    // neither.
    std::string key;  // in an object
    size_t index;     // in a list
};

// Strings bent by a byte edit may not be UTF-8; they are written as they can be.
std::string Dump(const json& doc, int indent) {
    // The replace handler matters: with the library's strict default, dump throws on a string that
    // is not UTF-8, and Value can make one by changing a single byte.
    return doc.dump(indent, ' ', false, json::error_handler_t::replace);
}

// Walks the tree breadth first, using the result list as its own queue, so nesting costs no
// recursion. The root comes first and is always there, so the list is never empty and a random
// pick from it is valid.
std::vector<Spot> Spots(json& doc) {
    std::vector<Spot> out{{&doc, nullptr, {}, 0}};
    for (size_t i = 0; i < out.size(); ++i) {
        // Copied out of the entry before anything is pushed, since push_back can move the entries;
        // for the same reason the loop goes by index and not by iterator.
        json* v = out[i].value;
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) out.push_back({&*it, v, it.key(), 0});
        } else if (v->is_array()) {
            for (size_t k = 0; k < v->size(); ++k) out.push_back({&(*v)[k], v, {}, k});
        }
    }
    return out;
}

}  // namespace

FileForm Mutator::Form() {
    // A draw of 0 or 1 gives a folder, 2 a missing file, and 3 or more an ordinary file.
    const size_t r = Below(100);
    if (r < 2) return FileForm::Folder;
    if (r < 3) return FileForm::Missing;
    return FileForm::File;
}

// Returns a replacement for old without changing it. The first part keeps the kind of the value; a
// null, an object, or a list that is empty, long or not led by a number has no such replacement
// and falls through to the free choice below.
json Mutator::Value(const json& old) {
    // Most of the time a value of the same kind, so that the file still reads and the value
    // gets to the code that uses it.
    if (Chance(0.7)) {
        if (old.is_number()) {
            if (Chance(0.5)) return kNumbers[Below(std::size(kNumbers))];
            const double d = old.get<double>();
            switch (Below(6)) {
                case 0:
                    return -d;
                case 1:
                    return d * 1e6;
                case 2:
                    return d + 1;
                case 3:
                    return std::floor(d) - 1;
                case 4:
                    // Gives small integers from -8 to 55, so an index or a count can land just
                    // outside its range as well as inside it.
                    return old.is_number_integer() ? json(static_cast<int64_t>(rng_() % 64) - 8)
                                                   : json(d * 1e-6);
                default:
                    // The product is a double, so an integer 3 comes back as 3000.0 and also tests
                    // readers that expect an integer.
                    return old.is_number_integer() ? json(d * 1000) : json(0);
            }
        }
        if (old.is_string() && !seen_.empty()) {
            if (Chance(0.3)) return kStrings[Below(std::size(kStrings))];
            std::string s = seen_[Below(seen_.size())];
            switch (Below(6)) {
                case 0:
                    // The zero byte is added as a std::string because a plain literal would end at
                    // it; "Menu" becomes six characters, the last two being the zero and the x.
                    s += std::string(1, '\0') + "x";
                    break;
                case 1:
                    s = "../" + s;
                    break;
                case 2:
                    s = s.substr(0, Below(s.size() + 1));
                    break;
                case 3:
                    s += "/";
                    break;
                default:
                    break;  // a name from elsewhere in the file
            }
            return s;
        }
        // Changes one element of a short numeric list and keeps its length, so [1, 2, 3] can
        // become [1, 1e39, 3] and still pass a check on the number of elements.
        if (old.is_array() && !old.empty() && old.size() <= 4 && old[0].is_number()) {
            json a = old;
            a[Below(a.size())] = kNumbers[Below(std::size(kNumbers))];
            return a;
        }
        if (old.is_boolean()) return !old.get<bool>();
    }
    switch (Below(9)) {
        case 0:
        case 1:
            return kNumbers[Below(std::size(kNumbers))];
        case 2:
            if (old.is_number()) {
                const double d = old.get<double>();
                switch (Below(5)) {
                    case 0:
                        return -d;
                    case 1:
                        // This can overflow: 1e300 times 1e10 is infinity, which the JSON library
                        // writes as null.
                        return d * 1e10;
                    case 2:
                        return d + 1;
                    case 3:
                        return std::floor(d) - 1;
                    default:
                        return d / 1e10;
                }
            }
            // Reached when the old value is not a number; gives an integer from -1000 to 1000.
            return static_cast<int64_t>(rng_() % 2001) - 1000;
        case 3: {
            std::string s = kStrings[Below(std::size(kStrings))];
            // The shift runs from 8 to 17, so the string is between 256 and 131072 characters
            // long.
            if (Chance(0.1)) s = std::string(static_cast<size_t>(1) << (8 + Below(10)), 'A');
            return s;
        }
        case 4:
            if (!seen_.empty()) {
                std::string s = seen_[Below(seen_.size())];
                // A name from elsewhere, or one bent out of shape.
                switch (Below(5)) {
                    case 0:
                        s += std::string(1, '\0') + "x";
                        break;
                    case 1:
                        s = "../" + s;
                        break;
                    case 2:
                        s = s.substr(0, Below(s.size() + 1));
                        break;
                    case 3:
                        s += "/";
                        break;
                    default:
                        break;
                }
                return s;
            }
            return "";
        case 5: {
            // 1e39 fits in a double but lies past the largest float, about 3.4e38, so it parses
            // and then fails to fit when narrowed.
            static const json kShapes[] = {nullptr,
                                           true,
                                           false,
                                           json::array(),
                                           json::object(),
                                           json::array({1e39, 1e39, 1e39}),
                                           json::array({0, 0, 0}),
                                           json::array({-1, -1, -1, -1}),
                                           json::array({nullptr}),
                                           json::object({{"resource", "x"}})};
            return kShapes[Below(std::size(kShapes))];
        }
        case 6:
            if (old.is_string()) {
                std::string s = old.get<std::string>();
                if (!s.empty()) s[Below(s.size())] = static_cast<char>(rng_());
                return s;
            }
            return json::array();
        case 7:
            // A path the loader resolves ("/Root/Child") or a template of the game.
            return std::string(Chance(0.5) ? "/" : "") +
                   (seen_.empty() ? "x" : seen_[Below(seen_.size())]);
        default:
            // Wrapping keeps the old value twice, so a whole subtree can double in size and sink
            // one level.
            return old.is_array() ? json::object() : json::array({old, old});
    }
}

// Makes one to three edits, or up to twelve in about a fifth of the calls. Later edits see the
// results of earlier ones, so a value can be changed twice or dropped after it was changed.
void Mutator::EditTree(json& doc) {
    const size_t edits = 1 + Below(Chance(0.2) ? 12 : 3);
    for (size_t e = 0; e < edits; ++e) {
        // Collected again for each edit, because the one before may have moved or removed the
        // values the old spots point to.
        std::vector<Spot> spots = Spots(doc);
        Spot& s = spots[Below(spots.size())];
        switch (Below(7)) {
            case 0:  // drop it
                // The root has no parent and so cannot be dropped; that draw leaves the tree as it
                // is.
                if (s.parent && s.parent->is_object()) {
                    s.parent->erase(s.key);
                } else if (s.parent) {
                    s.parent->erase(s.index);
                }
                break;
            case 1:  // copy it beside itself, or somewhere else
                // The limit is checked before copying, so a list of 4095 can still grow by 64 to
                // 4159, but no further this way.
                if (s.parent && s.parent->is_array() && s.parent->size() < 4096) {
                    // Copied first because push_back on the parent may move its elements, leaving
                    // s.value pointing at freed memory. The copies go to the end of the list.
                    json copy = *s.value;
                    const size_t n = 1 + Below(Chance(0.1) ? 64 : 2);
                    for (size_t k = 0; k < n; ++k) s.parent->push_back(copy);
                } else if (s.value->is_object()) {
                    Spot& other = spots[Below(spots.size())];
                    // Only plain values are copied in, which keeps an object from being put inside
                    // itself. An existing member with the same key is overwritten.
                    if (other.value != s.value && !other.value->is_structured()) {
                        std::string key = "x";
                        key += std::to_string(Below(100));
                        (*s.value)[key] = *other.value;
                    }
                }
                break;
            case 2:  // an unknown member
                // Value gets a null here, so no kind is kept and the new member can be anything
                // from the free choice.
                if (s.value->is_object()) (*s.value)[Chance(0.5) ? "" : "bogus"] = Value(json());
                break;
            case 3:
            case 4:
            case 5:
                *s.value = Value(*s.value);
                break;
            default:  // swap with another spot's value
                // Both sides must be plain values: swapping a container with something inside it
                // would break the tree.
                if (!s.value->is_structured()) {
                    Spot& other = spots[Below(spots.size())];
                    if (!other.value->is_structured()) std::swap(*s.value, *other.value);
                }
                break;
        }
    }
}

// Returns the nesting as text and never as a json value, so its depth costs memory here but no
// recursion.
std::string Mutator::Deep() {
    // Lists or objects inside one another, just under the depth limit or far past it.
    static const size_t kDepths[] = {60, 127, 129, 1000, 20000, 100000, 300000};
    const size_t n = kDepths[Below(std::size(kDepths))];
    std::string s;
    switch (Below(3)) {
        case 0:
            s.append(n, '[').append("0").append(n, ']');
            break;
        case 1:
            for (size_t i = 0; i < n; ++i) s += "{\"a\":";
            s += "1";
            s.append(n, '}');
            break;
        default: {
            // A chain of scene objects: two levels per object.
            const size_t objects = n / 2;
            // Each object adds itself and its children list, and the innermost {} adds one more: a
            // depth of 127 gives 63 objects and 2 * 63 + 1 = 127 levels.
            for (size_t i = 0; i < objects; ++i) s += "{\"name\":\"d\",\"children\":[";
            s += "{}";
            for (size_t i = 0; i < objects; ++i) s += "]}";
            break;
        }
    }
    return s;
}

// Applies one to four edits in place. Empty input is allowed: edits that need an existing byte
// check for it, and the rest work at position 0.
void Mutator::EditBytes(std::string& s, bool binary) {
    const size_t edits = 1 + Below(4);
    for (size_t e = 0; e < edits; ++e) {
        // May equal the size, which lets an insert append; erase and resize at that position are
        // valid and change nothing.
        const size_t at = Below(s.size() + 1);
        switch (Below(binary ? 8 : 7)) {
            case 0:
                if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1:
                if (!s.empty()) s[Below(s.size())] = static_cast<char>(rng_());
                break;
            case 2:
                s.erase(at, Below(64));
                break;
            case 3:
                if (!s.empty()) {
                    const size_t from = Below(s.size()), len = Below(64);
                    // substr makes a separate string, so the copied piece may overlap the place it
                    // goes into.
                    s.insert(at, s.substr(from, len));
                }
                break;
            case 4:
                s.resize(at);
                break;
            case 5: {
                static const char* const kTokens[] = {
                    "1e39", "-1e39", "\\u0000", "[",  "]",       "{",    "}",      "\"",  ",",
                    ":",    "null",  "1e400",   "-0", "\\ud800", "\xff", "\"..\"", "\x01"};
                s.insert(at, kTokens[Below(std::size(kTokens))]);
                break;
            }
            case 6:
                // A 4-byte value at a 4-byte boundary: counts and floats of binary files.
                if (s.size() >= 4) {
                    static const uint32_t kWords[] = {0u,          1u,
                                                      0x7fffffffu, 0x80000000u,
                                                      0xffffffffu, 0x7f800000u /*inf*/,
                                                      0xff800000u, 0x7fc00000u /*NaN*/,
                                                      0x7f7fffffu, 0x00000001u,
                                                      0x10000u,    0x4e6e6b28u /*1e9*/};
                    // For 10 bytes the draw is 0 to 6, which rounds down to 0 or 4, so the four
                    // bytes written end at 8 at the latest and stay inside the string.
                    const size_t pos = (Below(s.size() - 3) / 4) * 4;
                    const uint32_t w = kWords[Below(std::size(kWords))];
                    std::memcpy(&s[pos], &w, 4);
                }
                break;
            default:
                // Reached for binary input only: inserts up to 255 copies of one byte, which
                // shifts whatever follows.
                s.insert(at, std::string(Below(256), static_cast<char>(rng_())));
                break;
        }
    }
}

std::string Mutator::Mutate(const std::string& text, const json* doc, bool binary) {
    // Without a parsed document the bytes are all there is to edit. The 15 percent share sends
    // good JSON the same way, so broken syntax is tried too.
    if (binary || !doc || Chance(0.15)) {
        std::string s = text;
        EditBytes(s, binary);
        return s;
    }
    json copy = *doc;
    // The strings are kept between calls and gathered again only when the doc pointer differs; the
    // test compares the address, not the contents.
    if (seenOf_ != doc) {
        seenOf_ = doc;
        seen_.clear();
        for (const Spot& s : Spots(copy)) {
            // Takes values and not member names, and stops at 4096; in breadth-first order the
            // shallowest strings are the ones kept.
            if (s.value->is_string() && seen_.size() < 4096)
                seen_.push_back(s.value->get<std::string>());
        }
        // Keeps seen_ from being empty, so that a document without strings still has one to offer.
        if (seen_.empty()) seen_.push_back("x");
    }
    EditTree(copy);
    if (Chance(0.05)) {
        // A deep tree in place of one value: spliced into the text, as no tree of that depth
        // should be built here.
        std::vector<Spot> spots = Spots(copy);
        *spots[Below(spots.size())].value =
            "\x01"
            "deep"
            "\x01";
        std::string out = Dump(copy, -1);
        const std::string mark = "\"\\u0001deep\\u0001\"";
        const size_t at = out.find(mark);
        if (at != std::string::npos) out.replace(at, mark.size(), Deep());
        return out;
    }
    // An indent of -1 writes one line, 1 writes a line per element, so readers meet both layouts.
    std::string out = Dump(copy, Chance(0.5) ? -1 : 1);
    if (Chance(0.1)) EditBytes(out, false);
    return out;
}

}  // namespace paddock::fuzz
