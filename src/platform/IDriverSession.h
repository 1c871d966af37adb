#pragma once
// The driver the game plays as, and the other drivers of the installation, as the menu sees
// them: the menu lists, makes, renames and deletes drivers, switches to another one, and
// exports or imports the current driver's profile through this. The executable installs one;
// without it (a test scene, a replay) the menu's drivers screen says so and does nothing.
#include <string>
#include <vector>

namespace paddock {

class IDriverSession {
  public:
    virtual ~IDriverSession() = default;

    /// The name of the driver being played.
    virtual std::string Current() const = 0;
    /// Every driver's name, in alphabetical order.
    virtual std::vector<std::string> List() const = 0;
    /// The folder holding the drivers' profiles; exports go into its "exports" folder.
    virtual std::string DataFolder() const = 0;

    // Each of these returns false with the reason for the player in `error`, having changed
    // nothing.
    virtual bool Create(const std::string& name, std::string& error) = 0;
    /// Saves and lets go of the current driver's profile and opens `name`'s in its place;
    /// PlayerPrefs reads from it afterwards.
    virtual bool Switch(const std::string& name, std::string& error) = 0;
    /// Refused for the driver being played and for one another copy of the game plays as.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool Delete(const std::string& name, std::string& error) = 0;

    /// Writes every key of the current profile to `path`.
    virtual bool Export(const std::string& path, std::string& message) = 0;
    enum class Imported {
        Done,      ///< the current profile now holds exactly the file's keys
        Refused,   ///< the file cannot be used; nothing was changed
        NotEmpty,  ///< the profile holds keys and `replace` was not given; nothing was changed
        NotSaved,  ///< the profile cannot be written; nothing was changed
    };
    /// Checks the whole file, then replaces every key of the current profile with it.
    virtual Imported Import(const std::string& path, bool replace, std::string& message) = 0;

    /// The session the game runs with, or null.
    static IDriverSession* installed() { return installed_; }
    static void Install(IDriverSession* session) { installed_ = session; }

  private:
    inline static IDriverSession* installed_ = nullptr;
};

}  // namespace paddock
