/*
 * Keeps no list of drivers in memory: each call looks at the folder again, so the files on disk
 * are the only state. CheckName decides which names may become file names, PathOf turns a name
 * into a path, and the other methods build on these two. Choose and MostRecent are a pair, one
 * writing the modification time that the other compares. Calls that can fail return false and put
 * the reason in `error`.
 */
#include "platform/DriverProfiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace paddock {

namespace fs = std::filesystem;

namespace {

// The files that make up one driver's profile besides the main one.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Looks at the entry itself without following links, so a link whose target is gone still counts
// as present and its name as taken.
bool Present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

// Dots and slashes are refused, so a name can neither lead out of the folder nor bring its own
// extension. Bytes from 0x80 up pass as parts of UTF-8 letters, and the length is counted in
// bytes: 16 two-byte letters fill the limit of 32.
std::string DriverProfiles::CheckName(const std::string& name) {
    if (name.empty()) return "a driver needs a name";
    if (name.size() > kMaxNameLength) {
        return "a driver's name has at most " + std::to_string(kMaxNameLength) + " characters";
    }
    if (name.find_first_not_of(' ') == std::string::npos) return "a driver needs a name";
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == ' ' || u == '-' || u == '_' || u >= 0x80;
        if (!ok) return "a driver's name may hold letters, digits, spaces, '-' and '_' only";
    }
    return {};
}

std::vector<std::string> DriverProfiles::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be read sets `ec` at once, and the result is then an
    // empty list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // The log of "Ann" has the extension ".sqlite-wal", so side files drop out here.
        if (p.extension() != kExtension || !it->is_regular_file(ec)) continue;
        const std::string name = p.stem().string();
        // A file moved aside as damaged ("x.sqlite.corrupt-…") has another extension already.
        if (CheckName(name).empty()) names.push_back(name);
    }
    // The order is by byte value: "Zoe" comes before "ann".
    std::sort(names.begin(), names.end());
    return names;
}

// Doesn't check the name; Exists and Create run CheckName before they use the path.
std::string DriverProfiles::PathOf(const std::string& name) const {
    return (folder_ / (name + kExtension)).string();
}

bool DriverProfiles::Exists(const std::string& name) const {
    return CheckName(name).empty() && Present(PathOf(name));
}

std::string DriverProfiles::MostRecent() const {
    std::string newest = kDefaultName;
    fs::file_time_type newestTime = fs::file_time_type::min();
    for (const std::string& name : List()) {
        std::error_code ec;
        fs::file_time_type t = fs::last_write_time(PathOf(name), ec);
        if (ec) continue;
        // The log is written before the main file: a driver who played last may only have it.
        const fs::file_time_type wal = fs::last_write_time(PathOf(name) + "-wal", ec);
        // With the main file at 10:00 and its log at 10:05, the driver counts as used at 10:05. A
        // missing log sets `ec` and the main file's time stands.
        if (!ec && wal > t) t = wal;
        // Strictly later, so on a tie the name that List gives first is kept.
        if (t > newestTime) {
            newestTime = t;
            newest = name;
        }
    }
    return newest;
}

bool DriverProfiles::Choose(const std::string& name, std::string& error) const {
    if (!Exists(name)) {
        error = "there is no driver named '" + name + "'";
        return false;
    }
    std::error_code ec;
    // Touching the main file is enough, as MostRecent takes the later of its time and the log's.
    fs::last_write_time(PathOf(name), fs::file_time_type::clock::now(), ec);
    if (ec) {
        error = "the driver '" + name + "' cannot be marked as chosen (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool DriverProfiles::Create(const std::string& name, std::string& error) const {
    // Also clears an old `error`, since a good name gives an empty string.
    error = CheckName(name);
    if (!error.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (Present(PathOf(name))) {
        error = "there is a driver named '" + name + "' already";
        return false;
    }
    // Append mode makes the file when it is absent but never empties one that has appeared since
    // the check above.
    std::ofstream file(PathOf(name), std::ios::binary | std::ios::app);
    if (!file) {
        error = "the driver's file cannot be made in " + folder_.string();
        return false;
    }
    return true;
}

bool DriverProfiles::Rename(const std::string& from, const std::string& to,
                            std::string& error) const {
    if (!Exists(from)) {
        error = "there is no driver named '" + from + "'";
        return false;
    }
    error = CheckName(to);
    if (!error.empty()) return false;
    const std::string source = PathOf(from), target = PathOf(to);
    // Names that differ only in case are one file on some disks.
    std::error_code ec;
    // Renaming "ann" to "Ann" on a disk that ignores case finds the target present, yet it is the
    // source itself, so the rename may go on.
    const bool sameFile = Present(target) && fs::equivalent(source, target, ec);
    if (Present(target) && !sameFile) {
        error = "there is a driver named '" + to + "' already";
        return false;
    }
    // A log left behind under the new name would end up beside this driver's main file and be
    // taken for its own, so it is refused before anything moves.
    for (const char* side : kSideFiles) {
        if (Present(target + side) && !sameFile) {
            error = "a file of another profile named '" + to + "' is in the way (" + target + side +
                    ")";
            return false;
        }
    }
    // The log first: should the main file then fail to move, the profile is still whole
    // under its old name once the log is moved back.
    std::vector<std::string> moved;
    for (const char* side : kSideFiles) {
        if (!Present(source + side)) continue;
        fs::rename(source + side, target + side, ec);
        if (ec) break;
        moved.push_back(side);
    }
    if (!ec) fs::rename(source, target, ec);
    if (ec) {
        error = "the driver cannot be renamed (" + ec.message() + ")";
        std::error_code back;
        // Only files that did move go back. The separate error code keeps this apart from the
        // failure already described in `error`.
        for (const std::string& side : moved) fs::rename(target + side, source + side, back);
        return false;
    }
    return true;
}

bool DriverProfiles::Delete(const std::string& name, std::string& error) const {
    if (!Exists(name)) {
        error = "there is no driver named '" + name + "'";
        return false;
    }
    std::error_code ec;
    // The main file first: without it what is left is no profile, and the log would go next.
    fs::remove(PathOf(name), ec);
    if (ec) {
        error = "the driver cannot be deleted (" + ec.message() + ")";
        return false;
    }
    // Errors are ignored from here on: with the main file gone, List no longer shows the driver.
    for (const char* side : kSideFiles) fs::remove(PathOf(name) + side, ec);
    fs::remove(PathOf(name) + ".lock", ec);
    return true;
}

}  // namespace paddock
