// Small builders for user-interface trees made in code, and a probe with named handlers.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {

/// Counts the handler calls scenes bind by name.
class UIProbe : public Component {
  public:
    int clicks = 0;
    // Keeps each value in the order it arrived, so a test can check the sequence as well as the
    // last setting.
    std::vector<float> values;
    static void Reflect(TypeBuilder<UIProbe>&) {}
    void Clicked() { ++clicks; }
    void SetVolume(float v) { values.push_back(v); }
};

/// Records down and up like the on-screen driving buttons.
class HoldProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // Follows the latest event only; the two counters beside it show a repeated down or up that
    // this flag would hide.
    bool held = false;
    int downs = 0, ups = 0;
    void OnPointerDown(const PointerEventData&) override {
        held = true;
        ++downs;
    }
    void OnPointerUp(const PointerEventData&) override {
        held = false;
        ++ups;
    }
};

// The defaults give a 100 by 100 rectangle anchored and pivoted at its parent's middle. MakeButton
// fills the fields by position, so their order matters.
struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
};

// Needs an active scene, such as the one UiWorld opens.
inline GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = Scene::active()->CreateGameObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// The parent must not be null, since the new object is created under its transform.
inline GameObject* MakeRect(GameObject* parent, const std::string& name, RectSpec s) {
    GameObject* go = Scene::active()->CreateGameObject(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.position;
    rt->sizeDelta = s.size;
    return go;
}

/// An image with a button, centred at `centre` (canvas px) on a 1280×720 canvas.
inline Button* MakeButton(GameObject* parent, const std::string& name, Vector2 centre,
                          Vector2 size = {100, 50}) {
    // Both anchors sit on the parent's (0, 0) corner and the pivot is the rectangle's middle, so
    // `centre` counts from that corner: {640, 360} is the middle of a 1280×720 canvas.
    GameObject* go = MakeRect(parent, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size});
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    return b;
}

// Construct this before calling the builders, which put their objects in the active scene. The
// screen size and the input state are static, so both are set afresh here before the scene is
// made.
struct UiWorld {
    Engine engine;
    explicit UiWorld(EngineOptions o = {}) : engine(std::move(o)) {
        Screen::SetResolution(1280, 720);
        UIInput::Reset();
        engine.NewScene("UI");
    }
    // Puts the size back for whatever runs next, in case the test changed it. The engine is still
    // alive here, as members are destroyed after this body.
    ~UiWorld() { Screen::SetResolution(1280, 720); }
};

}  // namespace paddock::test
