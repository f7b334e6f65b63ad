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

Bounds RendererComponent::world_bounds() const {
    if (!mesh) return {transform().position(), {}};
    return mesh->bounds.transformed(transform().local_to_world());
}

} // namespace tf
