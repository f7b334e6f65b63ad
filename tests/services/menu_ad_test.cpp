// The menu-ad decision and its picture cache, with a picture codec that decodes; and the start-up
// reaching the next scene whatever the base document says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/platform/pref_store.hpp"
#include "services/ads_fixture.hpp"
#include "state/game_constants.hpp"
#include "support/game_process.hpp"

namespace fs = std::filesystem;

namespace tf::test {
namespace {

// The headless backends with the image codec exchanged for the SDL one, so that pictures are
// really written and decoded.
EngineBackends with_codec() {
    EngineBackends b = headless_backends();
    b.image_codec = std::make_unique<SdlImageCodec>();
    return b;
}

// The address refuses connections, so a download fails at once and only a cached picture can be
// shown. The package id ends at the ampersand, and its last part, "alpha", names the cached file.
// Version 2 is what the stored version is compared with.
const char* kBase = R"(<MainMoreGames linkto="x" /><moregamepngs FolderLocation="http://127.0.0.1:9/" />
    <mg exitport="" exitland="" />
    <mpad img2="http://127.0.0.1:9/ad.jpg" version="2" linkto="market://details?id=com.maker.alpha&amp;ref=x" />
    <menuad noneed="com.other.game" />)";

class MenuAdTest : public AdsTest {
protected:
    MenuAdTest() : AdsTest(with_codec()) {}
    void SetUp() override {
        ApplicationSettings settings;
        settings.data_dir = data.path();
        // Replacing the application also discards the opener set on the old one, which is why it
        // is installed again below. The data folder and the persistent path are both set before
        // the manager is made, so its start-up works in the scratch folder.
        engine->set_app(std::make_unique<Application>(settings));
        GameConstants::set_persistent_path(data.path().string());
        install_calls_again();
        make_ads();
        ads->nextSceneLoadingDelay = 0.5f;
        step(); // wakes and starts (the start-up's own wait is 0.5 s of frames)
    }
    // The path is static and outlives the fixture, so it is cleared or later tests would inherit a
    // scratch folder.
    void TearDown() override { GameConstants::set_persistent_path({}); }
    void install_calls_again() {
        engine->app().set_opener([](const std::string&) { return true; });
    }
    fs::path cached() const { return data.path() / "menuads" / "alpha.jpg"; }
    // The good picture is 4 by 4 pixels of 4 bytes, 64 in all, written as PNG even under a .jpg
    // name; the bad one is a web page saved in its place. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void write_picture(const fs::path& p, bool good) {
        fs::create_directories(p.parent_path());
        if (good) {
            std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
            std::string why;
            ASSERT_TRUE(engine->image_codec().write_png(p, 4, 4, rgba, why)) << why;
        } else {
            std::ofstream(p) << "<html>not found</html>";
        }
    }
    /// Runs the base-document decision on `base` and reports whether the menu ad went up.
    bool decide(const std::string& base) {
        ReadXML::xmlBaseDoc = document(base);
        // The event log and the flag are reset first, so the result cannot come from the start-up
        // or an earlier call.
        calls.clear();
        ads->isMenuAdShown = false;
        ads->ShowMenuAd();
        step(3);
        return std::find(calls.events.begin(), calls.events.end(), "menu ad") != calls.events.end();
    }
    ScratchDir data{"menu-ad"};
};

TEST_F(MenuAdTest, ShownFromACacheOfTodayOnly) {
    // Taken from the engine's own dates, so the stored day and the day it is compared with come
    // from one clock.
    const DateTime today = engine->dates().today();
    struct Case {
        const char* name;
        std::optional<DateTime> downloaded; // nullopt: an unreadable stored day
        const char* stored_version;
        bool shown; // without a network answer (port 9 refuses), only a cache can show it
    };
    const Case cases[] = {
        {"today", today, "2", true},
        {"yesterday", today.add_days(-1), "2", false},
        {"new version the same day", today, "1", false},
        {"unreadable day", std::nullopt, "2", false},
    };
    for (const Case& c : cases) {
        // The rows that are not shown end with the file deleted, so it is written anew for each
        // row. In the third row the day matches but stored "1" differs from "2"; the cache is
        // refused, the download fails, and neither ad nor file remains.
        write_picture(cached(), true);
        engine->prefs().set_string(GameConstants::MENUAD_VERSION, c.stored_version);
        engine->prefs().set_string(GameConstants::MENUAD_DOWNLOADED,
                                   c.downloaded ? to_general_string(*c.downloaded) : "someday");
        EXPECT_EQ(decide(kBase), c.shown) << c.name;
        EXPECT_EQ(fs::exists(cached()), c.shown) << c.name << ": a failed download leaves no file";
    }
}

