#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle.
//
//   of(object)          the object's RectTransform, added when it has none (UI components do this)
//   anchors             anchor_min / anchor_max: corners of the anchor box as fractions of the parent
//                       rectangle (equal corners pin a point, different ones stretch)
//   pivot               the point (fractions of its own rectangle) that sits at its position
//   anchored_position   the pivot's offset from the anchor point (the anchor box point at `pivot`)
//   size_delta          size minus the anchor box size (the plain size when the anchors meet)
//   rect()              the rectangle in its own local units, relative to the pivot
//   world_rect()        the rectangle on screen in pixels, origin bottom left
//   set_size            resizes, keeping the anchors
//
// Defaults: anchors and pivot at the centre, size 100 x 100. Units are canvas units (screen pixels
// divided by the canvas scale factor); the local scale of each Transform applies, rotation does not.
// The Transform's local position is the pivot position relative to the parent's pivot and is kept in
// step both ways: writing it (a tween, a script) moves the element, and a changed parent size moves
// it back to where its anchors put it. The event system's draw list notices any change of these
// settings or of the Transform; set_size, stretch_to_parent and destroying one mark it at once.

#include "engine/core/rect.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class RectTransform : public Component {
    TF_COMPONENT(RectTransform, Component)
public:
    static RectTransform& of(GameObject& go);

    Vector2 anchor_min{0.5f, 0.5f};
    Vector2 anchor_max{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size_delta{100, 100};

    Vector2 anchored_position() const;
    void set_anchored_position(Vector2 p);
    /// The rectangle in local units, relative to the pivot: (-pivot * size, size).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    /// Screen pixels, origin bottom left.
    Rect world_rect() const;
    /// Changes size_delta so that the rectangle gets this size under the current anchors.
    void set_size(Vector2 size);
    /// Anchors on the parent's corners, no margins: the element covers its parent.
    void stretch_to_parent();

    void on_destroy() override;

private:
    friend struct UiLayout;
    /// Brings anchored position and the Transform's local position into step; `anchor_point` is
    /// the anchor point in the parent's local units.
    Vector2 sync_local_position(Vector2 anchor_point) const;

    mutable Vector2 anchored_{};
    mutable Vector2 written_local_{};
    mutable bool anchored_set_ = false;
};

} // namespace tf
