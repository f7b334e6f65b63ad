/*
 * Lets the player pick a language by flag and keeps three things in step: the highlight, the
 * stored name and the running languageSetup. A flag and its language share a position in MyFlags
 * and Languages, counted from 1 outside and from 0 in the vectors. At start the highlight is set
 * first, so it is right even when no languageSetup is live.
 */
#include "localization/language_script.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/image.hpp"
#include "localization/language_setup.hpp"

tf::Ref<LanguageScript> LanguageScript::myScript;

TF_REGISTER(LanguageScript) {
    r.op("Sel_Language", &LanguageScript::Sel_Language);
    r.op("FlagAlpha", &LanguageScript::FlagAlpha);
    r.op("FlagAlphaSet", &LanguageScript::FlagAlphaSet);
    r.field("myScript", &LanguageScript::myScript);
    r.field("MyFlags", &LanguageScript::MyFlags);
    r.field("SelectedFlag", &LanguageScript::SelectedFlag);
    r.field("Languages", &LanguageScript::Languages);
    r.field("slectedItem", &LanguageScript::slectedItem);
}

void LanguageScript::awake() {
    myScript = this;
}

void LanguageScript::start() {
    tf::PrefStore& prefs = tf::prefs();
    // Stays at SelectedFlag when nothing stored matches. A match at index 2 gives flag 3, and if a
    // name occurs twice the later flag wins.
    int flag = SelectedFlag;
    if (prefs.has_key(selected_language_key)) {
        const std::string stored = prefs.get_string(selected_language_key);
        for (size_t i = 0; i < Languages.size(); ++i)
            if (Languages[i] == stored) flag = static_cast<int>(i) + 1;
    }
    FlagAlphaSet(flag);
    if (!languageSetup::mee) {
        tf::log_info("LanguageScript: no language table running");
        return;
    }
    // Only the localLanguage field is handed over here; the texts are switched by setLanguage,
    // which this step does not call.
    if (!prefs.has_key(selected_language_key))
        prefs.set_string(selected_language_key, languageSetup::mee->localLanguage);
    else
        languageSetup::mee->localLanguage = prefs.get_string(selected_language_key);
}

void LanguageScript::FlagAlphaSet(int n) {
    for (size_t i = 0; i < MyFlags.size(); ++i) {
        // Empty slots are skipped but still count, so later flags keep their numbers. An n that
        // fits no slot, such as 0, dims them all.
        if (!MyFlags[i]) continue;
        if (auto* image = MyFlags[i]->get_component<tf::Image>())
            image->color = tf::Color(1, 1, 1, static_cast<int>(i) + 1 == n ? 1.f : 0.25f);
    }
}

void LanguageScript::Sel_Language(int Count_Lang) {
    // Checked before anything changes, since 0 would wrap to a huge index below. With six
    // languages, 1 to 6 pass.
    if (Count_Lang < 1 || Count_Lang > static_cast<int>(Languages.size())) {
        tf::report_bad_data("LanguageScript on " + name(),
                            "flag " + std::to_string(Count_Lang) + " has no language");
        return;
    }
    FlagAlphaSet(Count_Lang);
    const std::string& language = Languages[static_cast<size_t>(Count_Lang - 1)];
    slectedItem = language;
    // Stored before it is applied, so the choice survives even where no text-key table listens.
    tf::prefs().set_string(selected_language_key, language);
    if (languageSetup::mee) languageSetup::mee->setLanguage(language);
}
