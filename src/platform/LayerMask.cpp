/*
 * Keeps one process-wide table of 32 layer names and a collision matrix with one 32-bit row per
 * layer, reached through static functions. Name lookups turn text into layer numbers, and masks
 * carry one bit per layer. A layer number outside 0 to 31 is ignored by the setters and reads as
 * an empty name, no collision or an empty mask.
 */
#include "platform/LayerMask.h"

#include <array>

namespace paddock {

namespace {
struct Layers {
    std::array<std::string, 32> names;
    std::array<uint32_t, 32> collides;
    Layers() { Reset(); }
    void Reset() {
        names.fill("");
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        // Bit b of collides[a] says whether a and b collide, so all ones lets every pair collide.
        collides.fill(0xffffffffu);
    }
};
Layers& L() {
    static Layers l;
    return l;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        // The lowest number wins when two layers share a name.
        if (L().names[i] == name) return i;
    }
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? L().names[layer] : std::string();
}
uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // An undefined name adds no bit. With the default names, "Water" and "UI" give 0x30.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}
void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) L().names[layer] = name;
}
bool LayerMask::Collides(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (L().collides[a] >> b) & 1u;
}
void LayerMask::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // Both rows change together, so Collides(a, b) and Collides(b, a) agree.
    if (collide) {
        L().collides[a] |= 1u << b;
        L().collides[b] |= 1u << a;
    } else {
        L().collides[a] &= ~(1u << b);
        L().collides[b] &= ~(1u << a);
    }
}
uint32_t LayerMask::CollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? L().collides[layer] : 0;
}
void LayerMask::Reset() { L().Reset(); }

}  // namespace paddock
