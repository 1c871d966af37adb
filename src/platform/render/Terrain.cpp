#include "platform/render/Terrain.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Terrain)

namespace {
// Enabled terrains in the order they were enabled; entries leave on disable, so a scene
// change never leaves one behind.
std::vector<Terrain*>& Enabled() {
    static std::vector<Terrain*> list;
    return list;
}
}  // namespace

void Terrain::OnEnable() {
    Enabled().push_back(this);
}
void Terrain::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Terrain* Terrain::activeTerrain() {
    Scene* s = Scene::active();
    for (Terrain* t : Enabled()) {
        if (t->gameObject()->scene() == s && t->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

Vector3 Terrain::GetPosition() const {
    return transform()->position();
}

float Terrain::SampleHeight(Vector3 p) const {
    if (!terrainData) return 0;
    Vector3 o = GetPosition();
    return terrainData->GetInterpolatedHeight((p.x - o.x) / terrainData->size.x,
                                              (p.z - o.z) / terrainData->size.z);
}

}  // namespace paddock
