#pragma once
// The gun screen, wired to its controller.
//
//   build_gun_selection()   "GunSel_Handler" with the ten gun models on a turntable
//                           (RotateObjectByUser, each model spinning slowly), the name, price and
//                           balance texts, the four stat bars, the select / buy button, the
//                           watch-videos button, the share button and the paging, back and shop
//                           buttons bound to the controller
//
//   kGuns                   the ten guns in shop order: name, price in coins, stat bars

#include <array>

class GunSel_Handler;

namespace prefabs {

struct GunDef {
    const char* name;
    int price;
    float fire_rate, reload_speed, stability, suppression; ///< bar fills, 0..1
};

extern const std::array<GunDef, 10> kGuns;

/// Builds the screen and returns the controller (it wakes when the build ends).
GunSel_Handler& build_gun_selection();

} // namespace prefabs
