#pragma once
// An event of a user-interface control (a button's click, a slider's change): the handlers
// bound in scene data (persistent calls, run first, in order) and the listeners game code
// adds at run time. Copies of an object keep the persistent calls (with their targets
// remapped into the copy) but not the run-time listeners.
//
// Authored as a list of calls:
//   "onClick": [{"target": "/Canvas/RaceUI", "component": "RaceUI", "method": "PauseResume"}]
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/FieldTraits.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

template <class... Args>
class UIEvent {
    static_assert(sizeof...(Args) <= 1, "UI events pass at most one value");

  public:
    using Listener = std::function<void(Args...)>;

    std::vector<PersistentCall> persistentCalls;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) { return AddListener(nullptr, std::move(listener)); }
    /// A listener that belongs to `owner`: skipped and dropped once the owner is destroyed, so a
    /// lambda capturing it never runs on a dead component.
    int AddListener(const Object* owner, Listener listener) {
        listeners_.push_back({nextId_, owner ? owner->objectId() : ObjectId{}, owner != nullptr,
                              std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        // Handlers may add or remove listeners, or bind new calls, while this runs.
        std::vector<PersistentCall> calls = persistentCalls;
        for (const PersistentCall& c : calls) InvokeCall(c, args...);
        std::erase_if(listeners_,
                      [](const Entry& l) { return l.owned && !Object::Resolve(l.owner); });
        std::vector<Entry> listeners = listeners_;
        for (Entry& l : listeners) {
            if (!l.owned || Object::Resolve(l.owner)) l.call(args...);
        }
    }

    static std::type_index ArgType() {
        if constexpr (sizeof...(Args) == 0) {
            return typeid(void);
        } else {
            return First<Args...>();
        }
    }

  private:
    template <class A>
    static std::type_index First() {
        return typeid(std::decay_t<A>);
    }
    static void InvokeCall(const PersistentCall& c) { UIEvents::Invoke(c, typeid(void), nullptr); }
    template <class A>
    static void InvokeCall(const PersistentCall& c, const A& arg) {
        UIEvents::Invoke(c, typeid(std::decay_t<A>), &arg);
    }

    struct Entry {
        int id;
        ObjectId owner;
        bool owned;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

template <class... Args>
struct FieldTraits<UIEvent<Args...>, void> {
    using Calls = FieldTraits<std::vector<PersistentCall>>;
    static nlohmann::json Save(const UIEvent<Args...>& e) { return Calls::Save(e.persistentCalls); }
    static void Load(UIEvent<Args...>& e, const nlohmann::json& j, LoadContext& ctx) {
        size_t before = ctx.errors.size();
        std::vector<PersistentCall> calls;
        Calls::Load(calls, j, ctx);
        if (ctx.errors.size() != before) return;
        std::string place = ctx.place;
        for (size_t i = 0; i < calls.size(); ++i) {
            std::string why = UIEvents::Check(calls[i], UIEvent<Args...>::ArgType());
            if (why.empty()) continue;
            ctx.place = place + "/" + std::to_string(i);
            ctx.Fail(why);
        }
        ctx.place = place;
        e.persistentCalls = std::move(calls);
    }
    static void Copy(UIEvent<Args...>& d, const UIEvent<Args...>& s, CloneContext& ctx) {
        Calls::Copy(d.persistentCalls, s.persistentCalls, ctx);
    }
};

}  // namespace paddock
