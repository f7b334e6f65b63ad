// The game's own language documents: complete in every language, keyed as the code expects.
#include <gtest/gtest.h>

#include <set>

#include "engine/net/xml.hpp"
#include "engine/platform/resources.hpp"
#include "localization/language_setup.hpp"
#include "localization/text_reader.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Every key the text-key table composes from, and the 60 mission names.
std::vector<std::string> table_keys() {
    std::vector<std::string> keys = {
        "play",     "Next",        "Store",     "Options",     "MoreGames",     "DailyBonus",   "Claim",
        "Day",      "Language",    "Audio",     "Connect",     "Help",          "About",        "Credits",
        "Back",     "Mute",        "Sound",     "Music",       "GameDeveloper", "GameDesigner", "Testing",
        "Video",    "GShop",       "Mode",      "Base",        "Misssions",     "Events",       "Campaign",
        "Complete", "TUnCampaign", "SCampUC",   "Sniper",      "Story",         "Assault",      "SM",
        "AM",       "Snipers",     "Assaults",  "Buy",         "Equip",         "Equiped",      "Locked",
        "FireRate", "ReloadSpeed", "Stability", "Suppression", "Event"};
    // The numbers start at 1 and have no leading zero: BMNames1 to BMNames15, then the same for
    // the other three prefixes.
    for (const char* prefix : {"BMNames", "SMNames", "AMNames", "SMMNames"})
        for (int n = 1; n <= 15; ++n)
            keys.push_back(prefix + std::to_string(n));
    return keys;
}

using ContentTest = tf::test::EngineTest;

TEST_F(ContentTest, LanguageDocumentHasEveryKeyInEveryLanguage) {
    auto text = engine->resources().load_text("languageDoc");
    ASSERT_TRUE(text);
    const tf::XmlDocument doc = tf::XmlDocument::parse(*text);
    const tf::XmlNode choco = doc.document_element();
    ASSERT_EQ(choco.name(), "choco");
    const auto languages = choco.child_elements();
    ASSERT_EQ(languages.size(), 12u);
    const auto keys = table_keys();
    // Guards the list itself: a key dropped or added by accident shows up here before any language
    // is checked.
    ASSERT_EQ(keys.size(), 107u);

    const tf::XmlNode& english = languages[0];
    std::set<std::string> display_names;
    for (size_t n = 0; n < languages.size(); ++n) {
        const tf::XmlNode& lang = languages[n];
        SCOPED_TRACE(lang.name());
        // The enum value is used as the position of the element, so the document's order must
        // follow the enum. Two languages swapped in the file would fail here.
        EXPECT_EQ(lang.name(), languageSetup::name_of(static_cast<languageSetup::languages>(n)));
        // Names are collected in a set, so two languages with the same display name would leave
        // fewer than 12 entries at the end.
        display_names.insert(lang.attribute_or("language", ""));
        int same_as_english = 0;
        // Covers all attributes of the element, including those that table_keys() does not list.
        for (const auto& [key, value] : lang.attributes())
            EXPECT_FALSE(value.empty()) << key;
        for (const std::string& key : keys) {
            auto value = lang.attribute(key);
            // A missing key ends the test, as there would be no value to read; an empty one is
            // only noted and the loop goes on.
            ASSERT_TRUE(value) << key;
            EXPECT_FALSE(value->empty()) << key;
            // English is skipped, since it would match itself on every key. For the others up to
            // seven of the 107 texts may equal the English one.
            if (n > 0 && value == english.attribute(key)) ++same_as_english;
        }
        // A translation, not a copy: only a few words (Audio, Mode ...) may read as in English.
        EXPECT_LT(same_as_english, 8);
    }
    EXPECT_EQ(display_names.size(), 12u);
}

TEST_F(ContentTest, MultiLanguageTableIsCompleteWithDeviceLanguageHeaders) {
    auto text = engine->resources().load_text("MultiLanguageData");
    ASSERT_TRUE(text);
    Localization::TextReader::parse(*text, "MultiLanguageData"); // any bad line fails the test
    const auto& all = Localization::TextReader::allLanguages;
    std::vector<std::string> names;
    for (const auto& l : all)
        names.push_back(l.name);
    // The order matters as well as the names, because a language's index is its column in the
    // table.
    EXPECT_EQ(names,
              (std::vector<std::string>{"english", "french", "german", "spanish", "italian", "portuguese",
                                        "japanese", "korean", "russian", "turkish", "thai", "arabic"}));
    ASSERT_FALSE(all.empty());
    for (const auto& l : all) {
        SCOPED_TRACE(l.name);
        // Equal sizes rule out extra keys, and the loop below finds missing or blank ones, since
        // both read as an empty text.
        EXPECT_EQ(l.keyValuePair.size(), all[0].keyValuePair.size());
        for (const auto& [key, value] : all[0].keyValuePair)
            EXPECT_FALSE(l.ValueOfKey(key).empty()) << key;
    }
    // The table is static and outlives the test. A later TextReader that finds it filled would not
    // load its own file.
    Localization::TextReader::clear_table();
}

} // namespace
