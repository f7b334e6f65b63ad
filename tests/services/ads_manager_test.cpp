// The ads manager's decisions and payments, with the adapters and the bridge answered by the test.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/pref_store.hpp"
#include "services/ads_fixture.hpp"
#include "services/kestrel_handler.hpp"
#include "state/game_constants.hpp"

namespace tf::test {
namespace {

// Starts each test with a manager that has run its first frame and has fixed settings for
// placements and spacing. The settings are made after that frame, and the call log is cleared
// last, so a test sees only the calls it causes itself.
class AdsManagerTest : public AdsTest {
protected:
    void SetUp() override {
        make_ads();
        ads->nextSceneLoadingDelay = 1000; // these tests stay on the start-up scene
        step();
        ads->kestrelPlacementsInfo = "134";
        ads->otherAdsPlacementsInfo = "34";
        ads->adtoAdDelay = 30;
        ads->isPloverVideoOnTop = true;
        calls.clear();
    }
    int coins() const { return engine->prefs().get_int(GameConstants::COINS_PLAYERPREF); }
};

TEST_F(AdsManagerTest, NetworksTakeTurnsOnSharedPagesAndTheSecondIsSpaced) {
    // Page 3 is in both lists, page 4 only in the second's (hand-worked from the turn rules).
    struct Step {
        double at; // seconds since the first report
        int page;
        const char* expected; // the call made, "" for none
        // The value of alternativeAdsString after the report, which names the network that is next
        // in turn.
        const char* turn;
    };
    // The second network's video at second 1 starts its 30 s. Seconds 3 and 4 fall inside them and
    // show nothing, and second 32 is 31 s after that video, so it plays. A report that shows
    // nothing leaves the turn where it was.
    const Step steps[] = {
        {0, 3, "interstitial shown", "others"},
        {1, 3, "second video", "kestrel"},
        {2, 3, "interstitial shown", "others"},
        {3, 4, "", "others"}, // second network only, within 30 s of its last video
        {4, 3, "", "others"}, // the second's turn, still spaced
        {32, 3, "second video", "kestrel"},
    };
    double now = 0;
    for (const Step& s : steps) {
        // run_for() takes a duration while the table holds times since the start, so the
        // difference is run: from 4 to 32 that is 28 s.
        run_for(s.at - now);
        now = s.at;
        calls.clear();
        ads->SetStatus(static_cast<ReachedPage>(s.page), 1);
        std::vector<std::string> expected;
        // A row with "" expects an empty list, not a list that holds an empty string.
        if (*s.expected) expected.push_back(s.expected);
        EXPECT_EQ(calls.events, expected) << "at " << s.at;
        EXPECT_EQ(ads->alternativeAdsString, s.turn) << "at " << s.at;
    }
}

// An interstitial that was not shown does not use up the turn. The second report therefore asks
// the first network again, and the turn string stays as it was.
TEST_F(AdsManagerTest, NoVideoInPlaceOfAMissingInterstitial) {
    interstitial_ready = false;
    ads->SetStatus(ReachedPage::LevelComplete, 1);
    ads->SetStatus(ReachedPage::LevelComplete, 1);
    EXPECT_EQ(calls.events, (std::vector<std::string>{"no interstitial", "no interstitial"}));
    EXPECT_EQ(ads->alternativeAdsString, "");
}

TEST_F(AdsManagerTest, InGameReloadsTheInterstitialOnTheFirstNetworksTurn) {
    // With both lists empty no page calls for an ad, so the load is the one call that can appear.
    ads->kestrelPlacementsInfo = "";
    ads->otherAdsPlacementsInfo = "";
    ads->SetStatus(ReachedPage::InGame, 1);
    ads->SetStatus(ReachedPage::Menu, 0);
    EXPECT_EQ(calls.events, (std::vector<std::string>{"load interstitial"}));
    EXPECT_EQ(engine->prefs().get_string(GameConstants::GAME_OPENED_FIRST_TIME), "PlayedAlready");
}

// SetUp puts the second network first for videos. It refuses, the first is asked, and raising the
// event with false plays the failed load that the adapter would report. The manager then tries the
// second network once more.
TEST_F(AdsManagerTest, VideoRequestFallsBackToTheFirstNetwork) {
    second_network_ready = false;
    ads->ShowRewardedVideo(RewardType::Coins);
    KestrelHandler::VideoAdLoadStatusEvent.raise(false);
    EXPECT_EQ(calls.events,
              (std::vector<std::string>{"second not ready", "first video", "second not ready"}));
}

TEST_F(AdsManagerTest, EachWatchedVideoPaysItsRewardOnce) {
    struct Case {
        RewardType type;
        int coins;
        std::vector<std::string> calls;
        std::vector<std::string> toasts;
    };
    // What a finished video brings for each reward type. None goes through the skippable
    // placement, the others through the rewarded one. The 4 in the Unlock toast is the text that
    // the fixture's watch_success returns.
    const Case cases[] = {
        {RewardType::Coins, 500, {"second rewarded"}, {"500 Coins added successfully"}},
        {RewardType::UI, 0, {"second rewarded", "extra time"}, {}},
        {RewardType::Unlock, 0, {"second rewarded", "watched"}, {"Watch 4 more video's to Unlock the Gun"}},
        {RewardType::WatchToResume, 0, {"second rewarded"}, {}},
        {RewardType::None, 0, {"second video"}, {}},
    };
    for (const Case& c : cases) {
        // The balance and both logs start empty for each row, so the expected values are those of
        // a single video.
        engine->prefs().set_int(GameConstants::COINS_PLAYERPREF, 0);
        calls.clear();
        toasts.clear();
        ads->ShowRewardedVideo(c.type);
        // The adapter's handler and the next resume both report the same video.
        ads->VideoRewardSuccess();
        ads->VideoRewardSuccess();
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(calls.events, c.calls);
        EXPECT_EQ(toasts, c.toasts);
    }
}

TEST_F(AdsManagerTest, CoinsSaturateAndAlwaysRaiseTheEvent) {
    std::vector<int> heard;
    int id = AdsManager::CoinsAddedEvent.add([&](int total) { heard.push_back(total); });
    // Ten below the largest int, so that adding 100 would overflow if the sum were not capped.
    engine->prefs().set_int(GameConstants::COINS_PLAYERPREF, INT_MAX - 10);
    ads->AddCoins(0, true);
    ads->AddCoins(100, true);
    ads->AddCoins(5, false);
    AdsManager::CoinsAddedEvent.remove(id);
    // Each call raises the event with the new total: adding 0 reports it unchanged, adding 100
    // stops at INT_MAX, and adding 5 stays there.
    EXPECT_EQ(heard, (std::vector<int>{INT_MAX - 10, INT_MAX, INT_MAX}));
    // One toast from three calls: adding 0 shows none even when asked to, and the last call asks
    // for none. The toast gives the amount requested, 100, although the cap let only 10 through.
    EXPECT_EQ(toasts, (std::vector<std::string>{"100 Coins added successfully"}));
}

TEST_F(AdsManagerTest, RateBonusOnceAndNoPromptAfterwards) {
    ads->rateLevels = {3};
    ads->rateBonus = 200;
    ads->rateMessage = "Rate us";
    // Level 2 is not in rateLevels and raises no alert, so the single alert below belongs to level
    // 3.
    ads->ShowRateDialog(2);
    ads->ShowRateDialog(3);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].yes, "Ok");
    answer("yes");
    ads->ShowRateDialog();
    // After the accepted prompt the alert count stays at 1 and the balance at 200, although the
    // store page has been opened a second time.
    ads->RateGame();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(opened_links.size(), 2u);
    EXPECT_EQ(opened_links[0], "https://play.google.com/store/apps/details?id=com.tuskfallow.game");
}

