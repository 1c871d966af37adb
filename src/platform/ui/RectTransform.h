#pragma once
// The rectangle of a user-interface object, placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an offset and a size change.
// Positions are canvas pixels, y up from the bottom-left; the object's local scale scales
// around the pivot, rotation is not applied. An object without a RectTransform under a
// canvas takes its parent's rectangle.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

namespace paddock {

class Canvas;

class RectTransform : public Component {
  public:
    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    Vector2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};  ///< fraction of the parent rectangle
    Vector2 pivot{0.5f, 0.5f};      ///< fraction of this rectangle
    Vector2 anchoredPosition;       ///< (canvas px) pivot offset from the anchor reference point
    Vector2 sizeDelta{100, 100};    ///< (canvas px) size minus the anchors' span

    /// The rectangle relative to the pivot, unscaled (the pivot sits at the origin).
    Rect rect() const;
    /// The rectangle in the canvas pixels of the root canvas, parents' scales applied.
    Rect GetWorldRect() const;
    /// The same in screen pixels.
    Rect GetScreenRect() const;
    /// The outermost canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    /// Stretches over the whole parent rectangle.
    void SetStretch();
    /// Rectangle of any object: its RectTransform's, or its parent's when it has none.
    static Rect WorldRectOf(const GameObject* go);
};

}  // namespace paddock
