/*
 * Checks that the buffer covers the whole picture, then passes it to stb_image_write as tightly
 * packed four-byte pixels.
 */
#include "engine/sdl/PngWriter.h"

#include <stb_image_write.h>

namespace paddock {

bool PngWriter::Write(const std::string& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    // A 2x2 picture needs 16 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace paddock
