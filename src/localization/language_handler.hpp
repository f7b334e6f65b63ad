#pragma once
// LanguageHandler: the current language of the multi-language table and its observers.
//
//   _instance / Instance()     the newest handler; Instance() searches the scene when it is unset
//   currentLanguageIndex       the persistent int "LanguageIndex" (0 when absent)
//   observers                  the registered Observer components, in registration order
//   isSceneLoading             true from a scene's unloading until the next one has loaded
//   start                      SetLanguageIndex()
//   SetLanguageIndex()         the stored language, else the device language's column
//   SetLanguageIndex(name)     the first column whose name equals `name` lowered (else unchanged),
//                              then UpdateLanguageText
//   GetCurrentLanguageText(k)  the key's text in the current language; language 0 when the stored
//                              number is past the table, "" for an empty table
//   UpdateLanguageText()       every observer's OnLanguageChanged with its key's text
//   scene notifications        listened to while enabled: loaded -> update, unloaded -> loading

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

class Observer;
namespace Localization {
class Language;
}

class LanguageHandler : public tf::Component {
    TF_COMPONENT(LanguageHandler, tf::Component)
public:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void SetLanguageIndex(std::string language);
    void SetLanguageIndex();
    std::string GetCurrentLanguageText(std::string key);
    void UpdateLanguageText();
    void OnLanguageChanged();

    static LanguageHandler* Instance();
    static int currentLanguageIndex();
    static void set_currentLanguageIndex(int index);
    /// The language texts come from now, or null when the table is empty.
    static const Localization::Language* current_language();
    /// current_language()'s number (0 when the stored one is past the table).
    static int shown_language_index();

    static std::vector<tf::Ref<Observer>> observers;
    static bool isSceneLoading;
    static tf::Ref<LanguageHandler> _instance;

private:
    int loaded_listener_ = 0;
    int unloaded_listener_ = 0;
};
