#pragma once
// UI layout: where each element of a canvas lands on the screen.
//
//   UiFrame                an element's local rectangle and how its local units map to screen pixels
//   UiLayout::canvas_frame a root canvas: the whole screen in canvas units, centred
//   UiLayout::child_frame  a child laid out in its parent (RectTransform anchors, pivot, size,
//                          local position and scale); a child without a RectTransform is a point
//   UiLayout::frame_of     any element, laid out from its root canvas down (or from the whole screen
//                          at one unit per pixel when it is on no canvas)
//
// Screen positions are pixels, origin bottom left. Rotation plays no part in UI layout.

#include "engine/core/rect.hpp"
#include "engine/core/vector.hpp"

namespace tf {

class Canvas;
class Transform;

struct UiFrame {
    Vector2 origin{};    ///< screen position of the element's local origin (its pivot)
    Vector2 scale{1, 1}; ///< screen pixels per local unit
    Rect rect{};         ///< the element's rectangle in its local units

    Vector2 to_screen(Vector2 local) const { return origin + Vector2::scale(scale, local); }
    /// The rectangle on screen (corners sorted, so a negative scale still gives a proper rectangle).
    Rect screen_rect() const;
};

struct UiLayout {
    /// The screen at one unit per pixel, origin bottom left.
    static UiFrame screen_frame();
    static UiFrame canvas_frame(const Canvas& canvas);
    static UiFrame child_frame(const UiFrame& parent, Transform& child);
    static UiFrame frame_of(Transform& t);
};

} // namespace tf
