#pragma once
// Cursor: the mouse cursor's lock and visibility, run-wide. Game code asks for a lock; the window
// front-end reads it each frame (a locked cursor is held at the window's centre and hidden, while
// the mouse axes keep reporting movement). Headless runs only keep the state.
//
//   lock_state()       None (default), Locked (held at the centre), Confined (kept in the window)
//   set_lock_state()   takes effect from the next frame's input
//   visible()          default true; set_visible

namespace tf {

enum class CursorLockMode { None, Locked, Confined };

namespace cursor {

CursorLockMode lock_state();
void set_lock_state(CursorLockMode mode);
bool visible();
void set_visible(bool on);

} // namespace cursor
} // namespace tf
