// The XML layer: choosing the language, per-text components, the text-key table and the flags.
#include <gtest/gtest.h>

#include "engine/platform/pref_store.hpp"
#include "engine/platform/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_script.hpp"
#include "localization/language_setup.hpp"
#include "localization/language_text_keys.hpp"
#include "localization/set_language_text.hpp"
#include "localization_fixture.hpp"

using loc_test::LocalizationTest;
using languages = languageSetup::languages;

namespace {

// Runs the language layer in a scene built by hand and checks three things: the selected language,
// the stored preference and the text of the labels. The constructor writes the document, then
// start_scene creates the language table before any other object and runs one frame. Device
// language and stored preference are inputs to that start, so a test sets them beforehand. Later
// calls to setLanguage are expected to reach the labels within the call itself, with no further
// frame.
class XmlLayerTest : public LocalizationTest {
protected:
    XmlLayerTest() { write_content("languageDoc.xml", loc_test::small_doc); }

    /// A scene with the language table (and whatever `extra` adds), started.
    void start_scene(std::function<void()> extra = {}) {
        load("Menu", [&](tf::Scene&) {
            setup = tf::GameObject::create("Language").add_component<languageSetup>();
            if (extra) extra();
        });
        // Labels are read right after this helper returns, so the frame in which the added
        // components write their texts has to pass here.
        step();
    }
    tf::Text* label(const std::string& name, const std::string& shown) {
        auto* t = tf::GameObject::create(name).add_component<tf::Text>();
        t->text = shown;
        return t;
    }

