/*
 * Finds where a user-interface object lies by recursing up its parents and composing a Frame on
 * the way down. FrameOf and rect() depend on each other: a frame needs the object's size, and the
 * size needs the parent's frame. Nothing is cached, so a changed anchor, scale or parent shows in
 * the next call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace paddock {

namespace {

// An object's rectangle in its own unscaled space, and the map from that space to canvas
// pixels (scale, then offset).
struct Frame {
    Rect local;
    Vector2 scale{1, 1};
    Vector2 offset;
};

Frame FrameOf(const GameObject* go) {
    // A root canvas ends the recursion and defines the origin, so its own anchors and local scale
    // play no part.
    if (auto* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Vector2 s = c->size();
        return {Rect(0, 0, s.x, s.y), {1, 1}, {0, 0}};
    }
    Transform* parent = go->transform()->parent();
    if (!parent) {
        return {
            Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
            {1, 1},
            {0, 0}};
    }
    Frame p = FrameOf(parent->gameObject());
    auto* rt = go->GetComponent<RectTransform>();
    // Without a RectTransform the object's local scale is ignored too, as the parent's frame
    // passes through unchanged.
    if (!rt) return p;

    Vector2 pmin = p.local.min(), psize = p.local.size();
    Vector2 amin{pmin.x + rt->anchorMin.x * psize.x, pmin.y + rt->anchorMin.y * psize.y};
    Vector2 amax{pmin.x + rt->anchorMax.x * psize.x, pmin.y + rt->anchorMax.y * psize.y};
    // The reference point lies between the anchors at the pivot's fraction. With anchors at -100
    // and 100 and a pivot of 0.5 it is 0.
    Vector2 reference{amin.x + (amax.x - amin.x) * rt->pivot.x,
                      amin.y + (amax.y - amin.y) * rt->pivot.y};
    Vector2 pivotInParent = reference + rt->anchoredPosition;
    Vector3 ls = go->transform()->localScale();

    Frame f;
    f.local = rt->rect();
    f.scale = {p.scale.x * ls.x, p.scale.y * ls.y};
    // The pivot's position is in the parent's space, so only the parent's scale applies to it. A
    // parent offset of 50 and scale of 2 with the pivot at 10 give 70.
    f.offset = {p.offset.x + p.scale.x * pivotInParent.x, p.offset.y + p.scale.y * pivotInParent.y};
    return f;
}

Rect ToWorld(const Frame& f) {
    Vector2 a{f.offset.x + f.scale.x * f.local.x, f.offset.y + f.scale.y * f.local.y};
    Vector2 b{a.x + f.scale.x * f.local.width, a.y + f.scale.y * f.local.height};
    // A negative scale mirrors; the rectangle stays well formed.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Rect(x0, y0, std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

Rect RectTransform::rect() const {
    // The anchors' span comes from the parent, so the size needs the parent's rectangle.
    Vector2 span{0, 0};
    if (Transform* parent = transform()->parent()) {
        Rect pr = FrameOf(parent->gameObject()).local;
        span = {(anchorMax.x - anchorMin.x) * pr.width, (anchorMax.y - anchorMin.y) * pr.height};
    } else {
        span = {(anchorMax.x - anchorMin.x) * Screen::width(),
                (anchorMax.y - anchorMin.y) * Screen::height()};
    }
    // Anchors 0 and 1 in a parent 300 wide with a sizeDelta of -20 give 280; a pivot of 0.5 then
    // puts the left edge at -140.
    Vector2 size = span + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Rect RectTransform::GetWorldRect() const {
    return WorldRectOf(gameObject());
}

Rect RectTransform::GetScreenRect() const {
    Rect r = GetWorldRect();
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return Rect(r.x * s, r.y * s, r.width * s, r.height * s);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        // The walk does not stop at the first canvas, so the outermost one wins.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

// With no size change and no offset, the rectangle matches the parent's whatever the pivot is.
void RectTransform::SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect RectTransform::WorldRectOf(const GameObject* go) {
    return ToWorld(FrameOf(go));
}

PADDOCK_REGISTER_COMPONENT(RectTransform)

}  // namespace paddock
