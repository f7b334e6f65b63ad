/*
 * Copies without comparing, so text written directly to MyText is overwritten.
 */
#include "ui_motion/type_text.hpp"

void TypeText::update() {
    MyText->text = MyGuiText->text;
}

TF_REGISTER(TypeText) {
    r.field("MyGuiText", &TypeText::MyGuiText);
    r.field("MyText", &TypeText::MyText);
}
