#include "engine/sqlite/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"

namespace paddock {

namespace fs = std::filesystem;

namespace {

// Opening waits a while for another writer; a frame's flush never waits (it tries again a few
// frames later), and the flush at quit waits up to FinalFlush's bound.
constexpr int kOpenBusyTimeoutMs = 2000;
// A lock held by another program for this many tries in a row (about a second and a half of
// frames, the tries spaced out as below) is said on screen; shorter ones pass unseen.
constexpr int kBusyTriesBeforeNotice = 8;
// After the n-th failure in a row, 2^(n-1) - 1 frames pass before the next try, at most this.
constexpr int kMaxFlushesSkipped = 31;
constexpr std::chrono::milliseconds kQuitRetryPause{50};

// A SQLite 3 file starts with exactly these 16 bytes, the closing zero included, so TryOpen
// compares the whole array and not a C string.
constexpr char kSqliteMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// CheckSchema compares the column names in this order, so a change to the columns here must be
// made there too, or the next start rejects the file.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"  // 'int', 'float' or 'string'
    " value"                // no declared type: SQLite keeps exactly what is bound
    ") WITHOUT ROWID";

// Replaces the type together with the value: a key that goes from int to string would otherwise
// keep the label 'int', and LoadRows ignores a row whose label and storage disagree.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.append(1, '"').append(s).append(1, '"');
    return quoted;
}

// UTC to the second. Two calls within one second give the same text, which MoveAside resolves with
// a counter.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

// Looks at the path itself without following a link, so a dangling symlink still counts as a name
// that is taken.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's message with what it means for the player in front of it, where that is plainer.
std::string Explain(int rc, const char* message) {
    const char* plain = nullptr;
    switch (rc & 0xff) {
        case SQLITE_READONLY:
            plain = "the profile file is read-only";
            break;
        case SQLITE_FULL:
            plain = "the disk is full";
            break;
        case SQLITE_IOERR:
            plain = "the disk could not be written or read";
            break;
        case SQLITE_CANTOPEN:
            plain = "the profile file cannot be opened";
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            plain = "no permission to use the profile file";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            plain = "another program is using the profile";
            break;
        case SQLITE_NOMEM:
            plain = "out of memory";
            break;
        case SQLITE_CORRUPT:
            plain = "the file is damaged";
            break;
        default:
            break;
    }
    const std::string text = message ? message : sqlite3_errstr(rc);
    return plain ? std::string(plain) + " (" + text + ")" : text;
}

}  // namespace

const std::vector<SqliteStore::Migration>& SqliteStore::Migrations() {
    // A later layout appends its step here, e.g. {"best times keyed by track number", "..."}.
    static const std::vector<Migration> steps;
    return steps;
}

SqliteStore::SqliteStore(std::string path) : SqliteStore(std::move(path), Migrations()) {}

SqliteStore::SqliteStore(std::string path, std::vector<Migration> migrations)
    : path_(std::move(path)), migrations_(std::move(migrations)) {
    Open();
    NoteChange();  // the values just loaded
}

SqliteStore::~SqliteStore() {
    // Nobody may reach a store that is gone through the game's preferences.
    if (&PlayerPrefs::store() == this) PlayerPrefs::SetStore(nullptr);
    // A final flush that already waited its time, and told its caller, is not waited for or
    // reported twice.
    const bool told = gaveUp_;
    FinalFlush(told ? std::chrono::milliseconds(0) : kQuitWait);
    if (db_ && HasPendingChanges() && !told) {
        Debug::LogError("Profile " + path_ +
                        ": the last changes could not be written before quitting (" + lastError_ +
                        ").");
    }
    Close();
}

// --- Opening --------------------------------------------------------------------------------