TEST_F(MenuAdTest, NotShownWhenListedInstalledOfflineOrBroken) {
    write_picture(data.path() / "menuads" / "stale.jpg", true);
    write_picture(data.path() / "keep.jpg", true);
    std::ofstream(data.path() / "menuads" / "notes.txt") << "kept";
    // The 14 characters of "com.other.game" are exchanged for two names joined by "#". This game
    // comes second, so the whole list has to be searched, not just its start.
    const std::string listed =
        std::string(kBase).replace(std::string(kBase).find("com.other.game"), 14, "a#com.tuskfallow.game");
    EXPECT_FALSE(decide(listed)) << "the game itself is in noneed";
    installed.insert("com.maker.alpha");
    EXPECT_FALSE(decide(kBase)) << "the promoted game is installed";
    installed.clear();
    {
        ExpectBadData bad;
        EXPECT_FALSE(decide(R"(<mpad img2="a" linkto="b" />)")) << "mpad without menuad";
        // Nothing is listed in noneed here, so a listed game cannot be what stops the ad. The
        // first link has no id at all, and the id of the second consists of path parts.
        EXPECT_FALSE(decide(R"(<mpad img2="a" linkto="market://details" /><menuad noneed="" />)"));
        EXPECT_FALSE(decide(R"(<mpad img2="a" linkto="x?id=../..&amp;r" /><menuad noneed="" />)"));
    }
    // A picture that does not decode is deleted and counts as a failed download.
    engine->prefs().set_string(GameConstants::MENUAD_VERSION, "2");
    engine->prefs().set_string(GameConstants::MENUAD_DOWNLOADED, to_general_string(engine->dates().today()));
    write_picture(cached(), false);
    {
        ExpectBadData bad;
        EXPECT_FALSE(decide(kBase));
    }
    EXPECT_FALSE(fs::exists(cached()));
    // Only the cache folder's other pictures went.
    EXPECT_FALSE(fs::exists(data.path() / "menuads" / "stale.jpg"));
    // A text file inside the folder and a picture outside it both survive, which bounds the
    // cleaning by file type and by folder.
    EXPECT_TRUE(fs::exists(data.path() / "menuads" / "notes.txt"));
    EXPECT_TRUE(fs::exists(data.path() / "keep.jpg"));
    // Offline no menu ad is shown, even from today's cache.
    write_picture(cached(), true);
    engine->app().set_offline(true);
    EXPECT_FALSE(decide(kBase));
}

TEST_F(MenuAdTest, EveryEndingOfTheBaseStepReachesTheNextScene) {
    // With no mpad element there is nothing to show or wait for, and the start-up has to carry on
    // by itself.
    EXPECT_FALSE(decide(R"(<MainMoreGames linkto="x" />)"));
    EXPECT_TRUE(reach_next(3)) << "a base document without mpad goes on";
}

TEST_F(MenuAdTest, ShownAdWaitsForThePlayerAndAMissingHandlerDoesNot) {
    write_picture(cached(), true);
    engine->prefs().set_string(GameConstants::MENUAD_VERSION, "2");
    engine->prefs().set_string(GameConstants::MENUAD_DOWNLOADED, to_general_string(engine->dates().today()));
    ASSERT_TRUE(decide(kBase));
    EXPECT_TRUE(ads->isMenuAdShown);
    menu_ad_handler = false;
    // Passes if either the event or the flag is missing. decide clears the flag beforehand, so the
    // value left by the successful showing above cannot count.
    EXPECT_FALSE(decide(kBase) && ads->isMenuAdShown) << "no handler: no menu ad, the start-up goes on";
    EXPECT_TRUE(reach_next(3));
}

} // namespace
} // namespace tf::test
