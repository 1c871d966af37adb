/*
 * Turns what one wheel touches into a skid volume and a skid effect, frame by frame. OnEnable
 * finds the wheel collider, starts the sound loop silent and makes the effect copies. Update then
 * settles the surface and the volume first, and only after that hands the contact to effects_. A
 * ray cast straight down finds the ground, and its terrain layer or mesh material gives
 * currentTexture, which picks the entry of surfaceTypes for both sound and effect. When the ray
 * misses, currentTexture keeps its value, so the wheel stays on its last known surface.
 */
#include "vehicle/Wheels.h"

#include <cmath>

#include "platform/ComponentCast.h"
#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace paddock {

namespace {
constexpr float kRayStartHeight = 0.1f;  // above the wheel's position (m)
constexpr float kRayReach = 0.2f;        // below the wheel's radius (m)
}  // namespace

void Wheels::OnEnable() {
    // However often OnEnable is called, the setup runs once; a second pass would add another set
    // of effect copies and put the loop back to volume 0.
    if (initialized_) return;
    initialized_ = true;
    _wc = GetComponent<WheelCollider>();
    // The setup goes on without a collider, but Update then returns at once, so the loop stays at
    // volume 0.
    if (!_wc) {
        Debug::LogError("Wheels on '" + gameObject()->path() +
                        "': no WheelCollider on the same object; no skid sound for this wheel.");
    }
    // The loop runs silently from the start, so a skid only has to raise the volume to be heard.
    if (skidAudioSource) {
        skidAudioSource->spatialBlend = 1;
        skidAudioSource->loop = true;
        skidAudioSource->volume = 0;
        skidAudioSource->Play();
    }
    if (useSurfaceDetection) {
        // Copies are filed under the index in surfaceTypes, gaps included, because ShowSkidEffects
        // asks for them by that index: with templates on entries 0 and 2 only, the copies are
        // filed under 0 and 2, not 0 and 1.
        for (size_t i = 0; i < surfaceTypes.size(); ++i) {
            if (surfaceTypes[i].skidParticle)
                SpawnSkidEffect(surfaceTypes[i].skidParticle, static_cast<int>(i));
        }
    } else {
        // Index 0 is the surface ShowSkidEffects names when detection is off.
        if (_skidObject) SpawnSkidEffect(_skidObject, 0);
        if (_skidSound && skidAudioSource) skidAudioSource->clip = _skidSound;
    }
    if (Terrain* active = Terrain::activeTerrain()) {
        terrain = active;
        terrainData = active->terrainData;
        if (terrainData) splatPrototypes = terrainData->terrainLayers;
    }
}

void Wheels::SpawnSkidEffect(GameObject* effect, int surface) {
    GameObject* copy = Object::Instantiate(effect, transform()->position(), Quaternion::identity());
    if (!copy) return;
    copy->transform()->SetParent(transform());
    effects_.Add(surface, *copy);
}

// The surface must be settled before the effects are shown: ShowSkidEffects reads the
// currentTexture that SurfaceDetection may have just changed.
void Wheels::Update() {
    if (!_wc) return;
    if (useSurfaceDetection) {
        SurfaceDetection();
    } else {
        DetectionFreeSkid();
    }
    ShowSkidEffects();
}

void Wheels::ShowSkidEffects() {
    WheelSkidEffects::Ground g;
    // Whether the wheel touches the ground comes from the wheel collider's own contact, not from
    // the ray that finds the texture.
    g.grounded = _wc->GetGroundHit(g.hit);
    g.heading = transform()->rotation();
    if (g.grounded) {
        if (Rigidbody* body = _wc->attachedRigidbody()) {
            // Only the motion along the ground counts: a velocity of (10, -1, 0) on level ground
            // gives 10 m/s, so the car bouncing on its springs adds no speed. Without a rigidbody
            // the speed stays 0.
            Vector3 v = body->GetPointVelocity(g.hit.point);
            g.speed = Vector3::ProjectOnPlane(v, g.hit.normal).magnitude();
        }
    }
    if (!useSurfaceDetection) {
        // The one effect serves every surface, and the road is assumed under it.
        g.surface = 0;
        // g.rolling stays false here, so without surface detection the effect needs a skid,
        // whatever the speed.
        g.marks = true;
        g.sidewaySlipLimit = sidewaySlipLimit;
        g.forwardSlipLimit = forwardSlipLimit;
    } else if (currentTexture) {
        // As for the sound, the last matching surface type wins.
        for (size_t i = 0; i < surfaceTypes.size(); ++i) {
            if (surfaceTypes[i].texture == currentTexture) g.surface = static_cast<int>(i);
        }
        // With no matching entry the surface stays -1, which belongs to no effect copy, so
        // whatever was emitting stops.
        if (g.surface >= 0) {
            const SurfaceType& s = surfaceTypes[static_cast<size_t>(g.surface)];
            g.rolling = s.rollingEffect;
            g.marks = s.skidMarks;
            g.sidewaySlipLimit = s.sidewaySlipLimit;
            g.forwardSlipLimit = s.forwardSlipLimit;
        }
    }
    effects_.Update(g, gameObject()->scene());
}

