/*
 * Turns the pressed state of named on-screen buttons into a bit mask and back. Reading and writing
 * both go through one lookup that caches the buttons found, and a name's position in the list is
 * its bit.
 */
#include "app/TouchButtons.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

const std::vector<std::string>& TouchButtons::DrivingButtons() {
    // The order fixes the bits: Brake_UI and TurnRight held together give 2 + 8 = 10.
    static const std::vector<std::string> names = {"Accelerate_UI", "Brake_UI", "TurnLeft",
                                                   "TurnRight", "Nitro_UI"};
    return names;
}

TouchButtons::TouchButtons(std::vector<std::string> names)
    : names_(std::move(names)), buttons_(names_.size()) {}

void TouchButtons::Find(Scene& scene) {
    // Looked up again only when the scene's tree changed: the hidden set counts too, as its
    // buttons keep their state while hidden.
    for (const Ref<UIButton>& b : buttons_) {
        // A slot with an id but no object had a button that is gone; a slot never filled forces no
        // search.
        if (b.id() != ObjectId{} && !b) lost_ = true;
    }
    if (!lost_ && scene_ == &scene && stamp_ == scene.TreeStamp()) return;
    scene_ = &scene;
    stamp_ = scene.TreeStamp();
    lost_ = false;
    for (Ref<UIButton>& b : buttons_) b = nullptr;
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        for (size_t i = 0; i < names_.size(); ++i) {
            // The first object with the name and a UIButton wins; later duplicates are passed
            // over.
            if (buttons_[i] || go->name != names_[i]) continue;
            if (UIButton* b = go->GetComponent<UIButton>()) buttons_[i] = b;
        }
    }
}

uint32_t TouchButtons::Held(Scene& scene) {
    Find(scene);
    uint32_t held = 0;
    for (size_t i = 0; i < buttons_.size() && i < kMaxButtons; ++i) {
        if (UIButton* b = buttons_[i].get(); b && b->buttonPressed) held |= 1u << i;
    }
    return held;
}

void TouchButtons::Hold(Scene& scene, uint32_t held) {
    Find(scene);
    for (size_t i = 0; i < buttons_.size() && i < kMaxButtons; ++i) {
        // A clear bit releases the button, overwriting any press already there.
        if (UIButton* b = buttons_[i].get()) b->buttonPressed = (held >> i) & 1u;
    }
}

}  // namespace paddock
