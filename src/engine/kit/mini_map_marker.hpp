#pragma once
// MiniMapMarker: an object's entry on the minimap.
//
//   look          active (shown on the map, default on), picture (null: a plain dot of `color`),
//                 color (white), size (map units, default 16)
//   placement     clamp_to_edge: outside the map's range the marker sits on the map's edge instead
//                 of being hidden (default off)
//   registry      an enabled marker on an active object is listed for every MiniMap of the run;
//                 mini_map_registry().markers() gives them in the order they were enabled
//
// To take a marker off the map for good: active := false, picture := nullptr, set_enabled(false).
// A disabled marker is not listed at all; an inactive one is listed with visible = false.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/sprite.hpp"

namespace tf {

class MiniMapMarker : public Component {
    TF_COMPONENT(MiniMapMarker, Component)
public:
    /// Shown on the map.
    bool active = true;
    /// The icon; null draws a plain dot of `color`.
    SpriteRef picture;
    Color color = Color::white();
    /// Width and height of the icon in map units.
    float size = 16;
    /// Out of range: pinned to the map's edge (true) or hidden (false).
    bool clamp_to_edge = false;

    void on_enable() override;
    void on_disable() override;
};

/// The markers enabled on active objects in the running engine, in the order they were enabled.
class MiniMapRegistry : public EngineSystem {
public:
    void add(MiniMapMarker& m);
    void remove(MiniMapMarker& m);
    /// Live markers (destroyed ones dropped).
    std::vector<MiniMapMarker*> markers() const;
    void on_object_destroyed(GameObject& go) override;

private:
    std::vector<Ref<MiniMapMarker>> markers_;
};

/// The running engine's marker registry.
MiniMapRegistry& mini_map_registry();

} // namespace tf
