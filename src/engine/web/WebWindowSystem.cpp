/*
 * Makes its own WebDisplay the backend of Display for as long as it lives, and refreshes the
 * canvas's screen size before each frame.
 */
#include "engine/web/WebWindowSystem.h"

#include "engine/web/WebCanvas.h"
#include "platform/render/Display.h"

namespace paddock {

WebWindowSystem::WebWindowSystem(WebCanvas& canvas) : canvas_(canvas), display_(canvas) {
    Display::SetBackend(&display_);
}

WebWindowSystem::~WebWindowSystem() {
    // Withdraws only its own backend; one set later by someone else stays.
    if (Display::backend() == &display_) Display::SetBackend(nullptr);
}

void WebWindowSystem::BeginFrame(Scene&) {
    canvas_.RefreshScreenSize();
}

}  // namespace paddock
