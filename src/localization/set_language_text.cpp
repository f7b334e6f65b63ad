/*
 * Fetches a key's text from languageSetup and writes it to a UI text on enabling, at start and
 * whenever languageSetupEvent fires. The subscription lasts from on_enable to on_disable.
 */
#include "localization/set_language_text.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "localization/language_setup.hpp"

TF_REGISTER(setLanguageText) {
    r.op("setText", &setLanguageText::setText);
    r.field("txtAttribute", &setLanguageText::txtAttribute);
    r.field("txtRef", &setLanguageText::txtRef);
    r.field("textFrmXml", &setLanguageText::textFrmXml);
    r.field("isFB_Txt", &setLanguageText::isFB_Txt);
}

void setLanguageText::on_enable() {
    subscription_ = languageSetup::languageSetupEvent.add([this] { setText(); }, this);
    // Resolved before setText, which may need the component's original text as the key.
    if (!txtRef) txtRef = get_component<tf::Text>();
    setText();
}

void setLanguageText::on_disable() {
    languageSetup::languageSetupEvent.remove(subscription_);
    subscription_ = 0;
}

void setLanguageText::start() {
    if (txtAttribute.empty()) txtAttribute = name();
    txtRef = get_component<tf::Text>();
    setText();
}

void setLanguageText::setText() {
    // The key must be captured before the write at the end, since that write replaces the text it
    // is read from.
    if (isFB_Txt && !key_taken_ && txtRef) {
        txtAttribute = txtRef->text;
        key_taken_ = true;
    }
    if (!languageSetup::mee) return;
    textFrmXml = languageSetup::mee->getTxtFromXml(txtAttribute);
    if (textFrmXml.empty()) return;
    std::string shown;
    shown.reserve(textFrmXml.size());
    for (char c : textFrmXml)
        shown += c == '_' ? '\n' : c;
    textFrmXml = shown;
    txtRef->text = textFrmXml;
}
