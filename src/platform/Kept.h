#pragma once
// A value worked out once and kept while what it was worked out from stays the same: a stamp
// that moves on every change that matters (PlayerPrefs::Changes(), Scene::TreeStamp()) and,
// when one cache serves several inputs, those inputs too. The key is compared with ==, so a
// tuple of the stamp and the inputs serves; `std::tie` of the inputs avoids copying them on
// every ask.
#include <utility>

namespace paddock {

template <class Key, class T>
class Kept {
  public:
    /// The kept value, after `work()` has made it again when nothing is kept or the key differs.
    template <class AskKey, class Work>
    const T& For(const AskKey& key, Work&& work) {
        if (!known_ || !(key_ == key)) {
            value_ = std::forward<Work>(work)();
            key_ = key;
            known_ = true;
        }
        return value_;
    }

    /// The next ask works the value out again whatever its key.
    void Forget() { known_ = false; }

  private:
    Key key_{};
    T value_{};
    bool known_ = false;
};

}  // namespace paddock
