/*
 * Keeps preferences in one map from key to typed value. The getters go through Read, which turns
 * both an absent key and a value of another type into nullopt, while the write methods are reached
 * through the base class's setters, which count the change.
 */
#include "platform/MemoryPreferencesStore.h"

namespace paddock {

namespace {
// T must match the stored type exactly, with no conversion: an int32 1 asked for as a float gives
// nullopt, although HasKey is true for it.
template <class T, class Map>
std::optional<T> Read(const Map& m, const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}
}  // namespace

bool MemoryPreferencesStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}
std::optional<int32_t> MemoryPreferencesStore::GetInt(const std::string& key) const {
    return Read<int32_t>(values_, key);
}
std::optional<float> MemoryPreferencesStore::GetFloat(const std::string& key) const {
    return Read<float>(values_, key);
}
std::optional<std::string> MemoryPreferencesStore::GetString(const std::string& key) const {
    return Read<std::string>(values_, key);
}
std::vector<PreferenceEntry> MemoryPreferencesStore::Entries() const {
    std::vector<PreferenceEntry> out;
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}
// Assigning replaces the whole variant, so a key that held a string becomes an int32 key.
void MemoryPreferencesStore::WriteInt(const std::string& key, int32_t v) {
    values_[key] = v;
}
void MemoryPreferencesStore::WriteFloat(const std::string& key, float v) {
    values_[key] = v;
}
void MemoryPreferencesStore::WriteString(const std::string& key, const std::string& v) {
    values_[key] = v;
}
void MemoryPreferencesStore::Erase(const std::string& key) {
    values_.erase(key);
}
void MemoryPreferencesStore::EraseAll() {
    values_.clear();
}

}  // namespace paddock