    // Null until start_scene runs, and set again by each start. After a restart it is usable only
    // once the next scene has been started.
    languageSetup* setup = nullptr;
};

TEST_F(XmlLayerTest, FirstStartTakesTheDeviceLanguageAndStoresIt) {
    set_device_language("German");
    start_scene();
    EXPECT_EQ(tf::prefs().get_string("selectedLanguage"), "German");
    EXPECT_EQ(setup->selected, languages::German);
    EXPECT_EQ(setup->getTxtFromXml("play"), "Spielen");
    // The list holds the names as the document gives them for display, so German appears as
    // "Deutsch" and not as its enumerator.
    EXPECT_EQ(setup->languagesList, (std::vector<std::string>{"English", "Deutsch", "ไทย"}));
}

// A language is chosen when its enumerator name occurs inside the stored name, with case
// respected. "Swiss German" contains "German" and matches, whereas "Thai" does not contain
// "Thailand" and "german" differs in case, so both fall back to English. A stored name without a
// match also gives English, even on a German device.
TEST_F(XmlLayerTest, NamesMatchTheEnumerationBySubstring) {
    struct Case {
        const char* device;
        const char* stored; // nullptr: nothing stored
        languages expected;
    };
    const Case cases[] = {
        {"German", nullptr, languages::German},       {"Thai", nullptr, languages::English},
        {"Indonesian", nullptr, languages::English},  {"Arabic", nullptr, languages::English},
        {"English", "Thailand", languages::Thailand}, {"English", "SaudiArabia", languages::SaudiArabia},
        {"German", "Indonesian", languages::English}, {"English", "Swiss German", languages::German},
        {"English", "german", languages::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + (c.stored ? c.stored : "-"));
        // Has to come first in each round: the second case expects "Thai" to be stored, which
        // holds only if the "German" stored by the first case is gone.
        restart();
        set_device_language(c.device);
        if (c.stored) tf::prefs().set_string("selectedLanguage", c.stored);
        start_scene();
        EXPECT_EQ(setup->selected, c.expected);
        // The name is kept as it came even when the selection falls back: "Thai" stays stored
        // while English is selected.
        EXPECT_EQ(tf::prefs().get_string("selectedLanguage"), c.stored ? c.stored : c.device);
    }
}

TEST_F(XmlLayerTest, MissingKeysAndEmptyValuesGiveEmptyText) {
    set_device_language("German");
    start_scene();
    EXPECT_EQ(setup->getTxtFromXml("Hello"), "Hallo");
    EXPECT_EQ(setup->getTxtFromXml("Store"), ""); // present but empty
    EXPECT_EQ(setup->getTxtFromXml("Nope"), "");
    // A failed lookup also empties returnedTxt, so the "Hallo" found earlier does not linger
    // there.
    EXPECT_EQ(setup->returnedTxt, "");
}

TEST_F(XmlLayerTest, SetLanguageTextBreaksLinesAndUsesItsObjectName) {
    tf::Text* greeting = nullptr;
    tf::Text* keyed = nullptr;
    tf::Text* authored = nullptr;
    start_scene([&] {
        greeting = label("Greeting", "authored");
        greeting->game_object().add_component<setLanguageText>();
        keyed = label("Other", "authored");
        // txtAttribute takes precedence over the object name "Other". It is assigned after the
        // component was added, so the key must not be read before the scene starts.
        keyed->game_object().add_component<setLanguageText>()->txtAttribute = "Hello";
        // With no entry under its name the label keeps its authored text; a missing key must not
        // blank it.
        authored = label("NoSuchKey", "as authored");
        authored->game_object().add_component<setLanguageText>();
    });
    EXPECT_EQ(greeting->text, "Hello\nthere");
    EXPECT_EQ(keyed->text, "Hello");
    EXPECT_EQ(authored->text, "as authored");

    setup->setLanguage("German");
    EXPECT_EQ(greeting->text, "Hallo\ndu");
    EXPECT_EQ(keyed->text, "Hallo");
}

TEST_F(XmlLayerTest, ShownTextKeyIsTakenOnceAndSurvivesLanguageChanges) {
    tf::Text* t = nullptr;
    start_scene([&] {
        // With isFB_Txt set, the key is the text the label shows at the start, "Hello", and not
        // the object name "Button".
        t = label("Button", "Hello");
        t->game_object().add_component<setLanguageText>()->isFB_Txt = true;
    });
    EXPECT_EQ(t->text, "Hello");
    setup->setLanguage("German");
    EXPECT_EQ(t->text, "Hallo");
    // By now the label shows "Hallo". Reading the key from the label again would look up that
    // word, so this step passes only if "Hello" was remembered from the first time.
    setup->setLanguage("Thailand");
    EXPECT_EQ(t->text, "สวัสดี");
    setup->setLanguage("English");
    EXPECT_EQ(t->text, "Hello");
}

TEST_F(XmlLayerTest, DisabledTextsStopListening) {
    tf::Text* t = nullptr;
    start_scene([&] {
        t = label("Hello", "x");
        t->game_object().add_component<setLanguageText>();
    });
    // Deactivation comes before the language change, so the label must miss it and still read the
    // English "Hello".
    t->game_object().set_active(false);
    setup->setLanguage("German");
    EXPECT_EQ(t->text, "Hello");
    t->game_object().set_active(true); // re-enabling fetches at once
    EXPECT_EQ(t->text, "Hallo");
}

TEST_F(XmlLayerTest, TextKeyTableWritesPlainComposedAndDayTexts) {
    LanguageTextKeys* keys = nullptr;
    std::vector<tf::Text*> days, claims;
    start_scene([&] {
        keys = tf::GameObject::create("Keys").add_component<LanguageTextKeys>();
        for (int i = 0; i < 8; ++i) {
            days.push_back(label("Day" + std::to_string(i), ""));
            claims.push_back(label("Claim" + std::to_string(i), ""));
            // The lists are filled while the scene is being built, because the table writes its
            // texts when the scene starts.
            keys->Text_Day.push_back(days.back());
            keys->Text_Clime.push_back(claims.back());
        }
        keys->Text_Play = {label("Play1", ""), label("Play2", "")};
        keys->Text_Connect = label("Connect", "");
        keys->Text_TtlBCamp2 = label("Title2", "");
        keys->Text_BCamp3ULC = label("Unlock3", "");
        keys->SCamp2ULC = label("SUnlock2", "");
        keys->Text_Camp3 = label("Camp3", "");
        // Begins non-empty, so the empty text expected after the change to German can only come
        // from a write.
        keys->Text_Store = label("Store", "x");
        keys->BaseMsnNames = {label("B1", ""), label("B2", "")};
        keys->EvenM = {label("E1", ""), label("E2", "")};
    });
    // Entry i shows the translated word and i + 1, except the last: index 7 reads "7+" instead of
    // 8.
    const char* expected_days[] = {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5", "Day 6", "Day 7", "Day 7+"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(days[i]->text, expected_days[i]);
        EXPECT_EQ(claims[i]->text, "Claim");
    }
    EXPECT_EQ(keys->Text_Play[1]->text, "Play");
    EXPECT_EQ(keys->Text_Connect->text, "f Connect");
    EXPECT_EQ(keys->Text_TtlBCamp2->text, "Campaign 2\nBase Missions");
    // An unlock text names two campaigns, the one to finish and the one it opens: 2 and 3 here, 1
    // and 2 in the next line.
    EXPECT_EQ(keys->Text_BCamp3ULC->text, "Complete Campaign 2 Missions\nto unlock Campaign 3");
    EXPECT_EQ(keys->SCamp2ULC->text, "Complete Campaign 1\nto unlock Campaign 2");
    EXPECT_EQ(keys->Text_Camp3->text, "Campaign 3");
    EXPECT_EQ(keys->BaseMsnNames[0]->text, ""); // no BMNames1 in the document
    // List index i belongs to key number i + 1, and the absent first name does not shift the
    // second.
    EXPECT_EQ(keys->BaseMsnNames[1]->text, "Misty Valley");
    EXPECT_EQ(keys->EvenM[1]->text, "Event 2");

    setup->setLanguage("German");
    EXPECT_EQ(days[7]->text, "Tag 7+");
    EXPECT_EQ(days[0]->text, "Tag 1");
    EXPECT_EQ(keys->Text_Store->text, ""); // a key without a value writes the empty string
    // The German word comes out empty, but the space and the number are still appended.
    EXPECT_EQ(keys->Text_Camp3->text, " 3");
}

TEST_F(XmlLayerTest, FlagPickerHighlightsAppliesAndStores) {
    LanguageScript* flags = nullptr;
    std::vector<tf::Image*> images;
    tf::prefs().set_string("selectedLanguage", "German");
    start_scene([&] {
        flags = tf::GameObject::create("Flags").add_component<LanguageScript>();
        // Runs parallel to MyFlags: the same index names the language and its flag object.
        flags->Languages = {"English", "German", "Thailand"};
        for (int i = 0; i < 3; ++i) {
            auto& go = tf::GameObject::create("Flag" + std::to_string(i));
            images.push_back(go.add_component<tf::Image>());
            flags->MyFlags.push_back(&go);
        }
    });
    // The stored language's flag is the one lit at start.
    EXPECT_FLOAT_EQ(images[1]->color.a, 1);
    EXPECT_FLOAT_EQ(images[0]->color.a, 0.25f);

    // The argument counts from one, so 3 picks index 2, Thailand. The highlight, the selection and
    // the stored name all follow within the call.
    flags->Sel_Language(3);
    EXPECT_FLOAT_EQ(images[0]->color.a, 0.25f);
    EXPECT_FLOAT_EQ(images[1]->color.a, 0.25f);
    EXPECT_FLOAT_EQ(images[2]->color.a, 1);
    EXPECT_EQ(setup->selected, languages::Thailand);
    EXPECT_EQ(tf::prefs().get_string("selectedLanguage"), "Thailand");
}

TEST_F(XmlLayerTest, ChoiceIsStoredEvenWithoutATextKeyTable) {
    LanguageScript* flags = nullptr;
    start_scene([&] {
        flags = tf::GameObject::create("Flags").add_component<LanguageScript>();
        // MyFlags stays empty, so the choice must also work with no flag object to light.
        flags->Languages = {"English", "German"};
    });
    // The pointer is static. If a table from elsewhere were still registered, the test would not
    // cover its absence, so it stops here.
    ASSERT_EQ(LanguageTextKeys::myScript, nullptr);
    flags->Sel_Language(2);
    EXPECT_EQ(tf::prefs().get_string("selectedLanguage"), "German");
    EXPECT_EQ(setup->selected, languages::German);
}

TEST_F(XmlLayerTest, BadOrMissingDocumentIsReportedAndTextsStay) {
    // The first document never closes its English element; the empty string stands for having no
    // file at all.
    for (const char* doc : {"<choco><English play='Play'></choco>", ""}) {
        SCOPED_TRACE(doc);
        // Removes the valid document written by the constructor, which would otherwise be found in
        // the second round.
        std::filesystem::remove(content_dir / "languageDoc.xml");
        if (*doc) write_content("languageDoc.xml", doc);
        restart();
        // Created before the scene starts, so that it is in place when the document is read, and
        // anew in each round, so that one report cannot satisfy both.
        tf::test::ExpectBadData expect;
        tf::Text* t = nullptr;
        start_scene([&] {
            t = label("play", "authored");
            t->game_object().add_component<setLanguageText>();
        });
        EXPECT_TRUE(expect.any_contains("languageDoc"));
        EXPECT_EQ(setup->getTxtFromXml("play"), "");
        EXPECT_EQ(t->text, "authored");
        EXPECT_TRUE(setup->languagesList.empty());
    }
}

} // namespace
