/*
 * Gives each localization test an engine that reads from a temporary folder of its own and resets
 * the static language state that outlives a test. The constructor creates the folder and points
 * the engine at it, tests write their documents there before loading a scene, and the destructor
 * removes it. restart() replaces the engine but keeps the folder and the static table, so a test
 * that wants the table read again has to clear it itself.
 */
#include "localization_fixture.hpp"

#include <atomic>
#include <fstream>

#include <unistd.h>

#include "engine/platform/application.hpp"
#include "engine/platform/resources.hpp"
#include "localization/language_handler.hpp"
#include "localization/text_reader.hpp"

namespace loc_test {

// German has an empty Store and no Campaign at all, so tests can tell an empty text from a missing
// key.
const char* const small_doc = R"(<?xml version="1.0" encoding="utf-8"?>
<choco>
  <English language="English" play="Play" Day="Day" Claim="Claim" Campaign="Campaign" Base="Base"
           Misssions="Missions" Complete="Complete" TUnCampaign="to unlock Campaign" SCampUC="Complete Campaign"
           Connect="Connect" Hello="Hello" Greeting="Hello_there" Store="Store" Event="Event" BMNames2="Misty Valley"/>
  <German language="Deutsch" play="Spielen" Day="Tag" Claim="Abholen" Hello="Hallo" Greeting="Hallo_du" Store=""/>
  <Thailand language="ไทย" play="เล่น" Hello="สวัสดี"/>
</choco>
)";

LocalizationTest::LocalizationTest() {
    static std::atomic<int> counter{0};
    // The process id separates test runs going on at the same time, and the counter separates the
    // tests within one process.
    content_dir = std::filesystem::temp_directory_path() /
                  ("tf_loc_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(content_dir);
    engine->set_resources(std::make_unique<tf::Resources>(content_dir));
    set_device_language("English");
    Localization::TextReader::clear_table();
    LanguageHandler::observers.clear();
    LanguageHandler::isSceneLoading = true;
}

LocalizationTest::~LocalizationTest() {
    // With an error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(content_dir, ec);
    Localization::TextReader::clear_table();
}

void LocalizationTest::restart() {
    // The old engine is destroyed first; a plain assignment would build the new one while the old
    // one still exists.
    engine.reset();
    engine = std::make_unique<tf::Engine>(tf::test::headless_backends());
    engine->set_resources(std::make_unique<tf::Resources>(content_dir));
    set_device_language("English");
}

void LocalizationTest::write_content(const std::string& file, const std::string& text) {
    std::ofstream(content_dir / file, std::ios::binary) << text;
}

void LocalizationTest::set_device_language(const std::string& name) {
    tf::ApplicationSettings settings;
    settings.language = name;
    engine->set_app(std::make_unique<tf::Application>(settings));
}

} // namespace loc_test
