/*
 * Takes one race from command-line options to an exit code. Run stores the race preferences, loads
 * the track, lets RunRace step frames until the race ends or a limit is met, walks the post-race
 * panels, then prints and writes what was gathered. The order is fixed: preferences go in before
 * the scene loads, and the opponents' number between the load and the first frame. The steps share
 * report_, a JSON object that the Read methods fill and that Report both adds to and prints from.
 * Race, screen and standings are reached through static instances that may be null.
 */
#include "app/RaceRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "career/PlayerData.h"
#include "career/Standings.h"
#include "engine/core/Engine.h"
#include "engine/sdl/PngWriter.h"
#include "hud/RaceUI.h"
#include "hud/TelemetryChart.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/UIInput.h"
#include "race/ChosenGhost.h"
#include "race/DataLoader.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace paddock {

namespace {

Statistics* PlayerStats() {
    GameObject* p = GameObject::FindWithTag("Player");
    return p ? p->GetComponent<Statistics>() : nullptr;
}

std::string TextOf(const Ref<Text>& t) {
    return t ? t->text : std::string();
}

// A race whose laps never end (a time trial) runs for the laps asked for.
bool EndlessLaps() {
    return RaceManager::instance && RaceTypeTable::Of(RaceManager::instance->_raceType).endlessLaps;
}

bool GhostOfBestLap() {
    return RaceManager::instance &&
           RaceTypeTable::Of(RaceManager::instance->_raceType).ghostOfBestLap;
}

}  // namespace

RaceRunner::RaceRunner(Engine& engine, const CommandLine& options)
    : engine_(engine), options_(options) {}

bool RaceRunner::Wanted(const CommandLine& o) {
    return o.untilFinish || !o.raceType.empty() || !o.report.empty() || !o.telemetry.empty();
}

// Zero doubles as the mark for an unknown name, so no real type may be stored as zero, or Run
// would refuse it.
int RaceRunner::RaceTypeValue(const std::string& name) {
    const RaceTypeTable::Entry* type = RaceTypeTable::FromCliName(name);
    return type ? RaceTypeTable::Stored(type->type) : 0;
}

// Three laps give 120 + 3 * 300 = 1020 s. A count of zero or less is taken as one lap, so the
// bound is at least 420 s.
float RaceRunner::TimeBound(int laps) {
    // A lap of the longest track takes a computer car under two minutes; this leaves room for
    // the slowest car of a full field, the rolling start and the countdown.
    return 120.0f + 300.0f * static_cast<float>(laps > 0 ? laps : 1);
}

// Exit codes: 2 for an unknown race type, 1 when no track or race is found or an output file
// fails, 3 when time ran out, 0 otherwise. A run ended by the frame limit or a closed window also
// gives 0. A failed write is tested before the timeout, so 1 wins over 3.
int RaceRunner::Run(std::ostream& out) {
    // The preferences the menu's race launch stores before it loads a track.
    if (!options_.raceType.empty()) {
        const int type = RaceTypeValue(options_.raceType);
        if (type == 0) {
            Debug::LogError("Unknown race type '" + options_.raceType + "'");
            return 2;
        }
        PlayerPrefs::SetInt(ProfileKeys::RaceType, type);
    }
    if (options_.laps) PlayerPrefs::SetInt(ProfileKeys::Laps, *options_.laps);
    // "Opponents" is stored once the track shows how many it can race (UseOpponents).
    RaceManager::playerAutopilot = options_.autopilot;

    // Without --scene the runner races the quick-race track.
    std::string scene = options_.scene.empty() ? "speedway" : options_.scene;
    if (scene.empty() || !engine_.LoadSceneNow(scene)) {
        Debug::LogError("No track to race on" +
                        (scene.empty() ? std::string() : ": '" + scene + "'"));
        return 1;
    }
    // Needs the loaded scene to count cars and grid slots, and must come before RunRace because
    // the first frame sets up the race.
    if (options_.opponents) UseOpponents(*options_.opponents);
    report_["scene"] = scene;
    report_["seed"] = options_.seed;
    report_["autopilot"] = options_.autopilot;

    const Outcome outcome = RunRace();
    if (outcome == Outcome::NoRace) {
        Debug::LogError("Scene '" + scene +
                        "' holds no race (no race manager, race screen or player car)");
        return 1;
    }
    // A player who finished has been paid and the track marked played; the points come with the
    // post-race panels, so they are walked even when the others did not finish in time.
    const bool playerFinished = RaceManager::instance && RaceManager::instance->raceCompleted;
    // A timed-out race is walked only if the player completed it; one stopped by the frame limit
    // is walked either way. When the walk is skipped, Report reads the results table itself.
    if (outcome != Outcome::TimedOut || playerFinished) WalkPostRace();
    Report(out, outcome);
    const bool telemetryWritten = WriteTelemetry();

    if (!options_.report.empty()) {
        std::ofstream f(options_.report, std::ios::binary | std::ios::trunc);
        f << report_.dump(2) << "\n";
        if (!f) {
            Debug::LogError("The report cannot be written to '" + options_.report + "'");
            return 1;
        }
    }
    if (!telemetryWritten) return 1;
    if (outcome == Outcome::TimedOut) {
        std::fprintf(stderr,
                     "paddock: the race did not end within %.0f s of race time; the table above is "
                     "incomplete\n",
                     static_cast<double>(TimeBound(lapsWanted_)));
        return 3;
    }
    return 0;
}

