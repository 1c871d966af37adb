#include "race/DataLoader.h"

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(DataLoader)

void DataLoader::LoadRacePreferences(RaceManager& race) {
    if (PlayerPrefs::HasKey("PlayerCar")) {
        const std::string name = PlayerPrefs::GetString("PlayerCar");
        Debug::Log("Loading Player Car : " + name);
        // A name without a template empties the car, so the race does not start.
        race.playerCar = Resources::LoadTemplate(ResourceFolder + name);
    }
    if (PlayerPrefs::HasKey("PlayerName")) {
        race.playerName = PlayerPrefs::GetString("PlayerName");
        Debug::Log("Loading Player Name : " + race.playerName);
    }
    if (PlayerPrefs::HasKey("Laps")) {
        race.totalLaps = PlayerPrefs::GetInt("Laps");
        Debug::Log("Loading Laps : " + std::to_string(race.totalLaps));
    }
    race.totalRacers = PlayerPrefs::GetInt("Opponents") + 1;
    if (PlayerPrefs::HasKey("RaceType")) {
        const int stored = PlayerPrefs::GetInt("RaceType");
        if (stored == 0) {
            Debug::Log("Race type was not loaded");
        } else if (const RaceTypeTable::Entry* type = RaceTypeTable::FromStored(stored)) {
            race._raceType = type->type;
            Debug::Log(std::string("Loading Race Type : ") + type->name);
        }
    }
}

}  // namespace paddock
