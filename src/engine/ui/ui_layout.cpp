/*
 * Works out UI rectangles from the top down: a first frame comes from the screen or a canvas, and
 * child_frame places one object within its parent's frame. frame_of repeats that step along a
 * single parent chain and keeps no results between calls.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace tf {

Rect UiFrame::screen_rect() const {
    Vector2 a = to_screen({rect.x, rect.y});
    Vector2 b = to_screen({rect.x + rect.width, rect.y + rect.height});
    return Rect::min_max_rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

UiFrame UiLayout::screen_frame() {
    const Input& in = input();
    UiFrame f;
    f.rect = {0, 0, static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())};
    return f;
}

UiFrame UiLayout::canvas_frame(const Canvas& canvas) {
    const Input& in = input(canvas.game_object().engine());
    const float w = static_cast<float>(in.screen_width());
    const float h = static_cast<float>(in.screen_height());
    const float s = canvas.scale_factor();
    UiFrame f;
    f.origin = {w / 2, h / 2};
    f.scale = {s, s};
    // The scale factor must not be 0. On a 1920 x 1080 screen with factor 2 this gives -480, -270,
    // 960, 540.
    f.rect = {-w / s / 2, -h / s / 2, w / s, h / s};
    return f;
}

namespace {
// Compares the exact class, so a component derived from RectTransform is not found.
RectTransform* rect_transform_of(GameObject& go) {
    static const ClassInfo& info = RectTransform::static_class_info();
    for (const auto& c : go.components())
        if (&c->class_info() == &info) return static_cast<RectTransform*>(c.get());
    return nullptr;
}
} // namespace

UiFrame UiLayout::child_frame(const UiFrame& parent, Transform& child) {
    UiFrame f;
    Vector3 ls = child.local_scale();
    Vector2 local;
    if (RectTransform* rt = rect_transform_of(child.game_object())) {
        const Rect& p = parent.rect;
        Vector2 amin{p.x + rt->anchor_min.x * p.width, p.y + rt->anchor_min.y * p.height};
        Vector2 amax{p.x + rt->anchor_max.x * p.width, p.y + rt->anchor_max.y * p.height};
        Vector2 box = amax - amin;
        // With equal anchors the box is empty and size_delta is the size itself. Anchors 0 and 1
        // in a parent 400 wide with a delta of -20 give 380.
        Vector2 size = box + rt->size_delta;
        local = rt->sync_local_position(amin + Vector2::scale(box, rt->pivot));
        f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        Vector3 lp = child.local_position();
        local = {lp.x, lp.y};
    }
    f.origin = parent.to_screen(local);
    // The child's own scale acts on what lies inside it, not on where its origin lands.
    f.scale = Vector2::scale(parent.scale, {ls.x, ls.y});
    return f;
}

UiFrame UiLayout::frame_of(Transform& t) {
    // The chain from t up to its topmost canvas (or to the hierarchy root). Kept between calls so
    // layout queries allocate nothing once warm; nothing below calls back into frame_of.
    static thread_local std::vector<Transform*> chain;
    chain.clear();
    int canvas_at = -1;
    for (Transform* n = &t; n; n = n->parent()) {
        chain.push_back(n);
        // Overwritten at each canvas on the way up, so the topmost one wins and nested canvases
        // are laid out as ordinary children.
        if (n->game_object().get_component<Canvas>()) canvas_at = static_cast<int>(chain.size()) - 1;
    }
    UiFrame f;
    int next;
    if (canvas_at >= 0) {
        f = canvas_frame(*chain[static_cast<size_t>(canvas_at)]->game_object().get_component<Canvas>());
        // canvas_frame already covers the canvas object, so layout goes on one below it.
        next = canvas_at - 1;
    } else {
        f = screen_frame();
        next = static_cast<int>(chain.size()) - 1;
    }
    for (int i = next; i >= 0; --i)
        f = child_frame(f, *chain[static_cast<size_t>(i)]);
    return f;
}

} // namespace tf
