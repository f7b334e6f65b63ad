// The hunt's texts in the player's language: objective sentences filled with the level's targets,
// the fallback before a language is chosen, and the shipped document's hunt keys in all languages.
#include "hunt/hunt_texts.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/net/xml.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_setup.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {
namespace {

using languages = languageSetup::languages;

std::string source_file(const char* name) {
    std::ifstream in(std::string(TF_SOURCE_DIR) + "/content/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HuntTextsTest : public EngineTest {
protected:
    void start_language() {
        load("1_Forest_Theme", [&](Scene&) {
            setup = GameObject::create("LanguageSetup").add_component<languageSetup>();
            label = GameObject::create("Title").add_component<Text>();
            hunt::bind(*label, "HuntLevelComplete");
        });
        step();
    }
    languageSetup* setup = nullptr;
    Text* label = nullptr;
};

// Species indices: 6 Pterosaur, 8 Tyrannosaurus, 9 Spinosaurus, 11 Triceratops.
TEST_F(HuntTextsTest, ObjectiveSentencesListTheTargetsInTheLanguageChosen) {
    std::array<int, 14> rex_and_spino{};
    rex_and_spino[8] = 2;
    rex_and_spino[9] = 1;
    std::array<int, 14> one_tric{};
    one_tric[11] = 1;
    std::array<int, 14> with_dead{};
    with_dead[6] = 3;
    with_dead[8] = -1; // a species count below zero has no targets
    struct Case {
        languages lang;
        std::string_view key;
        const std::array<int, 14>* counts;
        const char* want;
    };
    const Case cases[] = {
        {languages::English, hunt::kObjectiveKey, &rex_and_spino,
         "Hunt down 2 Tyrannosaurus Rex, 1 Spinosaurus."},
        {languages::English, hunt::kTutorialObjectiveKey, &one_tric,
         "Your first hunt: find and shoot 1 Triceratops."},
        {languages::English, hunt::kObjectiveKey, &with_dead, "Hunt down 3 Pterosaur."},
        {languages::German, hunt::kObjectiveKey, &rex_and_spino,
         "Erlege 2 Tyrannosaurus Rex, 1 Spinosaurus."},
        {languages::French, hunt::kObjectiveKey, &one_tric, "Chassez 1 Tricératops."},
        {languages::Japanese, hunt::kObjectiveKey, &rex_and_spino,
         "ティラノサウルス2頭、スピノサウルス1頭を仕留めろ。"},
        {languages::Korean, hunt::kTutorialObjectiveKey, &one_tric,
         "첫 사냥: 트리케라톱스 1마리을(를) 찾아 쏘아라."},
        {languages::SaudiArabia, hunt::kObjectiveKey, &rex_and_spino, "اصطد 2 تيرانوصور ريكس، 1 سبينوصور."},
        // A key that is no sentence template gives the plain objective.
        {languages::English, "HuntTargets", &one_tric, "Hunt down 1 Triceratops."},
    };
    start_language();
    for (const Case& c : cases) {
        setup->selectLanguage(c.lang);
        EXPECT_EQ(hunt::objective_sentence(c.key, *c.counts), c.want) << languageSetup::name_of(c.lang);
    }
}

TEST_F(HuntTextsTest, BoundTextsFollowTheLanguageAndShowEnglishBeforeOne) {
    start_language();
    EXPECT_EQ(label->text, "Level Complete");
    setup->selectLanguage(languages::Russian);
    EXPECT_EQ(label->text, "Уровень пройден");
    EXPECT_EQ(hunt::text("HuntRetry"), "Заново");
    setup->selectLanguage(languages::Turkish);
    EXPECT_EQ(label->text, "Seviye tamamlandı");

    // Without a language object the hunt still has its English words.
    load("Menu", [](Scene&) {});
    step();
    EXPECT_EQ(hunt::text("HuntNoThanks"), "No thanks");
    EXPECT_EQ(hunt::text("NoSuchKey"), "");
}

// Every hunt key of the multi-language table has a text in each of the twelve language elements of
// the document, the same text in both files, and the game's built-in English is the document's.
TEST(HuntTextsContent, EveryHuntKeyIsTranslatedInBothFilesAlike) {
    const XmlDocument doc = XmlDocument::parse(source_file("languageDoc.xml"));
    std::istringstream table(source_file("MultiLanguageData.tsv"));
    std::string line;
    std::getline(table, line);
    int keys = 0;
    while (std::getline(table, line)) {
        if (line.rfind("Hunt", 0) != 0) continue;
        ++keys;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string f; std::getline(cells, f, '\t');)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 13u) << line;
        const std::string& key = fields[0];
        EXPECT_EQ(hunt::english(key), fields[1]) << key;
        for (int n = 0; n < languageSetup::language_count; ++n) {
            const char* lang = languageSetup::name_of(static_cast<languages>(n));
            auto node = doc.select_single_node(std::string("choco/") + lang);
            ASSERT_TRUE(node) << lang;
            auto value = node->attribute(key);
            ASSERT_TRUE(value) << key << " in " << lang;
            EXPECT_FALSE(value->empty()) << key << " in " << lang;
            EXPECT_EQ(*value, fields[static_cast<size_t>(n + 1)]) << key << " in " << lang;
        }
    }
    EXPECT_GT(keys, 0);
    for (int s = 0; s < 14; ++s)
        EXPECT_FALSE(hunt::english(hunt::species_key(s)).empty()) << s;
}

} // namespace
} // namespace tf::test