// Settles the number in two places, the stored preference and the live race manager. With 12
// opponent cars and 10 grid slots, one slot is the player's, so room is min(12, 9) = 9; a wish for
// 20 then races 9 and logs a warning.
void RaceRunner::UseOpponents(int wanted) {
    RaceManager* race = RaceManager::instance.get();
    if (!race) return;  // no race, nothing used and nothing stored
    int templates = 0;
    for (const Ref<GameObject>& car : race->opponentCars) templates += car ? 1 : 0;
    // Only active descendants count as slots. Without a container the count is 0, and max() below
    // turns the resulting -1 into no opponents.
    const int slots =
        race->spawnpointContainer
            ? static_cast<int>(
                  Scene::ActiveDescendants(race->spawnpointContainer->transform()).size())
            : 0;
    // Every opponent a car of its own and a slot beside the player's: more would repeat cars
    // and names, and the grid would leave some out.
    const int room = std::max(0, std::min(templates, slots - 1));
    int used = wanted;
    if (used > room) {
        Debug::LogWarning("--opponents " + std::to_string(wanted) +
                          " is more than this track can race (" + std::to_string(templates) +
                          " opponent cars, " + std::to_string(slots) +
                          " grid slots): racing with " + std::to_string(room));
        used = room;
    }
    PlayerPrefs::SetInt(ProfileKeys::Opponents, used);
    // The race manager read the stored race preferences when it woke; the race is set up in
    // the first frame, with the number used.
    Scene* scene = Scene::active();
    // The number is overridden only where the manager takes its race from the preferences and the
    // scene has a DataLoader; elsewhere totalRacers keeps what it had. The + 1 is the player: 9
    // opponents make 10 racers.
    if (race->loadRacePreferences && scene && scene->FindObjectOfType<DataLoader>()) {
        race->totalRacers = used + 1;
    }
}

