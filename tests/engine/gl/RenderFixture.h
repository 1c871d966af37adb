// A hidden window with the renderer plugged into a frame loop, and helpers that build small
// scenes and read back what was drawn. Screenshots go under the build tree as artefacts.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace paddock::test {

/// What was drawn: RGBA rows from the top down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    /// The pixel at screen coordinates from the bottom-left (as cameras report them).
    Color At(float x, float yFromBottom) const;
    /// Standard deviation of the brightness: near 0 for a blank picture.
    float Contrast() const;
    /// Share of the pixels in a screen rectangle (bottom-left origin) close to `c`.
    float ShareNear(Color c, float x, float y, float w, float h, float tolerance = 0.15f) const;
    bool Save(const std::string& name) const;
};

class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    /// Opens (or reopens) the window at a size, with the window's input when asked; false
    /// when this machine has no GL 3.3.
    bool OpenWindow(int width, int height, bool windowInput = false);

    /// Runs frames and reads the last one.
    Picture Draw(int frames = 1);

    GameObject* AddCamera(const std::string& name, Vector3 position, Vector3 lookAt);
    GameObject* AddBox(const std::string& name, Vector3 position, Vector3 scale, Color color);
    static std::shared_ptr<Material> Solid(Color c);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    Scene* scene_ = nullptr;
};

/// Where artefacts go: <build>/tests/engine/gl/artefacts.
std::string ArtefactPath(const std::string& name);

}  // namespace paddock::test
