#pragma once
// The look of a scene's surroundings: ambient light, distance fog, the sky's gradient and clouds.
// A scene carries at most one; the renderer uses the first it finds, or these defaults.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class RenderSettings : public Component {
  public:
    Color ambientLight{0.42f, 0.45f, 0.50f, 1};
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.86f, 1};
    float fogDensity = 0.0015f;  ///< exponential-squared fog (1/m)
    Color skyTopColor{0.22f, 0.45f, 0.80f, 1};
    Color skyHorizonColor{0.72f, 0.82f, 0.92f, 1};
    Color groundColor{0.36f, 0.40f, 0.30f, 1};  ///< the sky below the horizon
    float cloudCover = 0.35f;                   ///< 0 a clear sky .. 1 overcast
    Color cloudColor{0.97f, 0.97f, 0.98f, 1};   ///< alpha: how much they hide the sky

    static void Reflect(TypeBuilder<RenderSettings>& t) {
        t.Field("ambientLight", &RenderSettings::ambientLight)
            .Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogDensity", &RenderSettings::fogDensity)
            .Field("skyTopColor", &RenderSettings::skyTopColor)
            .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
            .Field("groundColor", &RenderSettings::groundColor)
            .Field("cloudCover", &RenderSettings::cloudCover)
            .Field("cloudColor", &RenderSettings::cloudColor);
    }

    /// The active scene's settings, or null.
    static RenderSettings* Find();
};

}  // namespace paddock
