/*
 * Supplies what drawn elements share: the tinted colour, the rectangle in canvas pixels and a hit
 * test on it.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace paddock {

Color Graphic::drawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Rect Graphic::GetWorldRect() const {
    return RectTransform::WorldRectOf(gameObject());
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        // Keeps the last match, so the outermost canvas wins; null outside one.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

bool Graphic::Raycast(Vector2 canvasPoint) const {
    // Ignores raycastTarget; callers check it themselves.
    return GetWorldRect().Contains(canvasPoint);
}

}  // namespace paddock
