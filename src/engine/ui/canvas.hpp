#pragma once
// Canvas: the root of a UI tree drawn over the screen, with its scaler.
//
//   enabled            a disabled canvas draws nothing and takes no pointer input (pages of the
//                      menus are shown and hidden this way)
//   sort_order         canvases draw in rising order; the higher one is on top and gets the
//                      pointer first; equal orders go by hierarchy order (later on top)
//   override_sorting   a canvas nested in another uses its own sort_order (otherwise its parent's)
//   render_mode        screen-space overlay (the camera mode draws the same way for input)
//   scaler             scale_mode ScaleWithScreenSize (default): reference_resolution 1280 x 720,
//                      match_width_or_height 0.5; the factor is the width and height ratios blended
//                      in log space: 2^((1 - m) log2(w / rw) + m log2(h / rh)).
//                      ConstantPixelSize: constant_scale_factor
//
// An enabled canvas registers with the event system (which is added on first use); a canvas that
// comes or goes marks the event system's draw list as changed.

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
    TF_COMPONENT(Canvas, Component)
public:
    RenderMode render_mode = RenderMode::ScreenSpaceOverlay;
    int sort_order = 0;
    bool override_sorting = false;
    ScaleMode scale_mode = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_resolution{1280, 720};
    float match_width_or_height = 0.5f;
    float constant_scale_factor = 1;

    /// Screen pixels per canvas unit for the current screen size.
    float scale_factor() const;
    /// The scaler's formula for a screen and reference size (non-positive sizes give 1).
    static float scale_factor_for(Vector2 screen, Vector2 reference, float match);
    /// True when no ancestor carries a canvas.
    bool is_root() const;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
};

} // namespace tf
