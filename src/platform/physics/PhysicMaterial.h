#pragma once
// What a ground collider is made of, as the tyres feel it: asphalt grips fully and rolls freely,
// grass and gravel grip less and drag the wheels. Only the wheel model reads it; body contacts
// keep the backend's own friction.
#include <string>

#include "platform/FieldTraits.h"

namespace paddock {

struct PhysicMaterial {
    std::string name;
    /// Multiplies both tyre friction curves of a wheel standing on this surface (1 = asphalt).
    float tyreGrip = 1.0f;
    /// Rolling drag as a share of the wheel's load, against the rolling direction (0 = none;
    /// deep gravel about 0.1).
    float rollingResistance = 0.0f;

    static void Reflect(TypeBuilder<PhysicMaterial>& t) {
        t.Field("name", &PhysicMaterial::name)
            .Field("tyreGrip", &PhysicMaterial::tyreGrip)
            .Field("rollingResistance", &PhysicMaterial::rollingResistance);
    }
};

}  // namespace paddock
