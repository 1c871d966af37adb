/*
 * Forwards each static preference call to one process-wide store, looked up anew every time, so a
 * newly installed store serves the very next call. Typed reads turn the store's empty optional
 * into the caller's default.
 */
#include "platform/PlayerPrefs.h"

#include "platform/MemoryPreferencesStore.h"

namespace paddock {

namespace {
// Not owned: nothing here deletes it, so whoever installs a store must keep it alive until another
// one, or null, replaces it.
IPreferencesStore* g_store = nullptr;
}

void PlayerPrefs::SetStore(IPreferencesStore* store) {
    g_store = store;
    IPreferencesStore::NoteChange();  // every key may read differently from the new store
}

IPreferencesStore& PlayerPrefs::store() {
    // Built on the first call, even with a store installed. Values written to it are not carried
    // over by SetStore.
    static MemoryPreferencesStore fallback;
    return g_store ? *g_store : fallback;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return store().HasKey(key);
}
int32_t PlayerPrefs::GetInt(const std::string& key, int32_t d) {
    return store().GetInt(key).value_or(d);
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
    return store().GetFloat(key).value_or(d);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return store().GetString(key).value_or(d);
}
void PlayerPrefs::SetInt(const std::string& key, int32_t v) {
    store().SetInt(key, v);
}
void PlayerPrefs::SetFloat(const std::string& key, float v) {
    store().SetFloat(key, v);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
    store().SetString(key, v);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    store().DeleteAll();
}
void PlayerPrefs::Save() {
    store().Save();
}
std::string PlayerPrefs::SavingProblem() {
    return store().SavingProblem();
}

}  // namespace paddock
