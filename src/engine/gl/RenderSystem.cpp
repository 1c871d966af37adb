/*
 * Turns a scene into one finished frame. Create readies GL and installs the handler for cameras
 * that are drawn on request; then Render sorts the cameras, draws them into the window or an
 * off-screen target, puts the canvases on top and adds the text overlays last. The scene renderer
 * lends its sprite batch, textures and fonts to the user interface, so both draw with the same
 * ones. The scene callbacks reset the fallback camera, which Render looks into once per loaded
 * scene and then keeps behind the player.
 */
#include "engine/gl/RenderSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlRenderTarget.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Screen.h"

namespace paddock {

RenderSystem::RenderSystem() : ui_(scene_.sprites(), scene_.textures(), scene_.fonts()) {}

std::unique_ptr<RenderSystem> RenderSystem::Create(GlApi::ProcLoader loader, std::string& error) {
    const char* missing = nullptr;
    if (!gl().Load(loader, &missing)) {
        error = std::string("the OpenGL driver lacks ") + (missing ? missing : "an entry point");
        return nullptr;
    }
    GlContextState::SetAlive(true);
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    if (!r->scene_.Init(error)) {
        // The failed renderer is destroyed first, so that its members can free their GL objects
        // while the context is still marked alive.
        r.reset();
        GlContextState::SetAlive(false);
        return nullptr;
    }
    gl().GetIntegerv(GL_MAX_SAMPLES, &r->maxSamples_);
    RenderSystem* self = r.get();
    // The handler holds a bare pointer to this object, which is why the destructor takes it out
    // again. It passes framebuffer 0 and the full window size, not the scaled scene target that
    // Render may use.
    Camera::SetRenderHandler(
        [self](Camera& c) { self->scene_.DrawCamera(c, 0, Screen::width(), Screen::height()); });
    return r;
}

RenderSystem::~RenderSystem() {
    Camera::SetRenderHandler(nullptr);
}

RenderSystem::ContextMark::~ContextMark() {
    GlContextState::SetAlive(false);
}

void RenderSystem::OnSceneLoaded(Scene&) {
    fallback_ = nullptr;
    fallbackChecked_ = false;
}

void RenderSystem::MakeFallbackCamera(Scene& scene) {
    // Set before the search, so the hierarchy is walked once per loaded scene even when it turns
    // up a camera.
    fallbackChecked_ = true;
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        if (go->GetComponent<Camera>()) return;  // a disabled camera is still the scene's own
    }
    GameObject* go = scene.CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    cam->farClipPlane = 2000;
    // This pose lasts only while no object is tagged "Player"; otherwise FollowPlayer replaces it
    // in the same frame.
    go->transform()->SetPosition({0, 30, -60});
    go->transform()->LookAt(Vector3::zero());
    fallback_ = cam;
}

void RenderSystem::OnSceneUnloading(Scene&) {
    // fallbackChecked_ stays as it is: once the check is made, a frame drawn before the next
    // OnSceneLoaded puts no new camera into the old scene.
    fallback_ = nullptr;
}

void RenderSystem::FollowPlayer() {
    Camera* cam = fallback_.get();
    if (!cam) return;
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) return;
    Transform* t = player->transform();
    // Despite its name this is the forward direction, flattened and then subtracted below. A
    // player at (0, 0, 10) facing +z puts the camera at (0, 2.5, 3), looking at (0, 0.8, 10).
    Vector3 back = t->forward();
    back.y = 0;
    // A player pointing straight up or down leaves almost nothing after flattening, too short to
    // give a direction, so world forward is used.
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
    cam->transform()->SetPosition(t->position() - back * 7.0f + Vector3{0, 2.5f, 0});
    cam->transform()->LookAt(t->position() + Vector3{0, 0.8f, 0});
}