const Wheels::GroundParts& Wheels::GroundOf(Collider* collider) {
    // The parts only change with the ground's component list, which the tree stamp counts.
    const Scene* scene = gameObject()->scene();
    const uint64_t stamp = scene ? scene->TreeStamp() : 0;
    // Without a scene there is no stamp to trust: the parts are looked up every time.
    if (!scene) ground_.Forget();
    // GroundParts holds plain pointers that keep nothing alive. The stamp in the key makes a
    // removed or added component force a new lookup before they are used again.
    return ground_.For(std::tuple<const Collider*, uint64_t>(collider, stamp), [&] {
        GameObject* object = collider ? collider->gameObject() : nullptr;
        return GroundParts{ComponentCast<TerrainCollider>::From(collider) != nullptr,
                           object ? object->GetComponent<Renderer>() : nullptr,
                           object ? object->GetComponent<MeshFilter>() : nullptr};
    });
}

bool Wheels::CastDown(RaycastHit& out) const {
    // With a radius of 0.35 the ray starts 0.1 above the wheel's position and is 0.55 long, so it
    // ends 0.45 below that position, 0.1 past the tyre's edge.
    Vector3 origin = transform()->position() + Vector3::up() * kRayStartHeight;
    return Physics::Raycast(origin, Vector3::down(), out, _wc->radius + kRayReach,
                            Physics::DefaultRaycastLayers);
}

void Wheels::SurfaceDetection() {
    if (CastDown(hit)) {
        const GroundParts& ground = GroundOf(hit.collider.get());
        Renderer* renderer = ground.renderer;
        // Terrain is tested before the renderer, so a terrain is read by its painted layers even
        // if its object has a renderer too.
        if (ground.terrain) {
            int layer = GetTerrainTexture(transform()->position());
            // The layer was counted on the terrain's alphamap, while splatPrototypes was filled in
            // OnEnable; an index outside that list leaves the surface as it was.
            if (layer >= 0 && layer < static_cast<int>(splatPrototypes.size())) {
                currentTexture = splatPrototypes[layer].diffuseTexture;
            }
        } else if (renderer) {
            if (meshSurfaceDetection == MeshSurfaceDetection::SingleMaterial) {
                // A renderer without a material clears the surface here, whereas the sub-mesh
                // lookup keeps the last known one.
                std::shared_ptr<Material> material = renderer->sharedMaterial();
                currentTexture = material ? material->mainTexture : nullptr;
            } else {
                // The ray just cast is the one the sub-mesh lookup would cast again. Mostly the
                // wheel stays on its texture: no count of the picture's owners moves then.
                const std::shared_ptr<Texture2D>& found =
                    SubMeshTextureRef(hit, *renderer, ground.filter);
                if (found != currentTexture) currentTexture = found;
            }
        }
    }

    // Looked up once: nothing below can destroy the source.
    AudioSource* source = skidAudioSource.get();
    if (!source) return;
    if (!source->isPlaying()) source->Play();

    for (const SurfaceType& surface : surfaceTypes) {
        if (surface.texture != currentTexture) continue;
        // Without the comparison of clips the loop would start over each frame and only its first
        // moments would be heard.
        if (surface.skidSound && source->clip != surface.skidSound) {
            // A new surface's sound is heard at once, not after the old loop ends.
            source->clip = surface.skidSound;
            source->Play();
        }
        SetSkidVolume(*source, surface.sidewaySlipLimit, surface.forwardSlipLimit);
    }
}

void Wheels::DetectionFreeSkid() {
    AudioSource* source = skidAudioSource.get();
    if (!source) return;
    SetSkidVolume(*source, sidewaySlipLimit, forwardSlipLimit);
}

