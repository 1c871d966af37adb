/*
 * Reads grip from slip in three pieces: a cubic rise, a smoothstep fall and a flat tail.
 */
#include "platform/physics/WheelFrictionCurve.h"

#include <cmath>

namespace paddock {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    // Guards the division below; the negated test also catches NaN.
    if (!(extremumSlip > 0)) return asymptoteValue;
    if (s < extremumSlip) {
        float t = s / extremumSlip;
        // Half the extremum slip gives 0.75 - 0.0625 = 0.6875 of extremumValue.
        return extremumValue * (1.5f * t - 0.5f * t * t * t);
    }
    if (s < asymptoteSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        float k = t * t * (3.0f - 2.0f * t);
        return extremumValue + (asymptoteValue - extremumValue) * k;
    }
    return asymptoteValue;
}

float WheelFrictionCurve::InitialSlope() const {
    return extremumSlip > 0 ? 1.5f * extremumValue / extremumSlip : 0.0f;
}

}  // namespace paddock
