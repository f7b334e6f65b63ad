#include "prefabs/vegetation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "scenes/level_data.hpp"

namespace prefabs {
namespace {

/// The same world on every run: a small fixed-seed generator of its own, apart from the engine's
/// randomness, which scripts and tests reseed.
class Pattern {
public:
    explicit Pattern(std::uint64_t seed) : state_(seed) {}
    /// 0 .. 1
    float next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

float distance_to_segment(tf::Vector2 p, tf::Vector2 a, tf::Vector2 b) {
    const tf::Vector2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    const float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
    return std::sqrt(dx * dx + dy * dy);
}

/// Around a player's stand the ground stays open this far, so the hip view is not a wall of leaves.
constexpr float kStandClearance = 8;

} // namespace

// The renderer gathers every copy again each frame, so the counts are what a hunting frame can
// afford (about 0.1 us a copy), not what the ground could hold.
std::vector<VegetationLayer> vegetation_layers(int theme) {
    if (theme == 1)
        return {{"TreePine", 130, 0.8f, 1.4f, 2.5f},
                {"TreeOak", 80, 0.8f, 1.3f, 3.5f},
                {"Bush", 120, 0.7f, 1.3f, 1.5f},
                {"GrassTuft", 220, 0.8f, 1.6f, 1.0f},
                {"Boulder", 40, 0.6f, 1.8f, 2.0f}};
    return {{"Cactus", 110, 0.7f, 1.4f, 1.5f},
            {"BushDry", 100, 0.7f, 1.3f, 1.5f},
            {"GrassDry", 180, 0.8f, 1.6f, 1.0f},
            {"RockDesert", 80, 0.6f, 2.0f, 2.0f},
            {"Boulder", 40, 0.6f, 1.8f, 2.0f}};
}

bool clear_of_paths(const scenes::ThemeDef& theme, tf::Vector2 p, float radius) {
    for (const scenes::LevelDef& l : theme.levels) {
        const tf::Vector2 stand = l.player.position;
        if (distance_to_segment(p, stand, stand) < kStandClearance + radius) return false;
        for (const scenes::CreaturePlacement& c : l.creatures) {
            // The player's line of fire, the creature's walk and its flight to the refuge.
            if (distance_to_segment(p, stand, c.position) < radius) return false;
            if (distance_to_segment(p, c.position, c.route_point) < radius) return false;
            if (distance_to_segment(p, c.position, c.refuge) < radius) return false;
        }
        for (size_t i = 0; i + 1 < l.vehicle_route.size(); ++i)
            if (distance_to_segment(p, l.vehicle_route[i], l.vehicle_route[i + 1]) < radius) return false;
        if (!l.vehicle_route.empty() &&
            distance_to_segment(p, l.vehicle_start, l.vehicle_route.front()) < radius)
            return false;
    }
    return true;
}

tf::GameObject& place_vegetation(const scenes::ThemeDef& theme) {
    auto& root = tf::GameObject::create("Vegetation");
    const scenes::TerrainDef& t = theme.terrain;
    // A margin inside the edge, so nothing hangs over the end of the ground.
    const float half = t.size / 2 - 5;
    Pattern pattern(0x7E55A11ull + static_cast<std::uint64_t>(theme.theme));
    for (const VegetationLayer& layer : vegetation_layers(theme.theme)) {
        auto model = tf::load_model(root.engine(), layer.model);
        auto& go = tf::GameObject::create(layer.model, &root.transform());
        auto* r = go.add_component<tf::InstancedMeshRenderer>();
        r->mesh = model->mesh;
        r->material.name = layer.model;
        for (int i = 0; i < layer.count; ++i) {
            const tf::Vector2 p{pattern.range(-half, half), pattern.range(-half, half)};
            const float scale = pattern.range(layer.min_scale, layer.max_scale);
            const float yaw = pattern.range(0, 360);
            if (!clear_of_paths(theme, p, layer.clearance * scale)) continue;
            const float ground = t.height_at(p.x, p.y);
            // Nothing grows under the water's surface.
            if (std::isfinite(t.water_level) && ground < t.water_level + 0.2f) continue;
            // Sunk a little, so a plant on a slope does not float on its downhill side.
            const tf::Vector3 at{p.x, ground - 0.1f * scale, p.y};
            r->add_instance(at, tf::Quaternion::euler(0, yaw, 0), {scale, scale, scale});
        }
    }
    return root;
}

} // namespace prefabs
