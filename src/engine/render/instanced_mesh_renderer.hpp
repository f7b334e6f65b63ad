#pragma once
// InstancedMeshRenderer: one mesh and material drawn at many poses (vegetation, rocks).
//
//   mesh, material         shared by every instance
//   instances              poses relative to the object (object-local matrices)
//   add_instance           appends a pose from position, rotation and scale
//
// Each frame the RenderScene puts the instances of every renderer with the same mesh, an equal
// material and the same layer into one batch, and each camera keeps the instances it sees: the
// layer in its culling mask, the instance's centre within the layer's cull distance, its bounding
// sphere touching the frustum. The backend draws one call per batch and camera.

#include <vector>

#include "engine/core/matrix4x4.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class InstancedMeshRenderer : public Component {
    TF_COMPONENT(InstancedMeshRenderer, Component)
public:
    MeshRef mesh;
    Material material;
    std::vector<Matrix4x4> instances;

    void add_instance(Vector3 position, Quaternion rotation = Quaternion::identity(),
                      Vector3 scale = Vector3::one());

    void on_enable() override;
    void on_disable() override;
};

/// Whether two materials draw the same (name aside): instances of equal materials share a batch.
bool same_look(const Material& a, const Material& b);

} // namespace tf
