#pragma once
// Turns the driver model's arms with the keyboard steering (the "Steer" animation parameter).
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Animator.h"

namespace paddock {

class DriverControllerScript : public Component {
  public:
    Ref<Animator> animator;  ///< empty: the animator on this object

    static void Reflect(TypeBuilder<DriverControllerScript>& t);

    void Start() override;
    void Update() override;
};

}  // namespace paddock
