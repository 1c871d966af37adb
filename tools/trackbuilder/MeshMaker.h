#pragma once
// Builds the scenery kit's low-poly meshes from boxes, prisms, cones and quads with flat
// normals, each part into a sub-mesh (one material each). Plain arithmetic only: the same
// calls give the same bytes.
#include <vector>

#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/render/Mesh.h"

namespace paddock::trackbuilder {

class MeshMaker {
  public:
    explicit MeshMaker(int subMeshes) : idx_(subMeshes) {}

    /// A triangle facing `n` (wound so), texture coordinates given.
    void Tri(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 n, Vector2 ua = {0, 0},
             Vector2 ub = {1, 0}, Vector2 uc = {0, 1});
    /// A quad a-b-c-d around its edge, facing `n`; texture across it 0..u, 0..v.
    void Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n, float u = 1,
              float v = 1);
    /// A box centred at `c`, turned `yaw` degrees about the up axis; texture in metres / `tile`
    /// when `tile` > 0, else 0..1 on each face. `bottom` false leaves the underside out.
    void Box(int sub, Vector3 c, Vector3 size, float yaw = 0, float tile = 0, bool bottom = false);
    /// An upright prism of `sides` around a centre line from `base`, radii at both ends (a cone
    /// when `top` is 0), with its caps.
    void Prism(int sub, Vector3 base, float bottom, float top, float height, int sides,
               float turn = 0);
    /// A round blob (an octahedron's faces pushed out once), centred at `c`.
    void Blob(int sub, Vector3 c, Vector3 radii);

    Mesh Take(const char* name);

  private:
    Mesh m_;
    std::vector<std::vector<int>> idx_;
};

}  // namespace paddock::trackbuilder
