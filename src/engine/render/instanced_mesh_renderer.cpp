/*
 * Lists an instanced renderer with the render scene while it is enabled, and decides which
 * materials count as equal for batching.
 */
#include "engine/render/instanced_mesh_renderer.hpp"

#include "engine/render/render_scene.hpp"

namespace tf {

TF_REGISTER(InstancedMeshRenderer) {
    r.getter("instance_count",
             [](const InstancedMeshRenderer& m) { return static_cast<int>(m.instances.size()); });
}

void InstancedMeshRenderer::add_instance(Vector3 position, Quaternion rotation, Vector3 scale) {
    instances.push_back(Matrix4x4::trs(position, rotation, scale));
}

void InstancedMeshRenderer::on_enable() {
    render_scene(game_object().engine()).add(*this);
}

void InstancedMeshRenderer::on_disable() {
    if (RenderScene* rs = game_object().engine().system<RenderScene>()) rs->remove(*this);
}

bool same_look(const Material& a, const Material& b) {
    // Textures compare by pointer, so two separately loaded copies of one picture differ; colour
    // channels must match exactly, with no tolerance.
    return a.shader == b.shader && a.texture == b.texture && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

} // namespace tf
