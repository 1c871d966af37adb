/*
 * Feeds the player's race into the lap comparison and the passing times, and puts the results into
 * the race screen's texts and arrow. Each Write moves a race clock on, writes the gaps, then opens
 * the first lap, closes a finished one or samples the lap under way. ShowDelta redraws only when
 * another boundary has been reached. Best laps sit in a static map by track name, so they outlive
 * a single LiveTiming.
 */
#include "hud/LiveTiming.h"

#include <cmath>
#include <cstdio>

#include "hud/HudText.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/VectorShape.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"

namespace paddock {

namespace {

// "mm:ss:hh" back to seconds; -1 for anything else.
float ParseLapText(const std::string& s) {
    int m = 0, sec = 0, h = 0;
    char tail = 0;
    // The %c catches anything after the last number: "01:23:45" converts three fields and gives
    // 83.45 s, while "01:23:45x" converts four and is refused.
    if (std::sscanf(s.c_str(), "%d:%d:%d%c", &m, &sec, &h, &tail) != 3) return -1;
    return static_cast<float>(m * 60 + sec) + static_cast<float>(h) / 100.0f;
}

}  // namespace

std::string LiveTiming::GapText(const char* label, float seconds) {
    // The sign is dropped, as the label already says which side the gap is on; 1.234 prints as
    // 1.23.
    const long hundredths = std::lround(std::fabs(seconds) * 100.0f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %ld.%02ld s", label, hundredths / 100, hundredths % 100);
    return buf;
}

void LiveTiming::ShowDelta() {
    float d = 0;
    const int k = delta_.lastBoundary();
    VectorShape* arrow = ui_.deltaArrow.get();
    // Between boundaries there is nothing new to draw. Write sets shown_ back to -1 at the line,
    // which matches the new lap's -1, so the last delta stays up until the first boundary.
    if (k == shown_) return;
    if (!delta_.DeltaAt(k, d)) {
        // A boundary without a reference leaves the last delta standing until the lap's end.
        if (k < 0) return;
        if (!delta_.hasReference()) {
            HudText::Set(ui_.delta, "");
            if (arrow) arrow->Clear();
        }
        // Marked as shown even without a delta, so this boundary is not handled again on the next
        // call.
        shown_ = k;
        return;
    }
    shown_ = k;
    HudText::Set(ui_.delta, LapDelta::Format(d));
    if (!arrow) return;
    arrow->Clear();
    const LapDelta::Trend t = LapDelta::TrendOf(d);
    if (t == LapDelta::Trend::Slower) {
        arrow->AddTriangle({0.5f, 0.95f}, {0.05f, 0.1f}, {0.95f, 0.1f}, {1, 0.3f, 0.25f, 1});
    } else if (t == LapDelta::Trend::Faster) {
        arrow->AddTriangle({0.5f, 0.05f}, {0.95f, 0.9f}, {0.05f, 0.9f}, {0.3f, 0.9f, 0.35f, 1});
    } else {
        arrow->AddSegment({0.1f, 0.5f}, {0.9f, 0.5f}, 0.25f, {0.9f, 0.9f, 0.9f, 1});
    }
}

void LiveTiming::Write(GameObject* player) {
    if (!player) return;
    const Statistics* stats = player->GetComponent<Statistics>();
    const ProgressTracker* tracker = player->GetComponent<ProgressTracker>();
    RaceManager* race = RaceManager::instance.get();
    Scene* scene = player->scene();
    WaypointCircuit* circuit = scene ? scene->FindObjectOfType<WaypointCircuit>() : nullptr;
    // Past this check the length is above zero, which the spacing below and the lap's sectors rely
    // on.
    if (!stats || !tracker || !race || !circuit || circuit->Length() <= 0) return;
    const float length = circuit->Length();
    // Advanced before the checkpoint return below, because the gaps are written in checkpoint
    // races as well.
    if (race->raceStarted) clock_ += Time::deltaTime();
    passing_.SetSpacing(length / static_cast<float>(delta_.sectors()));
    WriteGaps(player);

    // A checkpoint race's clock counts down and has no laps to compare.
    if (race->_raceType == RaceManager::RaceType::Checkpoints) return;
    // Zero means that no lap has been taken up yet; while stats->lap is itself 0, this block runs
    // again on each call.
    if (lap_ == 0) {
        track_ = scene->name();
        auto best = sessionBests_.find(track_);
        if (best != sessionBests_.end()) delta_.SetReference(best->second);
        lap_ = stats->lap;
        lapStart_ = 0;  // the line sits at the route's start
        delta_.StartLap(length);
    }
    // The finish is tested separately from the lap number, so it counts even if that number stays
    // the same. finished_ makes it count once.
    const bool lineCrossed = stats->lap != lap_ || (stats->finishedRace && !finished_);
    if (lineCrossed) {
        const float lapTime = ParseLapText(stats->prevLapTime);
        // A lap time that can't be read gives -1: the lap is dropped without touching the
        // reference, and the next one still starts below.
        if (lapTime > 0) {
            delta_.FinishLap(lapTime);
            if (delta_.hasReference()) sessionBests_[track_] = delta_.reference();
            // Has to come before StartLap, which clears the boundary times and sets the last
            // boundary back to -1.
            ShowDelta();
        }
        lap_ = stats->lap;
        finished_ = stats->finishedRace;
        // Sample is given distances from this point: if the line is noted at 5003 m, a car at 5053
        // m is 50 m into its lap.
        lapStart_ = tracker->progressDistance;
        delta_.StartLap(length);
        shown_ = -1;
        return;
    }
    if (!race->raceStarted || stats->finishedRace || stats->knockedOut) return;
    delta_.Sample(tracker->progressDistance - lapStart_, stats->lapTimeCounterValue());
    ShowDelta();
}

void LiveTiming::WriteGaps(GameObject* player) {
    RankManager* ranks = RankManager::instance.get();
    if (!ranks) return;
    const std::vector<RankManager::Ranker>& slots = ranks->racerRanks;
    int me = -1;
    // Records each car that has a tracker before any gap is asked for, and does so even when the
    // player is not in the list, so that the passing times have no holes.
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* car = slots[i].racer.get();
        if (!car) continue;
        if (car == player) me = static_cast<int>(i);
        if (const ProgressTracker* t = car->GetComponent<ProgressTracker>())
            passing_.Record(car, t->progressDistance, clock_);
    }
    // A player who is not ranked, or who is alone, has no neighbours, so old gaps are wiped.
    if (me < 0 || slots.size() < 2) {
        HudText::Set(ui_.gapAhead, "");
        HudText::Set(ui_.gapBehind, "");
        return;
    }
    float gap = 0;
    if (me == 0) {
        HudText::Set(ui_.gapAhead, "");
    } else {
        // The slot before the player's is taken as the car ahead. Dashes mean that there is a car
        // but no gap to give; an empty text means that there is no car on that side.
        HudText::Set(ui_.gapAhead, passing_.GapAhead(player, slots[me - 1].racer.get(), gap)
                                       ? GapText("Ahead", gap)
                                       : "Ahead --.-- s");
    }
    if (me + 1 >= static_cast<int>(slots.size())) {
        HudText::Set(ui_.gapBehind, "");
    } else {
        HudText::Set(ui_.gapBehind, passing_.GapBehind(player, slots[me + 1].racer.get(), gap)
                                        ? GapText("Behind", gap)
                                        : "Behind --.-- s");
    }
}

}  // namespace paddock
