#pragma once
// Reading the game's data files (scenes, templates, recipes, settings, scripts) whole, so that
// a file that is not what it should be is refused with a reason instead of throwing out of a
// stream: a directory in its place, a name holding a NUL, a read error, a file far too large.
// JSON is refused past a nesting depth at parse time: every reader after the parser walks the
// document (and the object tree it describes) recursively, and a deep enough file would run
// them out of stack.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace paddock {

class ContentFile {
  public:
    /// Deepest nesting of lists and objects a data file may have. The game's own files stay
    /// under 20; a scene object's children take two levels each.
    static constexpr int kMaxJsonDepth = 128;
    /// Largest data file read as text.
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    /// The whole file. On failure `error` is "<file>: <reason>"; a file that does not exist
    /// gives exactly "<file>: cannot be read".
    static bool ReadText(const std::string& file, std::string& out, std::string& error);

    /// Where the text nests deeper than `maxDepth` (a byte offset), or npos. Exact for valid
    /// JSON, which is all the parser accepts.
    static size_t TooDeepAt(const std::string& text, int maxDepth = kMaxJsonDepth);

    /// "<line>:<column>" of a byte offset, both from 1.
    static std::string LineAndColumn(const std::string& text, size_t byte);

    /// Parses `text`; on failure `error` is "<file>:<line>:<column>: <reason>".
    template <class Json>
    static bool ParseJson(const std::string& text, const std::string& file, Json& out,
                          std::string& error) {
        if (size_t at = TooDeepAt(text); at != std::string::npos) {
            error = file + ":" + LineAndColumn(text, at) + ": nested deeper than " +
                    std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        try {
            out = Json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            std::string what = e.what();
            // nlohmann's message starts with its own id and position; keep the reason only.
            const size_t cut = what.find("parse error");
            const size_t colon = cut == std::string::npos ? cut : what.find(": ", cut);
            if (colon != std::string::npos) what = what.substr(colon + 2);
            error = file + ":" + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
                    ": parse error: " + what;
            return false;
        } catch (const nlohmann::json::exception& e) {
            // A number past a double's range ("1e400") is refused this way.
            std::string what = e.what();
            const size_t id = what.find("] ");
            error =
                file + ": parse error: " + (id == std::string::npos ? what : what.substr(id + 2));
            return false;
        }
        return true;
    }

    /// ReadText() then ParseJson().
    template <class Json>
    static bool ReadJson(const std::string& file, Json& out, std::string& error) {
        std::string text;
        return ReadText(file, text, error) && ParseJson(text, file, out, error);
    }
};

}  // namespace paddock
