/*
 * Holds a picture's pixels and fills them from a PNG, at once or on demand. A headless LoadFile
 * stores only the size and the path; Decode, which every pixel access runs first, then reads the
 * rows and forgets the path so that it happens once. The asset loader registered at static
 * initialisation turns a resource path into a file and names the result.
 */
#include "platform/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

Color Texture2D::GetPixel(int x, int y) const {
    // Guards the clamps below: with a width of 0 the upper bound would be -1, under the lower one,
    // which std::clamp does not allow.
    if (width_ == 0 || height_ == 0) return Color::clear();
    Decode();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must come before the write, or a later decode would replace the edited pixel.
    Decode();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    auto to8 = [](float v) {
        // Adding 0.5 rounds instead of truncating: 0.5 becomes 127.5 + 0.5 and is stored as 128.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    p[0] = to8(c.r);
    p[1] = to8(c.g);
    p[2] = to8(c.b);
    p[3] = to8(c.a);
}

namespace {
std::string FailureReason() {
    return stbi_failure_reason() ? stbi_failure_reason() : "cannot read";
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& file) {
    int w = 0, h = 0, n = 0;
    if (Application::isHeadless()) {
        if (!stbi_info(file.c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
            Debug::LogError("Texture '" + file + "': " + FailureReason());
            return nullptr;
        }
        auto t = std::make_shared<Texture2D>();
        t->width_ = w;
        t->height_ = h;
        t->undecoded_ = file;
        return t;
    }
    // PNG rows run top down; flip so row 0 is the bottom, as texture coordinates expect.
    stbi_set_flip_vertically_on_load_thread(1);
    // The 4 asks for RGBA whatever the file holds, so the data is exactly as long as pixels_.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        Debug::LogError("Texture '" + file + "': " + FailureReason());
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h);
    std::memcpy(t->pixels_.data(), data, t->pixels_.size());
    stbi_image_free(data);
    return t;
}

void Texture2D::Decode() const {
    if (undecoded_.empty()) return;
    const std::string file = std::move(undecoded_);
    // Emptied before decoding, so a file that fails is reported once and not tried again.
    undecoded_.clear();
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    // The size came from the header at load time; a file replaced since then must not be copied
    // into a buffer of another length.
    if (!data || w != width_ || h != height_) {
        Debug::LogError("Texture '" + file + "': " +
                        (data ? std::string("changed size since it was loaded") : FailureReason()));
    } else {
        std::memcpy(pixels_.data(), data, pixels_.size());
    }
    stbi_image_free(data);
}

namespace {
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterAssetLoader(
        typeid(Texture2D), [](const std::string& path) -> std::shared_ptr<Asset> {
            std::string file = Resources::FileFor(path, ".png");
            if (file.empty()) return nullptr;
            auto t = Texture2D::LoadFile(file);
            if (t) {
                size_t slash = path.rfind('/');
                // "icons/star" is named "star".
                t->name = slash == std::string::npos ? path : path.substr(slash + 1);
            }
            return t;
        });
    return true;
}();
}  // namespace

}  // namespace paddock
