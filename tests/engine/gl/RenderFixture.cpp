/*
 * Opens a hidden window, plugs the renderer into an engine that runs without sound or physics, and
 * turns the frames it draws into pictures that tests can measure. SetUp opens the window and makes
 * an empty scene, a test fills that scene with cameras and flat-coloured boxes, and Draw steps the
 * engine and copies the screen into a Picture. A Picture owns its pixels, so it can still be
 * compared after later frames have been drawn.
 */
#include "RenderFixture.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assembly/EngineAssembly.h"
#include "engine/sdl/PngWriter.h"
#include "platform/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Screen.h"

namespace paddock::test {

std::string ArtefactPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(PADDOCK_ARTEFACT_DIR);
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Rows are stored from the top, so the vertical coordinate is flipped: in a picture 360 high, 0
// reads row 359 and 357 reads row 2. Coordinates outside the picture read the nearest edge pixel.
Color Picture::At(float x, float yFromBottom) const {
    int px = std::clamp(static_cast<int>(x), 0, width - 1);
    int py = std::clamp(height - 1 - static_cast<int>(yFromBottom), 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(py) * width + px) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

float Picture::Contrast() const {
    double sum = 0, sq = 0;
    size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i) {
        double v = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / (3.0 * 255.0);
        sum += v;
        sq += v * v;
    }
    double mean = sum / n;
    // The variance is the mean square less the squared mean: half black and half white gives 0.5 -
    // 0.25, whose root is 0.5. Rounding can push a uniform picture slightly below zero, and the
    // max keeps the root from becoming NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

float Picture::ShareNear(Color c, float x, float y, float w, float h, float tol) const {
    int hits = 0, total = 0;
    for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) {
        for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
            // Pixels off the picture are left out of the total as well, so a rectangle over the
            // edge is judged by its visible part; one wholly outside gives 0.
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            Color p = At(static_cast<float>(px), static_cast<float>(py));
            ++total;
            if (std::fabs(p.r - c.r) <= tol && std::fabs(p.g - c.g) <= tol &&
                std::fabs(p.b - c.b) <= tol)
                ++hits;
        }
    }
    return total ? static_cast<float>(hits) / total : 0.0f;
}

bool Picture::Save(const std::string& name) const {
    std::string error;
    return PngWriter::Write(ArtefactPath(name), width, height, rgba, error);
}

void RenderFixture::SetUp() {
    // Without an X display, SDL draws into memory.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Tests name pixels for this size, such as 320, 180 for the centre.
    if (!OpenWindow(640, 360)) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
}

bool RenderFixture::OpenWindow(int width, int height, bool windowInput) {
    // The engine's systems were handed a pointer to the window, so the engine goes first.
    engine_.reset();
    window_.reset();
    render_ = nullptr;
    std::string error;
    SdlWindow::Options o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    window_ = SdlWindow::Open(o, error);
    if (!window_) {
        ADD_FAILURE() << error;
        return false;
    }
    engine_ = std::make_unique<Engine>();
    // The drawing alone; Draw reads each frame before the swap.
    EngineAssembly::Systems built =
        EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::None,
                                            .physics = false,
                                            .input = windowInput,
                                            .window = window_.get(),
                                            .showFrames = false});
    render_ = built.render;
    if (!render_) {
        ADD_FAILURE() << built.error;
        return false;
    }
    scene_ = &engine_->NewScene("RenderFixture");
    return true;
}

void RenderFixture::TearDown() {
    engine_.reset();
    window_.reset();
}

Picture RenderFixture::Draw(int frames) {
    Picture p;
    for (int i = 0; i < frames; ++i) {
        engine_->RunFrame(1.0f / 60.0f);
        // Earlier frames are swapped here, but the last one has to be read first, because a swap
        // leaves the back buffer's contents undefined.
        if (i + 1 < frames) window_->Swap();
    }
    p.rgba = render_->ReadScreen(p.width, p.height);
    window_->Swap();
    return p;
}

GameObject* RenderFixture::AddCamera(const std::string& name, Vector3 position, Vector3 lookAt) {
    GameObject* go = scene_->CreateGameObject(name);
    go->AddComponent<Camera>();
    go->transform()->SetPosition(position);
    go->transform()->LookAt(lookAt);
    return go;
}

std::shared_ptr<Material> RenderFixture::Solid(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->SetFloat("_Emission", 1);  // unlit: the exact colour shows
    return m;
}

GameObject* RenderFixture::AddBox(const std::string& name, Vector3 position, Vector3 scale,
                                  Color color) {
    GameObject* go = scene_->CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshRenderer>()->materials = {Solid(color)};
    return go;
}

}  // namespace paddock::test
