#pragma once
// Script commands that feed the window's own event queue, so a scripted run goes through SDL's
// input path (the window's event pump, the input source, relative mouse mode, game controllers)
// the way a player's devices do. Each step queues its events and runs one frame, which pumps them.
//
//   sdl mouse move DX DY                 pointer motion by DX, DY window pixels (y up): relative
//                                        motion while the game holds the pointer, else a move
//   sdl mouse to X Y                     the pointer to window pixel X, Y (origin bottom left)
//   sdl mouse to OP / sdl click OP       the pointer to the centre of the control bound to OP
//                                        (as `click OP` finds it); click also presses and
//                                        releases the left button there, a frame apart
//   sdl button left|right|middle down|up|click   a mouse button where the pointer is
//   sdl wheel N                          N wheel notches (positive: away from the user)
//   sdl key NAME down|up|tap             a key by its engine name (keys.hpp: escape, r, up, f12)
//   sdl pad attach | sdl pad detach      a virtual joystick that SDL offers as a game controller
//   sdl pad axis AXIS V                  leftx lefty rightx righty (-1 .. 1, y down as the
//                                        hardware reports it), lefttrigger righttrigger (0 .. 1)
//   sdl pad button BUTTON down|up|tap    a b x y back guide start leftstick rightstick
//                                        leftshoulder rightshoulder dpup dpdown dpleft dpright
//
// Without a window (a headless run) every sdl step fails saying so. A `tap` or `click` is the
// press, a frame, the release and a frame.

namespace tf::app {

class ScriptRunner;
class WindowFrontEnd;

/// `front_end` may be null (the steps then fail); it must outlive the runner.
void add_sdl_commands(ScriptRunner& runner, WindowFrontEnd* front_end);

} // namespace tf::app
