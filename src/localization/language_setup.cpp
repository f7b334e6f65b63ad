/*
 * Loads the language document, settles which language is in force and answers key lookups from
 * that language's element. A change flows from setLanguage, which matches a name, to
 * selectLanguage, which swaps the element and raises the event, and then to
 * LanguageTextKeys::LoadText, which reads the new texts back through getTxtFromXml. The document
 * and the event are static, while the selected element belongs to the instance.
 */
#include "localization/language_setup.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/platform/resources.hpp"
#include "engine/scene/engine.hpp"
#include "localization/language_text_keys.hpp"

// name_of indexes this list by enumeration value, so both orders must match. The names are also
// the element names in the document and the words setLanguage searches for.
TF_ENUM_NAMES(languageSetup::languages, "English", "French", "German", "Spanish", "Italian", "Portuguese",
              "Japanese", "Korean", "Russian", "Turkish", "Thailand", "SaudiArabia");

tf::XmlDocument languageSetup::xmlLangDoc;
tf::Ref<languageSetup> languageSetup::mee;
LanguageSetupEvent languageSetup::languageSetupEvent;

TF_REGISTER(languageSetup) {
    r.op("setLanguage", &languageSetup::setLanguage);
    r.op("getTxtFromXml", &languageSetup::getTxtFromXml);
    r.field("mee", &languageSetup::mee);
    r.field("localLanguage", &languageSetup::localLanguage);
    r.field("returnedTxt", &languageSetup::returnedTxt);
    r.field("languagesList", &languageSetup::languagesList);
    r.field("selected", &languageSetup::selected);
}

// ---- LanguageSetupEvent ----

int LanguageSetupEvent::add(Handler handler, tf::Component* owner) {
    // The owned flag is kept beside the reference so that live can tell a handler that never had
    // an owner from one whose owner is gone.
    entries_.push_back({next_id_, std::move(handler), owner != nullptr, owner});
    return next_id_++;
}

void LanguageSetupEvent::remove(int id) {
    // Handlers with vanished owners are dropped along the way; an unknown id is harmless.
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id || !live(e); });
}

bool LanguageSetupEvent::has_listeners() const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return live(e); });
}

void LanguageSetupEvent::raise() {
    std::erase_if(entries_, [&](const Entry& e) { return !live(e); });
    // The copy keeps a handler alive even if it removes itself while running. Each id is looked up
    // again before its call, so one removed by an earlier handler is skipped, and one added during
    // the raise waits for the next.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        bool still_subscribed =
            std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
        if (still_subscribed && live(e)) e.handler();
    }
}

// ---- languageSetup ----

const char* languageSetup::name_of(languages lang) {
    auto names = tf::EnumNames<languages>::names();
    return names[static_cast<size_t>(lang)];
}

void languageSetup::awake() {
    mee = this;
}

void languageSetup::start() {
    tf::log_warn("language setup Reading xml from resources..");
    // The static document may still hold an earlier load; resetting it first means a missing or
    // malformed text leaves an empty document, not the old one.
    xmlLangDoc = tf::XmlDocument();
    std::optional<std::string> text = tf::Engine::current().resources().load_text("languageDoc");
    if (!text) {
        tf::report_bad_data("languageDoc", "the language document is missing; texts stay as authored");
    } else {
        try {
            xmlLangDoc = tf::XmlDocument::parse(*text);
        } catch (const tf::XmlError& e) {
            tf::report_bad_data("languageDoc", std::string("Xml Exception : ") + e.what());
        }
    }

    localLanguage = tf::Engine::current().app().system_language();
    tf::log_info("System language={}", localLanguage);
    tf::PrefStore& prefs = tf::prefs();
    if (prefs.has_key(selected_language_key))
        localLanguage = prefs.get_string(selected_language_key);
    else
        prefs.set_string(selected_language_key, localLanguage);
    setLanguage(localLanguage);

    languagesList.clear();
    // Elements without a language attribute are left out, so a position in languagesList need not
    // equal the enumeration number.
    if (auto choco = xmlLangDoc.select_single_node("choco")) {
        for (const tf::XmlNode& child : choco->child_elements())
            if (auto display = child.attribute("language")) languagesList.push_back(*display);
    }
}

void languageSetup::setLanguage(std::string localLang) {
    languages chosen = languages::English;
    for (int n = 0; n < language_count; ++n) {
        // A case-sensitive search inside the given name: "German (Austria)" finds German, while
        // "german" finds nothing and stays English. If several names occur, the first in
        // enumeration order wins.
        if (localLang.find(name_of(static_cast<languages>(n))) != std::string::npos) {
            chosen = static_cast<languages>(n);
            break;
        }
    }
    // The element must be switched before LoadText runs, or the table would be filled with the
    // previous language's texts.
    selectLanguage(chosen);
    if (LanguageTextKeys::myScript)
        LanguageTextKeys::myScript->LoadText();
    else
        tf::log_info("setLanguage {}: no text-key table in this scene, its texts are not rewritten",
                     localLang);
}

void languageSetup::selectLanguage(languages langType) {
    selected = langType;
    tf::log_info("Lang :{}", name_of(langType));
    auto node = xmlLangDoc.select_single_node(std::string("choco/") + name_of(langType));
    // A language without an element gets an empty node, so no text of the former language lingers.
    selectedLanguage = node ? *node : tf::XmlNode();
    tf::log_debug("selectedLanguage={} _{}", selectedLanguage.inner_xml(), name_of(langType));
    if (languageSetupEvent.has_listeners()) languageSetupEvent.raise();
}

std::string languageSetup::getTxtFromXml(std::string attributeValue) {
    returnedTxt.clear();
    if (auto value = selectedLanguage.attribute(attributeValue); value && !value->empty())
        returnedTxt = *value;
    return returnedTxt;
}
