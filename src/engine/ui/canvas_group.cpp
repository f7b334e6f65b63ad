/*
 * Reports groups that come or go to the event system, and decides whether an object may be
 * interacted with by walking from it up to the root.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"

namespace tf {

TF_REGISTER(CanvasGroup) {
    r.field("alpha", &CanvasGroup::alpha);
    r.field("interactable", &CanvasGroup::interactable);
    r.field("blocks_raycasts", &CanvasGroup::blocks_raycasts);
    r.field("ignore_parent_groups", &CanvasGroup::ignore_parent_groups);
}

void CanvasGroup::on_enable() {
    mark_ui_changed(*this);
}

void CanvasGroup::on_disable() {
    mark_ui_changed(*this);
}

void CanvasGroup::on_destroy() {
    mark_ui_changed(*this);
}

bool groups_allow_interaction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->game_object().get_components<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Acted on only after the object's remaining groups are checked, so a non-interactable
            // group beside this one still blocks, whatever the component order.
            stop = stop || g->ignore_parent_groups;
        }
        if (stop) break;
    }
    return true;
}

} // namespace tf
