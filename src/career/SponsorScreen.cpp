#include "career/SponsorScreen.h"

#include <string>

#include "career/MenuWidgets.h"
#include "platform/ProfileKeys.h"
#include "platform/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace paddock {

void SponsorScreen::Present() {
    using W = MenuWidgets;
    static const char* kMessages[] = {
        "FORCE ZUROR \n IS YOUR NEW SPONSOR!", "VIZA VODU \n IS YOUR NEW SPONSOR!",
        "ROVUR TEAM \n IS YOUR NEW SPONSOR!", "VORUVU SUPERSONIC \n IS YOUR NEW SPONSOR!"};

    for (int n = 1; n <= 4; ++n) {
        if (!W::Flag(ProfileKeys::SponsorChosen(n))) continue;
        const int k = n - 1;
        if (Image* i = w_.CarSelect_Sponsor_Image.get()) i->sprite = *w_.logos[k];
        livery_.Paint(k);

        for (int m = 1; m <= 4; ++m) {
            Transform* card = w_.cards[m - 1]->get();
            if (!card) continue;
            // The signed card takes the featured place; the others drop below the screen.
            const float x = -300.0f + 200.0f * static_cast<float>(m - 1);
            const Vector3 at = m == n ? Vector3{-300, 20, 0} : Vector3{x, -700, 0};
            card->SetLocalPosition(at);
            // A card on a canvas is placed by its rectangle; its centre anchor makes the two agree.
            if (RectTransform* rect = card->gameObject()->GetComponent<RectTransform>()) {
                rect->anchoredPosition = {at.x, at.y};
            }
        }
        W::SetText(w_.explain, kMessages[k]);
        W::Show(*w_.acceptButtons[k], false);
        W::Show(*w_.signedMarks[k], true);
        W::Show(w_.Sponsorteamtalk1, true);
    }
    W::Show(w_.SponsorNextButton, W::Flag(ProfileKeys::IsSponsorChosen));
}

}  // namespace paddock
