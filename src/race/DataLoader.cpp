/*
 * Copies stored race preferences into a race manager, one key at a time. A missing key leaves the
 * manager's own value for the car, name, laps and race type, while the racer count is written
 * every time.
 */
#include "race/DataLoader.h"

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(DataLoader)

void DataLoader::LoadRacePreferences(RaceManager& race) {
    if (PlayerPrefs::HasKey(ProfileKeys::PlayerCar)) {
        const std::string name = PlayerPrefs::GetString(ProfileKeys::PlayerCar);
        Debug::Log("Loading Player Car : " + name);
        // A name without a template empties the car, so the race does not start.
        race.playerCar = Resources::LoadTemplate(ResourceFolder + name);
    }
    if (PlayerPrefs::HasKey(ProfileKeys::PlayerName)) {
        race.playerName = PlayerPrefs::GetString(ProfileKeys::PlayerName);
        Debug::Log("Loading Player Name : " + race.playerName);
    }
    if (PlayerPrefs::HasKey(ProfileKeys::Laps)) {
        race.totalLaps = PlayerPrefs::GetInt(ProfileKeys::Laps);
        Debug::Log("Loading Laps : " + std::to_string(race.totalLaps));
    }
    // The extra one is the player: 3 stored opponents make 4 racers. There is no key check here,
    // so totalRacers is overwritten in any case.
    race.totalRacers = PlayerPrefs::GetInt(ProfileKeys::Opponents) + 1;
    if (PlayerPrefs::HasKey(ProfileKeys::RaceType)) {
        const int stored = PlayerPrefs::GetInt(ProfileKeys::RaceType);
        if (stored == 0) {
            // Zero counts as no choice and leaves the race type alone. A number that the table
            // does not know leaves it alone too, but without a message.
            Debug::Log("Race type was not loaded");
        } else if (const RaceTypeTable::Entry* type = RaceTypeTable::FromStored(stored)) {
            race._raceType = type->type;
            Debug::Log(std::string("Loading Race Type : ") + type->name);
        }
    }
}

}  // namespace paddock