void SqliteStore::Open() {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Ok) return;

    if (result == OpenResult::NotAProfile) {
        std::string movedTo;
        std::string moveError;
        if (!MoveAside(movedTo, moveError)) {
            Debug::LogError("Profile " + path_ + " is not a readable profile (" + reason +
                            ") and could not be moved aside (" + moveError +
                            "); the file is left as it is and this session will not save "
                            "anything.");
            problem_ = "Saving is off: the profile is damaged and could not be moved aside.";
            return;
        }
        Debug::LogError("Profile " + path_ + " is not a readable profile (" + reason +
                        "); moved it to " + movedTo + " and started a fresh profile.");
        result = TryOpen(reason);
        if (result == OpenResult::Ok) return;
    }

    const std::string off = std::string(Exists(path_) ? "the file is left as it is and " : "") +
                            "saving is off: nothing changed in this session will be saved" +
                            (cache_.empty() ? "" : " (the values read from it are in use)") + ".";
    switch (result) {
        case OpenResult::InUse:
            Debug::LogError("Profile " + path_ + " is in use by another process; " + off);
            problem_ = "Saving is off: another program is using the profile.";
            break;
        case OpenResult::Newer:
            Debug::LogError("Profile " + path_ + " " + reason + "; " + off);
            problem_ = "Saving is off: the profile is from a newer version of the game.";
            break;
        default:
            Debug::LogError("Cannot open or create profile " + path_ + ": " + reason + "; " + off);
            problem_ = "Saving is off: " + reason + ".";
            break;
    }
}

