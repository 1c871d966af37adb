#pragma once
// A picture (or a plain colour without one) on a canvas. A Filled image shows only a part of
// itself: a bar from one edge, or a pie swept around the centre, an edge or a corner.
#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace paddock {

class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    /// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial90: BottomLeft 0, TopLeft 1,
    /// TopRight 2, BottomRight 3. Radial180 and Radial360: Bottom 0, Left 1, Top 2, Right 3.
    using FillOrigin = int;

    static void Reflect(TypeBuilder<Image>& t) {
        Graphic::Reflect(t);
        t.Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillAmount", &Image::fillAmount_)
            .Field("preserveAspect", &Image::preserveAspect);
    }

    std::shared_ptr<Texture2D> sprite;  ///< null draws the colour alone
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  ///< fit the picture inside the rectangle without stretching

    /// 0..1, Filled images only.
    float fillAmount() const;
    void SetFillAmount(float amount);

    /// (canvas px) where the picture goes: the rectangle, or the centred largest part of it
    /// with the picture's aspect when preserveAspect is set.
    Rect GetDrawRect() const;
    /// The visible part as a polygon in 0..1 coordinates of the draw rectangle (also its
    /// texture coordinates). A fan around the first point for radial fills; empty when
    /// nothing is visible.
    std::vector<Vector2> FillShape() const;

  private:
    float fillAmount_ = 1;
};

}  // namespace paddock
