#pragma once
// The results panel's SAVE REPLAY button: it asks the game to write the race just run as a
// replay file and says on the panel where it went, or why it could not be written. The game
// that records races sets `save`; without it (a race nobody records) the button says so.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace paddock {

class ReplaySaveButton : public Component {
  public:
    /// Writes the replay; true with the file in `where`, else false with the reason in it.
    static inline std::function<bool(std::string& where)> save;

    static void Reflect(TypeBuilder<ReplaySaveButton>& t) {
        t.Field("message", &ReplaySaveButton::message);
    }

    /// The button's handler.
    void SaveReplay();

    Ref<Text> message;  ///< the line that says where the replay went
};

}  // namespace paddock
