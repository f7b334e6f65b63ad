/*
 * Keeps one engine-wide list of enabled markers, held by a service looked up from the current
 * engine. Enabling a marker appends it, disabling removes it, and the destruction hook drops
 * entries whose object is going away.
 */
#include "engine/kit/mini_map_marker.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace tf {

TF_REGISTER(MiniMapMarker) {
    r.field("active", &MiniMapMarker::active);
    r.field("color", &MiniMapMarker::color);
    r.field("size", &MiniMapMarker::size);
    r.field("clamp_to_edge", &MiniMapMarker::clamp_to_edge);
    r.getter("picture",
             [](const MiniMapMarker& m) { return m.picture ? m.picture->name : std::string("null"); });
}

void MiniMapMarker::on_enable() {
    mini_map_registry().add(*this);
}

void MiniMapMarker::on_disable() {
    mini_map_registry().remove(*this);
}

void MiniMapRegistry::add(MiniMapMarker& m) {
    // Adding a listed marker again changes nothing, so it keeps its place and never appears twice.
    for (const auto& r : markers_)
        if (r.get() == &m) return;
    markers_.emplace_back(&m);
}

void MiniMapRegistry::remove(MiniMapMarker& m) {
    std::erase_if(markers_, [&](const Ref<MiniMapMarker>& r) { return !r || r.get() == &m; });
}

std::vector<MiniMapMarker*> MiniMapRegistry::markers() const {
    std::vector<MiniMapMarker*> out;
    out.reserve(markers_.size());
    for (const auto& r : markers_)
        if (MiniMapMarker* m = r.get()) out.push_back(m);
    return out;
}

void MiniMapRegistry::on_object_destroyed(GameObject& go) {
    // The null test must come first, because the second test dereferences the reference to reach
    // its object.
    std::erase_if(markers_, [&](const Ref<MiniMapMarker>& r) { return !r || &r->game_object() == &go; });
}

MiniMapRegistry& mini_map_registry() {
    return Engine::current().service<MiniMapRegistry>();
}

} // namespace tf
