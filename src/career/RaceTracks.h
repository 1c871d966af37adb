#pragma once
// One Grand Prix of the season (MenuScript::RaceTracks in the menu scene); index i of the list
// holds the track whose scene has number i + 1.
#include <memory>
#include <string>

#include "platform/TypeRegistry.h"
#include "platform/render/Texture2D.h"

namespace paddock {

struct RaceTracks {
    std::string trackName;
    std::shared_ptr<Texture2D> trackImage;
    std::shared_ptr<Texture2D> trackMap;
    std::shared_ptr<Texture2D> weatherImage;
    std::string sceneName;  ///< scene to load; also the suffix of its best-time keys
    std::string weatherText;
    std::string firstGranprix;
    std::string numberofLaps;  ///< display only
    std::string circuitLenght;
    std::string lapRecord;
    bool played = false;
    bool locked = false;

    static void Reflect(TypeBuilder<RaceTracks>& t) {
        t.Field("trackName", &RaceTracks::trackName)
            .Field("trackImage", &RaceTracks::trackImage)
            .Field("trackMap", &RaceTracks::trackMap)
            .Field("weatherImage", &RaceTracks::weatherImage)
            .Field("sceneName", &RaceTracks::sceneName)
            .Field("weatherText", &RaceTracks::weatherText)
            .Field("firstGranprix", &RaceTracks::firstGranprix)
            .Field("numberofLaps", &RaceTracks::numberofLaps)
            .Field("circuitLenght", &RaceTracks::circuitLenght)
            .Field("lapRecord", &RaceTracks::lapRecord)
            .Field("played", &RaceTracks::played)
            .Field("locked", &RaceTracks::locked);
    }
};

}  // namespace paddock