TEST_F(AdsManagerTest, BothPromptsOfALevelEachAnswerForThemselves) {
    ads->rateLevels = {5};
    ads->shareLevels = {5};
    ads->rateBonus = 200;
    ads->shareBonus = 300;
    ads->ShowRateDialog(5);
    // The rate alert is still open, so the fixture keeps this one waiting. answer() then shows it
    // and runs its callback, after which the next "yes" has to count for the share prompt: 200
    // first, then 200 + 300 = 500.
    ads->ShowShareDialog(5);
    answer("yes"); // the rate prompt, answered first
    EXPECT_EQ(coins(), 200);
    answer("yes"); // then the share prompt
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(calls.events, (std::vector<std::string>{"share"}));
    // The share prompt comes at every listed level, also once its bonus is paid.
    ads->ShowShareDialog(5);
    answer("yes");
    EXPECT_EQ(alerts.size(), 3u);
    EXPECT_EQ(coins(), 500);
}

TEST_F(AdsManagerTest, PromoCodesAnyCaseOncePerCode) {
    ads->promoSuccessCode = "SUMMER";
    ads->promocoins = 1000;
    // A longer code that begins with SUMMER is already marked as used. It must not make SUMMER
    // itself look used, so a plain search for the text in this string would not do.
    engine->prefs().set_string(GameConstants::PROMOS_USED, "_SUMMER2024");
    const std::pair<const char*, const char*> entries[] = {
        {"summer", "Promo code applied successfully"},
        {"SUMMER", "Promo code is valid for one time"},
        {"winter", "Invalid code entered"},
    };
    for (auto [entered, toast] : entries) {
        toasts.clear();
        ads->ShowPromoPopup();
        ads->PromoCallback(entered);
        EXPECT_EQ(toasts, std::vector<std::string>{toast}) << entered;
    }
    EXPECT_EQ(coins(), 1000);
    // The code is appended in capitals behind an underscore, although it was typed in small
    // letters, and the second try adds nothing.
    EXPECT_EQ(engine->prefs().get_string(GameConstants::PROMOS_USED), "_SUMMER2024_SUMMER");
    EXPECT_EQ(alerts.at(0).msg, "Enter promo code to earn 1000 coins worth of ");
    EXPECT_TRUE(alerts.at(0).text_field);
    ads->promoSuccessCode = "";
    toasts.clear();
    ads->PromoCallback("");
    EXPECT_EQ(toasts, std::vector<std::string>{"Invalid code entered"});
}

