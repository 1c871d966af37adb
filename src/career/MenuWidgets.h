#pragma once
// The small steps every menu screen takes: show or hide an object, write a label, read a stored
// flag, format money, and the button click. Each one skips a widget the scene left out.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace paddock {

struct MenuWidgets {
    static void Show(const Ref<GameObject>& object, bool shown) {
        if (GameObject* go = object.get()) go->SetActive(shown);
    }
    static void SetText(const Ref<Text>& label, const std::string& value) {
        if (Text* t = label.get()) t->text = value;
    }
    /// A stored flag is set only when it reads exactly 1.
    static bool Flag(const std::string& key);
    static void AddInt(const std::string& key, int amount);
    /// Whole dollars with thousands separators: 250000 reads "250,000", -1250 reads "-1,250".
    static std::string Grouped(int amount) {
        const long long value = amount;
        std::string digits = std::to_string(value < 0 ? -value : value);
        std::string out;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
            out += digits[i];
        }
        return value < 0 ? "-" + out : out;
    }
    /// "$" and the grouped amount: 25000 reads "$25,000". Appended rather than prefixed, which
    /// keeps GCC 12's false -Wrestrict on `"$" + std::string` away.
    static std::string Dollars(int amount) {
        std::string out = "$";
        out += Grouped(amount);
        return out;
    }
    /// The "Button" sound, when the scene has a sound service.
    static void Click();

    template <class T>
    static const T* At(const std::vector<T>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
    }
};

}  // namespace paddock
