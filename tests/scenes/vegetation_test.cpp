// The plants and rocks of the hunting themes: seeded copies on the ground, off the paths that the
// player shoots along and the creatures run along.
#include "prefabs/vegetation.hpp"

#include <cmath>

#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "scenes/level_data.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// A 200-unit square rising 20 units from west to east, with one level: the player at (0, -20), a
// creature at (0, 40) walking to (30, 40) and fleeing to (-30, 60).
scenes::ThemeDef small_theme(int theme) {
    scenes::ThemeDef t;
    t.theme = theme;
    t.terrain.size = 200;
    t.terrain.samples = 2;
    t.terrain.heights = {0, 20, 0, 20};
    scenes::LevelDef l;
    l.player.position = {0, -20};
    scenes::CreaturePlacement c;
    c.position = {0, 40};
    c.route_point = {30, 40};
    c.refuge = {-30, 60};
    l.creatures.push_back(c);
    t.levels.push_back(l);
    return t;
}

class VegetationTest : public EngineTest {
protected:
    std::vector<tf::InstancedMeshRenderer*> grow(const scenes::ThemeDef& theme) {
        tf::GameObject* root = nullptr;
        load("Vegetation", [&](tf::Scene&) { root = &prefabs::place_vegetation(theme); });
        return root->get_components_in_children<tf::InstancedMeshRenderer>();
    }
};

tf::Vector3 at(const tf::Matrix4x4& m) {
    return m.multiply_point3x4({0, 0, 0});
}

float distance(tf::Vector3 p, tf::Vector2 q) {
    return std::hypot(p.x - q.x, p.z - q.y);
}

TEST_F(VegetationTest, EveryLayerGrowsOnTheGroundOfBothThemes) {
    for (int theme : {1, 2}) {
        SCOPED_TRACE(theme);
        const scenes::ThemeDef t = small_theme(theme);
        const auto layers = grow(t);
        ASSERT_EQ(layers.size(), prefabs::vegetation_layers(theme).size());
        for (const tf::InstancedMeshRenderer* r : layers) {
            SCOPED_TRACE(r->game_object().name());
            ASSERT_NE(r->mesh, nullptr);
            EXPECT_GT(r->instances.size(), 10u);
            for (const tf::Matrix4x4& m : r->instances) {
                const tf::Vector3 p = at(m);
                EXPECT_LE(std::abs(p.x), 100.0f);
                EXPECT_LE(std::abs(p.z), 100.0f);
                // The ramp: height 20 * (x + 100) / 200, the copy sunk at most a few tenths.
                const float ground = 20 * (p.x + 100) / 200;
                EXPECT_NEAR(p.y, ground, 0.3f);
            }
        }
    }
}

TEST_F(VegetationTest, NothingStandsOnTheStandTheLineOfFireOrTheCreaturesPaths) {
    const scenes::ThemeDef t = small_theme(1);
    // Points along the three paths, sampled by hand; the smallest copy (grass at 0.8) keeps 0.8 away.
    std::vector<tf::Vector2> path;
    for (int i = 0; i <= 60; ++i) {
        const float f = static_cast<float>(i) / 60;
        path.push_back({0, -20 + 60 * f});      // stand to creature
        path.push_back({30 * f, 40});           // its walk
        path.push_back({-30 * f, 40 + 20 * f}); // its flight
    }
    for (const tf::InstancedMeshRenderer* r : grow(t))
        for (const tf::Matrix4x4& m : r->instances) {
            const tf::Vector3 p = at(m);
            EXPECT_GE(distance(p, {0, -20}), 8.0f) << r->game_object().name();
            for (tf::Vector2 q : path)
                EXPECT_GE(distance(p, q), 0.79f) << r->game_object().name() << " at " << p.x << "," << p.z;
        }
    EXPECT_FALSE(prefabs::clear_of_paths(t, {15, 40}, 1));
    EXPECT_FALSE(prefabs::clear_of_paths(t, {0, 10}, 1));
    EXPECT_TRUE(prefabs::clear_of_paths(t, {60, -60}, 1));
}

TEST_F(VegetationTest, TheSameThemeGrowsTheSameWorld) {
    const scenes::ThemeDef t = small_theme(2);
    std::vector<tf::Vector3> first;
    for (const tf::InstancedMeshRenderer* r : grow(t))
        for (const tf::Matrix4x4& m : r->instances)
            first.push_back(at(m));
    std::vector<tf::Vector3> second;
    for (const tf::InstancedMeshRenderer* r : grow(t))
        for (const tf::Matrix4x4& m : r->instances)
            second.push_back(at(m));
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ((first[i] - second[i]).magnitude(), 0.0f);
}

} // namespace
