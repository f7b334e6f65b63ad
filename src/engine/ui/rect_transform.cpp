/*
 * Keeps a UI rectangle's anchors, size and position consistent with its Transform. Rectangles are
 * asked from UiLayout on each call rather than stored here, while sync_local_position settles
 * whether the anchored position or the Transform's local position wins.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_layout.hpp"

namespace tf {

TF_REGISTER(RectTransform) {
    r.field("anchor_min", &RectTransform::anchor_min);
    r.field("anchor_max", &RectTransform::anchor_max);
    r.field("pivot", &RectTransform::pivot);
    r.field("size_delta", &RectTransform::size_delta);
    r.getter("anchored_position", [](const RectTransform& t) { return t.anchored_position(); });
    r.getter("size", [](const RectTransform& t) { return t.size(); });
}

RectTransform& RectTransform::of(GameObject& go) {
    if (auto* rt = go.get_component<RectTransform>()) return *rt;
    return *go.add_component<RectTransform>();
}

// A newly set anchored position wins, then a Transform moved since the last sync, then the
// anchors. With the anchor point at 50 and an offset of 10, local is 60; if the anchor point moves
// to 80, local becomes 90; if something then writes 70, the offset becomes -10.
Vector2 RectTransform::sync_local_position(Vector2 anchor_point) const {
    Transform& t = transform();
    Vector3 local = t.local_position();
    Vector2 want;
    if (anchored_set_) {
        anchored_set_ = false;
        want = anchor_point + anchored_;
    } else if (local.x != written_local_.x || local.y != written_local_.y) {
        // Someone moved the Transform: that position stands, the anchored position follows it.
        anchored_ = Vector2{local.x, local.y} - anchor_point;
        want = {local.x, local.y};
    } else {
        want = anchor_point + anchored_;
    }
    // Written only on a difference, and z is kept.
    if (want.x != local.x || want.y != local.y) t.set_local_position({want.x, want.y, local.z});
    written_local_ = want;
    return want;
}

Vector2 RectTransform::anchored_position() const {
    // The returned frame is unused; the call is there to run the layout before anchored_ is read.
    UiLayout::frame_of(transform());
    return anchored_;
}

void RectTransform::set_anchored_position(Vector2 p) {
    anchored_ = p;
    anchored_set_ = true;
    // Runs the layout at once, so the flag must be set before it.
    UiLayout::frame_of(transform());
}

Rect RectTransform::rect() const {
    return UiLayout::frame_of(transform()).rect;
}

Rect RectTransform::world_rect() const {
    return UiLayout::frame_of(transform()).screen_rect();
}

void RectTransform::set_size(Vector2 size) {
    Transform* parent = transform().parent();
    // A root element is measured against the screen frame instead of a parent.
    Rect p = parent ? UiLayout::frame_of(*parent).rect : UiLayout::screen_frame().rect;
    // Removes the anchor box's share: width 300 with anchors 0 to 1 in an 800 wide parent gives
    // -500.
    size_delta = size - Vector2::scale(anchor_max - anchor_min, p.size());
    mark_ui_changed(*this);
}

void RectTransform::stretch_to_parent() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    size_delta = {0, 0};
    // Comes after the anchors and size, because this call lays the element out with them.
    set_anchored_position({0, 0});
    mark_ui_changed(*this);
}

void RectTransform::on_destroy() {
    mark_ui_changed(*this);
}

} // namespace tf
