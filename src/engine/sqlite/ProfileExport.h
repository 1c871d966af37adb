#pragma once
// The whole profile in one portable file, to carry a driver to another machine: every key with
// its type and value. An export is a copy, never a second live save; the game reads it only
// to import it.
//
// The file: "PADDOCK PROFILE\n", the format version (u32), the profile layout version of the
// game that wrote it (u32), the payload's size (u64), the payload (the key count, then each key,
// its type and its value, in key order), and the SHA-256 of everything before it.
// Little-endian throughout.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/IPreferencesStore.h"

namespace paddock {

class SqliteStore;

class ProfileExport {
  public:
    static constexpr uint32_t kFormatVersion = 1;

    static std::string Serialize(const std::vector<PreferenceEntry>& entries, uint32_t layout);
    /// Null with the reason when `bytes` are not a whole, undamaged export this game can read;
    /// `layout` is the profile layout of the game reading it.
    static std::optional<std::vector<PreferenceEntry>> Parse(const std::string& bytes,
                                                             uint32_t layout, std::string& error);

    /// Writes every key of `store` to `path` (beside it first, then moved over).
    static bool Export(const SqliteStore& store, const std::string& path, std::string& error);

    enum class Imported {
        Done,      ///< the profile now holds exactly the file's keys
        Refused,   ///< the file cannot be used; nothing was changed
        NotEmpty,  ///< the profile holds keys and `replace` was not given; nothing was changed
        NotSaved,  ///< the profile cannot be written; nothing was changed
    };
    /// Reads and checks the whole file first; only then replaces every key of `store` by the
    /// file's, in one transaction. `message` says what happened.
    static Imported Import(const std::string& path, SqliteStore& store, bool replace,
                           std::string& message);
};

}  // namespace paddock
