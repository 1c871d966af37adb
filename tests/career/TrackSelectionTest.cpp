// The track list: played and locked tracks from the stored flags, the details of the shown
// track, browsing, the race type, lap and opponent selectors and the race preferences.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuFixture.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace paddock::test {
namespace {

// Tests the track list and the race selectors on the fixture menu, from stored flags to the
// preferences a race starts with. OpenOnTracks stores the profile and championship flags before
// opening, which brings the menu up on track selection. Tests then browse or set selector values,
// run a frame so that the screen follows, and read the texts, images and fields. LoadTrack comes
// last, as it writes the race preferences and leaves for the track's scene.
class TrackTest : public MenuTest {
  protected:
    void OpenOnTracks() {
        PlayerPrefs::SetInt("PROFILECREATED", 1);
        PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 1);
        Open();
    }
    std::string Field(const std::string& name) const {
        return Object(name).GetComponent<InputField>()->text();
    }
};

TEST_F(TrackTest, PlayedAndLockedFlagsDecideWhatCanBeRaced) {
    struct Case {
        const char* name;
        std::vector<int> playedFlags;
        int index;
        bool lockedImage, playedImage, raceButton;
    };
    // The first track not yet played is open and those after it are locked. With only track 1
    // played, index 0 shows as played, index 1 can be raced and index 2 is locked.
    const Case cases[] = {
        {"new season, first track", {}, 0, false, false, true},
        {"new season, second track", {}, 1, true, false, false},
        {"first played", {1}, 0, false, true, false},
        {"first played, second open", {1}, 1, false, false, true},
        {"first played, third still locked", {1}, 2, true, false, false},
        // The last track is never marked played from the store: after an interrupted season end
        // its race button is still offered.
        {"all played, last track", {1, 2, 3}, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags from the previous case would otherwise add up. The new ones are set before
        // opening, because the menu takes them from the store when it starts.
        PlayerPrefs::DeleteAll();
        // The keys count from 1 and the list from 0, so TRACK1PLAYED belongs to index 0.
        for (int n : c.playedFlags) PlayerPrefs::SetInt("TRACK" + std::to_string(n) + "PLAYED", 1);
        OpenOnTracks();
        for (int i = 0; i < c.index; ++i) menu().Next();
        Frames(1);
        EXPECT_EQ(menu().trackIndex(), c.index);
        std::string name = "T";
        name += std::to_string(c.index + 1);
        EXPECT_EQ(TextOf("trackNameText"), name);
        EXPECT_EQ(Shown("trackLockedImage"), c.lockedImage);
        EXPECT_EQ(Shown("trackPlayedImage"), c.playedImage);
        EXPECT_EQ(Shown("RaceButton"), c.raceButton);
    }
}

TEST_F(TrackTest, ALockedTrackThatWasPlayedShowsItsLock) {
    OpenOnTracks();
    // Set on the live list, because the second track of a new season is locked and not played.
    // With both marks present only the lock is shown, and the race button stays hidden.
    menu().raceTracks[1].played = true;
    menu().Next();
    Frames(1);
    EXPECT_TRUE(Shown("trackLockedImage"));
    EXPECT_FALSE(Shown("trackPlayedImage"));
    EXPECT_FALSE(Shown("RaceButton"));
}

TEST_F(TrackTest, TheDetailsOfTheShownTrackAreWritten) {
    // The key is "BestTime" followed by the track's scene name.
    PlayerPrefs::SetString("BestTimeFixtureTrack", "01:02:03");
    OpenOnTracks();
    EXPECT_TRUE(Shown("trackSelection"));
    EXPECT_FALSE(Shown("mainPanel"));
    EXPECT_EQ(TextOf("trackBestTime"), "Best time : 01:02:03");
    EXPECT_EQ(TextOf("firstGranprixText"), "FIRST GRANPRIX 1990");
    EXPECT_EQ(TextOf("numberofLapsText"), "NUMBER OF LAPS\n5");
    EXPECT_EQ(TextOf("circuitLenghtText"), "CIRCUIT LENGHT 3 KM");
    EXPECT_EQ(TextOf("lapRecordText"), "LAP RECORD 01:30:00");
    EXPECT_EQ(TextOf("trackWeatherText"), "SUNNY");
    EXPECT_NE(Object("trackImage").GetComponent<Image>()->sprite, nullptr);

    // Deleted while the list is open: the line is written again in the next frame, and a missing
    // time leaves only the prefix.
    PlayerPrefs::DeleteKey("BestTimeFixtureTrack");
    Frames(1);
    EXPECT_EQ(TextOf("trackBestTime"), "Best time : ");

    // Six steps are more than the three tracks allow, so the index must stop at 2, and at 0 on the
    // way back, without wrapping round.
    for (int i = 0; i < 6; ++i) menu().Next();
    Frames(1);
    EXPECT_EQ(menu().trackIndex(), 2) << "the last track stays selected";
    for (int i = 0; i < 6; ++i) menu().Prev();
    Frames(1);
    EXPECT_EQ(menu().trackIndex(), 0);
}

TEST_F(TrackTest, SelectorsStopAtTheirLimits) {
    struct Case {
        const char* name;
        // Each case brings its own way to set a start value, press one button and read the result,
        // so a single loop covers three different selectors.
        std::function<void(Menu_RaceTypeSelection&)> set, press;
        std::function<int(const Menu_RaceTypeSelection&)> read;
        int expected;
    };
    using S = Menu_RaceTypeSelection;
    // Race type stops at both ends, 1 and 5. Laps have only a lower limit, so 99 becomes 100,
    // while opponents run from 0 to the maximum of 18.
    const Case cases[] = {
        {"next race type at 5", [](S& s) { s.raceType = 5; }, [](S& s) { s.NextRaceType(); },
         [](const S& s) { return s.raceType; }, 5},
        {"previous race type at 1", [](S& s) { s.raceType = 1; }, [](S& s) { s.PrevRaceType(); },
         [](const S& s) { return s.raceType; }, 1},
        {"minus lap at 1", [](S& s) { s.laps = 1; }, [](S& s) { s.MinusLap(); },
         [](const S& s) { return s.laps; }, 1},
        {"add lap has no limit", [](S& s) { s.laps = 99; }, [](S& s) { s.AddLap(); },
         [](const S& s) { return s.laps; }, 100},
        {"add opponent at the maximum", [](S& s) { s.opponents = s.maxOpponents; },
         [](S& s) { s.AddOpponent(); }, [](const S& s) { return s.opponents; }, 18},
        {"minus opponent reaches 0", [](S& s) { s.opponents = 1; }, [](S& s) { s.MinusOpponent(); },
         [](const S& s) { return s.opponents; }, 0},
        {"minus opponent at 0", [](S& s) { s.opponents = 0; }, [](S& s) { s.MinusOpponent(); },
         [](const S& s) { return s.opponents; }, 0},
    };
    OpenOnTracks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(selector());
        c.press(selector());
        Frames(1);
        EXPECT_EQ(c.read(selector()), c.expected);
    }
    // Pressing back at the first type must leave both the number and its written name unchanged.
    selector().raceType = 1;
    selector().PrevRaceType();
    Frames(1);
    EXPECT_EQ(Field("raceTypeField"), "Circuit");
    const char* names[] = {"Circuit", "Lap KO", "Time Trial", "Speed Trap", "Checkpoint"};
    for (int t = 1; t <= 5; ++t) {
        selector().raceType = t;
        // The field follows the number only after a frame. Types count from 1 and the names from
        // 0, hence t - 1.
        Frames(1);
        EXPECT_EQ(Field("raceTypeField"), names[t - 1]);
    }
    selector().laps = 7;
    selector().opponents = 4;
    Frames(1);
    EXPECT_EQ(Field("lapField"), "7");
    EXPECT_EQ(Field("opponentField"), "4");
}

