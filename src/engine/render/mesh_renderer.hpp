#pragma once
// Renderers: components that draw a mesh at their object's pose.
//
//   RendererComponent     base: mesh, material (own copy), world_bounds; enabled is the component's
//   MeshRenderer          a plain mesh
//   SkinnedMeshRenderer   a mesh with a skeleton: bones (objects whose poses drive the vertices),
//                         bind_poses (mesh space to each bone's space at bind time), root_bone;
//                         skin_matrices (mesh space to world space per bone, this frame)
//
// A renderer draws while it is enabled, its object is active, and it has a mesh; the RenderScene
// collects those every frame (render_scene.hpp), with each skinned renderer's skin matrices; the
// backend moves each vertex by the weighted sum of its bones' skin matrices (Mesh::bone_weights).
// (RendererComponent is the component; Renderer in renderer.hpp is the drawing backend.)

#include <vector>

#include "engine/core/matrix4x4.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class RendererComponent : public Component {
    TF_COMPONENT(RendererComponent, Component)
public:
    MeshRef mesh;
    Material material;

    /// The mesh's bounds around the object's current world pose (a zero box at the object's
    /// position when there is no mesh).
    Bounds world_bounds() const;

    void on_enable() override;
    void on_disable() override;
};

class MeshRenderer : public RendererComponent {
    TF_COMPONENT(MeshRenderer, RendererComponent)
};

class SkinnedMeshRenderer : public RendererComponent {
    TF_COMPONENT(SkinnedMeshRenderer, RendererComponent)
public:
    /// Bone i drives the vertices weighted to bone i; a destroyed bone reads as null.
    std::vector<Ref<GameObject>> bones;
    /// One per bone: the inverse of the bone's pose relative to the mesh at bind time.
    std::vector<Matrix4x4> bind_poses;
    Ref<GameObject> root_bone;

    /// Appends one matrix per bone: bone i's local-to-world times bind_poses[i] (a missing bind pose
    /// counts as identity; a destroyed bone holds its vertices rigidly at the renderer's pose).
    void skin_matrices(std::vector<Matrix4x4>& out) const;
};

} // namespace tf
