/*
 * Copies stored player preferences into a RaceManager. Car, name, laps and race type are written
 * only when their key exists, so otherwise the manager keeps the values it had.
 */
#include "race/DataLoader.h"

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "race/RaceManager.h"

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
    // Written without a key check, unlike the others; the added one is the player, so 3 opponents
    // make 4 racers.
    race.totalRacers = PlayerPrefs::GetInt("Opponents") + 1;
    if (PlayerPrefs::HasKey("RaceType")) {
        const int stored = PlayerPrefs::GetInt("RaceType");
        // Stored types count from 1 and the enum from 0: 1 becomes value 0 and 5 becomes value 4.
        // Zero means no choice, and a number outside 0 to 5 changes nothing and logs nothing.
        if (stored == 0) {
            Debug::Log("Race type was not loaded");
        } else if (stored >= 1 && stored <= 5) {
            race._raceType = static_cast<RaceManager::RaceType>(stored - 1);
            Debug::Log("Loading Race Type : " + RaceManager::RaceTypeName(race._raceType));
        }
    }
}

}  // namespace paddock
