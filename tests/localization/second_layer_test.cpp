// The table layer: reading the table, the current language, observers and scene notifications.
#include <gtest/gtest.h>

#include "engine/platform/pref_store.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/image_observer.hpp"
#include "localization/language_handler.hpp"
#include "localization/spritee_observer.hpp"
#include "localization/text_reader.hpp"
#include "localization/ui_text_observer.hpp"
#include "localization_fixture.hpp"

using loc_test::LocalizationTest;
using Localization::TextReader;

namespace {

// The header mixes case and stray spaces on purpose. Its columns give the indices used below:
// English 0, German 1, Thai 2.
const char* const table = "Key\t  ENGLISH \tGerMan\tThai\n"
                          "Hello\tHello\tHallo\tสวัสดี\n"
                          "Bye\tBye\tTschüss\tลาก่อน\n";

class SecondLayerTest : public LocalizationTest {
protected:
    // The base constructor has already created the folder, and the file is in place before any
    // scene creates a reader.
    SecondLayerTest() { write_content("MultiLanguageData.tsv", table); }

    // Loads a scene with a reader and a handler. Whatever extra creates belongs to the same build,
    // so its observers are enabled while the scene is still loading. The step() afterwards carries
    // out the load.
    void start_scene(std::function<void()> extra = {}) {
        load("Menu", [&](tf::Scene&) {
            tf::GameObject::create("Reader").add_component<TextReader>();
            handler = tf::GameObject::create("Languages").add_component<LanguageHandler>();
            if (extra) extra();
        });
        step();
    }
    // The key and the text are set only after add_component, so call this inside a build: from
    // start_scene's extra, or between begin_build() and end_build().
    UITextObserver* text_observer(const std::string& key) {
        auto& go = tf::GameObject::create("Label " + key);
        auto* o = go.add_component<UITextObserver>();
        o->key = key;
        o->textHolder = go.add_component<tf::Text>();
        return o;
    }

    LanguageHandler* handler = nullptr;
};

TEST_F(SecondLayerTest, HeaderNamesAreLoweredAndTrimmed) {
    set_device_language("German");
    start_scene();
    ASSERT_EQ(TextReader::numberOfLanguages, 3);
    EXPECT_EQ(TextReader::allLanguages[0].name, "english");
    EXPECT_EQ(TextReader::allLanguages[1].name, "german");
    // No preference is stored yet, so the index comes from the device language, German in column
    // 1.
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 1);
    EXPECT_EQ(handler->GetCurrentLanguageText("Bye"), "Tschüss");
    EXPECT_EQ(handler->GetCurrentLanguageText("Nope"), "");
    // The name passed in is trimmed and lowered like the headers, so " English" finds column 0.
    handler->SetLanguageIndex(" English");
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0);
    handler->SetLanguageIndex("Klingon"); // no column: unchanged
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0);
}

TEST_F(SecondLayerTest, FirstStartFollowsTheDeviceWhenTheTableHasItsColumn) {
    struct Case {
        const char* device;
        int expected;
        bool stored;
    };
    // Thai has a column, so index 2 is chosen and stored. Indonesian has none: the index falls
    // back to 0 and nothing is stored.
    for (const Case& c : {Case{"Thai", 2, true}, Case{"Indonesian", 0, false}}) {
        SCOPED_TRACE(c.device);
        // The order matters: restart() empties the preferences but sets the device to English, so
        // the case's language has to come after it. The table is static and needs its own
        // clearing.
        restart();
        TextReader::clear_table();
        set_device_language(c.device);
        start_scene();
        EXPECT_EQ(LanguageHandler::currentLanguageIndex(), c.expected);
        EXPECT_EQ(tf::prefs().has_key("LanguageIndex"), c.stored);
    }
}

TEST_F(SecondLayerTest, StoredLanguageSurvivesARestart) {
    start_scene();
    handler->SetLanguageIndex("thai");
    step();
    auto* store = dynamic_cast<tf::MemoryPrefStore*>(&engine->prefs());
    ASSERT_NE(store, nullptr);
    // A copy, because restart() destroys the engine together with its store.
    const auto saved = store->committed();

    restart();
    // The saved preferences must be in place before the scene starts. The device now says German
    // (1), so an index of 2 can only come from the stored choice.
    engine->set_prefs(std::make_unique<tf::MemoryPrefStore>(saved));
    set_device_language("German");
    UITextObserver* o = nullptr;
    start_scene([&] { o = text_observer("Hello"); });
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 2);
    EXPECT_EQ(o->textHolder->text, "สวัสดี");
}

TEST_F(SecondLayerTest, ASecondReaderDoesNotLoadTheTableAgain) {
    start_scene();
    // The address of the first language is remembered: together with the unchanged count and text
    // it shows that the table was left alone. A reload would leave one language, French.
    const auto* first = &TextReader::allLanguages[0];
    write_content("MultiLanguageData.tsv", "Key\tFrench\nHello\tBonjour\n");
    tf::GameObject::create("Reader2").add_component<TextReader>();
    step();
    EXPECT_EQ(TextReader::numberOfLanguages, 3);
    EXPECT_EQ(&TextReader::allLanguages[0], first);
    EXPECT_EQ(TextReader::allLanguages[0].ValueOfKey("Hello"), "Hello");
}

