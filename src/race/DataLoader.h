#pragma once
// Hands the race preferences that the menu stored over to the race manager when it wakes.
#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class RaceManager;

class DataLoader : public Component {
  public:
    static void Reflect(TypeBuilder<DataLoader>& t) {
        t.Field("ResourceFolder", &DataLoader::ResourceFolder);
    }

    std::string ResourceFolder = "PlayerCars/";  ///< where the player's car templates live

    /// Reads "PlayerCar", "PlayerName", "Laps", "Opponents" and "RaceType" into `race`.
    void LoadRacePreferences(RaceManager& race);
};

}  // namespace paddock
