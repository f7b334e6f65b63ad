/*
 * Passes size through to Input and the sleep timeout to the application, asking the engine again
 * on each call so that no copy can go stale; dpi is stored here.
 */
#include "engine/render/screen.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"

namespace tf {

Screen::Screen(Engine& engine) : engine_(engine) {}

int Screen::width() const {
    return input(engine_).screen_width();
}

int Screen::height() const {
    return input(engine_).screen_height();
}

void Screen::set_size(int width, int height) {
    input(engine_).set_screen_size(width, height);
}

void Screen::set_dpi(float dpi) {
    // The negated comparison also catches NaN, which dpi <= 0 would let through. A rejected value
    // leaves the previous dpi in force.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        report_bad_data("screen", "dpi " + std::to_string(dpi) + " ignored");
        return;
    }
    dpi_ = dpi;
}

int Screen::sleep_timeout() const {
    return engine_.app().sleep_timeout();
}

void Screen::set_sleep_timeout(int value) {
    engine_.app().set_sleep_timeout(value);
}

Screen& screen() {
    return screen(Engine::current());
}

Screen& screen(Engine& engine) {
    return engine.service<Screen>();
}

} // namespace tf
