/*
 * Passes preference reads and writes on to a SqliteStore and, once the file has been written, asks
 * the page to copy it through a function on Module. The page reports storage trouble through the
 * exported C function at the end, which keeps the reason in a file-wide string. While that string
 * is not empty, no copies are asked for and SavingProblem() can report it.
 */
#include "engine/web/WebProfileStore.h"

#include <emscripten/emscripten.h>

#include "engine/sqlite/SqliteStore.h"

namespace paddock {

namespace {
// Shared by all stores, because the page's report names no particular one. Empty means no trouble.
std::string g_problem;
int g_syncs = 0;

// clang-format off
EM_JS(void, SyncProfileToPage, (), {
    if (typeof Module.paddockSyncProfile === "function") Module.paddockSyncProfile();
});
// clang-format on
}  // namespace

WebProfileStore::WebProfileStore(SqliteStore& profile) : profile_(profile) {}

bool WebProfileStore::HasKey(const std::string& key) const {
    return profile_.HasKey(key);
}
std::optional<int32_t> WebProfileStore::GetInt(const std::string& key) const {
    return profile_.GetInt(key);
}
std::optional<float> WebProfileStore::GetFloat(const std::string& key) const {
    return profile_.GetFloat(key);
}
std::optional<std::string> WebProfileStore::GetString(const std::string& key) const {
    return profile_.GetString(key);
}
std::vector<PreferenceEntry> WebProfileStore::Entries() const {
    return profile_.Entries();
}

void WebProfileStore::WriteInt(const std::string& key, int32_t value) {
    profile_.SetInt(key, value);
}
void WebProfileStore::WriteFloat(const std::string& key, float value) {
    profile_.SetFloat(key, value);
}
void WebProfileStore::WriteString(const std::string& key, const std::string& value) {
    profile_.SetString(key, value);
}
void WebProfileStore::Erase(const std::string& key) {
    profile_.DeleteKey(key);
}
void WebProfileStore::EraseAll() {
    profile_.DeleteAll();
}

void WebProfileStore::Save() {
    // The file must be written before the page copies it, or the copy would hold the old contents.
    profile_.Save();
    Sync();
}

void WebProfileStore::Flush() {
    // Read before the flush, to compare with the state after it: changes still pending afterwards
    // mean that no copy is asked for.
    const bool pending = profile_.HasPendingChanges();
    profile_.Flush();
    // Only a flush that wrote the file has anything new to copy.
    if (pending && !profile_.HasPendingChanges()) Sync();
}

std::string WebProfileStore::SavingProblem() const {
    std::string why = profile_.SavingProblem();
    // The profile's own problem comes first; the page's is told only when there is no other.
    if (why.empty() && !g_problem.empty()) why = "Saving is off: " + g_problem;
    return why;
}

void WebProfileStore::Sync() {
    if (!g_problem.empty() || !profile_.IsPersistent()) return;
    // Counts requests, before the page is called and whether or not it has defined the function.
    ++g_syncs;
    SyncProfileToPage();
}

void WebProfileStore::SetStorageProblem(const std::string& why) {
    g_problem = why;
    IPreferencesStore::NoteChange();
}

const std::string& WebProfileStore::storageProblem() {
    return g_problem;
}

int WebProfileStore::syncsAsked() {
    return g_syncs;
}

}  // namespace paddock

// The page reports trouble with its storage here.
extern "C" EMSCRIPTEN_KEEPALIVE void paddock_web_storage_problem(const char* why) {
    // A null reason still has to become a non-empty text, since an empty one would mean that
    // storage works.
    paddock::WebProfileStore::SetStorageProblem(why ? why : "the browser's storage failed");
}
