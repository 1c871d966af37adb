/*
 * Copies the season result from the profile to the screen on every update. Names, points, nation
 * and sponsor are read afresh from the stored keys, so a change in the profile shows at the next
 * update. Any widget may be absent: its step is skipped, while the name and point fields are still
 * filled.
 */
#include "career/SeasonFinished.h"

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SeasonFinished)

void SeasonFinished::Reflect(TypeBuilder<SeasonFinished>& t) {
    t.Field("PlayerName", &SeasonFinished::PlayerName)
        .Field("PlayerPoint", &SeasonFinished::PlayerPoint)
        .Field("PlayerFlag", &SeasonFinished::PlayerFlag)
        .Field("PlayerNameText", &SeasonFinished::PlayerNameText)
        .Field("PlayerPointText", &SeasonFinished::PlayerPointText)
        .Field("TeamName", &SeasonFinished::TeamName)
        .Field("TeamPoint", &SeasonFinished::TeamPoint)
        .Field("TeamLogo", &SeasonFinished::TeamLogo)
        .Field("TeamNameText", &SeasonFinished::TeamNameText)
        .Field("TeamPointText", &SeasonFinished::TeamPointText)
        .Field("PlayerFlags", &SeasonFinished::PlayerFlags)
        .Field("TeamLogos", &SeasonFinished::TeamLogos);
}

void SeasonFinished::Update() {
    PlayerName = PlayerPrefs::GetString(ProfileKeys::PlayerName);
    TeamName = PlayerPrefs::GetString(ProfileKeys::TeamName);
    const int nation = PlayerPrefs::GetInt(ProfileKeys::Nation);
    // A nation index without a flag leaves the picture as it is.
    if (Image* flag = PlayerFlag.get();
        flag && nation >= 0 && nation < static_cast<int>(PlayerFlags.size())) {
        flag->sprite = PlayerFlags[nation];
    }
    // Sponsor k uses picture k - 1, so sponsor 3 shows TeamLogos[2]. The loop does not stop at a
    // match: with sponsors 2 and 4 both flagged and four pictures in the list, the logo of 4 is
    // assigned last and stays.
    for (int k = 1; k <= 4; ++k) {
        if (PlayerPrefs::GetInt(ProfileKeys::SponsorChosen(k)) != 1) continue;
        if (Image* logo = TeamLogo.get(); logo && k - 1 < static_cast<int>(TeamLogos.size())) {
            logo->sprite = TeamLogos[k - 1];
        }
    }
    // The player's own totals are kept under team number 9 and racer number 18.
    TeamPoint = PlayerPrefs::GetInt(ProfileKeys::TeamPoints(9));
    PlayerPoint = PlayerPrefs::GetInt(ProfileKeys::RacerPoints(18));
    if (Text* t = PlayerNameText.get()) t->text = PlayerName;
    if (Text* t = PlayerPointText.get()) t->text = "Point : " + std::to_string(PlayerPoint);
    if (Text* t = TeamNameText.get()) t->text = TeamName;
    if (Text* t = TeamPointText.get()) t->text = "Point : " + std::to_string(TeamPoint);
}

}  // namespace paddock
