/*
 * Draws markers around a player on a flat map, rebuilt at each late update. refresh turns the
 * registered markers into blips, with positions in map units from the centre, where the player is.
 * update_icons then pairs icon i with blip i, so it has to run after refresh. Icons form a pool
 * that is reused between frames and bound to one layer object. An icon belongs to no particular
 * marker, so its picture, colour, size and place are rewritten whenever it is shown.
 */
#include "engine/kit/mini_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace tf {

TF_REGISTER(MiniMap) {
    r.field("player", &MiniMap::player);
    r.field("view_radius", &MiniMap::view_radius);
    r.field("zoom", &MiniMap::zoom);
    r.field("map_size", &MiniMap::map_size);
    r.field("circular", &MiniMap::circular);
    r.field("rotate_with_player", &MiniMap::rotate_with_player);
    r.field("icon_layer", &MiniMap::icon_layer);
    r.getter("player_heading", [](const MiniMap& m) { return m.player_heading(); });
    r.getter("blip_count", [](const MiniMap& m) { return static_cast<int>(m.blips().size()); });
    r.getter("visible_count", [](const MiniMap& m) {
        return static_cast<int>(std::count_if(m.blips().begin(), m.blips().end(),
                                              [](const MiniMapBlip& b) { return b.visible; }));
    });
}

namespace {

constexpr float default_view_radius = 50;

/// Heading on the ground plane, degrees clockwise from +z seen from above; `fallback` when the
/// direction is (nearly) vertical.
float ground_heading(Vector3 forward, float fallback) {
    if (forward.x * forward.x + forward.z * forward.z < 1e-12f) return fallback;
    // x comes first so that +z is 0 and +x is 90 degrees.
    return std::atan2(forward.x, forward.z) * mathf::rad2deg;
}

} // namespace

// Null clears the player, after which refresh yields no blips.
void MiniMap::set_player(Transform* t) {
    player = t ? &t->game_object() : nullptr;
}

// Fits the shown range into half the shorter side: a 200 x 100 map has radius 50, and view_radius
// 50 at zoom 2 shows 25 world units, giving 2 map units per world unit.
float MiniMap::map_units_per_world_unit() const {
    const float radius = std::max(0.0f, std::min(map_size.x, map_size.y) * 0.5f);
    // The finite check catches a zoom so small that the division overflows.
    const bool range_ok = view_radius > 0 && zoom > 0 && std::isfinite(view_radius / zoom);
    const float shown = range_ok ? view_radius / zoom : default_view_radius;
    return radius / shown;
}

Vector2 MiniMap::world_to_map(Vector3 world) const {
    GameObject* p = player.get();
    // Without a player the result is the map centre, the same as for a point at the player's own
    // position.
    if (!p) return Vector2::zero();
    const Transform& t = p->transform();
    const Vector3 rel = world - t.position();
    float x = rel.x, y = rel.z;
    if (rotate_with_player) {
        // Turn the offset by minus the heading, so the player's heading points up the map.
        const float a = ground_heading(t.forward(), heading_) * mathf::deg2rad;
        const float c = std::cos(a), s = std::sin(a);
        // Facing +x the heading is 90, so c = 0 and s = 1: a point 10 units ahead, rel (10, 0, 0),
        // lands at x = 0, y = 10, straight up the map.
        x = rel.x * c - rel.z * s;
        y = rel.x * s + rel.z * c;
    }
    const float k = map_units_per_world_unit();
    return {x * k, y * k};
}

