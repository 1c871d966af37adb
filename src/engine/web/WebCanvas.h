#pragma once
// The page's canvas with its WebGL 2 context: the browser build's window. Its drawing buffer
// follows the size the page gives the canvas, in device pixels, and that is the screen's size.
#include <memory>
#include <string>

namespace paddock {

class WebCanvas {
  public:
    /// The canvas `selector` names (a CSS selector, "#canvas") with a current WebGL 2 context;
    /// null with the reason in `error` when the browser gives none.
    static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Takes the canvas's size on the page into its drawing buffer and the screen; true when
    /// it changed.
    bool RefreshScreenSize();
    const std::string& selector() const { return selector_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    WebCanvas() = default;
    std::string selector_;
    int context_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace paddock
