/*
 * Fills a speed into the label on its own object, on enabling and then every frame. The finished
 * string is kept against the preferences' change count, so an unchanged frame only compares.
 */
#include "career/SpeedText.h"

#include "hud/SpeedUnits.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SpeedText)

void SpeedText::Reflect(TypeBuilder<SpeedText>& t) {
    t.Field("format", &SpeedText::format).Field("speed", &SpeedText::speed);
}

void SpeedText::Write() {
    Text* label = GetComponent<Text>();
    if (!label) return;
    const std::string& text = text_.For(PlayerPrefs::Changes(), [&] {
        static const std::string kMark = "{speed}";
        std::string out = format;
        const size_t at = out.find(kMark);
        // Only the first mark is filled; a format without one shows unaltered.
        if (at != std::string::npos) out.replace(at, kMark.size(), SpeedUnits::Text(speed));
        return out;
    });
    if (label->text != text) label->text = text;
}

}  // namespace paddock
