#pragma once
// A hash of a content folder: every file's path and bytes, in path order. Two installations
// with the same hash hold the same scenes, templates, tracks and resources.
#include <string>

namespace paddock {

class ContentHash {
  public:
    /// SHA-256 in hex; empty with the reason in `error` when the folder cannot be read.
    static std::string Of(const std::string& dir, std::string& error);
};

}  // namespace paddock
