/*
 * Instantiates creature prefabs under a given parent and renames them, choosing by species number
 * or by role. A flying creature takes a second call, place_flight, which names the ring after the
 * creature and so belongs after the renaming.
 */
#include "prefabs/creature_placement.hpp"

#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "prefabs/ride_prefabs.hpp"

namespace prefabs {
namespace {

constexpr int kAnky = 0;
constexpr int kPtera = 6;
constexpr int kFlightPoints = 8;

tf::GameObject& place(const tf::Prefab& prefab, tf::Transform& parent, const std::string& name) {
    tf::GameObject& go = tf::Engine::current().instantiate(prefab, &parent);
    go.set_name(name);
    return go;
}

} // namespace

tf::GameObject& place_creature(tf::Transform& parent, const std::string& name, int species) {
    if (species == kAnky) return place(anky_prefab(), parent, name);
    if (species == kPtera) return place(ptera_prefab(), parent, name);
    // An unknown number is not rejected: 14, say, falls back to species 8, the Tyrannosaurus.
    return place(dinosaur_prefab(species), parent, name);
}

void place_flight(tf::GameObject& creature, tf::Transform& parent, tf::Vector3 centre, float radius,
                  float time) {
    // Hung under `parent` rather than the creature, so the points do not move along with their
    // follower.
    auto& ring = tf::GameObject::create(creature.name() + "_Flight", &parent);
    for (int k = 0; k < kFlightPoints; ++k) {
        // Angles run from +z towards +x: k = 0 gives (0, 0, radius), k = 2 gives (radius, 0, 0).
        const float a = static_cast<float>(k) * 2 * tf::mathf::pi / kFlightPoints;
        auto& p = tf::GameObject::create("Point_" + std::to_string(k + 1), &ring.transform());
        p.transform().set_position(centre + tf::Vector3{std::sin(a) * radius, 0, std::cos(a) * radius});
    }
    // The same spot as Point_1, so the creature starts on its ring.
    creature.transform().set_position(centre + tf::Vector3{0, 0, radius});
    if (auto* route = creature.get_component<tf::SplineController>()) {
        route->ride_time = time;
        route->set_route_root(&ring);
    }
}

tf::GameObject& place_background(tf::Transform& parent, const std::string& name, int species, bool fighting) {
    return place(fighting ? fighting_creature_prefab(species) : eating_creature_prefab(species), parent,
                 name);
}

tf::GameObject& place_ground_enemy(tf::Transform& parent, const std::string& name) {
    return place(enemy_rig_prefab(), parent, name);
}

} // namespace prefabs
