#pragma once
// Grip of a tyre against its slip: rises from 0 to the extremum, falls to the asymptote and
// stays there. Values are friction coefficients: force = value × stiffness × wheel load.
#include "platform/FieldTraits.h"

namespace paddock {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// Coefficient at |slip| (stiffness not applied). Smooth: the rise has zero slope at the
    /// extremum, the fall is a smoothstep to the asymptote.
    float Evaluate(float slip) const;
    /// Slope of Evaluate at slip 0, the stiffest part of the curve.
    float InitialSlope() const;

    static void Reflect(TypeBuilder<WheelFrictionCurve>& t) {
        t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .Field("extremumValue", &WheelFrictionCurve::extremumValue)
            .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .Field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

}  // namespace paddock
