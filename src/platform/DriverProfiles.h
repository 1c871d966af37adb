#pragma once
// The drivers of one installation: one profile file per driver, "<name>.sqlite", in the data
// folder. Which one plays is remembered by the files themselves: without a choice the game takes
// the one used last (the newest modification time), and choosing one touches it.
//
// Only the files are handled here; opening one is the profile store's business. A driver's
// file moves or goes together with its write-ahead log and index ("-wal", "-shm"), which may
// still hold the driver's latest changes.
#include <filesystem>
#include <string>
#include <vector>

namespace paddock {

class DriverProfiles {
  public:
    static constexpr const char* kExtension = ".sqlite";
    /// The name of the profile a fresh installation starts with.
    static constexpr const char* kDefaultName = "profile";
    static constexpr size_t kMaxNameLength = 32;

    explicit DriverProfiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// The drivers' names in alphabetical order.
    std::vector<std::string> List() const;
    std::string PathOf(const std::string& name) const;
    bool Exists(const std::string& name) const;
    /// The driver used last, or the default name when the folder holds none.
    std::string MostRecent() const;
    /// Marks `name` as the one used last.
    bool Choose(const std::string& name, std::string& error) const;

    /// Empty when `name` may name a driver; otherwise why not. Letters, digits, spaces, '-' and
    /// '_' (any letters of UTF-8 too), at most kMaxNameLength bytes, not only spaces.
    static std::string CheckName(const std::string& name);

    /// A new, empty driver (the store fills the file when it first opens it).
    bool Create(const std::string& name, std::string& error) const;
    /// Refused when `to` exists or `from` does not; nothing is moved then.
    bool Rename(const std::string& from, const std::string& to, std::string& error) const;
    /// Removes the driver's file with its log and index.
    bool Delete(const std::string& name, std::string& error) const;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

}  // namespace paddock
