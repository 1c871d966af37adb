#include "ScreenLayout.h"

#include <algorithm>
#include <sstream>

#include "engine/gl/GlFontCache.h"
#include "engine/gl/GlUiRenderer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace paddock::test {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr float kSlack = 0.5f;

bool Intersect(const Rect& a, const Rect& b) {
    return a.x + a.width > b.x + kSlack && b.x + b.width > a.x + kSlack &&
           a.y + a.height > b.y + kSlack && b.y + b.height > a.y + kSlack;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

Rect Scaled(const Rect& r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

std::string Show(const Rect& r) {
    std::ostringstream o;
    o << "[" << r.x << ".." << r.x + r.width << " x " << r.y << ".." << r.y + r.height << "]";
    return o.str();
}

bool IsControl(const GameObject* go) {
    if (go->GetComponent<Selectable>()) return true;
    for (Component* c : go->GetComponents<Component>()) {
        if (dynamic_cast<Graphic*>(c)) continue;
        if (dynamic_cast<IPointerDownHandler*>(c)) return true;
    }
    return false;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (Transform* t = b->transform()->parent(); t; t = t->parent()) {
        if (t->gameObject() == a) return true;
    }
    return false;
}

// The box a 3D text covers on the screen, laid out as the scene renderer lays it out (font
// pixels at 64 px, scaled to the text's line height); false when it is behind the camera.
bool TextMeshBox(const TextMesh& t, const Camera& camera, GlFontCache& fonts, Rect& box) {
    GlFont* font = fonts.Get(t.font, 64);
    if (!font) return false;
    auto lines = font->Layout(t.text, 0);
    const float s = t.lineHeight() / font->lineHeight();
    const float step = font->lineHeight() * t.lineSpacing;
    float blockW = 0;
    for (auto& l : lines) blockW = std::max(blockW, l.width);
    const float blockH = step * static_cast<float>(lines.size());
    const int col = static_cast<int>(t.anchor) % 3, row = static_cast<int>(t.anchor) / 3;
    const float left = -blockW * 0.5f * static_cast<float>(col);
    const float top = row == 0 ? 0 : (row == 1 ? blockH * 0.5f : blockH);
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (float cx : {left, left + blockW}) {
        for (float cy : {top, top - blockH}) {
            Vector3 world = t.transform()->TransformPoint({cx * s, cy * s, 0});
            Vector3 p = camera.WorldToScreenPoint(world);
            if (p.z <= 0) return false;
            if (!any) {
                x0 = x1 = p.x, y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    box = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

}  // namespace

std::string ScreenLayout::PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->name() + path;
    return path;
}

ScreenLayout ScreenLayout::Take(GlUiRenderer& measure, GlFontCache& fonts, bool worldTexts) {
    ScreenLayout out;
    out.width_ = Screen::width();
    out.height_ = Screen::height();
    const Rect screen(0, 0, static_cast<float>(out.width_), static_cast<float>(out.height_));
    bool worldHidden = false;  // the world shows through the interface unless this is set
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        const float scale = canvas->scaleFactor();
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            // A picture over the whole screen that takes the presses, seen or not (an open
            // list's blocker, a panel's backdrop), leaves what is behind it out of use.
            if (g->raycastTarget && dynamic_cast<Image*>(g) &&
                Contains(Scaled(g->GetWorldRect(), scale), screen)) {
                out.items_.clear();
                worldHidden |= g->drawColor().a <= 0;
            }
            if (g->drawColor().a <= 0) continue;
            Item it;
            it.owner = g->gameObject();
            it.path = PathOf(it.owner);
            it.rect = Scaled(g->GetWorldRect(), scale);
            it.control = IsControl(it.owner);
            if (auto* text = dynamic_cast<Text*>(g)) {
                if (!measure.TextBounds(*text, scale, it.box)) continue;
                it.text = true;
            } else if (auto* image = dynamic_cast<Image*>(g)) {
                std::vector<Vector2> shape = image->FillShape();
                if (shape.size() < 3) continue;
                const Rect d = Scaled(image->GetDrawRect(), scale);
                float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
                for (Vector2 p : shape) {
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
                it.box = Rect(d.x + x0 * d.width, d.y + y0 * d.height, (x1 - x0) * d.width,
                              (y1 - y0) * d.height);
                // So does a backdrop that hides it.
                if (g->drawColor().a >= 0.5f && Contains(it.box, screen)) {
                    out.items_.clear();
                    worldHidden = true;
                }
            } else {
                it.box = it.rect;
            }
            out.items_.push_back(std::move(it));
        }
    }
    Camera* camera = Camera::main();
    Scene* scene = Scene::active();
    if (worldTexts && camera && scene && !worldHidden) {
        for (TextMesh* t : scene->FindObjectsOfType<TextMesh>()) {
            if (!t->enabled() || t->text.empty() || t->color.a <= 0) continue;
            Item it;
            it.path = "3D " + PathOf(t->gameObject());
            it.text = true;
            if (!TextMeshBox(*t, *camera, fonts, it.box)) continue;
            if (!Intersect(it.box, screen)) continue;  // out of the view: not on the screen
            it.rect = it.box;
            out.items_.push_back(std::move(it));
        }
    }
    return out;
}

const ScreenLayout::Item* ScreenLayout::Find(const std::string& path) const {
    for (const Item& it : items_) {
        if (it.path == path) return &it;
    }
    return nullptr;
}

std::vector<std::string> ScreenLayout::Faults(const std::string& name) const {
    std::vector<std::string> faults;
    const Rect screen(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    const std::string at =
        name + " at " + std::to_string(width_) + "x" + std::to_string(height_) + ": ";
    for (const Item& it : items_) {
        // A 3D text may be cut by the screen's edge as the world is; only its overlaps count.
        if (!it.owner) continue;
        if (!Contains(screen, it.rect)) {
            faults.push_back(at + it.path + " leaves the screen " + Show(it.rect));
        } else if (!Contains(screen, it.box)) {
            faults.push_back(at + "the text of " + it.path + " leaves the screen " + Show(it.box));
        }
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        for (size_t j = i + 1; j < items_.size(); ++j) {
            const Item& b = items_[j];
            if (!Intersect(a.box, b.box)) continue;
            if (a.text && b.text) {
                faults.push_back(at + "the texts of " + a.path + " " + Show(a.box) + " and " +
                                 b.path + " " + Show(b.box) + " overlap");
                continue;
            }
            const bool a3d = !a.owner, b3d = !b.owner;
            if (a3d || b3d) {
                // A see-through backdrop over the whole screen lies over all of the world.
                if (Contains(a3d ? b.box : a.box, screen)) continue;
                // A 3D text under any picture of the interface is hidden or unreadable.
                faults.push_back(at + (a3d ? a.path : b.path) + " " + Show(a3d ? a.box : b.box) +
                                 " sits under " + (a3d ? b.path : a.path) + " " +
                                 Show(a3d ? b.box : a.box));
                continue;
            }
            if (!a.control && !b.control) continue;
            // A control may lie on a picture (a card, a track image) or hold its label; one that
            // half covers another picture, or is half covered, hides part of one or the other.
            if (IsAncestor(a.owner, b.owner) || IsAncestor(b.owner, a.owner)) continue;
            if (Contains(a.box, b.box) || Contains(b.box, a.box)) continue;
            const Item& control = a.control ? a : b;
            const Item& other = a.control ? b : a;
            faults.push_back(at + "the control " + control.path + " " + Show(control.box) +
                             " and " + other.path + " " + Show(other.box) + " overlap");
        }
    }
    return faults;
}

}  // namespace paddock::test
