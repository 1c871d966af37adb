/*
 * Walks a node tree held as one flat array whose links are indices, to measure it or to turn it
 * into scene objects. Both walks use an explicit stack instead of recursion, skip child indices
 * outside the array and go no deeper than 64 levels below their start. A node's pose is applied
 * where its object is created, so BuildRootsInto poses the root object before BuildInto gives it a
 * mesh and makes its descendants.
 */
#include "platform/render/Model.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Matrix4x4.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace paddock {

// The -1 may go straight to BuildInto, which ignores it.
int Model::Find(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Model::vertexCount() const {
    int n = 0;
    // A mesh used by two nodes counts twice, as it is placed twice.
    for (const Node& node : nodes) {
        if (node.mesh) n += static_cast<int>(node.mesh->vertices.size());
    }
    return n;
}

Bounds Model::WorldBounds() const {
    // Inverted start values let the first vertex set both corners; without any vertex they must
    // not reach the result, so b stays as constructed.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
    // The loader refuses cycles, so the walk ends; the depth cap keeps a hand-made model safe.
    struct Item {
        int node;
        Matrix4x4 parent;
        int depth;
    };
    std::vector<Item> todo;
    for (int r : roots) todo.push_back({r, Matrix4x4::identity(), 0});
    while (!todo.empty()) {
        // Copied out, because the pushes below may reallocate the stack.
        Item it = todo.back();
        todo.pop_back();
        if (it.node < 0 || it.node >= static_cast<int>(nodes.size()) || it.depth > 64) continue;
        const Node& n = nodes[it.node];
        // With the parent on the left, a vertex takes this node's scale, rotation and translation
        // first, then the parent's.
        Matrix4x4 m = it.parent * Matrix4x4::TRS(n.position, n.rotation, n.scale);
        if (n.mesh) {
            for (const Vector3& v : n.mesh->vertices) {
                Vector3 w = m.MultiplyPoint3x4(v);
                lo = Vector3::Min(lo, w);
                hi = Vector3::Max(hi, w);
                any = true;
            }
        }
        for (int c : n.children) todo.push_back({c, m, it.depth + 1});
    }
    Bounds b;
    if (any) b.SetMinMax(lo, hi);
    return b;
}

void Model::BuildInto(GameObject* target, int node) const {
    if (!target || node < 0 || node >= static_cast<int>(nodes.size())) return;
    struct Item {
        GameObject* go;
        int node;
        int depth;
    };
    std::vector<Item> todo{{target, node, 0}};
    while (!todo.empty()) {
        Item it = todo.back();
        todo.pop_back();
        // Indices are checked before they are pushed, so none is checked here.
        const Node& n = nodes[it.node];
        if (n.mesh) {
            auto filter = std::make_unique<MeshFilter>();
            filter->sharedMesh = n.mesh;
            it.go->Attach(std::move(filter), false);
            auto renderer = std::make_unique<MeshRenderer>();
            renderer->materials = n.materials;
            it.go->Attach(std::move(renderer), false);
        }
        if (it.depth >= 64) continue;
        // Children are made in file order (the stack takes them back to front).
        std::vector<Item> made;
        for (int c : n.children) {
            if (c < 0 || c >= static_cast<int>(nodes.size())) continue;
            const Node& child = nodes[c];
            GameObject* go = it.go->scene()->CreateGameObject(
                child.name.empty() ? "Node" + std::to_string(c) : child.name, it.go->transform());
            go->layer = target->layer;
            Transform* t = go->transform();
            t->SetLocalPosition(child.position);
            t->SetLocalRotation(child.rotation);
            t->SetLocalScale(child.scale);
            made.push_back({go, c, it.depth + 1});
        }
        // Reversed so that the first child is on top: for children 4 and 7 the stack gets 7, then
        // 4, and 4's whole subtree is built before 7's.
        todo.insert(todo.end(), made.rbegin(), made.rend());
    }
}

void Model::BuildRootsInto(GameObject* target) const {
    if (!target) return;
    for (int r : roots) {
        if (r < 0 || r >= static_cast<int>(nodes.size())) continue;
        const Node& n = nodes[r];
        GameObject* go = target->scene()->CreateGameObject(
            n.name.empty() ? "Node" + std::to_string(r) : n.name, target->transform());
        go->layer = target->layer;
        go->transform()->SetLocalPosition(n.position);
        go->transform()->SetLocalRotation(n.rotation);
        go->transform()->SetLocalScale(n.scale);
        BuildInto(go, r);
    }
}

}  // namespace paddock