TEST_F(TrackTest, LoadTrackWritesTheFourRacePreferences) {
    // Index 2 is the car "Apex", whose own name is the key that marks it as bought.
    PlayerPrefs::SetInt("PlayerVehicleIndex", 2);
    PlayerPrefs::SetInt("Apex", 1);  // bought
    OpenOnTracks();
    selector().raceType = 4;
    selector().laps = 2;
    selector().opponents = 0;
    menu().LoadTrack();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCar"), "Apex");
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 2);
    // No opponents is a valid choice, and the fallback of -1 tells a stored 0 from a key that was
    // not written.
    EXPECT_EQ(PlayerPrefs::GetInt("Opponents", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RaceType"), 4);
    // The scene changes some frames after LoadTrack. The loop stops as soon as it does, and the
    // limit of 300 turns a load that never happens into a failed check instead of a hang.
    for (int i = 0; i < 300 && SceneName() == "Menu"; ++i) Frames(1);
    EXPECT_EQ(SceneName(), "FixtureTrack");
}

TEST_F(TrackTest, WithoutTheSelectorOnlyTheCarIsWritten) {
    OpenOnTracks();
    // A value that LoadTrack would overwrite if it still wrote the laps; it must come out as 9.
    PlayerPrefs::SetInt("Laps", 9);
    Object::Destroy(&selector());
    // The frame lets the menu run once without the selector before the track is loaded.
    Frames(1);
    menu().LoadTrack();
    // No vehicle index is stored here, so the car is the one chosen by default.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCar"), "Sprint");
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 9);
    EXPECT_FALSE(PlayerPrefs::HasKey("RaceType"));
}

TEST_F(TrackTest, TheControlTypeIsStoredForTheRace) {
    OpenOnTracks();
    LogCapture log;
    // The control type is stored by this call itself, without LoadTrack.
    menu().SetMobileControlType("Tilt");
    EXPECT_TRUE(log.Contains("Mobile control set to : Tilt"));
    EXPECT_EQ(PlayerPrefs::GetString("MobileControlType"), "Tilt");
}

}  // namespace
}  // namespace paddock::test
