#pragma once
// The root of a user-interface tree, drawn over the 3D scene. Its rectangle is the whole
// screen measured in canvas pixels: scaled with the screen from a reference resolution. The
// scale is taken between the width and the height ratios on a log scale (matchWidthOrHeight 0
// follows the width, 1 the height), or, with Expand, the smaller ratio, so the canvas is never
// smaller than the reference in either direction and a layout made for the reference fits any
// screen shape. Root canvases with a higher sorting order are drawn over lower ones.
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector2.h"

namespace paddock {

class Graphic;

class Canvas : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("uiScaleMode", &Canvas::uiScaleMode)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("screenMatchMode", &Canvas::screenMatchMode)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("constantScaleFactor", &Canvas::constantScaleFactor)
            .Field("sortingOrder", &Canvas::sortingOrder);
    }

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};  ///< (px) the layout's design size
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  ///< 0 width .. 1 height, MatchWidthOrHeight only
    float constantScaleFactor = 1;    ///< screen px per canvas px, ConstantPixelSize only
    int sortingOrder = 0;

    /// Screen pixels per canvas pixel at the current screen size.
    float scaleFactor() const;
    /// (canvas px) the whole canvas.
    Vector2 size() const;
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }

    /// No canvas above this one.
    bool isRootCanvas() const;
    /// The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    /// Enabled graphics on active objects under this canvas, in drawing order (hierarchy
    /// order: later ones are drawn over earlier ones).
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    /// The scale-with-screen-size rule.
    static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight,
                          ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    /// Enabled root canvases on active objects of the active scene, bottom first.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

}  // namespace paddock