SqliteStore::OpenResult SqliteStore::Judge(int rc, std::string& reason) const {
    reason = Explain(rc, db_ ? sqlite3_errmsg(db_) : nullptr);
    // Only SQLite's own verdict on the bytes condemns a file; anything else may pass.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return OpenResult::NotAProfile;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenResult::InUse;
        default:
            return OpenResult::Failed;
    }
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& reason) {
    Close();
    cache_.clear();
    dirty_.clear();
    clearOnFlush_ = false;
    loaded_ = false;

    const fs::path file(path_);
    std::error_code ec;
    if (file.has_parent_path() && !fs::create_directories(file.parent_path(), ec) && ec) {
        reason = "the profile's folder cannot be made (" + ec.message() + ")";
        return OpenResult::Failed;
    }

    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        reason = "the profile is not a regular file";
        return OpenResult::Failed;
    }
    if (existed) {
        // Anything but a SQLite header is rejected before SQLite may write to the file.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            reason = std::string("the file cannot be read (") + std::strerror(errno) + ")";
            return OpenResult::Failed;
        }
        std::array<char, sizeof kSqliteMagic> head{};
        in.read(head.data(), head.size());
        const std::streamsize got = in.gcount();
        if (in.bad()) {
            reason = "the file cannot be read";
            return OpenResult::Failed;
        }
        if (got > 0 && (got < static_cast<std::streamsize>(head.size()) ||
                        std::memcmp(head.data(), kSqliteMagic, head.size()) != 0)) {
            reason = "file is not a database";
            return OpenResult::NotAProfile;
        }
    }

    // Without a file there was nothing to condemn: whatever fails then is the place.
    auto judge = [&](int rc) {
        const OpenResult r = Judge(rc, reason);
        return r == OpenResult::NotAProfile && !existed ? OpenResult::Failed : r;
    };
    auto fail = [&](OpenResult r) {
        Close();
        // Values read in full from a sound file stay for the session; a file that is rejected,
        // or that a newer game wrote, lends none.
        if (!loaded_ || r == OpenResult::NotAProfile || r == OpenResult::Newer) {
            cache_.clear();
            loaded_ = false;
        }
        return r;
    };

    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(judge(rc));
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // While the file is being judged, closing must not checkpoint a log into it: a file we
    // reject is moved aside exactly as it was found, one we cannot use is left so.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // quick_check reads every page, so damage anywhere is found now and not mid-race.
    {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return fail(judge(rc));
        rc = sqlite3_step(check);
        std::string verdict;
        OpenResult r = OpenResult::Ok;
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
        } else {
            r = judge(rc);
        }
        sqlite3_finalize(check);
        if (r != OpenResult::Ok) return fail(r);
        if (verdict != "ok") {
            reason = "database is damaged: " + verdict;
            return fail(OpenResult::NotAProfile);
        }
    }

    bool fresh = false;
    OpenResult r = CheckSchema(fresh, reason);
    if (r != OpenResult::Ok) return fail(r);

    int stored = 0;
    r = ReadVersion(stored, reason);
    if (r != OpenResult::Ok) return fail(r);
    if (stored > version()) {
        reason = "was written by a newer version of the game (profile format " +
                 std::to_string(stored) + "; this one reads formats up to " +
                 std::to_string(version()) + ")";
        return fail(OpenResult::Newer);
    }
    // Profiles from before the format was numbered carry 0 and have the first layout.
    const int from = fresh ? 0 : std::max(stored, kFirstVersion);
    // A profile that needs no step is read before anything is written, so that a file that
    // turns out not to take writes still gives the session its values.
    if (!fresh && from == version()) {
        r = LoadRows(reason);
        if (r != OpenResult::Ok) return fail(r);
        loaded_ = true;
    }

    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = Explain(SQLITE_READONLY, nullptr);
        return fail(OpenResult::Failed);
    }
    char* error = nullptr;
    auto exec = [&](const char* sql) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        error = nullptr;
        return rc == SQLITE_OK;
    };
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) {
        return fail(judge(rc));
    }
    if (fresh || stored != version()) {
        r = Migrate(fresh, from, reason);
        if (r != OpenResult::Ok) return fail(r);
    }
    if (!loaded_) {
        r = LoadRows(reason);
        if (r != OpenResult::Ok) return fail(r);
        loaded_ = true;
    }
    if (!Prepare()) return fail(judge(sqlite3_errcode(db_)));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::CheckSchema(bool& fresh, std::string& reason) {
    fresh = false;
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &info, nullptr);
    if (rc != SQLITE_OK) return Judge(rc, reason);
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 0);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    OpenResult r = rc == SQLITE_DONE ? OpenResult::Ok : Judge(rc, reason);
    sqlite3_finalize(info);
    if (r != OpenResult::Ok) return r;

    if (columns == std::vector<std::string>{"key", "type", "value"}) return OpenResult::Ok;
    if (!columns.empty()) {
        reason = "its prefs table has an unexpected layout";
        return OpenResult::NotAProfile;
    }

    // No table yet: a new, empty file gets one; some other program's database is left alone.
    sqlite3_stmt* count = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &count, nullptr);
    if (rc != SQLITE_OK) return Judge(rc, reason);
    rc = sqlite3_step(count);
    const sqlite3_int64 objects = rc == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    r = rc == SQLITE_ROW ? OpenResult::Ok : Judge(rc, reason);
    sqlite3_finalize(count);
    if (r != OpenResult::Ok) return r;
    if (objects > 0) {
        reason = "it is a database without a prefs table";
        return OpenResult::NotAProfile;
    }
    fresh = true;
    return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::ReadVersion(int& stored, std::string& reason) {
    sqlite3_stmt* pragma = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &pragma, nullptr);
    if (rc != SQLITE_OK) return Judge(rc, reason);
    rc = sqlite3_step(pragma);
    stored = rc == SQLITE_ROW ? sqlite3_column_int(pragma, 0) : 0;
    const OpenResult r = rc == SQLITE_ROW ? OpenResult::Ok : Judge(rc, reason);
    sqlite3_finalize(pragma);
    return r;
}

