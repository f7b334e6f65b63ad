#pragma once
// The menu scene's pages, wired to their controller.
//
//   build_menu_pages()   "Menu_Handler" with every page of the menu: one object per page carrying a
//                        Canvas (off until shown) and its ButtonAnims, its title and buttons bound to
//                        the controller's operations; the store's balance text, the credits block,
//                        the theme-2 padlock, and the two level contents ("Theme1Levels",
//                        "Theme2Levels"), each a SwipeControl with an Example3DObjectCharacter over
//                        15 cards (inactive until their page opens)
//
// Page objects are named after the controller's fields ("Canvas_Menu", ...), so scripts reach
// their controls as Canvas_Menu/Btn_Play and so on.

class Menu_Handler;

namespace prefabs {

/// Builds the pages and returns the controller (it wakes when the build ends).
Menu_Handler& build_menu_pages();

} // namespace prefabs
