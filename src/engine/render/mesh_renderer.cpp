/*
 * Puts renderer components into the engine's RenderScene while they are enabled, and computes the
 * world bounds and skin matrices from their current transforms on each call, with nothing cached
 * here.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/render/render_scene.hpp"

namespace tf {

TF_REGISTER(RendererComponent) {}
TF_REGISTER(MeshRenderer) {}
TF_REGISTER(SkinnedMeshRenderer) {}

void RendererComponent::on_enable() {
    render_scene(game_object().engine()).add(*this);
}

void RendererComponent::on_disable() {
    if (RenderScene* rs = game_object().engine().system<RenderScene>()) rs->remove(*this);
}

void SkinnedMeshRenderer::skin_matrices(std::vector<Matrix4x4>& out) const {
    const Matrix4x4 rigid = transform().local_to_world();
    for (size_t i = 0; i < bones.size(); ++i) {
        GameObject* bone = bones[i].get();
        // A null bone still pushes a matrix, because vertices refer to bones by index and a
        // skipped entry would shift later bones.
        if (!bone) {
            out.push_back(rigid);
            continue;
        }
        const Matrix4x4 pose = bone->transform().local_to_world();
        out.push_back(i < bind_poses.size() ? pose * bind_poses[i] : pose);
    }
}

Bounds RendererComponent::world_bounds() const {
    if (!mesh) return {transform().position(), {}};
    return mesh->bounds.transformed(transform().local_to_world());
}

} // namespace tf
