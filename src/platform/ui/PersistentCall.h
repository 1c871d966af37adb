#pragma once
// A click or change handler bound in scene data: a named handler of a component on a target
// object, e.g. {"target": "/Canvas/RaceUI", "component": "RaceUI", "method": "PauseResume"}.
// The handler must be registered with PADDOCK_UI_HANDLER (see UIEvents.h).
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  ///< registered component type name
    std::string method;     ///< registered handler name

    static void Reflect(TypeBuilder<PersistentCall>& t) {
        t.Field("target", &PersistentCall::target)
            .Field("component", &PersistentCall::component)
            .Field("method", &PersistentCall::method);
    }
};

}  // namespace paddock
