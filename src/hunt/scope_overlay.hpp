#pragma once
// ScopeOverlay: the zoomed view's picture, a square lens in the middle of the screen and black
// all round it out to the screen's edges, whatever the screen's shape.
//
//   scope_layout(area)   the lens (a square as large as the area's shorter side, centred) and the
//                        four bars that fill the rest (left, right, bottom, top; empty ones have zero
//                        size), in the area's units with the origin at its centre
//   parts                Lens (the gun's scope picture: a clear lens, the reticle, black corners) and
//                        the four bars, children of this object, which covers its parent
//   layout               every late update, when the area's size changed since the last one
//   Hidden               objects put away while the overlay shows (the HUD's own crosshair: the
//                        reticle takes its place), back when it goes
//
// The scope object the weapon switches on and off (genericShooter.Scope) carries this component.

#include <array>
#include <vector>

#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"

namespace tf {
class Image;
} // namespace tf

struct ScopeLayout {
    tf::Rect lens;
    std::array<tf::Rect, 4> bars; ///< left, right, bottom, top
};

ScopeLayout scope_layout(tf::Vector2 area);

class ScopeOverlay : public tf::Component {
    TF_COMPONENT(ScopeOverlay, tf::Component)
public:
    tf::Ref<tf::Image> Lens;
    std::array<tf::Ref<tf::Image>, 4> Bars;
    std::vector<tf::Ref<tf::GameObject>> Hidden;

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    tf::Vector2 laid_out_{-1, -1};
};
