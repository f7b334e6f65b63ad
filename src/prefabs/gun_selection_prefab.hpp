#pragma once
// The gun screen, wired to its controller.
//
//   build_gun_selection()   "GunSel_Handler" with the ten gun models on a turntable
//                           (RotateObjectByUser, each model spinning slowly), the name, price and
//                           balance texts, the four stat bars, the select / buy button, the
//                           watch-videos button, the share button and the paging, back and shop
//                           buttons bound to the controller; names, prices and stat bars come
//                           from the gun data (content/guns.json); "Language" with the language
//                           document and the text-key table for the screen's fixed texts

class GunSel_Handler;

namespace prefabs {

/// Builds the screen and returns the controller (it wakes when the build ends).
GunSel_Handler& build_gun_selection();

} // namespace prefabs
