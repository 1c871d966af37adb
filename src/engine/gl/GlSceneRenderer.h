#pragma once
// Draws the 3D scene as one camera sees it: the sky or the clear colour, meshes with their
// sub-mesh materials, terrains blended from their splat layers, particles, 3D text and the
// scene's debug lines, lit by the scene's directional light with ambient light and fog. Before
// anything is drawn, every visible renderer's object gets OnWillRenderObject with Camera::current()
// set, so a mirror can render its reflection first.
//
// Opaque sub-meshes that share a mesh and everything of their material but its colour are
// drawn with one instanced call, in the order their first member comes in the scene (so
// coplanar surfaces keep which one is on top); transparent ones back to front, consecutive
// equal ones instanced. Chunked meshes and terrains draw only the chunks in view, terrains at
// the coarsest level whose height error stays under a pixel. The sky is drawn after the
// opaque geometry, only where nothing covers it. A camera drawn from an object's callback into
// the texture that object already shows as its "_ReflectionTex" draws only the part of the
// view under that object on the calling camera's screen, the only part ever read. Before a
// perspective camera's own draw the sun's shadow map is drawn for its view (GlShadowMap).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlDebugLineDrawer.h"
#include "engine/gl/GlFontCache.h"
#include "engine/gl/GlLitProgram.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlMeshInstancer.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlShadowMap.h"
#include "engine/gl/GlSkidMarkDrawer.h"
#include "engine/gl/GlSpriteBatch.h"
#include "engine/gl/GlTextureCache.h"
#include "platform/Matrix4x4.h"

namespace paddock {

class Camera;
class Material;
class GameObject;
class Scene;
class Transform;

class GlSceneRenderer {
  public:
    struct Stats {
        int cameras = 0;          ///< camera draws this frame
        int renderers = 0;        ///< meshes, terrains, emitters and texts drawn this frame
        int drawCalls = 0;        ///< glDraw* calls this frame, the user interface's included
        int shadowDrawCalls = 0;  ///< of those, the shadow maps' casters
        int shadowTriangles = 0;  ///< of the casters, not in `triangles`
        int triangles = 0;        ///< of meshes and terrains sent to GL this frame
        int instances = 0;        ///< copies of MeshInstances drawn this frame
    };

    GlSceneRenderer();
    ~GlSceneRenderer();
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
    /// The sun's shadows, drawn for each camera that draws straight (not inside another's draw).
    GlShadowMap& shadows() { return shadows_; }
    Stats& stats() { return stats_; }

    /// World matrix of a transform (its parents' poses applied in turn).
    static Matrix4x4 WorldMatrix(const Transform* t);

    /// Part of the screen in normalised device coordinates, with the object that lies there.
    struct Region {
        float x0 = -1, y0 = -1, x1 = 1, y1 = 1;
        const GameObject* object = nullptr;
        bool whole() const { return x0 <= -1 && y0 <= -1 && x1 >= 1 && y1 >= 1; }
    };

  private:
    struct Visible;
    struct Piece;
    struct Group;
    struct Frame;
    void CollectVisible(Scene& scene, Frame& f);
    void BuildPieces(Frame& f);
    void GroupOpaque(Frame& f);
    void GroupTransparent(Frame& f);
    void UploadInstances(const Frame& f);
    /// The hook for MeshInstances: their batches join the opaque groups.
    void AddMeshInstances(Scene& scene, Frame& f);
    void TakeMaterial(const Material* m, unsigned fog, Piece& p);
    void DrawSky(const Frame& f);
    void DrawGroup(const Group& g, const Frame& f);
    void DrawChunks(const Piece& p, const Frame& f);
    GlLitProgram* Program(unsigned features);
    static bool ShowsAsReflection(const Region& caller, const Camera& camera);
    void DrawParticles(const Frame& f);
    void DrawTexts(const Frame& f);

    GlProgram sky_;
    std::unique_ptr<GlLitProgram> lit_[GlLitProgram::kVariants];
    bool litFailed_[GlLitProgram::kVariants] = {};
    GlLitProgram* current_ = nullptr;
    uint64_t drawSerial_ = 0;  // camera draws begun, so programs know when to take new frame values
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;                 // bytes
    std::vector<std::unique_ptr<Frame>> frames_;  // one per nesting depth, kept for their storage
    std::vector<GLsizei> rangeCounts_;
    std::vector<const void*> rangeOffsets_;
    std::vector<SpriteVertex> spriteTriangles_;  // particles and 3D text, kept for storage
    Region callerRegion_;  // the object whose callback is running, for reflections it draws
    GlSpriteBatch sprites_;
    GlSkidMarkDrawer skidMarks_;
    GlDebugLineDrawer debugLines_;
    GlTextureCache textures_;
    GlMeshCache meshes_;
    GlMeshInstancer instancer_;
    GlShadowMap shadows_;
    GlFontCache fonts_;
    GLuint emptyVao_ = 0;
    Stats stats_;
    int depth_ = 0;  // nesting of camera draws (a reflection inside a draw)
};

}  // namespace paddock
