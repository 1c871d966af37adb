/*
 * Turns screen positions, object names and typed text into calls on UI components. Positional
 * entry points raycast for the object hit and named ones look it up; both then go through Down and
 * Up, which find the handlers by climbing the hierarchy. Each pointer id has a stored state that
 * carries the targets chosen at the press over to the moves and the release. One selection is
 * shared by all pointers and receives the keyboard input.
 */
#include "platform/ui/UIInput.h"

#include <map>

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace paddock {

namespace {

// Kept after the release too, since position and hover outlast a press. Targets are held as Ref
// because they may be destroyed between the down and the up.
struct PointerState {
    Vector2 position;
    Vector2 pressPosition;
    bool down = false;
    Ref<GameObject> press;  // got the down; gets the up
    Ref<GameObject> click;  // click handler chosen at the down
    Ref<GameObject> drag;
    Ref<GameObject> hover;
};

// Down, Up and PointerMoveAt keep a reference to an entry while handlers run; std::map leaves it
// valid when a handler brings in another pointer id.
std::map<int, PointerState>& Pointers() {
    static std::map<int, PointerState> pointers;
    return pointers;
}
std::map<std::string, int>& NamedIds() {
    static std::map<std::string, int> ids;
    return ids;
}
Ref<GameObject>& Selected() {
    static Ref<GameObject> selected;
    return selected;
}

template <class I>
bool Handles(const GameObject* go) {
    // A disabled handler, or one about to be destroyed, counts as absent, so HandlerObject climbs
    // past it to a parent that can respond.
    for (auto& c : go->components()) {
        if (!c->destroyPending() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            return true;
    }
    return false;
}

// The nearest object from `start` upwards with a live handler of kind I.
template <class I>
GameObject* HandlerObject(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        if (Handles<I>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

// Every live handler of kind I on `go`; handlers may change the object's components.
template <class I, class F>
void Execute(GameObject* go, F&& call) {
    if (!go) return;
    // The targets are gathered before the first call, so a handler that adds or removes components
    // cannot disturb the loop over the component list.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) {
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    }
    for (Ref<Component>& r : targets) {
        Component* c = r.get();
        // Checked just before each call, because an earlier handler in this same loop may have
        // disabled or destroyed this one.
        if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        call(dynamic_cast<I*>(c));
    }
}

GameObject* ObjectOf(Graphic* g) {
    return g ? g->gameObject() : nullptr;
}

// Takes pointerPress from the state as it is now, so Down calls this after storing the press and
// Up before clearing it.
PointerEventData EventFor(int id, const PointerState& s, GameObject* hit, bool byName) {
    PointerEventData e;
    e.pointerId = id;
    e.position = s.position;
    e.pressPosition = s.pressPosition;
    e.pointerPress = s.press.get();
    e.pointerCurrentRaycast = hit;
    e.byName = byName;
    return e;
}

// Exit along the old chain and enter along the new one, up to their common ancestor.
void UpdateHover(int id, PointerState& s, GameObject* now) {
    GameObject* before = s.hover.get();
    if (before == now) return;
    // Climbs from the old object to the first one that is, or contains, the new one. Moving from
    // Panel/A to Panel/B makes Panel the common ancestor: A gets an exit, B an enter, and Panel
    // neither. If either side is null there is no common ancestor, and the other side's chain is
    // told right up to the root.
    Transform* common = nullptr;
    if (before && now) {
        for (Transform* a = before->transform(); a && !common; a = a->parent()) {
            if (now->transform() == a || now->transform()->IsChildOf(a)) common = a;
        }
    }
    PointerEventData e = EventFor(id, s, now, false);
    for (Transform* t = before ? before->transform() : nullptr; t && t != common; t = t->parent()) {
        Execute<IPointerExitHandler>(t->gameObject(),
                                     [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
    }
    for (Transform* t = now ? now->transform() : nullptr; t && t != common; t = t->parent()) {
        Execute<IPointerEnterHandler>(t->gameObject(),
                                      [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
    }
    s.hover = now;
}

// Starts a press: hover first, then the targets, the selection and finally the down handlers. A
// press by name leaves hover alone.
void Down(int id, GameObject* hit, Vector2 position, bool byName) {
    PointerState& s = Pointers()[id];
    s.position = position;
    s.pressPosition = position;
    if (!byName) UpdateHover(id, s, hit);
    GameObject* downObj = HandlerObject<IPointerDownHandler>(hit);
    GameObject* clickObj = HandlerObject<IPointerClickHandler>(hit);
    // With no down handler on the way up, the click object stands in as the pressed one, so the
    // event still names it and it still gets the up.
    if (!downObj) downObj = clickObj;
    s.down = true;
    s.press = downObj;
    s.click = clickObj;
    // The targets are stored before the selection callbacks and down handlers run, as those may
    // change the hierarchy; the release then works with what was found at the press.
    s.drag = HandlerObject<IDragHandler>(hit);

    PointerEventData e = EventFor(id, s, hit, byName);
    if (e.isPrimary()) {
        // A press moves the selection: onto the pressed control, or off everything.
        GameObject* sel = nullptr;
        // Climbs past controls that are not interactable to an interactable parent. A press that
        // finds none leaves `sel` null, which clears the selection.
        for (Transform* t = hit ? hit->transform() : nullptr; t && !sel; t = t->parent()) {
            if (auto* c = t->gameObject()->GetComponent<Selectable>(); c && c->IsInteractable()) {
                sel = t->gameObject();
            }
        }
        UIInput::SetSelected(sel);
    }
    Execute<IPointerDownHandler>(downObj, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
}

void Up(int id, GameObject* hit, Vector2 position, bool byName) {
    PointerState& s = Pointers()[id];
    s.position = position;
    // A release without a press only updates the position: no up, no click and no hover change.
    if (!s.down) return;
    // The event and both targets are taken out before the state is cleared, and the state is
    // cleared before any handler runs. A new press made inside a handler is therefore not wiped
    // out afterwards.
    PointerEventData e = EventFor(id, s, hit, byName);
    GameObject* pressed = s.press.get();
    GameObject* clickStart = s.click.get();
    s.down = false;
    s.press = nullptr;
    s.click = nullptr;
    s.drag = nullptr;
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    // The click handler is looked up again from the release point. Pressing a button's label and
    // releasing on its icon both lead to the button, so it clicks; releasing on another button
    // does not. As the up handlers have already run, one that disables the click handler also
    // prevents the click.
    if (clickStart && HandlerObject<IPointerClickHandler>(hit) == clickStart) {
        Execute<IPointerClickHandler>(clickStart,
                                      [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    }
    // A lifted finger no longer hovers; the mouse stays where it is.
    if (!byName) UpdateHover(id, s, id >= 0 ? nullptr : hit);
}

GameObject* FindNamed(const std::string& name, const char* what) {
    GameObject* go = GameObject::Find(name);
    if (!go)
        Debug::LogWarning(std::string("UIInput: ") + what + " '" + name +
                          "': no active object by that name");
    return go;
}

int NamedId(const std::string& name) {
    // The new entry is already counted in the size, hence the -1: the first name gets
    // kNamedPointerBase, the second kNamedPointerBase + 1. A name seen before keeps its id.
    auto [it, added] = NamedIds().try_emplace(name, 0);
    if (added)
        it->second = PointerEventData::kNamedPointerBase + static_cast<int>(NamedIds().size()) - 1;
    return it->second;
}

Vector2 ScreenCentre(GameObject* go) {
    Rect r = RectTransform::WorldRectOf(go);
    Canvas* c = nullptr;
    // Runs to the root without stopping, so with nested canvases the outermost one does the
    // conversion.
    for (Transform* t = go->transform(); t; t = t->parent()) {
        if (auto* k = t->gameObject()->GetComponent<Canvas>()) c = k;
    }
    return c ? c->CanvasToScreen(r.center()) : r.center();
}

}  // namespace

std::vector<Graphic*> UIInput::RaycastAll(Vector2 screenPosition) {
    std::vector<Graphic*> hits;
    std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    // Both loops walk the draw order backwards: what is drawn last lies on top and must come first
    // in the result.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Vector2 p = (*c)->ScreenToCanvas(screenPosition);
        std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if ((*g)->raycastTarget && (*g)->Raycast(p)) hits.push_back(*g);
        }
    }
    return hits;
}

Graphic* UIInput::Raycast(Vector2 screenPosition) {
    std::vector<Graphic*> hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front();
}

bool UIInput::IsPointerOverGameObject(int pointerId) {
    auto it = Pointers().find(pointerId);
    // Casts again at the stored position, so the answer follows the interface as it is now. A
    // pointer id not seen yet gives false.
    return it != Pointers().end() && Raycast(it->second.position) != nullptr;
}

void UIInput::PointerDownAt(Vector2 screenPosition, int pointerId) {
    Down(pointerId, ObjectOf(Raycast(screenPosition)), screenPosition, false);
}

void UIInput::PointerUpAt(Vector2 screenPosition, int pointerId) {
    Up(pointerId, ObjectOf(Raycast(screenPosition)), screenPosition, false);
}

void UIInput::PointerMoveAt(Vector2 screenPosition, int pointerId) {
    PointerState& s = Pointers()[pointerId];
    // Must be taken before the stored position is overwritten.
    Vector2 delta = screenPosition - s.position;
    s.position = screenPosition;
    GameObject* hit = ObjectOf(Raycast(screenPosition));
    UpdateHover(pointerId, s, hit);
    // Drags go to the object chosen at the press, even when the pointer has since left it.
    if (s.down && s.drag) {
        PointerEventData e = EventFor(pointerId, s, hit, false);
        e.delta = delta;
        Execute<IDragHandler>(s.drag.get(), [&](IDragHandler* h) { h->OnDrag(e); });
    }
}

// The release casts its own ray after the down handlers have run, so there is no click if they put
// something else under the point.
void UIInput::ClickAt(Vector2 screenPosition, int pointerId) {
    PointerDownAt(screenPosition, pointerId);
    PointerUpAt(screenPosition, pointerId);
}

bool UIInput::Press(const std::string& objectName) {
    GameObject* go = FindNamed(objectName, "press");
    if (!go) return false;
    int id = NamedId(objectName);
    Vector2 at = ScreenCentre(go);
    // The named object itself is passed as the hit, with no raycast, so graphics covering it do
    // not matter.
    Down(id, go, at, true);
    Up(id, go, at, true);
    return true;
}

bool UIInput::PointerDown(const std::string& objectName) {
    GameObject* go = FindNamed(objectName, "pointer down on");
    if (!go) return false;
    int id = NamedId(objectName);
    // Holding a name twice sends no second down event.
    if (Pointers()[id].down) return true;  // already held
    Down(id, go, ScreenCentre(go), true);
    return true;
}

bool UIInput::PointerUp(const std::string& objectName) {
    int id = NamedId(objectName);
    PointerState& s = Pointers()[id];
    if (!s.down) {
        Debug::LogWarning("UIInput: pointer up on '" + objectName +
                          "' without a pointer down on it");
        return false;
    }
    // Released over the named object if it is still there; the press gets its up anyway.
    GameObject* go = GameObject::Find(objectName);
    // With the object gone the hit is null, which can never match the click handler, so no click
    // follows.
    Up(id, go, go ? ScreenCentre(go) : s.position, true);
    return true;
}

GameObject* UIInput::selected() {
    return Selected().get();
}

void UIInput::SetSelected(GameObject* go) {
    GameObject* before = Selected().get();
    // Selecting the current control again sends no callbacks.
    if (before == go) return;
    // Set before the callbacks, so an OnDeselect that asks for the selection sees the new one.
    Selected() = go;
    if (before) {
        for (Selectable* s : before->GetComponents<Selectable>()) s->OnDeselect();
    }
    // An OnDeselect may itself have selected something else. That nested call has already sent its
    // own OnSelect, so `go` must not get one as well.
    if (go && Selected().get() == go) {
        for (Selectable* s : go->GetComponents<Selectable>()) s->OnSelect();
    }
}

// Text is dropped silently when nothing is selected or the selected object has no InputField.
void UIInput::TypeText(const std::string& utf8) {
    if (GameObject* go = selected()) {
        if (auto* f = go->GetComponent<InputField>()) f->ProcessText(utf8);
    }
}

void UIInput::Backspace() {
    if (GameObject* go = selected()) {
        if (auto* f = go->GetComponent<InputField>()) f->Backspace();
    }
}

void UIInput::Submit() {
    if (GameObject* go = selected()) {
        if (auto* f = go->GetComponent<InputField>()) f->Submit();
    }
}

// Sends no up, exit or deselect events. Pointers and names are cleared together because NamedId
// numbers from the map's size: restarting at the base with old states left would give a new name
// another one's press.
void UIInput::Reset() {
    Pointers().clear();
    NamedIds().clear();
    Selected() = nullptr;
}

}  // namespace paddock
