#pragma once
// The canvas's part of the frame: before each frame the drawing buffer follows the canvas's
// size on the page (a turned phone, a resized window). The browser shows what was drawn when
// the frame's callback returns, so there is no swap. While it runs it is Display's backend.
#include "engine/core/EngineSystem.h"
#include "engine/web/WebDisplay.h"

namespace paddock {

class WebCanvas;

class WebWindowSystem : public EngineSystem {
  public:
    explicit WebWindowSystem(WebCanvas& canvas);
    ~WebWindowSystem() override;

    void BeginFrame(Scene& scene) override;

  private:
    WebCanvas& canvas_;
    WebDisplay display_;
};

}  // namespace paddock
