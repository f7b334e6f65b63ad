#pragma once
// languageSetup: the XML language document, the language in force and the change event.
//
//   languages               the twelve languages, numbered as the document's elements
//   mee                     the newest instance (set when created)
//   xmlLangDoc              the parsed "languageDoc" (empty when it is missing or bad)
//   languageSetupEvent      raised after every selectLanguage; listeners may come and go
//   start                   loads the document, takes the stored or device language, applies it,
//                           collects languagesList
//   setLanguage(name)       the first language whose name occurs in `name` (else English), then
//                           LanguageTextKeys::LoadText when a text-key table is live
//   selectLanguage(lang)    selects the language's element and raises the event
//   getTxtFromXml(key)      the key's text in the selected language; "" when missing or empty
//
// The choice itself is stored under "selectedLanguage" by the start step and the pickers.

#include <functional>
#include <string>
#include <vector>

#include "engine/net/xml.hpp"
#include "engine/scene/component.hpp"

/// The no-argument handlers of languageSetup::languageSetupEvent. Handlers owned by a component
/// stop being called once that component is gone.
class LanguageSetupEvent {
public:
    using Handler = std::function<void()>;
    /// Returns an id for remove.
    int add(Handler handler, tf::Component* owner = nullptr);
    void remove(int id);
    bool has_listeners() const;
    /// Calls every live handler in subscription order (a snapshot: handlers may subscribe or leave).
    void raise();

private:
    struct Entry {
        int id;
        Handler handler;
        bool owned;
        tf::Ref<tf::Component> owner;
    };
    bool live(const Entry& e) const { return !e.owned || e.owner; }
    std::vector<Entry> entries_;
    int next_id_ = 1;
};

class languageSetup : public tf::Component {
    TF_COMPONENT(languageSetup, tf::Component)
public:
    enum class languages {
        English,
        French,
        German,
        Spanish,
        Italian,
        Portuguese,
        Japanese,
        Korean,
        Russian,
        Turkish,
        Thailand,
        SaudiArabia,
    };
    static constexpr int language_count = 12;
    using langSetup = LanguageSetupEvent::Handler;
    /// The enumeration name of a language ("Thailand").
    static const char* name_of(languages lang);

    void awake() override;
    void start() override;

    void setLanguage(std::string localLang);
    void selectLanguage(languages langType);
    std::string getTxtFromXml(std::string attributeValue);

    static tf::XmlDocument xmlLangDoc;
    static tf::Ref<languageSetup> mee;
    static LanguageSetupEvent languageSetupEvent;

    tf::XmlNode selectedLanguage;
    std::string localLanguage;
    std::string returnedTxt;
    std::vector<std::string> languagesList;
    /// The language of the last selectLanguage (English until one).
    languages selected = languages::English;
};

/// The persistent key of the first layer's choice.
inline const std::string selected_language_key = "selectedLanguage";
