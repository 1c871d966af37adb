#pragma once
// Draws the 3D scene as one camera sees it: the sky or the clear colour, meshes with their
// sub-mesh materials, terrains blended from their splat layers, particles and 3D text, lit by
// the scene's directional light with ambient light and fog. Before anything is drawn, every
// visible renderer's object gets OnWillRenderObject with Camera::current() set, so a mirror
// can render its reflection first.
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlFontCache.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlSpriteBatch.h"
#include "engine/gl/GlTextureCache.h"
#include "platform/Matrix4x4.h"

namespace paddock {

class Camera;
class GameObject;
class Scene;
class Transform;

class GlSceneRenderer {
  public:
    struct Stats {
        int cameras = 0;    ///< camera draws this frame
        int renderers = 0;  ///< meshes, terrains, emitters and texts drawn this frame
    };

    GlSceneRenderer() = default;
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool Init(std::string& error);
    /// Draws `camera` into its target texture, or into `screenFramebuffer` (screenWidth ×
    /// screenHeight pixels) when it has none.
    void DrawCamera(Camera& camera, GLuint screenFramebuffer, int screenWidth, int screenHeight);

    GlTextureCache& textures() { return textures_; }
    GlFontCache& fonts() { return fonts_; }
    GlSpriteBatch& sprites() { return sprites_; }
    GlMeshCache& meshes() { return meshes_; }
    Stats& stats() { return stats_; }

    /// World matrix of a transform (its parents' poses applied in turn).
    static Matrix4x4 WorldMatrix(const Transform* t);

  private:
    struct Item;
    struct Frame;
    void CollectVisible(Scene& scene, Frame& f);
    void DrawSky(Camera& camera, const Frame& f);
    void DrawItem(const Item& item, const Frame& f);
    void DrawParticles(const Frame& f);
    void DrawTexts(const Frame& f);

    GlProgram lit_, sky_;
    GlSpriteBatch sprites_;
    GlTextureCache textures_;
    GlMeshCache meshes_;
    GlFontCache fonts_;
    GLuint emptyVao_ = 0;
    Stats stats_;
    int depth_ = 0;  // nesting of camera draws (a reflection inside a draw)
};

}  // namespace paddock
