#pragma once
// The race services every track scene gets (content/tracks/race_services.json): the race
// manager, the rank and sound services and the race screen, copied into each scene.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace paddock::trackbuilder {

class RaceServices {
  public:
    /// Reads a bare list of objects or a scene-like {"objects": [...]}; false with a reason.
    static bool Read(const std::string& file, nlohmann::ordered_json& out, std::string& error);
    /// Any JSON file, keys in file order; false with the file and the reason.
    static bool ReadJson(const std::string& file, nlohmann::ordered_json& out, std::string& error);

    /// The seconds on a checkpoint race's clock at the start: the race manager's
    /// "initialCheckpointTime" among the services, else the race manager's own default.
    static float StartClock(const nlohmann::ordered_json& services);

    /// A copy of `services` whose race screen (`RaceUI`) carries `trackNumber`. A scene can add
    /// components to a template instance but not change the template's own fields, so the
    /// object that brings the race screen as a template is written out in full from
    /// `resourcesDir`/<template>.json.
    static bool WithTrackNumber(const nlohmann::ordered_json& services, int trackNumber,
                                const std::string& resourcesDir, nlohmann::ordered_json& out,
                                std::vector<std::string>& errors);
};

}  // namespace paddock::trackbuilder
