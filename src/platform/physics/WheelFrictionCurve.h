#pragma once
// Grip of a tyre against its slip: rises from 0 to the extremum, falls to the asymptote and
// stays there. Values are friction coefficients: force = value × stiffness × wheel load.
#include <cmath>

#include "platform/FieldTraits.h"

namespace paddock {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// Coefficient at |slip| (stiffness not applied). Smooth: the rise has zero slope at the
    /// extremum, the fall is a smoothstep to the asymptote. Inline: a wheel reads it five times
    /// a step.
    float Evaluate(float slip) const {
        float s = std::fabs(slip);
        if (!(extremumSlip > 0)) return asymptoteValue;
        if (s < extremumSlip) {
            float t = s / extremumSlip;
            return extremumValue * (1.5f * t - 0.5f * t * t * t);
        }
        if (s < asymptoteSlip) {
            float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
            float k = t * t * (3.0f - 2.0f * t);
            return extremumValue + (asymptoteValue - extremumValue) * k;
        }
        return asymptoteValue;
    }
    /// Slope of Evaluate at slip 0, the stiffest part of the curve.
    float InitialSlope() const {
        return extremumSlip > 0 ? 1.5f * extremumValue / extremumSlip : 0.0f;
    }

    static void Reflect(TypeBuilder<WheelFrictionCurve>& t) {
        t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .Field("extremumValue", &WheelFrictionCurve::extremumValue)
            .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .Field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

}  // namespace paddock
