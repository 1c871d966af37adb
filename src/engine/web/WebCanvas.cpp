/*
 * Makes a WebGL 2 context on a canvas of the page and keeps its drawing buffer as large as the
 * canvas appears in device pixels. Open hands out an object only once the context is current, and
 * takes the first size itself; later size changes are noticed only when RefreshScreenSize is
 * called.
 */
#include "engine/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>

#include "platform/ui/Screen.h"

namespace paddock {

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // the quality settings choose multisampling themselves
    // The last frame stays readable for screenshots taken between frames.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx =
        emscripten_webgl_create_context(selector.c_str(), &attrs);
    if (ctx <= 0) {
        error = "the browser gives no WebGL 2 context (error " + std::to_string(ctx) + ")";
        return nullptr;
    }
    // No WebCanvas owns the context yet, so this failure path has to destroy it by hand.
    if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(ctx);
        error = "the WebGL 2 context cannot be made current";
        return nullptr;
    }
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    canvas->context_ = static_cast<int>(ctx);
    canvas->RefreshScreenSize();
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::RefreshScreenSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // CSS pixels times the device pixel ratio, rounded: 300.5 at a ratio of 1.5 is 450.75 and
    // becomes 451.
    int w = static_cast<int>(std::lround(cssW * ratio));
    int h = static_cast<int>(std::lround(cssH * ratio));
    if (w <= 0 || h <= 0) {
        // A canvas the page has not laid out yet keeps the size it was given.
        emscripten_get_canvas_element_size(selector_.c_str(), &w, &h);
    }
    if (w <= 0 || h <= 0) return false;
    // Setting a canvas's size clears its drawing buffer even when the numbers stay the same, so an
    // unchanged size must stop here.
    if (w == width_ && h == height_) return false;
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    width_ = w;
    height_ = h;
    Screen::SetResolution(w, h);
    return true;
}

}  // namespace paddock
