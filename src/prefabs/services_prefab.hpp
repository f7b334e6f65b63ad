#pragma once
// The start-up scene's service objects, beside the ads object (ads_prefab).
//
//   build_service_objects()   persistent: "NativeBridge" (ZorvexLibHandler with WebviewHandler, which
//                             the plug-in's exit-page choices reach by that name), "KestrelHandler"
//                             and "PloverVideoHandler" (the two ad adapters), "MoreGames" (the
//                             more-games button over every screen, hidden while nothing is offered);
//                             for the start-up scene: "MenuAd" (the menu-ad panel, hidden until the
//                             start-up enables it). Persistent ones alive already are not made again.

namespace prefabs {

void build_service_objects();

} // namespace prefabs
