#pragma once
// The panels that end or interrupt a level, wired to UI_Handler.
//
//   build_result_panels()   "UI_Handler" with its five panel canvases: "Canvas_LC" (the reward
//                           lines, next level, home, retry), "Canvas_LF" (the fail lines, home,
//                           retry), "Canvas_Pause" (resume, home, retry), "Canvas_Life" (continue,
//                           close) and "Canvas_ExitInGame"; the coin balance "Text_TotalGainCash"

class UI_Handler;

namespace prefabs {

UI_Handler& build_result_panels();

} // namespace prefabs