SqliteStore::OpenResult SqliteStore::Migrate(bool fresh, int from, std::string& reason) {
    auto exec = [&](const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    };
    // A step that fails leaves the file as it was: the steps, the new table and the version
    // stamp are one transaction.
    auto undo = [&](int rc, const std::string& what) {
        OpenResult r = Judge(rc, reason);
        reason = what + reason;
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        // Steps run on a file quick_check passed: a failing one is ours to fix, not the
        // player's file to move aside.
        return r == OpenResult::NotAProfile ? OpenResult::Failed : r;
    };
    int rc = exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return undo(rc, "");
    if (fresh) {
        rc = exec(kCreateTable);
        if (rc != SQLITE_OK) return undo(rc, "");
        from = kFirstVersion;
    }
    for (int v = from; v < version(); ++v) {
        const Migration& step = migrations_[static_cast<size_t>(v - kFirstVersion)];
        rc = exec(step.sql);
        if (rc != SQLITE_OK) {
            return undo(rc, "updating it to format " + std::to_string(v + 1) + " (" +
                                step.description + ") failed: ");
        }
    }
    rc = exec("PRAGMA user_version = " + std::to_string(version()));
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc != SQLITE_OK) return undo(rc, "");
    if (!fresh && from < version()) {
        Debug::Log("Profile " + path_ + " updated from format " + std::to_string(from) + " to " +
                   std::to_string(version()) + ".");
    }
    return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::LoadRows(std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return Judge(rc, reason);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string key(keyText ? keyText : "", sqlite3_column_bytes(select, 0));
        const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string_view type = typeText ? typeText : "";
        const int storage = sqlite3_column_type(select, 2);

        Value value;
        if (type == "int" && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                value = static_cast<int32_t>(v);
            }
        } else if (type == "float" && storage == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == "float" && storage == SQLITE_INTEGER) {
            // A NaN cannot be a SQLite REAL, so such a float is kept as its bit pattern.
            const sqlite3_int64 bits = sqlite3_column_int64(select, 2);
            if (bits >= 0 && bits <= std::numeric_limits<uint32_t>::max()) {
                value = std::bit_cast<float>(static_cast<uint32_t>(bits));
            }
        } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const void* bytes = storage == SQLITE_TEXT ? sqlite3_column_text(select, 2)
                                                       : sqlite3_column_blob(select, 2);
            const int size = sqlite3_column_bytes(select, 2);
            value = std::string(static_cast<const char*>(bytes), bytes ? size : 0);
        }
        if (std::holds_alternative<std::monostate>(value)) {
            // Left in the file untouched; the key reads as absent until the game writes it.
            Debug::LogWarning("Profile " + path_ + ": key " + Quoted(key) +
                              " has an unreadable value and is ignored.");
            continue;
        }
        cache_[key].value = std::move(value);
    }
    const OpenResult r = rc == SQLITE_DONE ? OpenResult::Ok : Judge(rc, reason);
    sqlite3_finalize(select);
    if (r != OpenResult::Ok) cache_.clear();
    return r;
}

// Stops at the first statement that fails; those already made are finalized by the Close in
// TryOpen's failure path.
bool SqliteStore::Prepare() {
    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) ==
               SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
           prepare("ROLLBACK", &rollback_) && prepare(kUpsert, &upsert_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &delete_) &&
           prepare("DELETE FROM prefs", &deleteAll_);
}

