#pragma once
// The season-end screen: the player's and the player's team's points of the season.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class SeasonFinished : public Component {
  public:
    using Picture = std::shared_ptr<Texture2D>;

    static void Reflect(TypeBuilder<SeasonFinished>& t);

    std::string PlayerName;
    int PlayerPoint = 0;
    Ref<Image> PlayerFlag;
    Ref<Text> PlayerNameText;
    Ref<Text> PlayerPointText;
    std::string TeamName;
    int TeamPoint = 0;
    Ref<Image> TeamLogo;
    Ref<Text> TeamNameText;
    Ref<Text> TeamPointText;
    std::vector<Picture> PlayerFlags;  ///< by nation option
    std::vector<Picture> TeamLogos;    ///< sponsors 1 to 4

    void Update() override;
};

}  // namespace paddock
