#include "prefabs/creature_placement.hpp"

#include <array>

#include "creatures/dinos_controller.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/raycastfire.hpp"
#include "scenes/level_data.hpp"

namespace prefabs {
namespace {

struct Build {
    tf::Vector3 body; ///< body box size (width, height, length)
    float head;       ///< head radius; 0 for no head
    tf::Color color;
};

// By species index; the Pterosaur (6) is never placed on the ground.
constexpr std::array<Build, scenes::kSpeciesCount> kBuilds = {{
    {{2.4f, 1.6f, 4.5f}, 0.5f, {0.45f, 0.40f, 0.30f, 1}},  // Anky
    {{3.0f, 4.0f, 8.0f}, 0.5f, {0.55f, 0.55f, 0.50f, 1}},  // Brach
    {{0.3f, 0.4f, 0.8f}, 0.15f, {0.40f, 0.55f, 0.30f, 1}}, // Comp
    {{0.9f, 1.4f, 3.0f}, 0.35f, {0.35f, 0.50f, 0.35f, 1}}, // Dilo
    {{1.0f, 1.6f, 3.0f}, 0, {0.60f, 0.35f, 0.25f, 1}},     // Dime
    {{0.6f, 1.0f, 1.6f}, 0.25f, {0.55f, 0.45f, 0.35f, 1}}, // Ovi
    {{1.0f, 0.5f, 1.5f}, 0.25f, {0.50f, 0.45f, 0.40f, 1}}, // Ptera
    {{0.6f, 1.0f, 2.0f}, 0.3f, {0.50f, 0.40f, 0.30f, 1}},  // Rap
    {{2.0f, 2.6f, 6.0f}, 0.7f, {0.40f, 0.35f, 0.30f, 1}},  // Rex
    {{2.0f, 3.0f, 7.0f}, 0.7f, {0.45f, 0.35f, 0.30f, 1}},  // Spino
    {{2.2f, 2.4f, 5.0f}, 0.4f, {0.45f, 0.50f, 0.30f, 1}},  // Steg
    {{2.4f, 2.0f, 5.0f}, 0.7f, {0.50f, 0.45f, 0.35f, 1}},  // Tric
    {{1.6f, 2.2f, 5.0f}, 0.5f, {0.45f, 0.50f, 0.40f, 1}},  // Para
    {{1.8f, 2.4f, 5.5f}, 0.6f, {0.55f, 0.30f, 0.25f, 1}},  // Carnotaurus
}};

const char* tag_for(int species, bool head) {
    for (const raycastfire::TagEntry& e : raycastfire::kTagTable)
        if (e.species == species && e.head == head && std::string_view(e.tag) != "Ptera") return e.tag;
    return nullptr;
}

} // namespace

tf::GameObject& place_creature(tf::Transform& parent, const std::string& name, int species) {
    const Build& b = kBuilds.at(static_cast<size_t>(species));
    auto& root = tf::GameObject::create(name, &parent);
    root.add_component<Dinos_Controller>();
    root.add_component<tf::MiniMapMarker>();

    auto& body = tf::GameObject::create("Body", &root.transform());
    if (const char* tag = tag_for(species, false)) body.set_tag(tag);
    body.add_component<tf::BoxCollider>()->set_size(b.body);
    body.transform().set_local_position({0, b.body.y / 2, 0});
    auto* body_mesh = body.add_component<tf::MeshRenderer>();
    body_mesh->mesh = tf::make_box(b.body);
    body_mesh->material.color = b.color;

    if (b.head > 0) {
        auto& head = tf::GameObject::create("Head", &root.transform());
        if (const char* tag = tag_for(species, true)) head.set_tag(tag);
        head.add_component<tf::SphereCollider>()->set_radius(b.head);
        head.transform().set_local_position({0, b.body.y + b.head * 0.5f, b.body.z / 2 + b.head});
        auto* head_mesh = head.add_component<tf::MeshRenderer>();
        head_mesh->mesh = tf::make_sphere(b.head);
        head_mesh->material.color = b.color;
    }
    return root;
}

} // namespace prefabs
