/*
 * Drives the entry and exit animations of a whole panel with one call. start gathers the elements,
 * so CallAllAnims and ReverseAll act on them only after it has run.
 */
#include "ui_motion/button_anims.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"

namespace {

// The backdrop's image; throws MissingObject (stopping the call) when the scene left it out.
tf::Image& backdrop(const tf::Ref<tf::GameObject>& black) {
    return *tf::Ref<tf::Image>(black->get_component<tf::Image>());
}

} // namespace

void ButtonAnims::on_enable() {
    firstTime = true;
}

void ButtonAnims::start() {
    // Drops entries set in the scene or by an earlier run, so no element is listed twice.
    _buttons.clear();
    for (MoveUIBase* m : game_object().get_components_in_children<MoveUIBase>())
        _buttons.emplace_back(m);
}

void ButtonAnims::CallAllAnims() {
    // Comes before the loop, so a missing backdrop stops the call before any element moves.
    if (blackScreen) backdrop(_blackTexture).set_enabled(true);
    // An element may be destroyed after start gathered it, hence the test of each reference.
    for (const tf::Ref<MoveUIBase>& b : _buttons)
        if (b) b->CallStart();
}

void ButtonAnims::ReverseAll() {
    if (blackScreen) backdrop(_blackTexture).set_enabled(false);
    for (const tf::Ref<MoveUIBase>& b : _buttons)
        if (b) b->Reverse();
}

TF_REGISTER(ButtonAnims) {
    r.op("CallAllAnims", &ButtonAnims::CallAllAnims);
    r.op("ReverseAll", &ButtonAnims::ReverseAll);
    r.field("_buttons", &ButtonAnims::_buttons);
    r.field("blackScreen", &ButtonAnims::blackScreen);
    r.field("_blackTexture", &ButtonAnims::_blackTexture);
    r.field("firstTime", &ButtonAnims::firstTime);
}