// Steps the race frame by frame and looks at its state in between. Ended means Done() held,
// TimedOut that race time passed the bound, and Frames that the frame limit came up or no more
// frames would run.
RaceRunner::Outcome RaceRunner::RunRace() {
    const double startTime = Time::timeAsDouble();
    if (!Frame()) return Outcome::Frames;  // the race is set up in the first frame
    RaceManager* race = RaceManager::instance.get();
    if (!race || !RaceUI::instance || !PlayerStats()) return Outcome::NoRace;
    lapsWanted_ = race->totalLaps;
    // A time trial's own lap total sets no end, so a given lap option replaces it; in other races
    // the option has already gone through the preferences.
    if (EndlessLaps() && options_.laps) lapsWanted_ = *options_.laps;
    const float bound = TimeBound(lapsWanted_);

    // Zero means no lap has been seen yet, so the first counter value is only noted. The step from
    // 1 to 2 then stores the time of lap 1.
    int lastLap = 0;
    int frames = 1;
    while (true) {
        Statistics* player = PlayerStats();
        if (EndlessLaps() && player) {
            // A lap is over when the counter moves on; its time is then the last-lap time.
            if (lastLap > 0 && player->lap > lastLap) lapTimes_.push_back(player->prevLapTime);
            lastLap = player->lap;
        }
        if (RaceManager::instance && RaceManager::instance->activeGhostCar) {
            ghostSeen_ = true;
            // Ghosts of this session's laps appear only once a lap is over.
            if (player && player->lap <= 1) ghostAtStart_ = true;
        }
        raceSeconds_ = static_cast<float>(Time::timeAsDouble() - startTime);
        // Tested ahead of the frame limit, so a race that ends on its last allowed frame counts as
        // Ended, not Frames. With toFrameLimit_ set, neither this test nor the time bound applies.
        if (!toFrameLimit_ && Done()) break;
        // untilFinish overrides the frame limit, and a negative count means there is none. The
        // set-up frame is counted, so a limit of 1 runs no further frame.
        if (!options_.untilFinish && options_.frames >= 0 && frames >= options_.frames) {
            return Outcome::Frames;
        }
        if (!toFrameLimit_ && raceSeconds_ > bound) return Outcome::TimedOut;
        // A closed window ends the run where it stands.
        if (!Frame()) return Outcome::Frames;
        ++frames;
    }
    // The ghost starts when its lap is over; give it a moment to be seen driving.
    if (GhostOfBestLap() && !ghostSeen_) {
        for (int i = 0; i < 60 && !ghostSeen_; ++i) {
            if (!Frame()) break;
            ghostSeen_ = RaceManager::instance && RaceManager::instance->activeGhostCar;
        }
    }
    return Outcome::Ended;
}

// Asked between frames by RunRace. A time trial ends by the player's lap counter, a race without
// untilFinish when the player has completed it, and a race with untilFinish once each active racer
// has finished or been knocked out. A race manager that has gone ends the run at once.
bool RaceRunner::Done() const {
    RaceManager* race = RaceManager::instance.get();
    if (!race) return true;
    if (EndlessLaps()) {
        const Statistics* p = PlayerStats();
        // The counter names the lap being driven, so 3 wanted laps are over when it reads 4.
        return p && p->lap > lapsWanted_;
    }
    if (!options_.untilFinish) return race->raceCompleted;
    Scene* scene = Scene::active();
    if (!scene) return false;
    // Kept with the inactive ones and filtered here: brake lights switch on and off all race,
    // and each switch would otherwise mean a search of the whole scene.
    if (racersStamp_ != scene->TreeStamp()) {
        racers_.clear();
        for (GameObject* root : scene->roots()) {
            for (Statistics* s : root->GetComponentsInChildren<Statistics>(true))
                racers_.push_back(s);
        }
        // The list holds bare pointers, good only for the tree they were found in. List and stamp
        // must change together, or the next call could follow pointers to racers that are gone.
        racersStamp_ = scene->TreeStamp();
    }
    // Guards the empty case: with no active racer the loop finds nobody still racing, and without
    // this flag the race would count as over.
    bool any = false;
    for (const Statistics* s : racers_) {
        if (!s->gameObject()->activeInHierarchy()) continue;
        any = true;
        if (!s->finishedRace && !s->knockedOut) return false;
    }
    return any;
}

// A frame runs after the press so the screen can act on it before the caller reads the next panel.
// False means the button wasn't pressed or the game is quitting.
bool RaceRunner::Press(const std::string& button) {
    if (!UIInput::Press(button)) return false;
    return Frame();
}

// A frame runner set from outside replaces the engine call and its quit test, so its return value
// alone tells whether to go on.
bool RaceRunner::Frame() {
    if (frameRunner_) return frameRunner_();
    engine_.RunFrames(1);
    return !engine_.quitRequested();
}

