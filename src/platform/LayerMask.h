#pragma once
// Physics layers by name (0 to 31) and which pairs of layers collide. The names and the
// matrix are content (content/layers.json), read at start-up.
#include <cstdint>
#include <string>

namespace paddock {

class LayerMask {
public:
    /// The layer's number, or -1 for a name that is not defined.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Mask with the bits of the named layers.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static void SetLayerName(int layer, const std::string& name);

    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collide);
    /// Mask of the layers that `layer` collides with.
    static uint32_t CollisionMask(int layer);
    /// Back to "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, everything colliding.
    static void Reset();
};

}  // namespace paddock
