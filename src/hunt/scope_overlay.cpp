/*
 * Fits a square lens and four bars to the overlay's area. late_update passes the current size to
 * scope_layout and place applies the resulting rectangles, while enabling and disabling swap the
 * Hidden objects out and in.
 */
#include "hunt/scope_overlay.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

TF_REGISTER(ScopeOverlay) {
    r.field("Lens", &ScopeOverlay::Lens);
    r.field("Hidden", &ScopeOverlay::Hidden);
}

ScopeLayout scope_layout(tf::Vector2 area) {
    const float w = std::max(area.x, 0.0f), h = std::max(area.y, 0.0f);
    // For 1920 by 1080 the lens is 1080 square, the side bars are 420 wide, starting at x -960 and
    // 540, and the end bars have no height.
    const float side = std::min(w, h);
    const float half = side / 2;
    const float side_bar = (w - side) / 2, end_bar = (h - side) / 2;
    ScopeLayout l;
    l.lens = {-half, -half, side, side};
    l.bars[0] = {-w / 2, -h / 2, side_bar, h};
    l.bars[1] = {half, -h / 2, side_bar, h};
    l.bars[2] = {-half, -h / 2, side, end_bar};
    l.bars[3] = {-half, half, side, end_bar};
    return l;
}

namespace {

void place(tf::Image* image, const tf::Rect& r) {
    if (!image) return;
    tf::RectTransform& rt = tf::RectTransform::of(image->game_object());
    // Centring anchors and pivot makes positions count from the parent's middle, the origin
    // scope_layout uses.
    rt.anchor_min = rt.anchor_max = rt.pivot = {0.5f, 0.5f};
    rt.set_size(r.size());
    rt.set_anchored_position(r.center());
}

} // namespace

void ScopeOverlay::on_enable() {
    for (const tf::Ref<tf::GameObject>& go : Hidden)
        if (go) go->set_active(false);
}

void ScopeOverlay::on_disable() {
    for (const tf::Ref<tf::GameObject>& go : Hidden)
        if (go) go->set_active(true);
}

void ScopeOverlay::late_update() {
    const tf::Vector2 area = tf::RectTransform::of(game_object()).size();
    // laid_out_ starts at -1, -1, so the first pass normally lays out.
    if (area == laid_out_) return;
    laid_out_ = area;
    const ScopeLayout l = scope_layout(area);
    place(Lens.get(), l.lens);
    for (size_t i = 0; i < Bars.size(); ++i)
        place(Bars[i].get(), l.bars[i]);
}
