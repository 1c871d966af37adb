#pragma once
// Sits on each wheel collider of a car: finds out every frame what the wheel stands on (a
// terrain layer or the texture of a mesh), and sets the wheel's skid sound from how much the
// tyre slips on that surface, and runs the surface's skid effect (smoke, dust, grass, tyre
// marks) while the tyre skids there. It only reads the wheel; the car's physics never change
// here.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Kept.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/render/Mesh.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"
#include "platform/render/TerrainLayer.h"
#include "platform/render/Texture2D.h"
#include "vehicle/WheelSkidEffects.h"

namespace paddock {

class Collider;
class MeshFilter;
class Renderer;

class Wheels : public Component {
  public:
    /// How the texture under the wheel is found on a mesh.
    enum class MeshSurfaceDetection {
        SingleMaterial = 0,    ///< the main texture of the hit object's first material
        MultipleMaterial = 1,  ///< the material of the hit triangle's sub-mesh
    };

    /// One known surface.
    struct SurfaceType {
        std::string surfaceName;             ///< label only
        std::shared_ptr<Texture2D> texture;  ///< identifies the surface
        Ref<GameObject> skidParticle;        ///< skid effect template
        std::shared_ptr<AudioClip> skidSound;
        float sidewaySlipLimit = 0;  ///< (rad of slip angle)
        float forwardSlipLimit = 0;  ///< compared with the sideways slip as well
        /// The wheel lays tyre marks here while it skids (the road, not loose ground).
        bool skidMarks = false;
        /// The skid effect runs whenever the wheel rolls here, more with speed (dust, grass),
        /// not only while it skids.
        bool rollingEffect = false;

        static void Reflect(TypeBuilder<SurfaceType>& t) {
            t.Field("surfaceName", &SurfaceType::surfaceName)
                .Field("texture", &SurfaceType::texture)
                .Field("skidParticle", &SurfaceType::skidParticle)
                .Field("skidSound", &SurfaceType::skidSound)
                .Field("sidewaySlipLimit", &SurfaceType::sidewaySlipLimit)
                .Field("forwardSlipLimit", &SurfaceType::forwardSlipLimit)
                .Field("skidMarks", &SurfaceType::skidMarks)
                .Field("rollingEffect", &SurfaceType::rollingEffect);
        }
    };

    bool useSurfaceDetection = true;
    MeshSurfaceDetection meshSurfaceDetection = MeshSurfaceDetection::SingleMaterial;
    Ref<AudioSource> skidAudioSource;  ///< required
    std::vector<SurfaceType> surfaceTypes;
    // Without surface detection: one effect and one sound for every surface.
    Ref<GameObject> _skidObject;
    std::shared_ptr<AudioClip> _skidSound;
    float sidewaySlipLimit = 0;
    float forwardSlipLimit = 0;

    static void Reflect(TypeBuilder<Wheels>& t) {
        t.Field("useSurfaceDetection", &Wheels::useSurfaceDetection)
            .Field("meshSurfaceDetection", &Wheels::meshSurfaceDetection)
            .Field("skidAudioSource", &Wheels::skidAudioSource)
            .Field("surfaceTypes", &Wheels::surfaceTypes)
            .Field("_skidObject", &Wheels::_skidObject)
            .Field("_skidSound", &Wheels::_skidSound)
            .Field("sidewaySlipLimit", &Wheels::sidewaySlipLimit)
            .Field("forwardSlipLimit", &Wheels::forwardSlipLimit);
    }

    void OnEnable() override;
    void Update() override;

    /// The layer with the largest weight at the alphamap cell under `position`; the lower
    /// index on a tie, 0 when every weight is 0.
    static int TerrainTextureIndex(const Terrain& terrain, Vector3 position);
    /// The sub-mesh that holds triangle `triangleIndex` (triangles counted over the sub-meshes
    /// in order), or -1 beyond the last one.
    static int SubMeshIndex(const Mesh& mesh, int triangleIndex);
    /// The skid sound's volume after one frame: |sideways| + |forward| while the sideways slip
    /// reaches either limit, else `volume` lowered by `deltaTime`; always within 0..1.
    static float SkidVolume(float volume, float sidewaysSlip, float forwardSlip,
                            float sidewaySlipLimit, float forwardSlipLimit, float deltaTime);

    /// What the wheel was last found standing on.
    const std::shared_ptr<Texture2D>& surfaceTexture() const { return currentTexture; }
    /// The wheel's skid effects and tyre marks.
    const WheelSkidEffects& skidEffects() const { return effects_; }

  private:
    void SurfaceDetection();
    void DetectionFreeSkid();
    /// Where the wheel's own terrain texture lookup starts from.
    int GetTerrainTexture(Vector3 position) const;
    std::shared_ptr<Texture2D> SubMeshTexture();
    /// The same for a ray already cast this frame.
    std::shared_ptr<Texture2D> SubMeshTextureOf(const RaycastHit& below) const;
    /// The same with the ground's renderer and mesh filter already found, as the texture held
    /// by the material or by currentTexture (no copy: most frames change nothing).
    const std::shared_ptr<Texture2D>& SubMeshTextureRef(const RaycastHit& below,
                                                        const Renderer& renderer,
                                                        const MeshFilter* filter) const;
    // What the wheel last stood on: the ground's parts are looked up again only for another
    // collider or after a change to the scene's objects or components.
    struct GroundParts {
        bool terrain = false;
        Renderer* renderer = nullptr;
        MeshFilter* filter = nullptr;
    };
    const GroundParts& GroundOf(Collider* collider);
    Kept<std::tuple<const Collider*, uint64_t>, GroundParts> ground_;  // for collider and stamp
    bool CastDown(RaycastHit& out) const;
    void SpawnSkidEffect(GameObject* effect, int surface);
    void ShowSkidEffects();
    void SetSkidVolume(AudioSource& source, float sideLimit, float forwardLimit);

    Ref<WheelCollider> _wc;
    WheelHit wheelHit;
    Ref<Terrain> terrain;
    std::shared_ptr<TerrainData> terrainData;
    std::vector<TerrainLayer> splatPrototypes;
    RaycastHit hit;
    std::shared_ptr<Texture2D> currentTexture;
    WheelSkidEffects effects_;
    bool initialized_ = false;
};

}  // namespace paddock
