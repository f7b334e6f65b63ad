// Every text of the menu, the loading screen and the gun screen follows the language: each is
// bound to a key of the language document, through the text-key table or its own binding.
//
// The screens are built over a language document whose every value is its key in brackets, made
// from the game's own English element. A bound text then shows a bracketed key; an unbound text
// keeps the words it was built with, and a key the game's document lacks is missing here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/net/xml.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/resources.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object_path.hpp"
#include "engine/ui/text.hpp"
#include "menus/menu_handler.hpp"
#include "scenes/game_scenes.hpp"
#include "state/global_variables.hpp"
#include "state/loading_manager.hpp"
#include "support/engine_fixture.hpp"

namespace fs = std::filesystem;

namespace {

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '"'   ? std::string("&quot;")
               : c == '&' ? std::string("&amp;")
               : c == '<' ? std::string("&lt;")
                          : std::string(1, c);
    return out;
}

class ScreenTextsTest : public tf::test::EngineTest {
protected:
    ScreenTextsTest() {
        // The game's content, with the language document replaced by the bracketed one.
        const fs::path real = engine->resources().root();
        content = fs::temp_directory_path() / ("tf_menu_texts_" + std::to_string(::getpid()));
        fs::remove_all(content);
        fs::create_directories(content);
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "languageDoc.xml")
                fs::create_symlink(fs::absolute(entry.path()), content / entry.path().filename());
        const tf::XmlDocument doc = tf::XmlDocument::parse(*engine->resources().load_text("languageDoc"));
        std::string marked = "<choco><English language=\"English\"";
        for (const auto& [key, value] : doc.document_element().child_elements().front().attributes())
            if (key != "language") marked += " " + key + "=\"" + escaped("[[" + key + "]]") + "\"";
        std::ofstream(content / "languageDoc.xml") << marked << "/></choco>";
        engine->set_resources(std::make_unique<tf::Resources>(content));
        tf::ApplicationSettings settings;
        settings.language = "English";
        engine->set_app(std::make_unique<tf::Application>(settings));

        Menu_Handler::Is_FromLC = Menu_Handler::Is_FromGS = Menu_Handler::Is_FromGunBack = false;
        GlobalVariables::isDailyBonusAvaliable = true;
        scenes::register_game_scenes(engine->scenes());
    }
    ~ScreenTextsTest() override {
        GlobalVariables::isDailyBonusAvaliable = false;
        std::error_code ec;
        fs::remove_all(content, ec);
    }
    fs::path content;
};

// Texts that are rightly not translated, by a piece of their object's path.
struct Exempt {
    const char* path_part;
    const char* why;
};
const Exempt kExempt[] = {
    {"Canvas_Menu/Title", "the game's name"},
    {"Obj_Languages/", "each language is named in its own words"},
    {"Obj_DesktopSettings/Btn_Bind_", "the key the player bound to an action"},
    {"Canvas_GunSel/Text_GunName", "a gun's name"},
};

// Texts without words: empty labels, coin balances, rewards, card numbers, percentages, prices,
// the paging arrows. (The screens are built with English words only.)
bool has_no_words(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
}

TEST_F(ScreenTextsTest, EveryTextOfEveryScreenIsBoundToAKey) {
    struct Screen {
        const char* scene;
        const char* root;
    };
    const Screen screens[] = {
        {scenes::kMenu, "Menu_Handler"},
        {scenes::kLoading, "Canvas_Loading"},
        {scenes::kGunSelection, "Canvas_GunSel"},
    };
    LoadingManager::SceneName = scenes::kMenu;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.scene);
        engine->scenes().load_scene(screen.scene);
        step(2);
        tf::GameObject* root = tf::object_by_path(screen.root);
        ASSERT_NE(root, nullptr);
        int checked = 0;
        for (tf::Text* t : root->get_components_in_children<tf::Text>(true)) {
            const std::string path = t->transform().path();
            bool exempt = false;
            for (const Exempt& e : kExempt)
                exempt |= path.find(e.path_part) != std::string::npos;
            if (exempt || has_no_words(t->text)) continue;
            ++checked;
            EXPECT_NE(t->text.find("[["), std::string::npos) << path << " shows \"" << t->text << "\"";
        }
        EXPECT_GT(checked, 0);
    }
}

} // namespace
