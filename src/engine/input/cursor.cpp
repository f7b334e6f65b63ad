/*
 * Two plain globals hold the state, and the setters just store a value for others to read when
 * they choose.
 */
#include "engine/input/cursor.hpp"

namespace tf::cursor {

namespace {
CursorLockMode g_lock = CursorLockMode::None;
bool g_visible = true;
} // namespace

CursorLockMode lock_state() {
    return g_lock;
}

void set_lock_state(CursorLockMode mode) {
    g_lock = mode;
}

bool visible() {
    return g_visible;
}

void set_visible(bool on) {
    g_visible = on;
}

} // namespace tf::cursor
