#pragma once
// Draws each frame after LateUpdate: every enabled camera lowest depth first — cameras with a
// target texture before the ones drawing to the screen — then the user interface on top, and
// the frame-rate counter when it is shown, and a line saying so while the profile is not being
// saved. The screen's cameras draw at the display settings' render scale and quality (see
// GlSceneTarget); the user interface always at the window's full size. Needs a current OpenGL 3.3
// core context (the window's) for its whole life.
//
// A scene that has no camera at all when it is first drawn (a track scene before its race
// cameras are placed) gets a "Main Camera" that hangs behind the car tagged "Player", so the
// window always shows the race.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlSceneRenderer.h"
#include "engine/gl/GlSceneTarget.h"
#include "engine/gl/GlUiRenderer.h"
#include "platform/Ref.h"

namespace paddock {

class Camera;
class RenderTexture;

class RenderSystem : public EngineSystem {
  public:
    /// Loads the GL entry points through `loader` and builds the programs; null with the
    /// reason in `error` when the context cannot run them.
    static std::unique_ptr<RenderSystem> Create(GlApi::ProcLoader loader, std::string& error);
    ~RenderSystem() override;

    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void Render(Scene& scene) override;

    void SetShowFrameRate(bool show) { showFrameRate_ = show; }
    /// Frames pass without drawing while off (fast-forwarding a run).
    void SetDrawing(bool on) { drawing_ = on; }
    /// Off: the quality level's shadows are left out (the benchmark's reference frame).
    void SetShadowsEnabled(bool on) { shadowsEnabled_ = on; }
    bool showFrameRate() const { return showFrameRate_; }
    /// Lines drawn small at the bottom left over every frame (a replay's keys); empty: none.
    void SetOverlay(std::vector<std::string> lines) { overlay_ = std::move(lines); }
    /// Frames per second over the last half second of real time.
    float frameRate() const { return frameRate_; }

    /// The screen's last frame as RGBA rows from the top down.
    std::vector<uint8_t> ReadScreen(int& width, int& height) const;
    /// Copies a render texture's picture into its pixels() (rows from the bottom up).
    static bool ReadPixels(RenderTexture& texture);

    /// What the last frame drew.
    const GlSceneRenderer::Stats& lastFrame() const { return last_; }
    /// The size and samples the last frame's screen cameras drew at (the window's size and 0
    /// when they drew straight into it).
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    int sceneSamples() const { return sceneSamples_; }
    /// Samples the quality level asks for, within what the driver offers.
    int SamplesFor(int quality) const;
    int uiGraphicsDrawn() const { return ui_.graphicsDrawn(); }
    GlSceneRenderer& sceneRenderer() { return scene_; }

  private:
    RenderSystem();

    // Declared first, so it goes last: the members free their GL objects while the context
    // is still marked alive, and nothing touches GL after that.
    struct ContextMark {
        ~ContextMark();
    } contextMark_;
    void MakeFallbackCamera(Scene& scene);
    void FollowPlayer();

    GlSceneRenderer scene_;
    GlUiRenderer ui_;
    GlSceneTarget sceneTarget_;
    int sceneW_ = 0, sceneH_ = 0, sceneSamples_ = 0;
    int maxSamples_ = 0;
    GlSceneRenderer::Stats last_;
    Ref<Camera> fallback_;
    bool fallbackChecked_ = false;
    bool showFrameRate_ = false;
    std::vector<std::string> overlay_;
    bool drawing_ = true;
    bool shadowsEnabled_ = true;
    float frameRate_ = 0;
    int framesCounted_ = 0;
    float countStart_ = -1;
    uint64_t frames_ = 0;
};

}  // namespace paddock
