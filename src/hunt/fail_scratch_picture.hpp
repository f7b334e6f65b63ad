#pragma once
// The claw scratch shown when a dinosaur reaches the player (the HUD's Fail_Scratch and the fail
// panel).
//
//   fail_scratch_picture(engine)   content/pictures/ui/FailScratch when it is there; else, when the
//                                  engine draws, four torn red claw strokes over a red-rimmed clear
//                                  picture (16:9, drawn once); nullptr in a run that draws nothing

#include "engine/ui/sprite.hpp"

namespace tf {
class Engine;
}

tf::SpriteRef fail_scratch_picture(tf::Engine& engine);
