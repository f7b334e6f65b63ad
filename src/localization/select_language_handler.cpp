/*
 * Couples a drop-down to LanguageHandler in both directions: awake copies the current language
 * index into it, and SelectLanguage passes the chosen caption back.
 */
#include "localization/select_language_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_handler.hpp"

TF_REGISTER(SelectLanguageHandler) {
    r.op("SelectLanguage", &SelectLanguageHandler::SelectLanguage);
    r.field("dropDownListMultiLanguage", &SelectLanguageHandler::dropDownListMultiLanguage);
}

void SelectLanguageHandler::awake() {
    // Setting the value without notifying keeps this first sync from calling SelectLanguage as if
    // the player had chosen.
    dropDownListMultiLanguage->set_value_without_notify(LanguageHandler::currentLanguageIndex());
    dropDownListMultiLanguage->refresh_shown_value();
}

void SelectLanguageHandler::SelectLanguage() {
    LanguageHandler* handler = LanguageHandler::Instance();
    if (!handler) {
        tf::log_info("SelectLanguage: no language handler in this scene");
        return;
    }
    handler->SetLanguageIndex(dropDownListMultiLanguage->caption_text->text);
}
