// The preferences' change count, which readers trust to tell them when a value they kept may
// read differently: every kind of change on either store moves it, and so do a profile being
// opened and PlayerPrefs taking another store.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"

namespace paddock {
namespace {

struct ChangeCase {
    const char* name;
    std::function<void(IPreferencesStore&)> change;
};

const ChangeCase kChanges[] = {
    {"int written", [](IPreferencesStore& s) { s.SetInt("laps", 5); }},
    {"float written", [](IPreferencesStore& s) { s.SetFloat("laps", 0.5f); }},
    {"string written", [](IPreferencesStore& s) { s.SetString("name", "Ada"); }},
    {"key deleted", [](IPreferencesStore& s) { s.DeleteKey("laps"); }},
    {"absent key deleted", [](IPreferencesStore& s) { s.DeleteKey("nothing"); }},
    {"all deleted", [](IPreferencesStore& s) { s.DeleteAll(); }},
};

TEST(PreferencesChanges, EveryChangeOfEitherStoreMovesTheCount) {
    Debug::SetPrintEnabled(false);
    test::TempDir dir;
    MemoryPreferencesStore memory;
    SqliteStore file(dir.File("profile.sqlite"));
    for (IPreferencesStore* store :
         {static_cast<IPreferencesStore*>(&memory), static_cast<IPreferencesStore*>(&file)}) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::string(store == &memory ? "memory: " : "file: ") + c.name);
            store->SetInt("laps", 3);
            const uint64_t before = PlayerPrefs::Changes();
            c.change(*store);
            EXPECT_NE(PlayerPrefs::Changes(), before);
        }
        // Neither reading nor writing the file changes what a reader sees.
        const uint64_t before = PlayerPrefs::Changes();
        store->GetInt("laps");
        store->HasKey("name");
        store->Flush();
        store->Save();
        EXPECT_EQ(PlayerPrefs::Changes(), before);
    }
    Debug::SetPrintEnabled(true);
}

TEST(PreferencesChanges, OpeningAProfileAndSwitchingStoresMoveTheCount) {
    Debug::SetPrintEnabled(false);
    test::TempDir dir;
    const std::string path = dir.File("profile.sqlite");
    {
        SqliteStore first(path);
        first.SetInt("laps", 7);
    }
    uint64_t before = PlayerPrefs::Changes();
    auto file = std::make_unique<SqliteStore>(path);
    EXPECT_NE(PlayerPrefs::Changes(), before) << "the loaded values";

    before = PlayerPrefs::Changes();
    PlayerPrefs::SetStore(file.get());
    EXPECT_NE(PlayerPrefs::Changes(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("laps"), 7);

    before = PlayerPrefs::Changes();
    file.reset();  // a store going away takes itself out of PlayerPrefs
    EXPECT_NE(PlayerPrefs::Changes(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("laps", -1), -1);
    Debug::SetPrintEnabled(true);
}

}  // namespace
}  // namespace paddock
