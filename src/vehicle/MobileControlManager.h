#pragma once
// Chooses the on-screen control set of the race scene from the stored control type: the touch
// buttons or the tilt panel (only on a device with a tilt sensor), and the matching steering
// of the player's input; hides both while the player drives by keys or a game controller.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class PlayerControl;

class MobileControlManager : public Component {
  public:
    static MobileControlManager* instance;

    Ref<GameObject> touchPanel;  ///< the touch control set
    Ref<GameObject> tiltPanel;   ///< the tilt control set

    static void Reflect(TypeBuilder<MobileControlManager>& t);

    void Awake() override;
    void OnDestroy() override;

    /// Shows the panel of the stored control type and gives `control` (may be null) its
    /// steering; an unknown type changes nothing. "Tilt" on a device without an accelerometer
    /// is taken as "Touch".
    void UpdateControls(PlayerControl* control);
    /// Hides the touch and the tilt set.
    void HidePanels();
};

}  // namespace paddock
