#pragma once
// Script commands that act on the game world through input, the UI and the camera:
//
//   tap X Y / drag X1 Y1 X2 Y2 SECS   a pointer in screen pixels, origin bottom left (the mouse on
//                                     the desktop, finger 0 on the Android platform)
//   key NAME [down|up]                a key tap (press, frame, release, frame), or one edge
//   click OP / press OP / release OP  the visible, interactable control bound to OP
//                                     ("Menu_Handler.Btn_PlayClick", "UI_Handler.OnBtn_Click(Continue)");
//                                     a hidden, disabled or covered control fails the step saying why
//   aim PATH [head|body]              turns the main camera so its centre ray meets that collider

namespace tf::app {

class ScriptRunner;

void add_world_commands(ScriptRunner& runner);

} // namespace tf::app
