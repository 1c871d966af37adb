#pragma once
// Static access to the preferences store. A read of an absent key gives the default, or the
// default of a stored value of another type.
#include <cstdint>
#include <string>

#include "platform/IPreferencesStore.h"

namespace paddock {

class PlayerPrefs {
  public:
    static bool HasKey(const std::string& key);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    /// Empty while saving works; otherwise why the profile is not being written.
    static std::string SavingProblem();

    /// Moves whenever any value read here may read differently (see IPreferencesStore).
    static uint64_t Changes() { return IPreferencesStore::Changes(); }

    /// The engine installs its store here; without one an in-memory store serves.
    static void SetStore(IPreferencesStore* store);
    static IPreferencesStore& store();
};

}  // namespace paddock
