#pragma once
// Screen: the size, pixel density, orientation and sleep timeout of the display the game draws on.
//
//   screen()          the running engine's Screen (made right after Input); screen(engine) for a given one
//   size              width / height in pixels (default 1280 x 720); set_size (the window front-end)
//   dpi               dots per inch (default 96); set_dpi
//   sleep timeout     sleep_timeout / set_sleep_timeout: seconds, or SleepTimeout::never /
//                     SleepTimeout::system_setting (kept by the Application)
//   orientation       orientation and the autorotate_to_* flags (kept for the mobile front-end)
//
// One size for the whole engine: Input owns it (its resize events and pointer positions use it), and
// Screen reads and writes that same value, so the pixels of a touch and of a camera always agree.

#include "engine/scene/engine.hpp"

namespace tf {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen : public EngineSystem {
public:
    /// Reads and writes the size kept by `engine`'s Input, which must exist already.
    explicit Screen(Engine& engine);

    /// Pixels across and up.
    int width() const;
    int height() const;
    /// The front-end's window size; sizes below 1 pixel are bad data and are ignored.
    void set_size(int width, int height);

    /// Dots per inch; 96 unless the front-end knows better.
    float dpi() const { return dpi_; }
    /// Values that are not positive and finite are bad data and are ignored.
    void set_dpi(float dpi);

    /// Seconds before the screen dims, SleepTimeout::never or SleepTimeout::system_setting.
    int sleep_timeout() const;
    void set_sleep_timeout(int value);

    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autorotate_to_portrait = false;
    bool autorotate_to_portrait_upside_down = false;
    bool autorotate_to_landscape_left = true;
    bool autorotate_to_landscape_right = true;

private:
    Engine& engine_;
    float dpi_ = 96;
};

/// The running engine's Screen.
Screen& screen();
Screen& screen(Engine& engine);

} // namespace tf