// Presses Next through the panels, copies what they show into report_ and notes the states passed.
// A full walk leaves Results, Finance, PlayerStands and TeamStands in postRace. Without a race
// manager or a screen nothing is stored.
void RaceRunner::WalkPostRace() {
    RaceManager* race = RaceManager::instance.get();
    RaceUI* ui = RaceUI::instance.get();
    if (!race || !ui) return;
    nlohmann::ordered_json flow = nlohmann::ordered_json::array();
    auto state = [&] {
        // Indexed by the number behind MenuState, so the names must stay in the enum's order; a
        // value outside the seven gives a question mark.
        static const char* names[] = {"Race",         "Pause",      "Results",       "Finance",
                                      "PlayerStands", "TeamStands", "SeasonFinished"};
        const int s = static_cast<int>(ui->menuState);
        return std::string(s >= 0 && s < 7 ? names[s] : "?");
    };
    if (!race->raceCompleted) {
        // The player never finished (knocked out, or the run was cut short): the screen shows no
        // results, so the table is filled as it would be for the report.
        ui->UpdateRaceStandings();
        ReadResults();
        report_["postRace"] = flow;
        return;
    }
    flow.push_back(state());
    ReadResults();
    // Forward through the panels as the player would: results, finance (the race's points and
    // the team totals are awarded), driver standings, team standings.
    for (int i = 0; i < 3; ++i) {
        if (!Press("Next")) break;
        flow.push_back(state());
        if (ui->menuState == RaceUI::MenuState::Finance) ReadFinance();
    }
    // Read even after a walk that broke off, so the JSON may hold standings that Report doesn't
    // print: it waits for postRaceWalked_.
    ReadStandings();
    postRaceWalked_ = ui->menuState == RaceUI::MenuState::TeamStands;
    report_["postRace"] = flow;
}

// Copies the rows as the screen words them, up to the smaller of the racer count and the rows the
// screen has. With no screen or rank manager an empty array is still stored, because Report loops
// over the results.
void RaceRunner::ReadResults() {
    RaceUI* ui = RaceUI::instance.get();
    const int racers = RankManager::instance ? RankManager::instance->totalRacers : 0;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int i = 0; ui && i < racers && i < static_cast<int>(ui->raceStandings.size()); ++i) {
        const RaceUI::RaceStandings& r = ui->raceStandings[i];
        rows.push_back(
            {{"pos", TextOf(r.pos)}, {"name", TextOf(r.name)}, {"time", TextOf(r.time)}});
    }
    report_["results"] = rows;
}

// The amounts are the panel's strings; totalAmount and money are raw values. Report looks entries
// up by these same keys, so a renamed key has to change in both places.
void RaceRunner::ReadFinance() {
    RaceUI* ui = RaceUI::instance.get();
    if (!ui) return;
    nlohmann::ordered_json f;
    f["RaceRevenue"] = TextOf(ui->RaceRevenue);
    f["TVRights"] = TextOf(ui->TVRights);
    f["Sponsor"] = TextOf(ui->Sponsor);
    f["Tires"] = TextOf(ui->Tires);
    f["Repair"] = TextOf(ui->Repair);
    f["Staff"] = TextOf(ui->Staff);
    f["Travel"] = TextOf(ui->Travel);
    f["Other"] = TextOf(ui->Other);
    f["Total"] = TextOf(ui->Total);
    f["totalAmount"] = ui->Total_Amount;
    f["money"] = PlayerData::currency;
    report_["finance"] = f;
}

void RaceRunner::ReadStandings() {
    Standings* st = Standings::instance.get();
    if (!st) return;
    nlohmann::ordered_json drivers = nlohmann::ordered_json::array();
    for (const Standings::PlayerStandings& r : st->PlayerStandingsTable) {
        drivers.push_back({{"name", TextOf(r.name_text)}, {"points", TextOf(r.point_text)}});
    }
    nlohmann::ordered_json teams = nlohmann::ordered_json::array();
    for (const Standings::TeamStandings& r : st->TeamStandingsTable) {
        teams.push_back({{"name", TextOf(r.name_text)}, {"points", TextOf(r.point_text)}});
    }
    report_["driverStandings"] = drivers;
    report_["teamStandings"] = teams;
    report_["playerPoints"] = PlayerPrefs::GetInt(ProfileKeys::RacerPoints(18));
    report_["playerTeamPoints"] = PlayerPrefs::GetInt(ProfileKeys::TeamPoints(9));
}

