/*
 * Lets the player pick whose lap to race in a time trial, the track's saved one or that of a saved
 * replay. Update shows the selector and keeps offers_ in step with the menu's track, the Next and
 * Prev handlers step choice_ through them, and UseChoice hands the pick to ChosenGhost for the
 * race. Each calls Refresh before it uses choice_, which means something only for the offers of
 * offersTrack_.
 */
#include "career/GhostReplayChoice.h"

#include "career/MenuScript.h"
#include "career/MenuWidgets.h"
#include "career/Menu_RaceTypeSelection.h"
#include "platform/Debug.h"
#include "platform/ui/UIEvents.h"
#include "race/ChosenGhost.h"
#include "race/RaceTypeTable.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(GhostReplayChoice)
PADDOCK_UI_HANDLER(GhostReplayChoice, NextGhost)
PADDOCK_UI_HANDLER(GhostReplayChoice, PrevGhost)
PADDOCK_UI_HANDLER(GhostReplayChoice, UseChoice)

void GhostReplayChoice::Reflect(TypeBuilder<GhostReplayChoice>& t) {
    t.Field("menu", &GhostReplayChoice::menu)
        .Field("selection", &GhostReplayChoice::selection)
        .Field("row", &GhostReplayChoice::row)
        .Field("valueText", &GhostReplayChoice::valueText);
}

bool GhostReplayChoice::TimeTrial() const {
    const Menu_RaceTypeSelection* s = selection.get();
    // No selection component, or a stored type the table does not know, counts as no time trial.
    const RaceTypeTable::Entry* type = s ? RaceTypeTable::FromStored(s->raceType) : nullptr;
    return type && type->ghostOfBestLap;
}

std::string GhostReplayChoice::Track() const {
    const MenuScript* m = menu.get();
    if (!m) return {};
    const int i = m->trackIndex();
    return i >= 0 && i < static_cast<int>(m->raceTracks.size()) ? m->raceTracks[i].sceneName
                                                                : std::string();
}

void GhostReplayChoice::Refresh() {
    const std::string track = Track();
    // looked_ is needed besides the name: without a track the name is empty, just like
    // offersTrack_ before the first look-up.
    if (looked_ && track == offersTrack_) return;
    looked_ = true;
    offersTrack_ = track;
    offers_.clear();
    // An index into the old track's offers could lie past the end of the new ones.
    choice_ = 0;
    if (!ChosenGhost::savedReplays) return;
    for (ChosenGhost::Offer& o : ChosenGhost::savedReplays()) {
        if (o.track == track) offers_.push_back({std::move(o.file), std::move(o.name)});
    }
}

void GhostReplayChoice::Update() {
    const bool shown = TimeTrial();
    if (GameObject* r = row.get(); r && r->activeSelf() != shown) r->SetActive(shown);
    if (!shown) return;
    Refresh();
    if (Text* t = valueText.get()) {
        t->text = choice_ == 0 ? "SAVED LAP" : "GHOST: " + offers_[choice_ - 1].name;
    }
}

void GhostReplayChoice::NextGhost() {
    MenuWidgets::Click();
    Refresh();
    choice_ = (choice_ + 1) % static_cast<int>(offers_.size() + 1);
}

void GhostReplayChoice::PrevGhost() {
    MenuWidgets::Click();
    Refresh();
    const int n = static_cast<int>(offers_.size() + 1);
    // Adding n keeps the operand from going negative: with two offers n is 3, and stepping back
    // from 0 gives (0 + 3 - 1) % 3 = 2.
    choice_ = (choice_ + n - 1) % n;
}

void GhostReplayChoice::UseChoice() {
    // Cleared first, so that every early return below leaves no ghost from an earlier race.
    ChosenGhost::Clear();
    if (!TimeTrial()) return;
    Refresh();
    if (choice_ == 0) return;
    const Replay& offer = offers_[choice_ - 1];
    std::string error;
    std::optional<ChosenGhost::Choice> lap =
        ChosenGhost::fromReplay ? ChosenGhost::fromReplay(offer.file, 0, error) : std::nullopt;
    if (!lap) {
        // The race still runs, against the track's saved lap.
        Debug::LogWarning("The ghost of " + offer.name + " is not raced: " +
                          (error.empty() ? "replays cannot be played here" : error) + ".");
        return;
    }
    ChosenGhost::Set(std::move(*lap));
}

}  // namespace paddock
