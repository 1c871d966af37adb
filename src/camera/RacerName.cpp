#include "camera/RacerName.h"

#include <cmath>
#include <string>

#include "platform/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "race/Statistics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(RacerName)

namespace {
int RankOf(ComponentLookup<Statistics>& lookup, const GameObject* car) {
    const Statistics* stats = lookup.Of(car);
    return stats ? stats->rank : 0;
}

// The Euler x and z angles of `t`'s rotation. A label turned about the vertical alone, as
// every label is once it has followed its racer, has +0 for both exactly (the arcsine and
// arctangent of a zero, wrapped to [0, 360)), so the angles are not worked out every frame.
// Any other rotation is taken apart as before.
void TiltOf(const Transform* t, float& x, float& z) {
    const Quaternion r = t->rotation();
    if (r.x == 0 && r.z == 0 && std::isfinite(r.y) && std::isfinite(r.w)) {
        x = z = 0;
        return;
    }
    const Vector3 e = t->eulerAngles();
    x = e.x;
    z = e.z;
}
}  // namespace

void RacerName::Start() {
    player = GameObject::FindWithTag("Player");
}

void RacerName::Update() {
    GameObject* racer = target.get();
    if (!racer) return;
    GameObject* car = player.get();
    Transform* self = transform();

    // Measured from where the last frame left the label.
    const float distance = car ? Vector3::Distance(self->position(), car->transform()->position())
                               : distanceToDisplay + 1;
    self->SetPosition(racer->transform()->localPosition() - positionOffset);
    float tiltX, tiltZ;
    TiltOf(self, tiltX, tiltZ);
    self->SetEulerAngles({tiltX, racer->transform()->eulerAngles().y, tiltZ});

    isPlayerAhead =
        car && car->transform()->InverseTransformPoint(racer->transform()->position()).z < 0;
    bool visible = car && !isPlayerAhead && distance <= distanceToDisplay;
    if (onlyShowRankAhead) {
        visible = visible && RankOf(playerStats_, car) == RankOf(racerStats_, racer) + 1;
    }

    if (auto* label = label_.Of(gameObject())) {
        std::string text;
        if (visible) {
            const std::string rank = std::to_string(RankOf(racerStats_, racer));
            const std::string metres = std::to_string(static_cast<int>(distance)) + "M";
            switch (displayFormat) {
                case DisplayFormat::Rank:
                    text = rank;
                    break;
                case DisplayFormat::RankAndName:
                    text = rank + "  " + racer->name;
                    break;
                case DisplayFormat::NameAndDistance:
                    text = racer->name + "  " + metres;
                    break;
                case DisplayFormat::RankNameDistance:
                    text = rank + "  " + racer->name + "  " + metres;
                    break;
            }
        }
        label->text = text;
    }
    const std::vector<Transform*>& children = self->children();
    if (childRenderers_.size() < children.size()) childRenderers_.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* r = childRenderers_[i].Of(children[i]->gameObject())) r->SetEnabled(visible);
    }
}

}  // namespace paddock
