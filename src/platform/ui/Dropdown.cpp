/*
 * Keeps an index into a list of options, writes the chosen option into a caption, and builds the
 * pop-up rows afresh on each opening. A click or a submit leads to Show, which creates a blocker
 * and a list under the root canvas; a chosen row comes back through OnItemChosen, which sets the
 * value and closes the list. The refs to those two objects carry the open state. Options are
 * public and may change without notice, so the index is clamped on reading as well as on writing.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DropdownBlocker.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/RectTransform.h"

namespace paddock {

int Dropdown::Constrain(int index) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const {
    // The stored index may be stale after options were removed directly: a stored 5 with three
    // options left reads as 2.
    return Constrain(value_);
}

void Dropdown::SetValue(int index) {
    // Read through the clamp, so an index that was only stale is no change: stored 5, three
    // options, SetValue(2) compares 2 with 2 and stays silent.
    int before = value();
    SetValueWithoutNotify(index);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Constrain(index);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const DropdownOption* o = options.empty() ? nullptr : &options[static_cast<size_t>(value())];
    if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        // An image without a sprite would draw as a plain coloured box, so it is switched off
        // instead.
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::Start() {
    // The index comes straight from scene data and may lie outside the options; correcting it
    // raises no event.
    value_ = Constrain(value_);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the root canvas, not under this object, so they have to be
    // closed explicitly.
    Hide();
}

void Dropdown::OnPointerClick(const PointerEventData& e) {
    if (!e.isPrimary() || !IsInteractable()) return;
    Show();
}

void Dropdown::OnItemChosen(int index) {
    // The value is set first, so onValueChanged handlers run while the list is still open.
    SetValue(index);
    Hide();
}

GameObject* Dropdown::highlightedItem() const {
    GameObject* list = list_.get();
    if (!list) return nullptr;
    Transform* t = list->transform();
    const int n = t->childCount();
    // Relies on the rows being the list's only children, in option order. The bounds check covers
    // a highlight that matches no row.
    return highlighted_ >= 0 && highlighted_ < n ? t->GetChild(highlighted_)->gameObject()
                                                 : nullptr;
}

bool Dropdown::OnSubmit() {
    if (!IsInteractable()) return false;
    if (IsExpanded()) {
        OnItemChosen(highlighted_);
    } else {
        Show();
    }
    return true;
}

bool Dropdown::OnCancel() {
    if (!IsExpanded()) return false;
    Hide();
    return true;
}

bool Dropdown::OnMove(MoveDirection d) {
    if (!IsExpanded()) return false;
    // The open list keeps the focus: left and right do nothing, the ends stop.
    if (d == MoveDirection::Up) highlighted_ = std::max(0, highlighted_ - 1);
    if (d == MoveDirection::Down)
        highlighted_ = std::min(static_cast<int>(options.size()) - 1, highlighted_ + 1);
    return true;
}

void Dropdown::Show() {
    // A second opening would overwrite the refs to the first list and leave it on screen with
    // nothing to close it.
    if (IsExpanded() || options.empty()) return;
    highlighted_ = value();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas) return;
    canvas = canvas->rootCanvas();
    Scene* scene = gameObject()->scene();
    Transform* root = canvas->transform();
    Rect own = RectTransform::WorldRectOf(gameObject());
    float rowHeight = itemHeight > 0 ? itemHeight : own.height;
    int fontSize = captionText ? captionText->fontSize : 14;
    const float canvasHeight = canvas->size().y;
    const float count = static_cast<float>(options.size());
    // For example, 40 rows of 30 on a canvas 600 high need 1200, so each row becomes 15 and the
    // font at most 10.
    if (rowHeight * count > canvasHeight) {
        // More options than the screen holds: the rows shrink to fit it, text with them.
        rowHeight = canvasHeight / count;
        fontSize = std::min(fontSize, std::max(1, static_cast<int>(rowHeight * 0.7f)));
    }
    const float listHeight = rowHeight * count;
    // The list opens below the drop-down; where the screen ends first it opens above, and
    // where neither side has the room it rests on the screen's bottom edge, over the caption.
    float listTop = own.min().y;
    // Heights count up from the canvas bottom. A caption from 100 to 130 with a list 150 high has
    // no room below; on a canvas 600 high the top goes to 280, on one 200 high to 150, so the list
    // spans 0 to 150.
    if (listTop - listHeight < 0) {
        listTop = own.max().y + listHeight <= canvasHeight ? own.max().y + listHeight : listHeight;
    }
    std::string font = captionText ? captionText->font : std::string("DejaVuSans");

    // Last children of the root canvas, so they are drawn and hit above everything else.
    GameObject* blocker = scene->CreateGameObject("Blocker", root);
    blocker->AddComponent<RectTransform>()->SetStretch();
    // Invisible, yet still a raycast target, which is what lets it catch presses outside the list.
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<DropdownBlocker>()->dropdown = this;

    // Created after the blocker so that it lies above it; in the reverse order the blocker would
    // take the presses meant for the rows.
    GameObject* list = scene->CreateGameObject("Dropdown List", root);
    auto* lr = list->AddComponent<RectTransform>();
    // Anchored to the canvas's bottom-left corner with the pivot at the list's own top-left, so
    // the position below is that of its top-left corner.
    lr->anchorMin = lr->anchorMax = {0, 0};
    lr->pivot = {0, 1};
    lr->anchoredPosition = {own.min().x, listTop};
    lr->sizeDelta = {own.width, listHeight};
    list->AddComponent<Image>()->color = Color(0.9f, 0.9f, 0.9f, 1);

    for (size_t i = 0; i < options.size(); ++i) {
        const DropdownOption& o = options[i];
        GameObject* item =
            scene->CreateGameObject("Item " + std::to_string(i) + ": " + o.text, list->transform());
        auto* ir = item->AddComponent<RectTransform>();
        ir->anchorMin = {0, 1};
        ir->anchorMax = {1, 1};
        ir->pivot = {0.5f, 1};
        // Rows hang from the list's top edge: with rows of 30, row 2 starts 60 below it.
        ir->anchoredPosition = {0, -rowHeight * static_cast<float>(i)};
        ir->sizeDelta = {0, rowHeight};
        item->AddComponent<Image>()->color =
            static_cast<int>(i) == value() ? Color(0.8f, 0.85f, 1, 1) : Color::white();
        auto* di = item->AddComponent<DropdownItem>();
        di->dropdown = this;
        di->index = static_cast<int>(i);

        float textLeft = 10;
        if (o.image) {
            GameObject* pic = scene->CreateGameObject("Item Image", item->transform());
            auto* pr = pic->AddComponent<RectTransform>();
            pr->anchorMin = {0, 0};
            pr->anchorMax = {0, 1};
            pr->pivot = {0, 0.5f};
            pr->anchoredPosition = {4, 0};
            // Leaves 4 above and below and makes a square: in a row of 30 the picture is 22 wide,
            // from 4 to 26, and the text starts at 34.
            pr->sizeDelta = {rowHeight - 8, -8};
            auto* img = pic->AddComponent<Image>();
            img->sprite = o.image;
            img->preserveAspect = true;
            img->raycastTarget = false;
            textLeft = rowHeight + 4;
        }
        GameObject* label = scene->CreateGameObject("Item Label", item->transform());
        auto* tr = label->AddComponent<RectTransform>();
        tr->SetStretch();
        // With a centred pivot, narrowing by textLeft and shifting right by half of it takes the
        // whole inset from the left side.
        tr->anchoredPosition = {textLeft * 0.5f, 0};
        tr->sizeDelta = {-textLeft, 0};
        auto* text = label->AddComponent<Text>();
        text->text = o.text;
        text->font = font;
        text->fontSize = fontSize;
        text->alignment = Text::Anchor::MiddleLeft;
        text->color = Color::black();
        text->raycastTarget = false;
    }
    // Stored last, so IsExpanded turns true only once all the rows exist.
    blocker_ = blocker;
    list_ = list;
}

void Dropdown::Hide() {
    // Deactivated at once so the closed list no longer takes presses in this frame.
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->get()) {
            go->SetActive(false);
            Object::Destroy(go);
        }
        *r = nullptr;
    }
}

PADDOCK_REGISTER_COMPONENT(Dropdown)

}  // namespace paddock
