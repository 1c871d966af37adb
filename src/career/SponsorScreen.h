#pragma once
// The sponsor panel once a sponsor is signed: its logo on the career hub, its card in the
// featured place with its message, the others out of view, the team in its colours, and the
// next button.
#include <array>
#include <memory>

#include "career/TeamLivery.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class SponsorScreen {
  public:
    using Picture = std::shared_ptr<Texture2D>;

    /// The menu's authored widgets, each group in sponsor order; the menu owns them.
    struct Widgets {
        std::array<const Picture*, 4> logos;
        std::array<const Ref<Transform>*, 4> cards;
        std::array<const Ref<GameObject>*, 4> acceptButtons;
        std::array<const Ref<GameObject>*, 4> signedMarks;
        const Ref<Image>& CarSelect_Sponsor_Image;
        const Ref<Text>& explain;
        const Ref<GameObject>& Sponsorteamtalk1;
        const Ref<GameObject>& SponsorNextButton;
    };

    SponsorScreen(const Widgets& widgets, TeamLivery& livery) : w_(widgets), livery_(livery) {}

    /// Every frame: presents each signed sponsor, then shows the next button once one is.
    void Present();

  private:
    Widgets w_;
    TeamLivery& livery_;
};

}  // namespace paddock
