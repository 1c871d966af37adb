/*
 * Reads and writes the values a race settles, through the game's own store, so that whole profiles
 * can be compared. Read first has SQLite check the file and only then opens the store; any failure
 * gives no snapshot and a reason in `error`. WriteNew uses the same keys, built by the small
 * helpers, so both sides agree on where each value lives.
 */
#include "SettlementSnapshot.h"

#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "engine/sqlite/SqliteStore.h"

namespace paddock {

namespace {

// For track 1 this gives "TRACK1PLAYED".
std::string PlayedKey(int trackNumber) {
    return "TRACK" + std::to_string(trackNumber) + "PLAYED";
}
std::string RacerKey(int n) {
    return "opponent" + std::to_string(n) + "points";
}
std::string TeamKey(int k) {
    return "team" + std::to_string(k) + "points";
}

// SQLite's own verdict on every page and index of the file, its log included.
bool IntegrityOk(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    // Read-write: a log left by a killed writer is recovered, as the game's next start would.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a handle, which holds the fuller message and has to be
        // closed; closing a null one does nothing.
        error = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string verdict;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    // A sound database gives the single row "ok". Otherwise each problem has its own row, and they
    // are joined into one line.
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (!verdict.empty()) verdict += "; ";
        verdict += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc != SQLITE_OK) verdict = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // An empty verdict fails here too, as when stepping ends without a row.
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        return false;
    }
    return true;
}

}  // namespace

std::optional<SettlementSnapshot> SettlementSnapshot::Read(const std::string& path, int trackNumber,
                                                           std::string& error) {
    if (!std::filesystem::exists(path)) {
        error = "no profile file";
        return std::nullopt;
    }
    // The check closes its connection before the store opens the same file.
    if (!IntegrityOk(path, error)) return std::nullopt;
    // Through the game's own store, so the values read are those the game would read.
    SqliteStore store(path);
    if (!store.IsPersistent()) {
        error = "the game's store could not open the profile";
        return std::nullopt;
    }
    SettlementSnapshot s;
    // A key that is not stored reads as 0, here and for all values below.
    s.currency = store.GetInt("Currency").value_or(0);
    s.played = store.GetInt(PlayedKey(trackNumber)).value_or(0);
    // Keys count from 1 and entries from 0: "opponent1points" goes to entry 0.
    for (int n = 1; n <= 18; ++n) s.racerPoints[n - 1] = store.GetInt(RacerKey(n)).value_or(0);
    for (int k = 1; k <= 9; ++k) s.teamPoints[k - 1] = store.GetInt(TeamKey(k)).value_or(0);
    return s;
}

void SettlementSnapshot::WriteNew(const std::string& path, int trackNumber) const {
    SqliteStore store(path);
    store.SetInt("Currency", currency);
    store.SetInt(PlayedKey(trackNumber), played);
    for (int n = 1; n <= 18; ++n) store.SetInt(RacerKey(n), racerPoints[n - 1]);
    for (int k = 1; k <= 9; ++k) store.SetInt(TeamKey(k), teamPoints[k - 1]);
    store.Flush();
}

bool SettlementSnapshot::TeamsMatchDrivers() const {
    for (int k = 1; k <= 9; ++k) {
        // Team k owns the racers 2k - 1 and 2k: entries 0 and 1 for team 1, 16 and 17 for team 9.
        if (teamPoints[k - 1] != racerPoints[2 * k - 2] + racerPoints[2 * k - 1]) return false;
    }
    return true;
}

std::string SettlementSnapshot::Describe() const {
    std::ostringstream out;
    out << "money " << currency << ", played " << played << ", drivers";
    for (int p : racerPoints) out << ' ' << p;
    out << ", teams";
    for (int p : teamPoints) out << ' ' << p;
    return out.str();
}

}  // namespace paddock
