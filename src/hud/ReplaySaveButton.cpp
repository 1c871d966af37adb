/*
 * Runs the save hook when the button is pressed, then sends one result line to both the log and
 * the panel's message text.
 */
#include "hud/ReplaySaveButton.h"

#include "hud/HudText.h"
#include "platform/Debug.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(ReplaySaveButton)
PADDOCK_UI_HANDLER(ReplaySaveButton, SaveReplay)

void ReplaySaveButton::SaveReplay() {
    std::string where;
    const bool saved = save ? save(where) : false;
    // With no hook set, `where` is still empty, so the reason is filled in here.
    if (!save) where = "this race was not recorded";
    const std::string line = saved ? "Replay saved: " + where : "Replay not saved: " + where;
    if (saved) {
        Debug::Log(line);
    } else {
        Debug::LogWarning(line);
    }
    HudText::Set(message, line);
}

}  // namespace paddock
