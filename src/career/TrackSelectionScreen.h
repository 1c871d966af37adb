#pragma once
// The season's track list and the race launch: played and unlocked tracks from the stored
// flags, the details of the shown track, and the race preferences the track scene reads.
#include <vector>

#include "career/RaceTracks.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class CarSelectionScreen;
class Menu_RaceTypeSelection;

class TrackSelectionScreen {
  public:
    /// The menu's authored track list and widgets; the menu owns them.
    struct Widgets {
        std::vector<RaceTracks>& raceTracks;
        const Ref<GameObject>& mainPanel;
        const Ref<GameObject>& carSelection;
        const Ref<GameObject>& trackSelection;
        const Ref<Image>& trackImage;
        const Ref<Image>& trackMap;
        const Ref<Image>& weatherImage;
        const Ref<Image>& trackLockedImage;
        const Ref<Image>& trackPlayedImage;
        const Ref<Text>& trackNameText;
        const Ref<Text>& trackWeatherText;
        const Ref<Text>& trackBestTime;
        const Ref<Text>& firstGranprixText;
        const Ref<Text>& numberofLapsText;
        const Ref<Text>& circuitLenghtText;
        const Ref<Text>& lapRecordText;
        const Ref<GameObject>& raceButton;
        const Ref<Text>& trackCornersText;
        const Ref<Text>& trackLapRecords;
    };

    explicit TrackSelectionScreen(const Widgets& widgets) : w_(widgets) {}

    /// Marks the tracks raced this season as played and unlocks the one after each. The last
    /// track is never marked played from the store.
    void CheckUnlockState();
    /// Takes each built track's measured length and corner count (TrackInfo) into the list:
    /// the length replaces the authored text, which stays for a track without info.
    void ReadTrackInfo();
    void Prev() { --trackIndex_; }
    void Next() { ++trackIndex_; }
    /// Keeps the browse within the list.
    void ClampIndex();
    /// Every frame on the screen: the shown track's pictures, texts and availability.
    void ShowDetails();
    /// Stores the race preferences for the shown track: the owned car (see
    /// CarSelectionScreen::TakeOwnedVehicle) and, when there is a selector, its laps,
    /// opponents and race type. The track to load, or null when no race can start.
    const RaceTracks* PrepareRace(CarSelectionScreen& cars, const Menu_RaceTypeSelection* race);

    int trackIndex() const { return trackIndex_; }

  private:
    Widgets w_;
    int trackIndex_ = 0;
    std::vector<int> corners_;  // by track; -1 where the track has no info
};

}  // namespace paddock
