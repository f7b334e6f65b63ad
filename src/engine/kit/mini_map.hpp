#pragma once
// MiniMap: a top-down map around the player with one icon per MiniMapMarker.
//
//   player            the object whose world pose centres the map (set_player takes its Transform)
//   range             view_radius (world units from the centre to the map's nearer edge, default 50),
//                     zoom (default 1; 2 shows half the distance)
//   layout            map_size (map units, default 200 x 200), circular (round map, default off),
//                     rotate_with_player (default on: the player's heading points up the map;
//                     off: world +z points up)
//   result            blips(): one per listed marker, refreshed in late_update; player_heading();
//                     world_to_map() for anything else the front-end wants to place
//   icons             icon_layer (optional UI object): the map keeps one child Image per blip under
//                     it, at the blip's position, shown only when the blip is visible
//
// Map space: map units from the map's centre, x to the right, y up the map. A world point maps to
// its offset from the player on the ground plane (x, z; height ignored), turned by the player's
// heading when the map rotates, times map radius / (view_radius / zoom). A blip is visible when its
// marker is active and it lies on the map (or is pinned to the edge by clamp_to_edge).
// Without a player, or while the map is disabled, there are no blips.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/sprite.hpp"

namespace tf {

class MiniMapMarker;

/// One marker as the front-end draws it.
struct MiniMapBlip {
    Ref<MiniMapMarker> marker;
    Vector2 position{}; ///< map units from the centre, y up the map
    SpriteRef picture;  ///< null: a plain dot of `color`
    Color color = Color::white();
    float size = 16; ///< icon width and height in map units
    bool visible = false;
};

class MiniMap : public Component {
    TF_COMPONENT(MiniMap, Component)
public:
    Ref<GameObject> player;
    float view_radius = 50;
    float zoom = 1;
    Vector2 map_size{200, 200};
    bool circular = false;
    bool rotate_with_player = true;
    /// Optional UI parent for the map's own icon images (null: the front-end draws blips()).
    Ref<GameObject> icon_layer;

    /// Centres the map on this transform's object (nullptr clears it).
    void set_player(Transform* t);

    const std::vector<MiniMapBlip>& blips() const { return blips_; }
    /// The player's heading on the ground plane, degrees clockwise from world +z.
    float player_heading() const { return heading_; }
    /// Where a world point lies in map space (see above), for the current player pose.
    Vector2 world_to_map(Vector3 world) const;
    /// Recomputes blips() now (late_update does it every frame).
    void refresh();

    void late_update() override;
    void on_disable() override;

private:
    float map_units_per_world_unit() const;
    void update_icons();
    void hide_icons();

    std::vector<MiniMapBlip> blips_;
    std::vector<Ref<GameObject>> icons_;
    Ref<GameObject> icons_parent_;
    float heading_ = 0;
    bool reported_bad_range_ = false;
};

} // namespace tf
