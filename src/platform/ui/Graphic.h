#pragma once
// Base of everything drawn on a canvas: a colour with opacity, and whether the pointer can hit
// it. Selectables tint their target graphic by state without touching its authored colour.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Rect.h"

namespace paddock {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    template <class T>
    static void Reflect(TypeBuilder<T>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    Color color = Color::white();  ///< alpha is the opacity
    bool raycastTarget = true;     ///< pointer events can land on it

    /// Set by a Selectable for its state (normal, highlighted, pressed, disabled).
    Color tint = Color::white();
    /// What is drawn: color × tint, component by component.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    /// (canvas px) see RectTransform::WorldRectOf.
    Rect GetWorldRect() const;
    Canvas* canvas() const;
    /// Whether a point in canvas pixels hits this graphic.
    virtual bool Raycast(Vector2 canvasPoint) const;
};

}  // namespace paddock
