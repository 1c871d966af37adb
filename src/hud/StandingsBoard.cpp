/*
 * Writes the ranking into the HUD's standings rows, pairing row i with entry i of the race
 * manager's rank list. The in-race lines keep the inputs and text last built for each row, so an
 * unchanged row costs comparisons instead of new strings. The results table is built afresh on
 * each call. Both skip a row whose racer has no statistics.
 */
#include "hud/StandingsBoard.h"

#include <algorithm>
#include <bit>

#include "hud/HudText.h"
#include "hud/RaceUI.h"
#include "hud/SpeedUnits.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace paddock {

const Statistics* StandingsBoard::StatsOf(size_t i, const GameObject* racer) {
    // Both callers keep i below the row count, so growing to that count keeps the index in range.
    if (slotStats_.size() < ui_.raceStandings.size()) slotStats_.resize(ui_.raceStandings.size());
    return slotStats_[i].Of(racer);
}

void StandingsBoard::WriteRaceLines(bool withSpeeds) {
    RankManager* ranking = RankManager::instance.get();
    std::vector<RaceUI::RaceStandings>& rows = ui_.raceStandings;
    if (rows.empty() || !ranking || ranking->totalRacers <= 1) return;
    // The loop stops at the smallest of three counts: 8 racers, 6 ranked entries and 4 rows fill 4
    // lines.
    const int slots =
        std::min<int>(ranking->totalRacers, static_cast<int>(ranking->racerRanks.size()));
    if (lines_.size() < rows.size()) lines_.resize(rows.size());
    const SpeedUnits::Unit unit = SpeedUnits::Stored();
    for (int i = 0; i < slots && i < static_cast<int>(rows.size()); ++i) {
        Text* line = rows[i].racePanelRank.get();
        const RankManager::Ranker& slot = ranking->racerRanks[i];
        GameObject* racer = slot.racer.get();
        const Statistics* s = StatsOf(i, racer);
        // This check must come before the racer's name is read below.
        if (!line || !s) continue;
        Line& made = lines_[i];
        // Comparing bits lets even a NaN speed match itself. Without speeds shown the key is 0, so
        // a new record rebuilds nothing.
        const uint32_t speedBits = withSpeeds ? std::bit_cast<uint32_t>(slot.speedRecord) : 0;
        // The unit counts because it changes the text at an equal speed; the last test catches a
        // line that something else has overwritten.
        if (made.rank != s->rank || made.name != racer->name || made.withSpeeds != withSpeeds ||
            made.speedBits != speedBits || made.unit != unit || line->text != made.text) {
            std::string text = std::to_string(s->rank) + ".  " + racer->name;
            if (withSpeeds) text += "   [" + SpeedUnits::Text(slot.speedRecord) + "]";
            made = {s->rank, racer->name, withSpeeds, speedBits, unit, std::move(text)};
        }
        if (line->text != made.text) line->text = made.text;
    }
}

// Unlike the in-race lines, this also fills the table for a single racer.
void StandingsBoard::WriteResults(bool withSpeeds) {
    RankManager* ranking = RankManager::instance.get();
    std::vector<RaceUI::RaceStandings>& rows = ui_.raceStandings;
    if (rows.empty() || !ranking) return;
    const int slots =
        std::min<int>(ranking->totalRacers, static_cast<int>(ranking->racerRanks.size()));
    for (int i = 0; i < slots && i < static_cast<int>(rows.size()); ++i) {
        const RankManager::Ranker& slot = ranking->racerRanks[i];
        GameObject* racer = slot.racer.get();
        const Statistics* s = StatsOf(i, racer);
        if (!s) continue;
        RaceUI::RaceStandings& row = rows[i];
        HudText::Set(row.pos, std::to_string(s->rank));
        HudText::Set(row.name, withSpeeds
                                   ? racer->name + " [" + SpeedUnits::Text(slot.speedRecord) + "]"
                                   : racer->name);
        // A finish takes precedence over a knockout.
        HudText::Set(row.time, s->finishedRace ? s->totalRaceTime
                               : s->knockedOut ? "Knocked Out"
                                               : "Running...");
    }
}

}  // namespace paddock
