#pragma once
// CanvasGroup: settings shared by everything below an object.
//
//   alpha                  multiplies the opacity of every graphic below (for drawing)
//   interactable           false: controls below take no clicks, drags or presses (they still
//                          catch the pointer, so nothing behind them gets it either)
//   blocks_raycasts        false: graphics below let the pointer through to what lies behind
//   ignore_parent_groups   groups further up do not apply below this one
//
// A disabled CanvasGroup component has no effect. Enabling, disabling or destroying one marks the
// event system's draw list as changed (which also notices its settings changing).

#include "engine/scene/component.hpp"

namespace tf {

class CanvasGroup : public Component {
    TF_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;
    bool ignore_parent_groups = false;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
};

/// True when every enabled CanvasGroup on `go` and above allows interaction.
bool groups_allow_interaction(const GameObject& go);

} // namespace tf
