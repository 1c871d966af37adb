#pragma once
// A light of the scene. The renderer lights with the first enabled directional light, shining
// along the object's forward axis; a scene without one gets a default sun from high ahead.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class Light : public Component {
  public:
    enum class Type { Spot = 0, Directional = 1, Point = 2 };

    Type type = Type::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;

    static void Reflect(TypeBuilder<Light>& t) {
        t.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity);
    }
};

}  // namespace paddock
