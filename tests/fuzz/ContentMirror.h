#pragma once
// A content folder seen through links: every folder of the original is a real folder in a
// scratch directory and every file a symbolic link to the original. A fuzz case swaps one
// file for its own bytes (or a folder, or nothing) and the game reads the mirror as its
// content; Restore() puts the links back. The original is never written: a file is always
// unlinked before anything is written in its place.
#include <filesystem>
#include <set>
#include <string>

namespace paddock::fuzz {

class ContentMirror {
  public:
    /// Mirrors `original` under `scratch` (which is emptied first).
    ContentMirror(std::filesystem::path original, std::filesystem::path scratch);
    ~ContentMirror();
    ContentMirror(const ContentMirror&) = delete;
    ContentMirror& operator=(const ContentMirror&) = delete;

    const std::filesystem::path& root() const { return scratch_; }
    const std::filesystem::path& original() const { return original_; }

    /// `relative` becomes a real file holding `bytes`.
    void Replace(const std::string& relative, const std::string& bytes);
    /// `relative` becomes an empty folder.
    void ReplaceWithFolder(const std::string& relative);
    /// `relative` is gone.
    void Remove(const std::string& relative);
    /// The links at and under `relative` are removed, folders kept: a writer may fill them.
    void Detach(const std::string& relative);
    /// Every path touched since the last call is a mirror of the original again.
    void Restore();

  private:
    void Unlink(const std::filesystem::path& p);
    void MirrorTree(const std::filesystem::path& from, const std::filesystem::path& to);
    std::filesystem::path Inside(const std::string& relative) const;

    std::filesystem::path original_, scratch_;
    std::set<std::string> touched_;
};

}  // namespace paddock::fuzz
