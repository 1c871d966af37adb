/*
 * Builds a tree of real folders and linked files, lets a case change paths in it, and undoes the
 * changes. Each changing method notes its path in touched_, and Restore() rebuilds just those
 * paths from the original, so one mirror can serve many cases without being made anew.
 */
#include "ContentMirror.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace paddock::fuzz {

namespace fs = std::filesystem;

ContentMirror::ContentMirror(fs::path original, fs::path scratch)
    : original_(fs::absolute(std::move(original))), scratch_(fs::absolute(std::move(scratch))) {
    if (!fs::is_directory(original_))
        throw std::runtime_error(original_.string() + ": no such folder");
    fs::remove_all(scratch_);
    MirrorTree(original_, scratch_);
}

ContentMirror::~ContentMirror() {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
}

fs::path ContentMirror::Inside(const std::string& relative) const {
    fs::path p = fs::path(relative).lexically_normal();
    // Normalising first exposes a climb hidden in the middle: "a/../../b" becomes "../b" and is
    // refused.
    if (p.empty() || p.is_absolute() || *p.begin() == "..")
        throw std::runtime_error("'" + relative + "' is not a path inside the content");
    return scratch_ / p;
}

void ContentMirror::MirrorTree(const fs::path& from, const fs::path& to) {
    if (fs::is_directory(from)) {
        fs::create_directories(to);
        for (const fs::directory_entry& e : fs::directory_iterator(from)) {
            MirrorTree(e.path(), to / e.path().filename());
        }
    } else if (fs::exists(from)) {
        fs::create_symlink(from, to);
    }
}

void ContentMirror::Unlink(const fs::path& p) {
    // Links and what a case made are removed; never anything a link points at.
    const fs::file_status s = fs::symlink_status(p);
    // The status is that of the link itself, so a link to a folder is not taken for a folder and
    // emptied.
    if (fs::is_directory(s)) {
        fs::remove_all(p);
    } else if (fs::exists(s) || fs::is_symlink(s)) {
        fs::remove(p);
    }
}

void ContentMirror::Replace(const std::string& relative, const std::string& bytes) {
    const fs::path p = Inside(relative);
    // Noted before anything is changed, so Restore() also covers a write that fails halfway.
    touched_.insert(relative);
    Unlink(p);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(p.string() + ": cannot be written");
}

void ContentMirror::ReplaceWithFolder(const std::string& relative) {
    const fs::path p = Inside(relative);
    touched_.insert(relative);
    Unlink(p);
    fs::create_directories(p);
}

void ContentMirror::Remove(const std::string& relative) {
    touched_.insert(relative);
    Unlink(Inside(relative));
}

void ContentMirror::Detach(const std::string& relative) {
    const fs::path p = Inside(relative);
    touched_.insert(relative);
    const fs::file_status s = fs::symlink_status(p);
    if (fs::is_symlink(s)) {
        fs::remove(p);
    } else if (fs::is_directory(s)) {
        // The links are gathered first and removed afterwards, so the tree does not change under
        // the iterator that walks it.
        std::vector<fs::path> links;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(p)) {
            if (e.is_symlink()) links.push_back(e.path());
        }
        for (const fs::path& l : links) fs::remove(l);
    }
}

void ContentMirror::Restore() {
    for (const std::string& relative : touched_) {
        const fs::path p = Inside(relative);
        Unlink(p);
        // MirrorTree does nothing for a path the original lacks, so a file that a case added
        // simply disappears.
        MirrorTree(original_ / fs::path(relative).lexically_normal(), p);
    }
    touched_.clear();
}

}  // namespace paddock::fuzz
