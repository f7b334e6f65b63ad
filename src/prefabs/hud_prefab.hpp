#pragma once
// The hunting HUD and the canvases beside it.
//
//   build_hud()        "Canvas_PlayArea" with PlayAreaManager: the crosshair, the aimed creature's
//                      name and health bar, the kill popup, the blood, infrared and scratch
//                      overlays, the scope picture "Scope", the level timer "Text_Timer", the
//                      0..10 zoom slider "ZoomSlider" with its label and fill bar, the fire button
//                      (press and release), the zoom, pause and target buttons, and the sliding
//                      target sheet (four slots, a count and a picture per species)
//   build_minimap()    "Canvas_Map" with the MiniMap and its icon layer
//   build_tutorial()   "Canvas_Tuto" with Help_Handler (its five pointers and the instruction) and
//                      the tip line (HintManager)

#include "engine/scene/component.hpp"

class PlayAreaManager;
class Help_Handler;

namespace prefabs {

PlayAreaManager& build_hud();
tf::GameObject& build_minimap();
Help_Handler& build_tutorial();

} // namespace prefabs
