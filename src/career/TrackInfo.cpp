/*
 * Reads a track's measured figures from a small JSON file and formats the length for display. A
 * missing file ends the reading quietly; a failure in reading, parsing or validation is logged,
 * and no partly filled result is returned.
 */
#include "career/TrackInfo.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

std::optional<TrackInfo> TrackInfo::Read(const std::string& scene) {
    if (scene.empty()) return std::nullopt;
    const std::string file = Resources::FileFor("Tracks/" + scene + "/Info", ".json");
    // With the error code, a file system failure counts as no file instead of throwing.
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::string text, error;
    nlohmann::json doc;
    if (!ContentFile::ReadText(file, text, error) ||
        !ContentFile::ParseJson(text, file, doc, error)) {
        Debug::LogError("Track info: " + error);
        return std::nullopt;
    }
    const auto length = doc.is_object() ? doc.find("length") : doc.end();
    const auto corners = doc.is_object() ? doc.find("corners") : doc.end();
    // The end tests come before the dereferences, and the type tests before the conversions.
    // Corners may be 0 to 10000, so the cast to int below cannot overflow.
    if (length == doc.end() || corners == doc.end() || !length->is_number() ||
        !corners->is_number_integer() || !std::isfinite(length->get<double>()) ||
        length->get<double>() <= 0 || corners->get<long long>() < 0 ||
        corners->get<long long>() > 10000) {
        Debug::LogError("Track info: " + file +
                        ": needs a positive \"length\" (m) and a whole \"corners\" count");
        return std::nullopt;
    }
    TrackInfo info;
    info.length = static_cast<float>(length->get<double>());
    info.corners = static_cast<int>(corners->get<long long>());
    return info;
}

std::string TrackInfo::LengthText() const {
    char text[32];
    // For example, 4318 m becomes 4.318 and is written "4.32 KM".
    std::snprintf(text, sizeof text, "%.2f KM", static_cast<double>(length) / 1000.0);
    return text;
}

}  // namespace paddock
