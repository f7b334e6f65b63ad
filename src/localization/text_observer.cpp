/*
 * Moves each new language text straight into the bound text mesh.
 */
#include "localization/text_observer.hpp"

TF_REGISTER(TextObserver) {
    r.field("textHolder", &TextObserver::textHolder);
}

void TextObserver::OnLanguageChanged(std::string value) {
    textHolder->text = std::move(value);
}
