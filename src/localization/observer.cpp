/*
 * Keeps the shared LanguageHandler::observers list in step with which observers are enabled, and
 * hands a newly enabled one its current text.
 */
#include "localization/observer.hpp"

#include <algorithm>

#include "localization/language_handler.hpp"

TF_REGISTER(Observer) {
    r.field("key", &Observer::key);
    r.op("OnLanguageChanged", &Observer::OnLanguageChanged);
}

void Observer::on_enable() {
    LanguageHandler::observers.push_back(this);
    if (LanguageHandler::isSceneLoading) return;
    if (LanguageHandler* handler = LanguageHandler::Instance())
        OnLanguageChanged(handler->GetCurrentLanguageText(key));
}

void Observer::on_disable() {
    // Null references are swept out along with this one.
    std::erase_if(LanguageHandler::observers, [this](const tf::Ref<Observer>& o) { return !o || o == this; });
}
