/*
 * Loads the measured figures of the cars from a JSON file and formats one car's figures for
 * display. ReadAll checks the file from the outside in (present, readable, an object, then car by
 * car), so one bad entry costs only that car. Text works on a loaded entry and converts its speeds
 * through SpeedUnits.
 */
#include "career/CarFigures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "hud/SpeedUnits.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

namespace {

// Writes `out` only on success; a missing key, a non-number, zero, a negative or a non-finite
// value gives false.
bool Positive(const nlohmann::json& car, const char* key, float& out) {
    const auto it = car.find(key);
    if (it == car.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v <= 0) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

std::map<std::string, CarFigures> CarFigures::ReadAll() {
    std::map<std::string, CarFigures> all;
    const std::string file = Resources::FileFor("Cars/Figures", ".json");
    std::error_code ec;
    // A missing file is no error and logs nothing; the error_code overload keeps the check from
    // throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return all;
    std::string text, error;
    nlohmann::json doc;
    if (!ContentFile::ReadText(file, text, error) ||
        !ContentFile::ParseJson(text, file, doc, error)) {
        Debug::LogError("Car figures: " + error);
        return all;
    }
    if (!doc.is_object()) {
        Debug::LogError("Car figures: " + file + ": needs an object of cars by template name");
        return all;
    }
    for (const auto& [name, car] : doc.items()) {
        CarFigures f;
        // A failure part way leaves `f` half filled, which is harmless because the entry is then
        // skipped and `f` starts afresh for the next car.
        if (!car.is_object() || !Positive(car, "zeroToHundred", f.zeroToHundred) ||
            !Positive(car, "topSpeed", f.topSpeed) || !Positive(car, "braking", f.braking)) {
            Debug::LogError("Car figures: " + file + ": '" + name +
                            "' needs a positive \"zeroToHundred\" (s), \"topSpeed\" (mph) and "
                            "\"braking\" (m)");
            continue;
        }
        all[name] = f;
    }
    return all;
}

std::string CarFigures::Text() const {
    const std::string hundred = SpeedUnits::Text(100);  // "100 mph", "161 km/h"
    // Split at the space, which stays with the unit, so the number can be put into a range: "161
    // km/h" becomes "161" and " km/h", giving "0-161 km/h" and "161-0 km/h". Without a space the
    // whole text is the number and the unit is empty.
    const size_t space = hundred.find(' ');
    const std::string number = hundred.substr(0, space);
    const std::string unit = space == std::string::npos ? "" : hundred.substr(space);
    char line[160];
    std::snprintf(line, sizeof line, "0-%s%s  %.1f s\nTop speed  %s\n%s-0%s  %.0f m",
                  number.c_str(), unit.c_str(), static_cast<double>(zeroToHundred),
                  SpeedUnits::Text(topSpeed).c_str(), number.c_str(), unit.c_str(),
                  static_cast<double>(braking));
    return line;
}

}  // namespace paddock
