/*
 * Gives all listed texts one size; awake must read the width before start divides it.
 */
#include "ui_motion/text_sizer.hpp"

#include "engine/render/screen.hpp"
#include "engine/scene/game_object.hpp"

void TextSizer::awake() {
    TextValue = tf::screen(game_object().engine()).width();
}

void TextSizer::start() {
    // Width 1280 with Value 50 gives 25; dividing by an integer 0 would be undefined.
    const int size = Value == 0 ? 0 : TextValue / Value;
    for (const tf::Ref<tf::Text>& t : Texts)
        t->font_size = size; // a missing text stops the sizing there
}

TF_REGISTER(TextSizer) {
    r.field("Texts", &TextSizer::Texts);
    r.field("TextValue", &TextSizer::TextValue);
    r.field("Value", &TextSizer::Value);
}
