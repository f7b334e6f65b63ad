#pragma once
// The menu scene's pages, wired to their controller.
//
//   build_menu_pages()   "Menu_Handler" with every page of the menu: one object per page carrying a
//                        Canvas (off until shown) and its ButtonAnims (buttons pop in, the backdrop
//                        comes and goes), its title and buttons bound to the controller's
//                        operations. Settings: the persistent sound settings' canvas laid out in
//                        its audio column (shown with the page), the twelve language flags
//                        (LanguageScript), the credits block, the desktop settings. Store: the
//                        balance and the coins video. Shop: the coins video, the promo code, the
//                        social panel (Sharetesting, SocialButtonEvents) and more games. The
//                        theme-2 padlock, the daily bonus day cards, and the two level contents
//                        ("Theme1Levels", "Theme2Levels"), each a SwipeControl with an
//                        Example3DObjectCharacter over 15 cards (inactive until their page opens).
//                        "Menu_Handler/Language" holds languageSetup and the LanguageTextKeys
//                        table; every text with words is bound to a key of the language document
//
// Page objects are named after the controller's fields ("Canvas_Menu", ...), so scripts reach
// their controls as Canvas_Menu/Btn_Play and so on.

class Menu_Handler;

namespace prefabs {

/// Builds the pages and returns the controller (it wakes when the build ends).
Menu_Handler& build_menu_pages();

} // namespace prefabs
