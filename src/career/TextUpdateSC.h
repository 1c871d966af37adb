#pragma once
// Puts the stored profile on a 3D car model: the driver's name on both doors, the team's on
// the rear window and the nation's flag on both bumpers, every frame.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"

namespace paddock {

class TextUpdateSC : public Component {
  public:
    static void Reflect(TypeBuilder<TextUpdateSC>& t);

    Ref<TextMesh> RightDoorPlayerName, LeftDoorPlayerName, BackWindowTeamName;
    Ref<MeshRenderer> RightBumperFlag, LeftBumperFlag;
    std::vector<std::shared_ptr<Texture2D>> NationImages;  ///< in nation option order

    void Update() override;
};

}  // namespace paddock
