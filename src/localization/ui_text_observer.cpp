/*
 * Moves each new language text straight into the bound UI text.
 */
#include "localization/ui_text_observer.hpp"

TF_REGISTER(UITextObserver) {
    r.field("textHolder", &UITextObserver::textHolder);
}

void UITextObserver::OnLanguageChanged(std::string value) {
    textHolder->text = std::move(value);
}
