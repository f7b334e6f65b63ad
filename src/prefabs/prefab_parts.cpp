/*
 * Turns plain values into scene objects and animation data, so a prefab can describe its shape
 * with literals. The track and clip helpers move the strings and lists they are given.
 */
#include "prefabs/prefab_parts.hpp"

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace prefabs::parts {

tf::GameObject& box(const std::string& name, tf::Transform* parent, tf::Vector3 pos, tf::Vector3 size,
                    tf::Color color) {
    auto& go = tf::GameObject::create(name, parent);
    go.transform().set_local_position(pos);
    auto* mesh = go.add_component<tf::MeshRenderer>();
    // The size goes into the mesh and not into the transform's scale, so children added under the
    // box are not stretched by it.
    mesh->mesh = tf::make_box(size);
    mesh->material.color = color;
    return go;
}

tf::Track euler_track(std::string path, std::vector<std::pair<float, tf::Vector3>> keys) {
    tf::Track t;
    t.path = std::move(path);
    // Keys keep the caller's order; nothing here sorts them by time.
    for (auto& [time, v] : keys)
        t.euler.push_back({time, v});
    return t;
}

tf::Track position_track(std::string path, std::vector<std::pair<float, tf::Vector3>> keys) {
    tf::Track t;
    t.path = std::move(path);
    for (auto& [time, v] : keys)
        t.position.push_back({time, v});
    return t;
}

tf::Clip clip(std::string name, float len, bool loop, std::vector<tf::Track> tracks) {
    tf::Clip c;
    c.name = std::move(name);
    c.length = len;
    c.loop = loop;
    c.tracks = std::move(tracks);
    return c;
}

} // namespace prefabs::parts