void Wheels::SetSkidVolume(AudioSource& source, float sideLimit, float forwardLimit) {
    _wc->GetGroundHit(wheelHit);
    // The source's own volume is fed back in, so it is the only memory the fade has between
    // frames.
    source.volume = SkidVolume(source.volume, wheelHit.sidewaysSlip, wheelHit.forwardSlip,
                               sideLimit, forwardLimit, Time::deltaTime());
}

// With limits 0.3 and 0.5, a sideways slip of 0.4 and a forward slip of 0.2 give 0.6. Once the
// slip drops below 0.3, a frame of 0.02 s lowers that to 0.58, so the sound dies away in 0.6 s. In
// effect the smaller limit decides, and a limit of 0 is reached even without slip.
float Wheels::SkidVolume(float volume, float sidewaysSlip, float forwardSlip,
                         float sidewaySlipLimit, float forwardSlipLimit, float deltaTime) {
    float side = std::fabs(sidewaysSlip);
    // Only sideways sliding makes the tyres squeal; a spinning wheel alone stays quiet.
    bool skidding = side >= sidewaySlipLimit || side >= forwardSlipLimit;
    float next = skidding ? side + std::fabs(forwardSlip) : volume - deltaTime;
    return Mathf::Clamp01(next);
}

int Wheels::GetTerrainTexture(Vector3 position) const {
    Terrain* active = Terrain::activeTerrain();
    if (!active || !active->terrainData) return 0;
    return TerrainTextureIndex(*active, position);
}

int Wheels::TerrainTextureIndex(const Terrain& terrain, Vector3 position) {
    const TerrainData* data = terrain.terrainData.get();
    if (!data || data->alphamapLayers() <= 0) return 0;
    Vector3 corner = terrain.GetPosition();
    // The offset from the terrain's corner is scaled to alphamap cells: with the corner at -500, a
    // size of 1000 and 512 cells, x = 0 falls in cell 256.
    int x = static_cast<int>((position.x - corner.x) / data->size.x *
                             static_cast<float>(data->alphamapWidth()));
    int z = static_cast<int>((position.z - corner.z) / data->size.z *
                             static_cast<float>(data->alphamapHeight()));
    // A block of one cell holds one weight per layer, so the position in the list is the layer's
    // index.
    std::vector<float> weights = data->GetAlphamaps(x, z, 1, 1);
    int best = 0;
    float bestWeight = 0;
    for (int i = 0; i < static_cast<int>(weights.size()); ++i) {
        // The strict comparison keeps the earlier layer: weights 0.2, 0.4, 0.4 give 1.
        if (weights[i] > bestWeight) {
            bestWeight = weights[i];
            best = i;
        }
    }
    return best;
}

int Wheels::SubMeshIndex(const Mesh& mesh, int triangleIndex) {
    int total = 0;
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        // Three indices make a triangle. With sub-meshes of 10 and 4 triangles, triangle 9 is in
        // sub-mesh 0, triangle 10 in sub-mesh 1, and 14 gives -1.
        total += static_cast<int>(mesh.GetIndices(i).size()) / 3;
        if (total > triangleIndex) return i;
    }
    return -1;
}

std::shared_ptr<Texture2D> Wheels::SubMeshTexture() {
    if (!CastDown(hit)) return nullptr;
    return SubMeshTextureOf(hit);
}

std::shared_ptr<Texture2D> Wheels::SubMeshTextureOf(const RaycastHit& below) const {
    Collider* collider = below.collider.get();
    GameObject* ground = collider ? collider->gameObject() : nullptr;
    Renderer* renderer = ground ? ground->GetComponent<Renderer>() : nullptr;
    if (!renderer) return nullptr;
    return SubMeshTextureRef(below, *renderer, ground->GetComponent<MeshFilter>());
}

// The result refers to currentTexture itself or to the material's own pointer, so it must be used
// before either changes.
const std::shared_ptr<Texture2D>& Wheels::SubMeshTextureRef(const RaycastHit& below,
                                                            const Renderer& renderer,
                                                            const MeshFilter* filter) const {
    if (!filter || !filter->sharedMesh) return currentTexture;
    int subMesh = SubMeshIndex(*filter->sharedMesh, below.triangleIndex);
    // Past the last sub-mesh, or a sub-mesh without a material: keep the last known surface.
    if (subMesh < 0 || subMesh >= static_cast<int>(renderer.materials.size()) ||
        !renderer.materials[subMesh]) {
        return currentTexture;
    }
    // A material without a texture yields null, and this does replace the last known surface.
    return renderer.materials[subMesh]->mainTexture;
}

PADDOCK_REGISTER_COMPONENT(Wheels)

}  // namespace paddock
