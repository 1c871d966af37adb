/*
 * Works out how canvas pixels map to screen pixels and in what order canvases and their graphics
 * are drawn. Nested canvases defer to the outermost one, so a whole tree shares one scale. The
 * scale is computed from the current screen size on each call, and nothing is cached.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"

namespace paddock {

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match, ScreenMatchMode mode) {
    if (reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float byWidth = screen.x / reference.x, byHeight = screen.y / reference.y;
    // For a 2560 × 720 screen and a 1280 × 720 reference the ratios are 2 and 1: Expand gives 1,
    // Shrink 2, and match 0.5 about 1.41.
    if (mode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
    if (mode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
    // Averaging the ratios on a log scale keeps the scale symmetric: a screen twice as wide
    // and half as high as the reference gives 1 at match 0.5.
    float logWidth = std::log2(byWidth);
    float logHeight = std::log2(byHeight);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // Falls back to 1 because size() and ScreenToCanvas divide by the scale.
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    }
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return ScaleFor(screen, referenceResolution, matchWidthOrHeight, screenMatchMode);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

Canvas* Canvas::rootCanvas() const {
    // The walk goes on past the first canvas found, so the last match is the outermost. It does
    // not test whether a canvas is enabled.
    Canvas* found = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (Graphic* g : GetComponentsInChildren<Graphic>()) {
        if (g->enabled()) out.push_back(g);
    }
    return out;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    Scene* scene = Scene::active();
    if (!scene) return out;
    for (Canvas* c : scene->FindObjectsOfType<Canvas>()) {
        // A canvas nested under a disabled one is not a root, so it is not listed in its place.
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    }
    // Equal sorting orders keep hierarchy order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

PADDOCK_REGISTER_COMPONENT(Canvas)

}  // namespace paddock
