/*
 * Lets the player browse the track list and launch a race from it. Stored flags and measured track
 * data are merged into the menu's own list, and the details are drawn from the entry at the
 * current index. Stepping moves that index without a limit, so the clamp has to follow before the
 * index is used. The launch reads the same index, so the track shown is the track returned.
 */
#include "career/TrackSelectionScreen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "career/CarSelectionScreen.h"
#include "career/MenuWidgets.h"
#include "career/Menu_RaceTypeSelection.h"
#include "career/TrackInfo.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "race/LapRecords.h"

namespace paddock {

using W = MenuWidgets;

namespace {
// "YOUR BEST LAPS" and one numbered line per record, fastest first.
std::string RecordsText(const std::string& track) {
    // Loaded anew at each call, so a new record appears the next time the details are drawn.
    const std::vector<LapRecords::Record> records = LapRecords::Load(track);
    if (records.empty()) return "YOUR BEST LAPS\n-";
    std::string text = "YOUR BEST LAPS";
    for (size_t i = 0; i < records.size(); ++i) {
        // The line break comes before each record, so two records give three lines with no
        // trailing break.
        text.append("\n").append(std::to_string(i + 1)).append(". ");
        text.append(LapRecords::Line(records[i]));
    }
    return text;
}
}  // namespace

// Flags are numbered from 1 and the list from 0. With 4 tracks and flag 2 set, entry 1 becomes
// played and entry 2 unlocked. Entries only change towards played and unlocked here, and entry 0
// keeps its authored lock.
void TrackSelectionScreen::CheckUnlockState() {
    std::vector<RaceTracks>& raceTracks = w_.raceTracks;
    const int count = static_cast<int>(raceTracks.size());
    for (int j = 1; j <= count - 1; ++j) {
        if (W::Flag(ProfileKeys::TrackPlayed(j))) raceTracks[j - 1].played = true;
    }
    // Stopping at count - 1 keeps raceTracks[j] inside the list, since flag j unlocks the entry
    // after its own track.
    for (int j = 1; j <= count - 1; ++j) {
        if (W::Flag(ProfileKeys::TrackPlayed(j))) raceTracks[j].locked = false;
    }
}

void TrackSelectionScreen::ReadTrackInfo() {
    // Refilled to match the list's size, so that corners_ and the tracks share one index and an
    // old count cannot survive a new read.
    corners_.assign(w_.raceTracks.size(), -1);
    for (size_t i = 0; i < w_.raceTracks.size(); ++i) {
        RaceTracks& track = w_.raceTracks[i];
        if (std::optional<TrackInfo> info = TrackInfo::Read(track.sceneName)) {
            track.circuitLenght = info->LengthText();
            corners_[i] = info->corners;
        }
    }
}

void TrackSelectionScreen::ClampIndex() {
    const int tracks = static_cast<int>(w_.raceTracks.size());
    // With 5 tracks, stepping on from 4 gives 5 and comes back to 4. For an empty list the inner
    // max keeps the upper bound at 0, because std::clamp requires it not to be below the lower
    // one.
    trackIndex_ = std::clamp(trackIndex_, 0, std::max(0, tracks - 1));
}

void TrackSelectionScreen::ShowDetails() {
    W::Show(w_.mainPanel, false);
    W::Show(w_.carSelection, false);
    W::Show(w_.trackSelection, true);
    const RaceTracks* track = W::At(w_.raceTracks, trackIndex_);
    // The panels have already switched by now; without a track, the texts and pictures keep what
    // they had.
    if (!track) return;
    if (Image* i = w_.trackImage.get()) i->sprite = track->trackImage;
    if (Image* i = w_.trackMap.get()) i->sprite = track->trackMap;
    if (Image* i = w_.weatherImage.get()) i->sprite = track->weatherImage;
    W::SetText(w_.trackNameText, track->trackName);
    W::SetText(w_.trackWeatherText, track->weatherText);
    W::SetText(w_.trackBestTime,
               "Best time : " + PlayerPrefs::GetString(ProfileKeys::BestTime(track->sceneName)));
    W::SetText(w_.trackLapRecords, RecordsText(track->sceneName));
    W::SetText(w_.firstGranprixText, "FIRST GRANPRIX " + track->firstGranprix);
    W::SetText(w_.numberofLapsText, "NUMBER OF LAPS\n" + track->numberofLaps);
    W::SetText(w_.circuitLenghtText, "CIRCUIT LENGHT " + track->circuitLenght);
    W::SetText(w_.lapRecordText, "LAP RECORD " + track->lapRecord);
    // The lookup also covers a list that ReadTrackInfo has not filled yet: it shows "-", just like
    // a track without info. A measured 0 is shown as "0".
    const int corners = W::At(corners_, trackIndex_) ? corners_[trackIndex_] : -1;
    W::SetText(w_.trackCornersText, "CORNERS " + (corners >= 0 ? std::to_string(corners) : "-"));
    auto mark = [](const Ref<Image>& image, bool on) {
        if (Image* i = image.get()) i->gameObject()->SetActive(on);
    };
    // In this order, so that a locked track shows its lock even when it was played.
    if (!track->played) {
        mark(w_.trackLockedImage, false);
        mark(w_.trackPlayedImage, false);
        W::Show(w_.raceButton, true);
    }
    // A played track shows its mark and loses the race button, so it cannot be started again from
    // here.
    if (track->played) {
        mark(w_.trackLockedImage, false);
        mark(w_.trackPlayedImage, true);
        W::Show(w_.raceButton, false);
    }
    if (track->locked) {
        mark(w_.trackLockedImage, true);
        mark(w_.trackPlayedImage, false);
        W::Show(w_.raceButton, false);
    }
}

// Returns null before storing anything when no owned car can be taken. A missing track is found
// only after the preferences are written, so null does not mean that they are unchanged. The
// result points into the menu's list and lasts only while that list is not resized.
const RaceTracks* TrackSelectionScreen::PrepareRace(CarSelectionScreen& cars,
                                                    const Menu_RaceTypeSelection* race) {
    // Only a car the player owns goes to the race.
    if (!cars.TakeOwnedVehicle()) return nullptr;
    // Without a chosen car, the stored one stays in force.
    if (const MenuCar* car = cars.Chosen())
        PlayerPrefs::SetString(ProfileKeys::PlayerCar, car->resourceName);
    if (race) {
        PlayerPrefs::SetInt(ProfileKeys::Laps, race->laps);
        PlayerPrefs::SetInt(ProfileKeys::Opponents, race->opponents);
        PlayerPrefs::SetInt(ProfileKeys::RaceType, race->raceType);
    }
    const RaceTracks* track = W::At(w_.raceTracks, trackIndex_);
    if (!track) Debug::LogWarning("The menu has no track to load.");
    return track;
}

}  // namespace paddock