void RenderSystem::Render(Scene& scene) {
    if (!drawing_) return;
    std::vector<Camera*> cams = Camera::allCameras();
    if (cams.empty() && !fallbackChecked_) {
        MakeFallbackCamera(scene);
        cams = Camera::allCameras();
    }
    FollowPlayer();
    scene_.stats() = {};
    // The counter keeps running from frame to frame, so this frame's number is the difference
    // taken at the end.
    const uint64_t drawsBefore = gl().drawCalls();
    int w = Screen::width(), h = Screen::height();
    // Stable, so cameras of equal depth keep the order in which allCameras gave them.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;  // render textures first: screen cameras may show them
        return a->depth < b->depth;
    });
    bool screenDrawn = false;
    for (Camera* c : cams) screenDrawn = screenDrawn || !c->targetTexture;
    // The screen's cameras draw into the scene target when the settings ask for fewer pixels
    // or for multisampling; otherwise straight into the window, as before.
    const DisplaySettings& display = Display::current();
    sceneW_ = w;
    sceneH_ = h;
    sceneSamples_ = 0;
    GLuint sceneFbo = 0;
    const int samples = SamplesFor(static_cast<int>(display.quality));
    scene_.shadows().Configure(
        GlShadowMap::ForQuality(shadowsEnabled_ ? static_cast<int>(display.quality) : 0));
    const int sw = GlSceneTarget::Scaled(w, display.renderScale);
    const int sh = GlSceneTarget::Scaled(h, display.renderScale);
    // Medium smooths edges in a pass over the picture; high multisamples.
    const bool smooth = samples == 0 && display.quality != DisplaySettings::Quality::Low;
    // High quality on a driver without multisampling has 0 samples and so gets the smoothing pass.
    // If Prepare fails, sceneFbo stays 0 and the cameras draw into the window at w by h.
    if (screenDrawn && (sw != w || sh != h || samples > 0 || smooth) &&
        sceneTarget_.Prepare(sw, sh, samples, smooth)) {
        sceneFbo = sceneTarget_.framebuffer();
        sceneW_ = sw;
        sceneH_ = sh;
        sceneSamples_ = samples;
    }
    for (Camera* c : cams) scene_.DrawCamera(*c, sceneFbo, sceneW_, sceneH_);
    if (sceneFbo != 0) sceneTarget_.Present(w, h);
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Software GL starts drawing the 3D scene on its threads while this one lays out the UI.
    gl().Flush();
    // With no screen camera, nothing else would cover the window's previous picture.
    if (!screenDrawn) {
        gl().Viewport(0, 0, w, h);
        gl().ClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask; with the mask left off by earlier drawing, the old depth
        // would stay.
        gl().DepthMask(GL_TRUE);
        gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_.DrawCanvases(w, h);

    float now = Time::realtimeSinceStartup();
    // A negative start means no frame was counted yet. The rate is an average that holds until the
    // next half second is over: 30 frames in 0.5 s give 60.
    if (countStart_ < 0) countStart_ = now;
    ++framesCounted_;
    if (now - countStart_ >= 0.5f) {
        frameRate_ = static_cast<float>(framesCounted_) / (now - countStart_);
        framesCounted_ = 0;
        countStart_ = now;
    }
    if (showFrameRate_) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f FPS", static_cast<double>(frameRate_));
        ui_.DrawLabel(buf, 8, static_cast<float>(h) - 6, 18, {1, 1, 0.3f, 1}, w, h);
    }
    // Whatever keeps the player's progress from reaching the profile is said on every screen,
    // for as long as it lasts.
    const std::string savingProblem = PlayerPrefs::SavingProblem();
    if (!savingProblem.empty()) {
        constexpr float kSize = 18;
        // The counter takes the 18 px below h - 6, so under it the message starts at h - 30,
        // leaving 6 px between them. The box reaches 6 px past the text at the sides and 4 px
        // above and below.
        const float top = static_cast<float>(h) - (showFrameRate_ ? 30 : 6);
        const float textWidth = ui_.LabelWidth(savingProblem, kSize);
        ui_.DrawBox({2, top - kSize - 4, textWidth + 12, kSize + 8}, {0, 0, 0, 0.65f}, w, h);
        ui_.DrawLabel(savingProblem, 8, top, kSize, {1, 0.6f, 0.1f, 1}, w, h);
    }
    if (!overlay_.empty()) {
        constexpr float kSize = 16;
        float width = 0;
        for (const std::string& line : overlay_)
            width = std::max(width, ui_.LabelWidth(line, kSize));
        const float height = (kSize + 4) * static_cast<float>(overlay_.size());
        ui_.DrawBox({2, 2, width + 12, height + 8}, {0, 0, 0, 0.6f}, w, h);
        // Three lines make height 60: the box spans y 2 to 70 and the line tops fall at 66, 46 and
        // 26.
        float top = height + 6;
        for (const std::string& line : overlay_) {
            ui_.DrawLabel(line, 8, top, kSize, {1, 1, 1, 1}, w, h);
            top -= kSize + 4;
        }
    }
    last_ = scene_.stats();
    // Replaces the scene renderer's own count with one that takes in the user interface and
    // overlays too.
    last_.drawCalls = static_cast<int>(gl().drawCalls() - drawsBefore);
    // Textures and meshes of unloaded assets are let go now and then.
    if (++frames_ % 600 == 0) {
        // About every ten seconds at 60 frames a second; frames passed with drawing off do not
        // count.
        scene_.textures().Sweep();
        scene_.meshes().Sweep();
    }
}

int RenderSystem::SamplesFor(int quality) const {
    if (quality < static_cast<int>(DisplaySettings::Quality::High)) return 0;
    // A driver limit of 2 gives 2 samples.
    return std::min(4, maxSamples_);
}

std::vector<uint8_t> RenderSystem::ReadScreen(int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL reads bottom row first; pictures are stored top down.
    size_t row = static_cast<size_t>(width) * 4;
    // Stops at the middle: of 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(px.begin() + y * row, px.begin() + (y + 1) * row,
                         px.begin() + (height - 1 - y) * row);
    }
    return px;
}

bool RenderSystem::ReadPixels(RenderTexture& texture) {
    if (!GlContextState::alive()) return false;
    GlRenderTarget* t = GlRenderTarget::Of(texture);
    if (!t->complete()) return false;
    gl().BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer());
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes width × height × 4 bytes without knowing the vector's size, so pixels() must
    // already hold that many.
    gl().ReadPixels(0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.pixels().data());
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace paddock
