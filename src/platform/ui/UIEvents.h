#pragma once
// The handlers that scene data can bind to buttons, sliders and fields by name. Game
// components register theirs next to their type:
//
//   PADDOCK_UI_HANDLER(RaceUI, PauseResume)          // void RaceUI::PauseResume()
//   UIEvents::RegisterHandler<MenuScript>("SetVolume", &MenuScript::SetVolume);  // (float)
//
// A handler without parameters can be bound to any event; one with a parameter only to an
// event that passes that type (a slider's float, a drop-down's int, a field's string).
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/GameObject.h"
#include "platform/ui/PersistentCall.h"

namespace paddock {

class UIEvents {
  public:
    struct Handler {
        std::type_index argType = typeid(void);  ///< void for handlers without parameters
        std::function<Component*(GameObject*)> find;
        std::function<void(Component*, const void* arg)> call;
    };

    template <class T>
    static bool RegisterHandler(const std::string& method, void (T::*fn)()) {
        Handler h;
        h.find = [](GameObject* go) -> Component* { return go->GetComponent<T>(); };
        h.call = [fn](Component* c, const void*) { (static_cast<T*>(c)->*fn)(); };
        Add(typeid(T), method, std::move(h));
        return true;
    }
    template <class T, class A>
    static bool RegisterHandler(const std::string& method, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        Handler h;
        h.argType = typeid(Arg);
        h.find = [](GameObject* go) -> Component* { return go->GetComponent<T>(); };
        h.call = [fn](Component* c, const void* arg) {
            (static_cast<T*>(c)->*fn)(*static_cast<const Arg*>(arg));
        };
        Add(typeid(T), method, std::move(h));
        return true;
    }

    /// The handler `method` of the component type registered as `componentType`, or null.
    static const Handler* Find(const std::string& componentType, const std::string& method);
    /// Empty when `call` can be bound to an event passing `argType` (void: none); otherwise
    /// why not.
    static std::string Check(const PersistentCall& call, std::type_index argType);
    /// Calls the bound handler; a vanished target or component is logged and skipped.
    static void Invoke(const PersistentCall& call, std::type_index argType, const void* arg);

  private:
    static void Add(std::type_index type, const std::string& method, Handler h);
};

}  // namespace paddock

#define PADDOCK_UI_HANDLER(T, method)                                      \
    [[maybe_unused]] static const bool paddock_ui_handler_##T##_##method = \
        ::paddock::UIEvents::RegisterHandler<T>(#method, &T::method);
