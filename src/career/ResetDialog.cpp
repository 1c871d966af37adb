/*
 * Asks before wiping the profile; Confirm closes the dialog and clears the stored data and money
 * before it refreshes the track list and loads the menu scene.
 */
#include "career/ResetDialog.h"

#include "career/MenuWidgets.h"
#include "career/PlayerData.h"
#include "career/StandingsMenu.h"
#include "career/TrackSelectionScreen.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"

namespace paddock {

using W = MenuWidgets;

void ResetDialog::Open() {
    W::Click();
    W::Show(DialogPanel, true);
}

void ResetDialog::Cancel() {
    W::Click();
    W::Show(DialogPanel, false);
}

void ResetDialog::Confirm(TrackSelectionScreen& tracks) {
    W::Click();
    W::Show(DialogPanel, false);
    // DeleteAll must precede ClearData, which writes the starting currency back into the emptied
    // profile.
    PlayerPrefs::DeleteAll();
    PlayerData::ClearData();
    tracks.CheckUnlockState();
    SceneManager::LoadScene("Menu");
    if (StandingsMenu::instance) StandingsMenu::instance->DeleteAllOpponentPoints();
}

}  // namespace paddock
