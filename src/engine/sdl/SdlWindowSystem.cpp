/*
 * Ends a frame by saving a requested screenshot and then swapping the buffers. A request waits in
 * pending_ until EndFrame; the constructor installs display_ as Display's backend.
 */
#include "engine/sdl/SdlWindowSystem.h"

#include "engine/sdl/PngWriter.h"
#include "platform/Debug.h"
#include "platform/render/Display.h"

namespace paddock {

SdlWindowSystem::SdlWindowSystem(SdlWindow& window) : window_(window), display_(window) {
    Display::SetBackend(&display_);
}

SdlWindowSystem::~SdlWindowSystem() {
    // Another backend may have been set since; that one stays.
    if (Display::backend() == &display_) Display::SetBackend(nullptr);
}

void SdlWindowSystem::EndFrame(Scene&) {
    if (!pending_.empty()) {
        // Before the swap: afterwards the back buffer's contents are undefined.
        error_.clear();
        if (!reader_) {
            error_ = "nothing draws into the window";
        } else {
            int w = 0, h = 0;
            std::vector<uint8_t> px = reader_(w, h);
            PngWriter::Write(pending_, w, h, px, error_);
        }
        if (!error_.empty()) Debug::LogError("Screenshot not saved: " + error_);
        // Cleared on failure too, so a failed screenshot is not tried again.
        pending_.clear();
    }
    window_.Swap();
}

}  // namespace paddock