// May be called in any state and repeatedly, since finalizing a null statement does nothing.
// Statements go first because a connection closed by sqlite3_close_v2 lingers until its last
// statement is finalized. Setting db_ to null is also what tells the rest of the class that there
// is no file.
void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteStore::MoveAside(std::string& movedTo, std::string& reason) {
    const std::string stem = path_ + ".corrupt-" + Timestamp();
    movedTo = stem;
    // Renaming replaces an existing target on POSIX, so a free name is needed or an earlier
    // rescued file would be lost. If the stem is taken, the names tried are stem-1, stem-2 and so
    // on; the log's name is checked as well.
    for (int n = 1; Exists(movedTo) || Exists(movedTo + "-wal"); ++n) {
        movedTo = stem + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path_, movedTo, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // The log and index files belong to the old file; left here, SQLite would replay the old
    // log into the fresh profile.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path_ + suffix;
        if (!Exists(side)) continue;
        fs::rename(side, movedTo + suffix, ec);
        if (ec) {
            // The main file has already moved at this point. Open sees the failure and creates
            // nothing, so the log left behind meets no new database.
            reason = "moved the file to " + movedTo + " but not " + side + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// --- Reads ----------------------------------------------------------------------------------

const SqliteStore::Value* SqliteStore::Find(const std::string& key) const {
    // The result points into the cache and is good only until that entry is erased. It may hold
    // monostate, which callers must treat as absent.
    auto it = cache_.find(std::string_view(key));
    return it == cache_.end() ? nullptr : &it->second.value;
}

// A key erased this frame stays in the cache as a marker until the flush, yet must read as missing
// at once.
bool SqliteStore::HasKey(const std::string& key) const {
    const Value* v = Find(key);
    return v && !std::holds_alternative<std::monostate>(*v);
}

// The stored type must match exactly: a key written as a float gives nullopt here and is not
// converted.
std::optional<int32_t> SqliteStore::GetInt(const std::string& key) const {
    const Value* v = Find(key);
    if (const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr) return *i;
    return std::nullopt;
}

std::optional<float> SqliteStore::GetFloat(const std::string& key) const {
    const Value* v = Find(key);
    if (const float* f = v ? std::get_if<float>(v) : nullptr) return *f;
    return std::nullopt;
}

std::optional<std::string> SqliteStore::GetString(const std::string& key) const {
    const Value* v = Find(key);
    if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::nullopt;
}

std::vector<PreferenceEntry> SqliteStore::Entries() const {
    std::vector<PreferenceEntry> out;
    for (const auto& [key, entry] : cache_) {
        if (const auto* i = std::get_if<int32_t>(&entry.value)) {
            out.push_back({key, *i});
        } else if (const auto* f = std::get_if<float>(&entry.value)) {
            out.push_back({key, *f});
        } else if (const auto* s = std::get_if<std::string>(&entry.value)) {
            out.push_back({key, *s});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.key < b.key; });
    return out;
}

// --- Writes ---------------------------------------------------------------------------------

SqliteStore::Entry& SqliteStore::Touch(const std::string& key) {
    // Queues an entry only on its first change since the last flush: three writes to one key in a
    // frame make one queue entry and one upsert, with the last value. The caller must set the
    // value, since a new entry starts as monostate and would be flushed as a deletion.
    auto [it, inserted] = cache_.try_emplace(key);
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
    return it->second;
}

void SqliteStore::WriteInt(const std::string& key, int32_t value) {
    Touch(key).value = value;
}
void SqliteStore::WriteFloat(const std::string& key, float value) {
    Touch(key).value = value;
}
void SqliteStore::WriteString(const std::string& key, const std::string& value) {
    Touch(key).value = value;
}

void SqliteStore::Erase(const std::string& key) {
    // Also for a key not in memory: an unreadable row of that name goes from the file too.
    Touch(key).value = std::monostate{};
}

// The queue goes together with the cache because its pointers would dangle. Single erasures
// waiting in it are no longer needed, as the flag makes the next flush delete every row; writes
// made after this call are queued anew and survive.
void SqliteStore::EraseAll() {
    cache_.clear();
    dirty_.clear();
    clearOnFlush_ = true;
}

bool SqliteStore::HasPendingChanges() const {
    return clearOnFlush_ || !dirty_.empty();
}

bool SqliteStore::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        lastErrorCode_ = rc;
        lastError_ = sqlite3_errmsg(db_);
    }
    sqlite3_reset(stmt);
    return ok;
}

// SQLITE_STATIC makes SQLite keep the pointers without copying, so key and value must stay
// unchanged until Step returns. Flush passes references into cache entries, which do.
bool SqliteStore::WriteEntry(const std::string& key, const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(delete_);
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
        // A float widens to a double exactly; SQLite would store a NaN as NULL, so it keeps
        // its bits instead.
        if (std::isnan(*f)) {
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(*f));
        } else {
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        }
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(upsert_);
}