namespace {

// Hundredths are plenty for a chart, and keep the report readable.
double Hundredths(float v) {
    // Widened to double first, so 3.14159 becomes 314.159, then 314, then 3.14 and is written that
    // short. A float put straight into the JSON would show its rounding tail, as
    // 3.140000104904175.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// One lap as parallel arrays: entry i of each belongs to sample i, so they must be filled together
// and stay equally long.
nlohmann::ordered_json LapJson(const Telemetry::Lap& lap) {
    nlohmann::ordered_json l;
    l["lap"] = lap.number;
    l["complete"] = lap.complete;
    l["time"] = Hundredths(lap.time);
    nlohmann::ordered_json distance = nlohmann::ordered_json::array(),
                           speed = nlohmann::ordered_json::array(),
                           throttle = nlohmann::ordered_json::array(),
                           brake = nlohmann::ordered_json::array(),
                           steer = nlohmann::ordered_json::array(),
                           gear = nlohmann::ordered_json::array();
    for (const Telemetry::Sample& s : lap.samples) {
        distance.push_back(Hundredths(s.distance));
        speed.push_back(Hundredths(s.reading.speed));
        throttle.push_back(Hundredths(s.reading.throttle));
        brake.push_back(Hundredths(s.reading.brake));
        steer.push_back(Hundredths(s.reading.steer));
        gear.push_back(s.reading.gear);
    }
    l["distance"] = distance;
    l["speed"] = speed;
    l["throttle"] = throttle;
    l["brake"] = brake;
    l["gear"] = gear;
    l["steer"] = steer;
    return l;
}

}  // namespace

// The laps go into report_ whether or not a chart is drawn. Only a failed PNG write gives false.
bool RaceRunner::WriteTelemetry() {
    RaceUI* ui = RaceUI::instance.get();
    if (!ui) return true;  // no race screen, nothing recorded
    const Telemetry& t = ui->telemetry();
    nlohmann::ordered_json tel;
    tel["step"] = Hundredths(t.step());
    tel["speedUnit"] = "mph";
    auto lapNumber = [](const Telemetry::Lap* l) {
        // A default-made JSON value is null, so a run without such a lap writes null instead of a
        // made-up number.
        return l ? nlohmann::ordered_json(l->number) : nlohmann::ordered_json();
    };
    tel["bestLap"] = lapNumber(t.BestLap());
    tel["lastLap"] = lapNumber(t.LastLap());
    nlohmann::ordered_json laps = nlohmann::ordered_json::array();
    for (const Telemetry::Lap& l : t.laps()) laps.push_back(LapJson(l));
    tel["laps"] = laps;
    report_["telemetry"] = tel;

    std::string file = options_.telemetry;
    // With only a report asked for, the chart goes beside it: race.json gives
    // race.json.telemetry.png.
    if (file.empty() && !options_.report.empty()) file = options_.report + ".telemetry.png";
    if (file.empty()) return true;
    const PixelCanvas chart = TelemetryChart::Draw(t);
    std::string error;
    if (!PngWriter::Write(file, chart.width(), chart.height(), chart.rgba(), error)) {
        Debug::LogError("The telemetry chart cannot be written to '" + file + "': " + error);
        return false;
    }
    return true;
}

void RaceRunner::Report(std::ostream& out, Outcome outcome) {
    RaceManager* race = RaceManager::instance.get();
    // Missing when the walk was skipped or returned at once; the loop below needs the key even if
    // there are no rows.
    if (!report_.contains("results")) ReadResults();
    const std::string type = race ? RaceManager::RaceTypeName(race->_raceType) : "";
    const int racers = RankManager::instance ? RankManager::instance->totalRacers : 0;
    report_["raceType"] = type;
    report_["laps"] = lapsWanted_;
    report_["racers"] = racers;
    report_["raceSeconds"] = raceSeconds_;
    report_["completed"] = race && race->raceCompleted;
    report_["outcome"] = outcome == Outcome::Ended    ? "ended"
                         : outcome == Outcome::Frames ? "frames"
                                                      : "timed out";

    char line[256];
    std::snprintf(line, sizeof line, "%s race on %s: %d laps, %d racers, seed %llu%s\n",
                  type.c_str(), report_["scene"].get<std::string>().c_str(), lapsWanted_, racers,
                  static_cast<unsigned long long>(options_.seed),
                  options_.autopilot ? ", autopilot" : "");
    out << line;
    out << "Pos  Name                                Time\n";
    for (const auto& r : report_["results"]) {
        // Widths 4 and 35 match the spacing of the heading above, so change them together.
        std::snprintf(line, sizeof line, "%-4s %-35s %s\n", r["pos"].get<std::string>().c_str(),
                      r["name"].get<std::string>().c_str(), r["time"].get<std::string>().c_str());
        out << line;
    }
    if (EndlessLaps()) {
        nlohmann::ordered_json tt;
        tt["lapTimes"] = lapTimes_;
        tt["ghostReplayed"] = ghostSeen_;
        // A replay's lap chosen as the ghost takes the saved ghost's place at the line.
        const ChosenGhost::Choice* chosen = ChosenGhost::Current();
        // The chosen ghost counts as raced only if a ghost was on the track in the first lap. That
        // ghost is then the chosen one, and savedGhostRaced below turns false.
        const bool chosenRaced = chosen && ChosenGhost::Raced() && ghostAtStart_;
        tt["savedGhostRaced"] = ghostAtStart_ && !chosenRaced;
        if (chosen) {
            nlohmann::ordered_json g;
            g["replay"] = chosen->replay;
            g["lap"] = chosen->lap;
            g["lapTime"] = RaceManager::FormatTime(chosen->ghost.lapTime);
            g["lapSeconds"] = chosen->ghost.lapTime;
            g["raced"] = chosenRaced;
            tt["replayGhost"] = g;
        }
        report_["timeTrial"] = tt;
        for (size_t i = 0; i < lapTimes_.size(); ++i) {
            std::snprintf(line, sizeof line, "Lap %zu  %s\n", i + 1, lapTimes_[i].c_str());
            out << line;
        }
        out << "Ghost replayed: " << (ghostSeen_ ? "yes" : "no") << "\n";
        if (chosenRaced) {
            out << "Ghost raced from the start: lap " << chosen->lap << " of the replay "
                << chosen->replay << " (" << RaceManager::FormatTime(chosen->ghost.lapTime)
                << ")\n";
        } else if (ghostAtStart_) {
            out << "Saved ghost raced from the start\n";
        }
    }
    if (report_.contains("finance")) {
        static const std::pair<const char*, const char*> lines[] = {{"RaceRevenue", "Prize money"},
                                                                    {"TVRights", "TV rights"},
                                                                    {"Sponsor", "Sponsors"},
                                                                    {"Tires", "Tires"},
                                                                    {"Repair", "Repairs"},
                                                                    {"Staff", "Staff"},
                                                                    {"Travel", "Travel"},
                                                                    {"Other", "Other costs"},
                                                                    {"Total", "Total"}};
        out << "Finance\n";
        for (const auto& [key, label] : lines) {
            std::snprintf(line, sizeof line, "  %-12s %10s\n", label,
                          report_["finance"][key].get<std::string>().c_str());
            out << line;
        }
        out << "  Money now    " << report_["finance"]["money"].get<int>() << "$\n";
    }
    if (report_.contains("driverStandings") && postRaceWalked_) {
        out << "Driver standings\n";
        int i = 0;
        for (const auto& r : report_["driverStandings"]) {
            std::snprintf(line, sizeof line, "  %2d. %-35s %s\n", ++i,
                          r["name"].get<std::string>().c_str(),
                          r["points"].get<std::string>().c_str());
            out << line;
        }
        out << "Team standings\n";
        i = 0;
        for (const auto& r : report_["teamStandings"]) {
            std::snprintf(line, sizeof line, "  %2d. %-35s %s\n", ++i,
                          r["name"].get<std::string>().c_str(),
                          r["points"].get<std::string>().c_str());
            out << line;
        }
    }
    // Comes about under untilFinish, for example when the player is knocked out and the others
    // finish. Time trials end by lap count, so they are left out.
    if (race && !race->raceCompleted && outcome == Outcome::Ended && !EndlessLaps()) {
        out << "The player did not finish: no prize money and no points for this race\n";
    }
}

}  // namespace paddock