TEST_F(SecondLayerTest, BadTableLinesAreReportedAndTheRestIsKept) {
    // Has to exist before parse() runs, so that it collects the reports made there.
    tf::test::ExpectBadData expect;
    // Line numbers count from the header as 1 and include the empty line: 3 is the row with a
    // missing cell, 5 the repeated key and 6 the row with a cell too many.
    TextReader::parse("Key\tEnglish\tGerman\r\n"
                      "Hello\tHello\tHallo\r\n"
                      "Short\tOnly English\n"
                      "\n"
                      "Hello\tAgain\tWieder\n"
                      "Long\ta\tb\tc\n",
                      "table");
    ASSERT_EQ(TextReader::allLanguages.size(), 2u);
    EXPECT_EQ(TextReader::allLanguages[1].name, "german");
    EXPECT_EQ(TextReader::allLanguages[1].ValueOfKey("Hello"), "Hallo"); // no "\r", first wins
    EXPECT_EQ(TextReader::allLanguages[0].ValueOfKey("Short"), "Only English");
    EXPECT_EQ(TextReader::allLanguages[1].ValueOfKey("Short"), "");
    // The row is reported but its first two cells are kept; only the surplus "c" is dropped.
    EXPECT_EQ(TextReader::allLanguages[1].ValueOfKey("Long"), "b");
    EXPECT_TRUE(expect.any_contains("table line 3"));
    EXPECT_TRUE(expect.any_contains("table line 5"));
    EXPECT_TRUE(expect.any_contains("table line 6"));
    EXPECT_EQ(expect.reports().size(), 3u); // the empty line 4 is only a warning
}

TEST_F(SecondLayerTest, IndexPastTheTableUsesLanguageZeroAndNoPicture) {
    // The table has three languages, so a stored 7 points past its end. Both texts and pictures
    // then use language 0.
    tf::prefs().set_int("LanguageIndex", 7);
    ImageObserver* image = nullptr;
    UITextObserver* text = nullptr;
    start_scene([&] {
        auto& go = tf::GameObject::create("Flag");
        image = go.add_component<ImageObserver>();
        image->targetImg = go.add_component<tf::Image>();
        image->sourceSprites = {tf::make_sprite("en", 4, 4), tf::make_sprite("de", 4, 4)};
        text = text_observer("Bye");
    });
    EXPECT_EQ(text->textHolder->text, "Bye");
    ASSERT_NE(image->targetImg->sprite, nullptr);
    EXPECT_EQ(image->targetImg->sprite->name, "en");

    // Index 2 is valid for the table but not for the list of two sprites. The picture is cleared
    // rather than left showing the previous language.
    handler->SetLanguageIndex("Thai"); // a language without a picture
    EXPECT_EQ(image->targetImg->sprite, nullptr);
    EXPECT_EQ(text->textHolder->text, "ลาก่อน");

    TextReader::clear_table();
    handler->UpdateLanguageText();
    // With no languages left the text becomes empty instead of keeping its old wording.
    EXPECT_EQ(text->textHolder->text, "");
}

TEST_F(SecondLayerTest, ObserversFollowChangesAndSceneLoads) {
    UITextObserver* early = nullptr;
    SpriteeObserver* sprite = nullptr;
    start_scene([&] {
        early = text_observer("Hello");
        auto& go = tf::GameObject::create("Sign");
        sprite = go.add_component<SpriteeObserver>();
        sprite->targetImg = go.add_component<tf::SpriteRenderer>();
        sprite->sourceSprites = {tf::make_sprite("en", 1, 1), tf::make_sprite("de", 1, 1)};
    });
    // Enabled while the scene loaded: written by the scene-loaded update.
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
    EXPECT_EQ(early->textHolder->text, "Hello");
    EXPECT_EQ(sprite->targetImg->sprite->name, "en");

    // Enabled later: written at once.
    engine->begin_build();
    UITextObserver* late = text_observer("Bye");
    engine->end_build();
    EXPECT_EQ(late->textHolder->text, "Bye");

    // The observers are updated within this call; no frame has to pass before the texts are
    // checked.
    handler->SetLanguageIndex("german");
    EXPECT_EQ(early->textHolder->text, "Hallo");
    EXPECT_EQ(late->textHolder->text, "Tschüss");
    EXPECT_EQ(sprite->targetImg->sprite->name, "de");

    // Disabling takes the observer off the list. It keeps its German text through the next change,
    // and two of the three observers remain.
    late->set_enabled(false);
    handler->SetLanguageIndex("english");
    EXPECT_EQ(late->textHolder->text, "Tschüss");
    EXPECT_EQ(LanguageHandler::observers.size(), 2u);
}

TEST_F(SecondLayerTest, DisabledHandlerHearsNeitherSceneNotification) {
    start_scene();
    handler->set_enabled(false);
    tf::scene_manager().register_scene("Other", [](tf::Scene&) {});
    tf::scene_manager().load_scene("Other");
    step(); // the switch: neither the unloaded nor the loaded listener runs
    EXPECT_FALSE(LanguageHandler::isSceneLoading);

    // A handler that stays enabled (on a surviving object) hears both.
    auto& keep = tf::GameObject::create("Keep");
    // The handler has to outlive the scene switch, or it would be gone before the new scene is
    // loaded.
    tf::GameObject::dont_destroy_on_load(keep);
    keep.add_component<LanguageHandler>();
    // The flag is true only between the unloading and the end of the load. It is recorded inside
    // the scene's builder, because after step() it is false again.
    bool loading_when_built = false;
    tf::scene_manager().register_scene(
        "Third", [&](tf::Scene&) { loading_when_built = LanguageHandler::isSceneLoading; });
    tf::scene_manager().load_scene("Third");
    step();
    EXPECT_TRUE(loading_when_built);
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
}

} // namespace
