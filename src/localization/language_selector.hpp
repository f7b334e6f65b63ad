#pragma once
// LanguageSelector: a drop-down list of languages drawn with the immediate-mode GUI.
//
//   items          the six languages offered (set at start)
//   Box            the list button; its x is the scene's (0 by default), its size and y follow the
//                  screen every GUI pass (9% of the width, 6% of the height, y = 4/3 of the height)
//   slectedItem    shown on the button; SelectedUser, the last pick of this run
//   editing        the list is open
//   start          applies the stored language (or the device's, which it then stores)
//   picking        applies the item; the pick is not stored

#include <string>
#include <vector>

#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"

class LanguageSelector : public tf::Component {
    TF_COMPONENT(LanguageSelector, tf::Component)
public:
    void start() override;
    void on_gui() override;

    std::vector<std::string> items;
    tf::Rect Box;
    std::string slectedItem = "English";
    static std::string SelectedUser;
    bool editing = false;
};
