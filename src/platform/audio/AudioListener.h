#pragma once
// The ear of the scene: its object's transform is where sounds are heard from. The global
// listener volume scales every sound of every scene (pause sets it to 0).
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class AudioListener : public Component {
public:
    static void Reflect(TypeBuilder<AudioListener>&) {}

    /// Global gain, 0..1, shared by all scenes; starts at 1.
    static float volume();
    static void SetVolume(float volume);

    /// The enabled listener that hears the scene (the first one enabled), or null.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<AudioListener*>& enabledListeners();
};

}  // namespace paddock