TEST_F(AdsManagerTest, InstalledPromotedGamePaysOnceAndTheNextIsOffered) {
    // Package names with the coins paid for installing them. The first is worth 0, to show that
    // such a game is still recorded and passed over.
    ads->moreGamesPopupBundleIdsValues = {{"com.a.free", 0}, {"com.a.paid", 750}};
    ads->HandleMoreGamesDownload(); // nothing offered yet: the empty name is never installed
    EXPECT_FALSE(engine->prefs().has_key(ReadXML::DOWNLOADED_GAMES));
    struct Install {
        const char* package;
        int paid;
        const char* next; // offered next, its picture on its way
    };
    // The free game pays nothing and makes the paid one the next offer. The paid one brings 750
    // and leaves nothing to offer, so the name becomes empty.
    const Install installs[] = {{"com.a.free", 0, "com.a.paid"}, {"com.a.paid", 750, ""}};
    for (const Install& i : installs) {
        ads->currentPackageMoreGame = i.package;
        // From here on the fixture's is_game_installed answers true for this package.
        installed.insert(i.package);
        ads->HandleMoreGamesDownload();
        EXPECT_EQ(coins(), i.paid) << i.package;
        EXPECT_EQ(ads->currentPackageMoreGame, i.next) << i.package;
    }
    EXPECT_EQ(engine->prefs().get_string(ReadXML::DOWNLOADED_GAMES), "com.a.free#com.a.paid");
    // One toast for two installs: the game worth 0 coins gives no thanks message.
    EXPECT_EQ(toasts, std::vector<std::string>{"Thank you for installing, You have earned 750 coins"});
}

// The setting holds a bare package name, and the manager has to build the full address of the
// store page from it.
TEST_F(AdsManagerTest, MoreGamesOpensTheStorePageOfAPackage) {
    ads->moreGamesPackage = "com.maker.game";
    ads->ShowMoreGames();
    EXPECT_EQ(opened_links,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.maker.game"});
}

} // namespace
} // namespace tf::test
