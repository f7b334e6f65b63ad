// Minimap: marker positions around a player at a known pose, range, edges, hidden markers, icons.
#include "support/engine_fixture.hpp"

#include <cmath>

#include "engine/kit/mini_map.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace tf;

namespace {

class MiniMapTest : public tf::test::EngineTest {
protected:
    MiniMapTest() {
        // The player stands at (10, 0, 10) looking along +x (a quarter turn right of +z). The map
        // is 200 units across and shows 20 world units to its edge: 5 map units per world unit.
        GameObject& p = GameObject::create("Player");
        p.transform().set_position({10, 0, 10});
        p.transform().set_rotation(Quaternion::euler(0, 90, 0));
        player = &p;
        map = GameObject::create("Map").add_component<MiniMap>();
        map->set_player(&p.transform());
        map->view_radius = 20;
    }

    MiniMapMarker& marker(const char* name, Vector3 at) {
        GameObject& go = GameObject::create(name);
        go.transform().set_position(at);
        return *go.add_component<MiniMapMarker>();
    }

    /// Map positions within a thousandth of a map unit (the heading goes through sin and cos).
    static ::testing::AssertionResult near(Vector2 a, Vector2 b) {
        if (std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
    }

    const MiniMapBlip* blip_of(const MiniMapMarker& m) const {
        for (const MiniMapBlip& b : map->blips())
            if (b.marker == &m) return &b;
        return nullptr;
    }

    GameObject* player = nullptr;
    MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, MarkerPositionsAroundThePlayer) {
    MiniMapMarker& left = marker("Left", {10, 0, 20});      // 10 along +z: to the player's left
    MiniMapMarker& ahead = marker("Ahead", {20, 7, 10});    // 10 along +x, higher up: height ignored
    MiniMapMarker& behind = marker("Behind", {10, 0, -30}); // 40 along -z: past the map's edge
    MiniMapMarker& pinned = marker("Pinned", {10, 0, -30});
    pinned.clamp_to_edge = true;
    struct Case {
        bool rotate;
        float zoom;
        Vector2 left, ahead, behind, pinned;
        bool behind_visible;
    } cases[] = {
        // Heading up the map: left is left, ahead is up, -z is to the player's right.
        {true, 1, {-50, 0}, {0, 50}, {200, 0}, {100, 0}, false},
        // North up: +z is up, +x is right.
        {false, 1, {0, 50}, {50, 0}, {0, -200}, {0, -100}, false},
        // Zoomed in twice: the edge is 10 world units away, and a point right on it is shown.
        {false, 2, {0, 100}, {100, 0}, {0, -400}, {0, -100}, false},
        // Zoomed out four times: everything fits.
        {true, 0.25f, {-12.5f, 0}, {0, 12.5f}, {50, 0}, {50, 0}, true},
    };
    for (const Case& k : cases) {
        map->rotate_with_player = k.rotate;
        map->zoom = k.zoom;
        step();
        ASSERT_EQ(map->blips().size(), 4u);
        EXPECT_TRUE(near(blip_of(left)->position, k.left)) << k.rotate << " zoom " << k.zoom;
        EXPECT_TRUE(near(blip_of(ahead)->position, k.ahead)) << k.rotate << " zoom " << k.zoom;
        EXPECT_TRUE(near(blip_of(behind)->position, k.behind)) << k.rotate << " zoom " << k.zoom;
        EXPECT_TRUE(near(blip_of(pinned)->position, k.pinned)) << k.rotate << " zoom " << k.zoom;
        EXPECT_TRUE(blip_of(left)->visible);
        EXPECT_TRUE(blip_of(ahead)->visible);
        EXPECT_EQ(blip_of(behind)->visible, k.behind_visible);
        EXPECT_TRUE(blip_of(pinned)->visible);
    }
    EXPECT_FLOAT_EQ(map->player_heading(), 90);
}

TEST_F(MiniMapTest, RoundMapsHideAndPinByDistanceFromTheCentre) {
    map->rotate_with_player = false;
    map->circular = true;
    // (16, 16) world units off: (80, 80) map units, inside the square but 113 from the centre.
    MiniMapMarker& corner = marker("Corner", {26, 0, 26});
    MiniMapMarker& pinned = marker("Pinned", {26, 0, 26});
    pinned.clamp_to_edge = true;
    step();
    EXPECT_FALSE(blip_of(corner)->visible);
    EXPECT_EQ(blip_of(pinned)->position, Vector2(70.710678f, 70.710678f));
    map->circular = false;
    step();
    EXPECT_TRUE(blip_of(corner)->visible);
    EXPECT_EQ(blip_of(corner)->position, Vector2(80, 80));
}

TEST_F(MiniMapTest, InactiveMarkersAreHiddenAndDisabledOnesLeaveTheMap) {
    MiniMapMarker& dino = marker("Dino", {12, 0, 10});
    MiniMapMarker& other = marker("Other", {10, 0, 12});
    auto picture = make_sprite("dino_icon", 16, 16);
    dino.picture = picture;
    dino.color = Color::red();
    step();
    ASSERT_EQ(map->blips().size(), 2u);
    EXPECT_TRUE(blip_of(dino)->visible);
    EXPECT_EQ(blip_of(dino)->picture, picture);
    EXPECT_EQ(blip_of(dino)->color, Color::red());

    dino.active = false; // listed, but not drawn
    step();
    ASSERT_NE(blip_of(dino), nullptr);
    EXPECT_FALSE(blip_of(dino)->visible);

    // The dead creature's marker: flagged off, picture cleared, component disabled.
    dino.picture = nullptr;
    dino.set_enabled(false);
    step();
    EXPECT_EQ(blip_of(dino), nullptr);
    ASSERT_EQ(map->blips().size(), 1u);

    GameObject::destroy(other.game_object());
    step(2);
    EXPECT_TRUE(map->blips().empty());

    // Without a player, or switched off, the map lists nothing.
    marker("Late", {10, 0, 10});
    map->set_player(nullptr);
    step();
    EXPECT_TRUE(map->blips().empty());
    map->set_player(&player->transform());
    step();
    EXPECT_EQ(map->blips().size(), 1u);
    map->set_enabled(false);
    EXPECT_TRUE(map->blips().empty());
}

TEST_F(MiniMapTest, IconLayerShowsOneImagePerVisibleBlip) {
    GameObject& layer = GameObject::create("MapIcons");
    RectTransform::of(layer).set_size({200, 200});
    map->icon_layer = &layer;
    map->rotate_with_player = false;
    MiniMapMarker& near = marker("Near", {14, 0, 10}); // (20, 0)
    near.size = 10;
    near.picture = make_sprite("icon", 8, 8);
    MiniMapMarker& far = marker("Far", {100, 0, 10}); // off the map
    step();
    ASSERT_EQ(layer.transform().child_count(), 2);
    GameObject& shown = layer.transform().child(0)->game_object();
    GameObject& hidden = layer.transform().child(1)->game_object();
    EXPECT_TRUE(shown.active_self());
    EXPECT_FALSE(hidden.active_self());
    EXPECT_EQ(RectTransform::of(shown).anchored_position(), Vector2(20, 0));
    EXPECT_EQ(RectTransform::of(shown).size(), Vector2(10, 10));
    EXPECT_EQ(shown.get_component<Image>()->sprite, near.picture);
    EXPECT_FALSE(shown.get_component<Image>()->raycast_target);

    far.transform().set_position({10, 0, 4}); // moves onto the map: (0, -30)
    step();
    EXPECT_TRUE(hidden.active_self());
    EXPECT_EQ(RectTransform::of(hidden).anchored_position(), Vector2(0, -30));
    EXPECT_EQ(layer.transform().child_count(), 2); // icons are reused, not made anew
}

} // namespace
