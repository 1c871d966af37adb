#pragma once
// Writes screenshots as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace paddock {

class PngWriter {
  public:
    /// `rgba` holds rows from the top down. False (reason in `error`) when the file cannot be
    /// written.
    static bool Write(const std::string& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace paddock
