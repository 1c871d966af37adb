/*
 * Registers the component and searches the active scene anew on each lookup, giving null without a
 * scene.
 */
#include "platform/render/RenderSettings.h"

#include "platform/Scene.h"

namespace paddock {

RenderSettings* RenderSettings::Find() {
    Scene* scene = Scene::active();
    return scene ? scene->FindObjectOfType<RenderSettings>() : nullptr;
}

PADDOCK_REGISTER_COMPONENT(RenderSettings)

}  // namespace paddock