bool SqliteStore::TryWrite() {
    // Everything pending, whichever frames wrote it, goes in this one transaction or not at all.
    bool ok = Step(begin_);
    if (ok && clearOnFlush_) ok = Step(deleteAll_);
    for (size_t i = 0; ok && i < dirty_.size(); ++i) {
        ok = WriteEntry(dirty_[i]->first, dirty_[i]->second.value);
    }
    if (ok) ok = Step(commit_);
    if (!ok) {
        const std::string error = lastError_;
        const int code = lastErrorCode_;
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        lastError_ = error;
        lastErrorCode_ = code;
        ++failedWrites_;
        flushesToSkip_ = std::min((1 << std::min(failedWrites_ - 1, 5)) - 1, kMaxFlushesSkipped);
        if (failedWrites_ == 1) {
            Debug::LogError("Could not write profile " + path_ + " (" + error +
                            "); the changes are kept and written as soon as it works again.");
        }
        if (!IsBusy(code)) {
            problem_ = "Saving is failing: " + Explain(code, error.c_str()) +
                       "; the changes are kept and tried again.";
        } else if (failedWrites_ >= kBusyTriesBeforeNotice) {
            problem_ =
                "Saving is waiting: another program is using the profile; the changes are "
                "kept.";
        }
        return false;
    }
    if (failedWrites_ > 0) {
        Debug::Log("Profile " + path_ + " written again after the earlier failure.");
    }
    failedWrites_ = 0;
    flushesToSkip_ = 0;
    problem_.clear();
    ForgetPending();
    return true;
}

void SqliteStore::ForgetPending() {
    for (Cache::value_type* node : dirty_) {
        node->second.dirty = false;
        if (std::holds_alternative<std::monostate>(node->second.value)) {
            cache_.erase(cache_.find(std::string_view(node->first)));
        }
    }
    dirty_.clear();
    clearOnFlush_ = false;
}

void SqliteStore::Flush() {
    if (!HasPendingChanges()) return;
    if (!db_) {
        // Without a file (reported when opening) there is nowhere to write: the values stay in
        // memory and the bookkeeping is dropped.
        lost_ = true;
        ForgetPending();
        return;
    }
    if (flushesToSkip_ > 0) {
        --flushesToSkip_;
        return;
    }
    TryWrite();
}

bool SqliteStore::FinalFlush(std::chrono::milliseconds wait) {
    if (!db_ || !HasPendingChanges()) {
        Flush();
        return !HasUnsavedChanges();
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A lock is waited for inside SQLite; anything else gets a short pause between tries.
        sqlite3_busy_timeout(db_, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (TryWrite()) break;
        const auto now = Clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(kQuitRetryPause, deadline - now));
    }
    sqlite3_busy_timeout(db_, 0);
    flushesToSkip_ = 0;
    gaveUp_ = HasPendingChanges();
    if (gaveUp_) {
        problem_ = "Saving failed: " + Explain(lastErrorCode_, lastError_.c_str()) +
                   "; the last changes are not in the profile.";
    }
    return !HasUnsavedChanges();
}

void SqliteStore::Save() {
    if (!db_) {
        if (HasPendingChanges()) {
            lost_ = true;
            ForgetPending();
        }
        Debug::LogError("Profile not saved: no profile file could be opened at " + path_ + ".");
        return;
    }
    // At once, whatever the spacing of the frames' tries; a failure is reported by TryWrite.
    if (HasPendingChanges() && !TryWrite()) return;
    // Under synchronous=NORMAL a commit reaches the log but is not synced; a checkpoint syncs
    // it, so what the game asked to save survives a power cut as well.
    int logFrames = 0;
    int copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Debug::LogWarning("Profile " + path_ + ": checkpoint failed (" + sqlite3_errmsg(db_) +
                          ").");
    }
}

// --- Location -------------------------------------------------------------------------------

std::string SqliteStore::DefaultProfilePath() {
    fs::path base;
    // Per the XDG rules an empty or relative XDG_DATA_HOME is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // Without HOME the user database supplies the home directory. If that has no entry
            // either, the path becomes relative to the working directory.
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = home && *home ? fs::path(home) / ".local" / "share" : fs::path(".");
    }
    const fs::path dir = base / "paddock";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is returned even so; a store opened on it reports for itself that it cannot save.
    if (ec) {
        Debug::LogError("Cannot create the profile folder " + dir.string() + " (" + ec.message() +
                        ").");
    }
    return (dir / "profile.sqlite").string();
}

}  // namespace paddock
