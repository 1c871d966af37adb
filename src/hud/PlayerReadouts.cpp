/*
 * Writes the player's text lines into the RaceUI's fields, in one of three sets chosen by which
 * Write method is called. Each method looks up the player's Statistics first and returns false
 * without touching a line when there are none, which lets the caller hold back the lines that go
 * with them. The sets reuse the same fields, so a set that lacks a line has to blank it. The best
 * time comes from the stored preferences and is kept between frames.
 */
#include "hud/PlayerReadouts.h"

#include "hud/HudText.h"
#include "hud/RaceUI.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace paddock {

namespace {

// The position, wrong-way and last-lap lines every set of lines shares.
std::string PosLine(const Statistics& s) {
    // With no rank manager the count is 0 and first place reads "Pos 1/0". With 5 of 8 cars left,
    // a knocked-out player ranked 7 gets "Pos 7/8" and not "Pos 7/5".
    const RankManager* ranking = RankManager::instance.get();
    int racers = ranking ? ranking->currentRacers : 0;
    // Out of the race, the player's place is one of the whole field's.
    if (ranking && (s.knockedOut || s.rank > racers)) racers = ranking->totalRacers;
    return "Pos " + std::to_string(s.rank) + "/" + std::to_string(racers);
}

std::string LastLine(const Statistics& s) {
    // An empty previous lap time shows as dashes, so the line keeps its label.
    return s.prevLapTime.empty() ? "Last --:--:--" : "Last " + s.prevLapTime;
}

std::string WrongWay(const Statistics& s) {
    return s.goingWrongway ? "Wrong Way!" : "";
}

}  // namespace

const Statistics* PlayerReadouts::Player() {
    return player_.Of(ui_.playerCar());
}

const std::string& PlayerReadouts::BestLine() {
    // The stored best time is read again only when the preferences or the scene's name change.
    const Scene* scene = ui_.gameObject()->scene();
    // The conditional yields a temporary string, whose life the reference extends to the end of
    // the method; without a scene the track name is empty.
    const std::string& track = scene ? scene->name() : std::string();
    const uint64_t changes = PlayerPrefs::Changes();
    // std::tie builds the key from references, so asking every frame does not copy the track name
    // just to form it. The lambda holds the preference lookup and the line's wording.
    return best_.For(std::tie(changes, track), [&] {
        const std::string best = PlayerPrefs::GetString(ProfileKeys::BestTime(track));
        return best.empty() ? std::string("Best --:--:--") : "Best " + best;
    });
}

bool PlayerReadouts::WriteLaps() {
    const Statistics* stats = Player();
    if (!stats) return false;
    // Without a race manager the total is 0, so the second lap reads "Lap 2/0".
    const int laps = RaceManager::instance ? RaceManager::instance->totalLaps : 0;
    HudText::Set(ui_.rank, PosLine(*stats));
    HudText::Set(ui_.lap, "Lap " + std::to_string(stats->lap) + "/" + std::to_string(laps));
    HudText::Set(ui_.currentLapTime, "Lap " + stats->currentLapTime);
    HudText::Set(ui_.totalTime, "Time " + stats->totalRaceTime);
    HudText::Set(ui_.previousLapTime, LastLine(*stats));
    HudText::Set(ui_.bestLapTime, BestLine());
    HudText::Set(ui_.wrongwayText, WrongWay(*stats));
    return true;
}

bool PlayerReadouts::WriteTimeTrial() {
    const Statistics* stats = Player();
    if (!stats) return false;
    HudText::Set(ui_.rank, PosLine(*stats));
    // This set gives the lap number alone and never consults the race manager.
    HudText::Set(ui_.lap, "Lap " + std::to_string(stats->lap));
    HudText::Set(ui_.currentLapTime, "Current " + stats->currentLapTime);
    HudText::Set(ui_.totalTime, "Total " + stats->totalRaceTime);
    HudText::Set(ui_.previousLapTime, LastLine(*stats));
    HudText::Set(ui_.bestLapTime, BestLine());
    HudText::Set(ui_.wrongwayText, WrongWay(*stats));
    return true;
}

bool PlayerReadouts::WriteCheckpoints() {
    const Statistics* stats = Player();
    if (!stats) return false;
    HudText::Set(ui_.rank, PosLine(*stats));
    // The lap field doubles as the checkpoint counter here, its total being the size of the
    // player's own checkpoint list.
    HudText::Set(ui_.lap, "CP " + std::to_string(stats->checkpoint) + "/" +
                              std::to_string(stats->checkpoints.size()));
    HudText::Set(ui_.currentLapTime, "Time : " + stats->currentLapTime);
    // These three fields have no meaning in this set; they are blanked so that earlier text does
    // not stay on screen.
    HudText::Set(ui_.totalTime, "");
    HudText::Set(ui_.previousLapTime, "");
    HudText::Set(ui_.bestLapTime, "");
    HudText::Set(ui_.wrongwayText, WrongWay(*stats));
    return true;
}

}  // namespace paddock
