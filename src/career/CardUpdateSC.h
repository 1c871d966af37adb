#pragma once
// Shows the stored profile on a driver card, every frame.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class CardUpdateSC : public Component {
  public:
    static void Reflect(TypeBuilder<CardUpdateSC>& t);

    Ref<Text> cardDriverName, cardTeamName, cardGender, cardAge;
    Ref<Image> cardNation;
    std::vector<std::shared_ptr<Texture2D>> cardNationImages;  ///< in nation option order

    void Update() override;
};

}  // namespace paddock
