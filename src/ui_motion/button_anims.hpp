#pragma once
// ButtonAnims: plays the entry or exit animations of every animated element of a panel at once.
//
//   _buttons         the MoveUIBase elements driven; replaced at start by every active one in the
//                    panel's object and its children
//   blackScreen      also switch the dark backdrop's image on (entry) and off (exit)
//   _blackTexture    the backdrop object; its Image is the backdrop
//   firstTime        set when the component is first enabled
//   CallAllAnims()   backdrop on (blackScreen), then CallStart on each present element in list order
//   ReverseAll()     backdrop off (blackScreen), then Reverse on each present element

#include <vector>

#include "engine/scene/component.hpp"
#include "ui_motion/move_ui_base.hpp"

class ButtonAnims : public tf::Component {
    TF_COMPONENT(ButtonAnims, tf::Component)
public:
    void on_enable() override;
    void start() override;

    /// Entry animations of the panel.
    void CallAllAnims();
    /// Exit animations of the panel.
    void ReverseAll();

    std::vector<tf::Ref<MoveUIBase>> _buttons;
    bool blackScreen = false;
    tf::Ref<tf::GameObject> _blackTexture;
    bool firstTime = false;
};
