/*
 * Turns clicks on a fixed set of named buttons into byte indices, and indices back into clicks. A
 * recording calls TakeClicks, which hands over what the listeners gathered in heard_ and then
 * hooks newly found buttons. A playback calls Click, which needs no hooks. An index has meaning
 * only against the same names in the same order, so both sides need equal lists.
 */
#include "app/ClickedButtons.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

const std::vector<std::string>& ClickedButtons::RaceScreenButtons() {
    static const std::vector<std::string> names = {"Pause_UI", "Respawn_UI", "Camera_UI",
                                                   "Resume",   "Restart",    "Exit"};
    return names;
}

ClickedButtons::ClickedButtons(std::vector<std::string> names)
    : names_(std::move(names)), heard_(std::make_shared<std::vector<uint8_t>>()) {
    // An index is kept in one byte, and this cap keeps each index within it.
    if (names_.size() > kMaxNames) names_.resize(kMaxNames);
    heard_->reserve(kMaxClicksPerFrame);
}

ClickedButtons::~ClickedButtons() {
    for (const Hook& h : hooks_) {
        if (Button* b = h.button.get()) b->onClick.RemoveListener(h.listener);
    }
}

void ClickedButtons::Listen(Scene& scene) {
    if (listened_ && scene_ == &scene && stamp_ == scene.TreeStamp()) return;
    listened_ = true;
    scene_ = &scene;
    stamp_ = scene.TreeStamp();
    std::erase_if(hooks_, [](const Hook& h) { return !h.button; });
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (go->name != names_[i]) continue;
            Button* b = go->GetComponent<Button>();
            if (!b) continue;
            // A changed tree is walked whole again; without this check a button already hooked
            // would record each click twice.
            bool known = false;
            for (const Hook& h : hooks_) known = known || h.button.get() == b;
            if (known) continue;
            // A listener that runs after this object is gone finds the weak pointer empty and does
            // nothing. Clicks past kMaxClicksPerFrame are dropped until TakeClicks empties the
            // list.
            std::weak_ptr<std::vector<uint8_t>> heard = heard_;
            const auto index = static_cast<uint8_t>(i);
            const int id = b->onClick.AddListener([heard, index] {
                if (auto h = heard.lock(); h && h->size() < kMaxClicksPerFrame) h->push_back(index);
            });
            hooks_.push_back({b, id});
        }
    }
}

void ClickedButtons::TakeClicks(Scene& scene, std::vector<uint8_t>& out) {
    out.assign(heard_->begin(), heard_->end());
    heard_->clear();
    // After taking them: a button made by this frame's clicks is heard from the next.
    Listen(scene);
}

void ClickedButtons::Click(const std::vector<uint8_t>& clicks) {
    for (uint8_t i : clicks) {
        // Looked up afresh each time: a click may have changed the scene.
        if (i >= names_.size()) continue;
        GameObject* go = GameObject::Find(names_[i]);
        if (Button* b = go ? go->GetComponent<Button>() : nullptr) b->onClick.Invoke();
    }
}

}  // namespace paddock
