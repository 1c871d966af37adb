/*
 * Turns wheel contact points into linked sections. Add returns the serial to pass as `last` on the
 * next call, so a caller keeps just that number per mark. Serials count up from 1 and pick their
 * slot by modulo, which lets Find tell a held section from an overwritten one; ForEachQuad follows
 * the same links back when drawing.
 */
#include "platform/render/SkidMarks.h"

#include <algorithm>
#include <utility>

#include "platform/Mathf.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace paddock {

SkidMarks* SkidMarks::Of(Scene& scene) {
    if (SkidMarks* marks = scene.FindObjectOfType<SkidMarks>()) return marks;
    return scene.CreateGameObject("SkidMarks")->AddComponent<SkidMarks>();
}

void SkidMarks::Allocate() {
    if (!ring_.empty()) return;
    // Two slots at the least, so a section and the one it continues can be held together.
    ring_.assign(static_cast<size_t>(std::max(maxSections, 2)), Section{});
}

const SkidMarks::Section* SkidMarks::Find(uint64_t serial) const {
    if (serial == 0 || ring_.empty()) return nullptr;
    // With 4096 slots, serial 4097 lands in slot 0, where serial 1 was.
    const Section& s = ring_[(serial - 1) % ring_.size()];
    // A reused slot holds a newer section: the one asked for is gone.
    return s.serial == serial ? &s : nullptr;
}

SkidMarks::Section* SkidMarks::Find(uint64_t serial) {
    return const_cast<Section*>(std::as_const(*this).Find(serial));
}

uint64_t SkidMarks::Add(Vector3 point, Vector3 normal, float opacity, uint64_t last) {
    Allocate();
    Vector3 up = normal.sqrMagnitude() > 1e-6f ? normal.normalized() : Vector3::up();
    Vector3 lifted = point + up * groundOffset;
    Section* from = Find(last);
    if (from) {
        float d = Vector3::Distance(from->position, lifted);
        // Returning the old serial keeps the anchor in place, so short steps add up until they
        // span the minimum.
        if (d < minSectionDistance) return last;
        if (d > maxSectionDistance) from = nullptr;
    }
    const uint64_t serial = next_++;
    Section& s = ring_[(serial - 1) % ring_.size()];
    // The oldest slot may hold the very section this one continues: the mark restarts.
    if (from == &s) from = nullptr;
    s = Section{};
    s.position = lifted;
    s.opacity = Mathf::Clamp01(opacity);
    s.time = Time::time();
    s.serial = serial;
    if (from) {
        s.previous = from->serial;
        // The side stays zero when the step runs along the normal: the cross product then has no
        // direction.
        Vector3 across = Vector3::Cross(up, lifted - from->position);
        if (across.sqrMagnitude() > 1e-8f) s.side = across.normalized() * (markWidth * 0.5f);
        // A mark's first section learns its direction from the second.
        if (from->previous == 0) from->side = s.side;
    }
    return serial;
}

float SkidMarks::AlphaOf(const Section& s, float now) const {
    // 15 s into a 30 s fade leaves 0.5; a fadeTime of 0 or less hides every section.
    float left = fadeTime > 0 ? 1 - (now - s.time) / fadeTime : 0;
    return s.opacity * color.a * Mathf::Clamp01(left);
}

int SkidMarks::QuadCount(float now) const {
    int n = 0;
    ForEachQuad(now, [&](const Section&, const Section&, float, float) { ++n; });
    return n;
}

PADDOCK_REGISTER_COMPONENT(SkidMarks)

}  // namespace paddock
