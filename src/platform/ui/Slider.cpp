/*
 * Keeps a number inside a range and lets pointer, keyboard and gamepad move it. A press or drag
 * becomes a fraction of the track, a move becomes a step, and both end in SetValue, which
 * constrains, stores, redraws and then notifies. Reads constrain the stored number again, because
 * the range fields are public and can change after it was set.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/ui/Canvas.h"

namespace paddock {

// Sorts the bounds first, so a range with minValue above maxValue still works. NaN has no place in
// an ordering, so it becomes the low end before the clamp.
float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return Constrain(value_);
}

void Slider::SetValue(float v) {
    // Compares with the constrained value, not the stored one: with value_ 5 and maxValue lowered
    // to 3, SetValue(3) stores 3 without an event.
    float before = value();
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The reflected field is value_ itself, so a number from scene data is brought into range
    // here, without an event.
    value_ = Constrain(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!e.isPrimary() || !IsInteractable() || e.byName) return;
    FollowPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!e.isPrimary() || !IsInteractable() || e.byName) return;
    FollowPointer(e);
}

bool Slider::OnMove(MoveDirection d) {
    if (!IsInteractable()) return false;
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    int sign = 0;
    if (horizontal && (d == MoveDirection::Left || d == MoveDirection::Right)) {
        sign = d == MoveDirection::Right ? 1 : -1;
        if (direction == Direction::RightToLeft) sign = -sign;
    } else if (!horizontal && (d == MoveDirection::Up || d == MoveDirection::Down)) {
        sign = d == MoveDirection::Up ? 1 : -1;
        if (direction == Direction::TopToBottom) sign = -sign;
    }
    if (sign == 0) return false;
    float step = (maxValue - minValue) * 0.1f;
    // A whole-number range of 0 to 4 gives 0.4, which rounds to 0 and is raised to 1; copysign
    // keeps a reversed range stepping towards maxValue.
    if (wholeNumbers) step = std::copysign(std::max(1.0f, std::round(std::fabs(step))), step);
    SetValue(value() + step * static_cast<float>(sign));
    // Used even at the end of the range, so the focus does not slip off the slider.
    return true;
}

void Slider::FollowPointer(const PointerEventData& e) {
    // The track is the handle's or the fill's container, or the slider itself.
    const GameObject* track = gameObject();
    if (RectTransform* h = handleRect.get(); h && h->transform()->parent()) {
        track = h->transform()->parent()->gameObject();
    } else if (RectTransform* f = fillRect.get(); f && f->transform()->parent()) {
        track = f->transform()->parent()->gameObject();
    }
    Rect r = RectTransform::WorldRectOf(track);
    Canvas* c = GetComponentInParent<Canvas>();
    // The track is in canvas pixels, so the pointer is converted to match. On a track from 100 to
    // 300, x 150 gives 0.25, or 0.75 right to left.
    Vector2 p = c ? c->rootCanvas()->ScreenToCanvas(e.position) : e.position;
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
            break;
        case Direction::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case Direction::TopToBottom:
            t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* f = fillRect.get()) {
        // Only the anchors on the slider's axis change. At t 0.25 a reversed fill spans 0.75 to 1
        // and the handle sits at 0.75.
        if (reversed) {
            set(f->anchorMin, 1 - t);
            set(f->anchorMax, 1);
        } else {
            set(f->anchorMin, 0);
            set(f->anchorMax, t);
        }
    }
    if (RectTransform* h = handleRect.get()) {
        float at = reversed ? 1 - t : t;
        set(h->anchorMin, at);
        set(h->anchorMax, at);
    }
}

PADDOCK_REGISTER_COMPONENT(Slider)

}  // namespace paddock
