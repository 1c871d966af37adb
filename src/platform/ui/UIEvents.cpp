/*
 * Keeps the table of UI handlers and runs the calls that scene data binds to them. Registration
 * fills the table under the component's C++ type and method name; Find turns the type name used in
 * scene data into that key. UIEvent asks Check while loading and calls Invoke when the event
 * fires.
 */
#include "platform/ui/UIEvents.h"

#include "platform/Debug.h"

namespace paddock {

namespace {
using Key = std::pair<std::type_index, std::string>;
// A function-local static, because PADDOCK_UI_HANDLER registers during static initialisation, when
// a namespace-scope map in this file might not be constructed yet.
std::map<Key, UIEvents::Handler>& Table() {
    static std::map<Key, UIEvents::Handler> table;
    return table;
}
}  // namespace

void UIEvents::Add(std::type_index type, const std::string& method, Handler h) {
    // Registering the same type and method again replaces the earlier handler.
    Table()[{type, method}] = std::move(h);
}

const UIEvents::Handler* UIEvents::Find(const std::string& componentType,
                                        const std::string& method) {
    const TypeInfo* info = TypeRegistry::Get().Find(componentType);
    if (!info) return nullptr;
    auto it = Table().find({info->type, method});
    return it == Table().end() ? nullptr : &it->second;
}

std::string UIEvents::Check(const PersistentCall& call, std::type_index argType) {
    if (!call.target) return "a call needs a \"target\" object path";
    // Tested apart from the handler because Find returns null both for an unknown type and for a
    // missing method, and the two need different messages.
    if (!TypeRegistry::Get().Find(call.component)) {
        return "unknown component type '" + call.component + "'";
    }
    const Handler* h = Find(call.component, call.method);
    if (!h) {
        return "'" + call.component + "' has no UI handler '" + call.method +
               "' (register it with PADDOCK_UI_HANDLER)";
    }
    // A handler taking a float fits an event that passes a float but not a plain click, whose type
    // is void.
    if (h->argType != typeid(void) && h->argType != argType) {
        return "handler '" + call.component + "." + call.method +
               "' takes a value this event does not pass";
    }
    if (!h->find(call.target.get())) {
        return "object '" + call.target->path() + "' has no '" + call.component + "'";
    }
    return {};
}

void UIEvents::Invoke(const PersistentCall& call, std::type_index argType, const void* arg) {
    const std::string what = call.component + "." + call.method;
    GameObject* target = call.target.get();
    if (!target) {
        Debug::LogWarning("UI event: the target object of '" + what + "' is gone; call skipped");
        return;
    }
    // Everything is looked up again on each call, since the target may have lost its component
    // since Check passed.
    const Handler* h = Find(call.component, call.method);
    // The types must match exactly: the handler casts the untyped `arg` straight to its own
    // parameter type.
    if (!h || (h->argType != typeid(void) && h->argType != argType)) {
        Debug::LogError("UI event: no handler '" + what + "' for this event; call skipped");
        return;
    }
    Component* c = h->find(target);
    if (!c) {
        Debug::LogError("UI event: '" + target->path() + "' has no '" + call.component + "' for '" +
                        call.method + "'; call skipped");
        return;
    }
    h->call(c, arg);
}

}  // namespace paddock
