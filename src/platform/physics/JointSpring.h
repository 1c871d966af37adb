#pragma once
// A wheel's suspension spring.
#include "platform/FieldTraits.h"

namespace paddock {

struct JointSpring {
    float spring = 35000.0f;      ///< stiffness (N/m)
    float damper = 4500.0f;       ///< (N·s/m)
    float targetPosition = 0.5f;  ///< rest point along the travel: 0 fully out, 1 fully in

    static void Reflect(TypeBuilder<JointSpring>& t) {
        t.Field("spring", &JointSpring::spring)
            .Field("damper", &JointSpring::damper)
            .Field("targetPosition", &JointSpring::targetPosition);
    }
};

}  // namespace paddock
