#pragma once
// A model file's node tree: named nodes with a local pose, each optionally drawing a mesh with
// one material per sub-mesh. Loaded from "<path>.glb" (glTF 2.0 binary) under
// content/resources by the glTF backend; a template places it with
//   {"name": "Body", "model": "Cars/Sprint", "modelNode": "Chassis"}
// which builds the named node (or, without "modelNode", every root node) as objects with a
// MeshFilter and a MeshRenderer under the template's object.
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace paddock {

class GameObject;

class Model : public Asset {
  public:
    struct Node {
        std::string name;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        Vector3 scale{1, 1, 1};
        std::shared_ptr<Mesh> mesh;                        ///< or null: a group
        std::vector<std::shared_ptr<Material>> materials;  ///< one per sub-mesh
        std::vector<int> children;                         ///< indices into nodes
    };

    std::vector<Node> nodes;
    std::vector<int> roots;                            ///< the scene's top nodes, in file order
    std::vector<std::shared_ptr<Material>> materials;  ///< every material of the file
    std::vector<std::shared_ptr<Texture2D>> textures;  ///< every picture of the file

    /// The first node named `name`, or -1.
    int Find(const std::string& name) const;
    /// Every node's vertices, placed by the node poses from the roots down, in model space.
    Bounds WorldBounds() const;
    int vertexCount() const;

    /// Gives `target` node `node`'s mesh and materials and builds its children below it; the
    /// node's own pose is the target's to keep. Objects are made in the target's scene without
    /// callbacks (templates are cloned later).
    void BuildInto(GameObject* target, int node) const;
    /// Every root node as a child of `target`, each with its pose.
    void BuildRootsInto(GameObject* target) const;
};

}  // namespace paddock