void MiniMap::refresh() {
    // Cleared before the early return, so a missing player leaves no stale blips and update_icons
    // hides the icons.
    blips_.clear();
    GameObject* p = player.get();
    if (!p || !is_active_and_enabled()) return;

    const bool range_ok = view_radius > 0 && zoom > 0 && std::isfinite(view_radius / zoom);
    // Reported once per run of bad values; a good range resets the flag, so a later bad one is
    // reported again.
    if (!range_ok && !reported_bad_range_)
        report_bad_data("MiniMap on " + name(), "view_radius " + format_number(view_radius) + " / zoom " +
                                                    format_number(zoom) + " is not a positive range; using " +
                                                    format_number(default_view_radius));
    reported_bad_range_ = !range_ok;

    // Stored before the loop because world_to_map falls back on it; a vertical look keeps the
    // previous heading.
    heading_ = ground_heading(p->transform().forward(), heading_);
    const Vector2 half = map_size * 0.5f;
    const float radius = std::min(half.x, half.y);
    // Each marker gets a blip, even an inactive or distant one; visible tells them apart, so
    // blip_count can exceed visible_count.
    for (MiniMapMarker* m : mini_map_registry().markers()) {
        MiniMapBlip b;
        b.marker = m;
        b.position = world_to_map(m->transform().position());
        b.picture = m->picture;
        b.color = m->color;
        b.size = m->size;
        bool inside;
        if (circular) {
            const float len = b.position.magnitude();
            inside = len <= radius;
            // Scaling keeps the direction: with radius 50, (60, 80) has length 100 and becomes
            // (30, 40).
            if (!inside && m->clamp_to_edge) b.position = b.position * (radius / len);
        } else {
            const float ax = std::abs(b.position.x), ay = std::abs(b.position.y);
            inside = ax <= half.x && ay <= half.y;
            if (!inside && m->clamp_to_edge) {
                // Slide in along the line to the centre until the point meets the border.
                const float fx = ax > half.x ? half.x / ax : 1.0f;
                const float fy = ay > half.y ? half.y / ay : 1.0f;
                // The smaller factor meets both limits: with half (100, 50), the point (200, 80)
                // has factors 0.5 and 0.625 and moves to (100, 40).
                b.position = b.position * std::min(fx, fy);
            }
        }
        // A clamped marker shows at any distance, but an inactive one never does.
        b.visible = m->active && (inside || m->clamp_to_edge);
        blips_.push_back(std::move(b));
    }
}

void MiniMap::late_update() {
    refresh();
    update_icons();
}

// Icons are hidden rather than destroyed, so the pool is there when the map is enabled again.
void MiniMap::on_disable() {
    blips_.clear();
    hide_icons();
}

void MiniMap::hide_icons() {
    for (const auto& icon : icons_)
        if (icon) icon->set_active(false);
}

void MiniMap::update_icons() {
    // Clearing icon_layer also counts as a change: the old icons are destroyed and the function
    // stops at the null check below.
    if (icon_layer.get() != icons_parent_.get()) {
        // A new layer: the old layer's icons go.
        for (const auto& icon : icons_)
            if (icon) GameObject::destroy(*icon);
        icons_.clear();
        icons_parent_ = icon_layer;
    }
    GameObject* layer = icons_parent_.get();
    if (!layer) return;
    // Drops icons destroyed elsewhere, so the loop below can dereference each entry and the pool
    // is refilled to the needed size.
    std::erase_if(icons_, [](const Ref<GameObject>& g) { return !g; });
    // The pool grows to the blip count and is not cut back when there are fewer: with 5 icons and
    // 3 blips, icons 3 and 4 are switched off below.
    while (icons_.size() < blips_.size()) {
        GameObject& go = GameObject::create("MapIcon", &layer->transform());
        go.set_layer(layer->layer());
        Image* image = go.add_component<Image>();
        image->raycast_target = false;
        icons_.emplace_back(&go);
    }
    for (size_t i = 0; i < icons_.size(); ++i) {
        GameObject& go = *icons_[i];
        if (i >= blips_.size() || !blips_[i].visible) {
            go.set_active(false);
            continue;
        }
        const MiniMapBlip& b = blips_[i];
        go.set_active(true);
        if (Image* image = go.get_component<Image>()) {
            image->sprite = b.picture;
            image->color = b.color;
        }
        RectTransform& rt = RectTransform::of(go);
        rt.set_size({b.size, b.size});
        rt.set_anchored_position(b.position);
    }
}

} // namespace tf
