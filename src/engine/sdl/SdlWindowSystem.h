#pragma once
// The window's part of the frame: at the end of each frame, takes a requested screenshot of
// what was drawn and shows the frame (buffer swap). While it runs, the window follows the
// display settings (it is Display's backend).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlWindow.h"

namespace paddock {

class SdlWindowSystem : public EngineSystem {
  public:
    /// Reads the drawn frame: RGBA rows from the top down, and its size.
    using FrameReader = std::function<std::vector<uint8_t>(int& width, int& height)>;

    explicit SdlWindowSystem(SdlWindow& window);
    ~SdlWindowSystem() override;

    void SetFrameReader(FrameReader reader) { reader_ = std::move(reader); }
    /// Saves the next frame drawn as a PNG file.
    void RequestScreenshot(const std::string& file) { pending_ = file; }
    /// The last screenshot's outcome: empty when it was written.
    const std::string& screenshotError() const { return error_; }
    bool screenshotPending() const { return !pending_.empty(); }

    void EndFrame(Scene& scene) override;

  private:
    SdlWindow& window_;
    SdlDisplay display_;
    FrameReader reader_;
    std::string pending_;
    std::string error_;
};

}  // namespace paddock
