#pragma once
// A container object and its active descendants in hierarchy order, each descendant named by
// its place. The list only changes when the scene's tree or activation does, so it is kept
// until the scene's lookup stamp moves; the names are put back every frame (game code may
// rename an object), from names made once per place.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace paddock {

class NumberedChildren {
  public:
    /// Fills `list` with `root` and its active descendants when it may be stale (the stamp
    /// moved, or `list` was edited to another length), then names each descendant with
    /// `name(k)` for its place k (from 1).
    template <class Name>
    void Update(Transform* root, std::vector<Ref<Transform>>& list, Name&& name);

  private:
    bool Refresh(Transform* root, size_t listed);
    static bool SameText(const std::string& a, const std::string& b);

    std::vector<Transform*> cached_;
    // names_[k] belongs to place k (the container's own, at 0, is never used) and may run
    // longer than the list.
    std::vector<std::string> names_;
    uint64_t cachedStamp_ = ~0ull;
};

template <class Name>
void NumberedChildren::Update(Transform* root, std::vector<Ref<Transform>>& list, Name&& name) {
    if (Refresh(root, list.size())) {
        list.clear();
        for (Transform* t : cached_) list.emplace_back(t);
        if (names_.empty()) names_.emplace_back();
        while (names_.size() < cached_.size()) names_.push_back(name(names_.size()));
    }
    for (size_t k = 1; k < cached_.size(); ++k) {
        std::string& current = cached_[k]->gameObject()->name;
        if (!SameText(current, names_[k])) current = names_[k];
    }
}

inline bool NumberedChildren::SameText(const std::string& a, const std::string& b) {
    // Names of a few characters: a plain loop beats a library call per child.
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

}  // namespace paddock
