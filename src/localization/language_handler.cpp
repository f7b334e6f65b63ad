/*
 * Turns a column number kept in the preferences into texts for the registered observers. Each
 * language change, first start and finished scene load ends in UpdateLanguageText, which looks up
 * every observer's key in the current column and hands it the result. The observer list, the
 * loading flag and the instance are static, so they are shared by all handlers and outlast any one
 * of them. The texts come from TextReader::allLanguages, which has to be filled before the first
 * update, or the observers receive empty strings.
 */
#include "localization/language_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "localization/observer.hpp"
#include "localization/text_reader.hpp"
#include "state/game_constants.hpp"

std::vector<tf::Ref<Observer>> LanguageHandler::observers;
bool LanguageHandler::isSceneLoading = true;
tf::Ref<LanguageHandler> LanguageHandler::_instance;

TF_REGISTER(LanguageHandler) {
    r.op("SetLanguageIndex",
         static_cast<void (LanguageHandler::*)(std::string)>(&LanguageHandler::SetLanguageIndex));
    r.op("GetCurrentLanguageText", &LanguageHandler::GetCurrentLanguageText);
    r.op("UpdateLanguageText", &LanguageHandler::UpdateLanguageText);
    r.op("OnLanguageChanged", &LanguageHandler::OnLanguageChanged);
    r.op("currentLanguageIndex", &LanguageHandler::currentLanguageIndex);
    r.field("isSceneLoading", &LanguageHandler::isSceneLoading);
    r.field("_instance", &LanguageHandler::_instance);
    r.field("observers", &LanguageHandler::observers);
}

LanguageHandler* LanguageHandler::Instance() {
    if (!_instance) _instance = tf::GameObject::find_object_of_type<LanguageHandler>();
    return _instance;
}

int LanguageHandler::currentLanguageIndex() {
    return tf::prefs().get_int(GameConstants::LANGUAGE_INDEX, 0);
}

void LanguageHandler::set_currentLanguageIndex(int index) {
    tf::prefs().set_int(GameConstants::LANGUAGE_INDEX, index);
}

// The stored number is checked on each read but not rewritten, so it counts again once the table
// is long enough: 7 with five languages gives 0, with eight it gives 7. An empty table gives 0
// too, so test for emptiness before indexing, as current_language does.
int LanguageHandler::shown_language_index() {
    const int index = currentLanguageIndex();
    return index >= 0 && index < static_cast<int>(Localization::TextReader::allLanguages.size()) ? index : 0;
}

const Localization::Language* LanguageHandler::current_language() {
    auto& all = Localization::TextReader::allLanguages;
    if (all.empty()) return nullptr;
    return &all[static_cast<size_t>(shown_language_index())];
}

void LanguageHandler::awake() {
    _instance = this;
}

void LanguageHandler::on_enable() {
    tf::SceneManager& scenes = tf::scene_manager();
    // The lambda holds this, so on_disable must remove it before the handler goes away. Observers
    // are updated before the flag drops and so still see isSceneLoading as true.
    loaded_listener_ = scenes.on_scene_loaded([this](tf::Scene&) {
        UpdateLanguageText();
        isSceneLoading = false;
    });
    unloaded_listener_ = scenes.on_scene_unloaded([](tf::Scene&) { isSceneLoading = true; });
}

void LanguageHandler::on_disable() {
    tf::SceneManager& scenes = tf::scene_manager();
    scenes.remove_scene_listener(loaded_listener_);
    scenes.remove_scene_listener(unloaded_listener_);
}

void LanguageHandler::start() {
    SetLanguageIndex();
}

void LanguageHandler::SetLanguageIndex() {
    // The key's presence is tested, not its value, because 0 is both the default and a valid
    // column.
    if (tf::prefs().has_key(GameConstants::LANGUAGE_INDEX))
        UpdateLanguageText();
    else
        SetLanguageIndex(tf::Engine::current().app().system_language());
}

void LanguageHandler::SetLanguageIndex(std::string language) {
    const std::string wanted = Localization::normalized_language_name(language);
    const auto& all = Localization::TextReader::allLanguages;
    // The count and the vector are separate, so the loop stops at the smaller of the two.
    for (int i = 0; i < Localization::TextReader::numberOfLanguages && i < static_cast<int>(all.size());
         ++i) {
        if (all[static_cast<size_t>(i)].name == wanted) {
            set_currentLanguageIndex(i);
            break;
        }
    }
    UpdateLanguageText();
}

std::string LanguageHandler::GetCurrentLanguageText(std::string key) {
    const Localization::Language* language = current_language();
    return language ? language->ValueOfKey(key) : std::string();
}

void LanguageHandler::UpdateLanguageText() {
    // Iterating over a copy lets an observer register or leave inside OnLanguageChanged without
    // invalidating the loop.
    const std::vector<tf::Ref<Observer>> snapshot = observers;
    for (const tf::Ref<Observer>& o : snapshot)
        if (o) o->OnLanguageChanged(GetCurrentLanguageText(o->key));
}

void LanguageHandler::OnLanguageChanged() {
    UpdateLanguageText();
}
