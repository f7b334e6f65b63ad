// The native bridge, the back key and exit page, the social and ads-related buttons.

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/button.hpp"
#include "services/btn_act_ads_related.hpp"
#include "services/menu_ad_handler.hpp"
#include "services/native_pop_up.hpp"
#include "services/social_button_events.hpp"
#include "services/webview_handler.hpp"
#include "services_fixture.hpp"

TEST_F(ServicesTest, OneAlertAtATimeEachAnswerGoesToTheManager) {
    StubAds& ads = add_ads();
    std::vector<std::string> shown;
    bridge->ShowAlert("Tuskfallow", "Rate us", "Ok", "Cancel", false, [&] { shown.push_back("rate"); });
    bridge->ShowAlert("Tuskfallow", "Share us", "Share", "Cancel", false, [&] { shown.push_back("share"); });
    EXPECT_EQ(shown, std::vector<std::string>{"rate"});
    ASSERT_TRUE(native->open_alert);
    EXPECT_EQ(native->open_alert->msg, "Rate us");

    native->answer_alert(true);
    step();
    EXPECT_EQ(ads.answers, std::vector<std::string>{"yes"});
    EXPECT_EQ(shown, (std::vector<std::string>{"rate", "share"})) << "the second waits for the first answer";
    ASSERT_TRUE(native->open_alert);
    EXPECT_EQ(native->open_alert->msg, "Share us");

    bridge->ShowAlert("Tuskfallow", "Promo", "Ok", "Cancel", true);
    native->answer_alert(false);
    step();
    native->answer_alert(true, "summer");
    step();
    EXPECT_EQ(ads.answers, (std::vector<std::string>{"yes", "no", "promo:summer"}));
}

TEST_F(ServicesTest, InstalledAppsFollowTheListAndAnEmptyNameIsNever) {
    EXPECT_FALSE(bridge->IsGameInstalled(""));
    EXPECT_FALSE(bridge->IsGameInstalled("com.maker.other"));
    native->install("com.maker.other");
    EXPECT_TRUE(bridge->IsGameInstalled("com.maker.other"));
    native->uninstall("com.maker.other");
    EXPECT_FALSE(bridge->IsGameInstalled("com.maker.other"));
}

TEST_F(ServicesTest, BackKeyTwiceShowsAndHidesTheExitPage) {
    auto* web = bridge->game_object().add_component<WebviewHandler>();
    for (bool expected : {true, false}) {
        tf::input().synthetic().tap_key("escape");
        step();
        EXPECT_EQ(native->web_view_shown, expected);
        EXPECT_EQ(web->isShowingWebView, expected);
        step();
    }
    engine->app().set_offline(true);
    tf::input().synthetic().tap_key("escape");
    step();
    ASSERT_TRUE(native->open_alert);
    EXPECT_EQ(native->open_alert->msg, "Are you sure, Do you want to exit?");
    EXPECT_EQ(native->open_alert->yes, "Yes");
}

TEST_F(ServicesTest, ExitPageChoices) {
    auto* web = bridge->game_object().add_component<WebviewHandler>();
    std::vector<std::string> opened;
    engine->app().set_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* choice;
        const char* opens; // empty: nothing
        bool quits;
    } cases[] = {{"no", "", false},
                 {"rateit", "https://play.google.com/store/apps/details?id=com.tuskfallow.game", false},
                 {"com.maker.jeep", "https://play.google.com/store/apps/details?id=com.maker.jeep", false},
                 {"close", "", true}};
    for (const Case& c : cases) {
        opened.clear();
        web->isShowingWebView = true;
        web->webViewCallback(c.choice);
        EXPECT_FALSE(web->isShowingWebView);
        EXPECT_EQ(opened.empty() ? "" : opened.front(), std::string(c.opens)) << c.choice;
        EXPECT_EQ(engine->app().quit_requested(), c.quits) << c.choice;
    }
}

TEST_F(ServicesTest, SocialButtonPaysOnceAfterTwoSecondsAndStaysSpent) {
    add_ads();
    engine->app().set_opener([](const std::string&) { return true; });
    auto& panel = tf::GameObject::create("Social");
    auto* social = panel.add_component<SocialButtonEvents>();
    auto* like = tf::GameObject::create("Like", &panel.transform()).add_component<tf::Button>();
    social->socialButtons = {like};
    social->SetBtnEnableStatus();
    EXPECT_TRUE(like->interactable);

    social->LikeGame();
    social->LikeGame(); // a double tap
    EXPECT_FALSE(like->interactable);
    EXPECT_TRUE(like->game_object().active_self());
    EXPECT_EQ(tf::prefs().get_string("liked"), "True");
    engine->destroy(panel); // leaving the panel does not lose the bonus
    run_for(1.9);
    EXPECT_EQ(coins(), 0);
    run_for(0.2);
    EXPECT_EQ(coins(), 500);
    run_for(3);
    EXPECT_EQ(coins(), 500);

    // As after a restart: a fresh panel reads the stored visit.
    auto& again = tf::GameObject::create("Social2");
    auto* like2 = tf::GameObject::create("Like", &again.transform()).add_component<tf::Button>();
    auto* social2 = again.add_component<SocialButtonEvents>();
    social2->socialButtons = {like2};
    social2->SetBtnEnableStatus();
    EXPECT_FALSE(like2->interactable);
    social2->LikeGame();
    run_for(2.5);
    EXPECT_EQ(coins(), 500);
}

TEST_F(ServicesTest, CoinsVideoButtonPaysOnlyWhenWatched) {
    add_ads();
    auto* buttons = tf::GameObject::create("Buttons").add_component<BtnAct_AdsRelated>();
    buttons->Call_RewardVideo(0);
    EXPECT_EQ(coins(), 0) << "nothing at the press";
    first->fill(services::AdFormat::RewardedVideo);
    step(2);
    first->complete();
    step();
    EXPECT_EQ(coins(), 500);
}

TEST_F(ServicesTest, RewardShareOfTheOldPopUpPaysOnce) {
    auto* pop = tf::GameObject::create("Pop").add_component<NativePopUp>();
    pop->FBRewardShare_Click();
    pop->FBRewardShare_Click();
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(tf::prefs().get_string("Is_RewardSharedB"), "true");
}

TEST_F(ServicesTest, MenuAdCloseOrTapLeadsOnAfterTheDelay) {
    StubAds& ads = add_ads();
    engine->app().set_opener([](const std::string&) { return true; });
    auto& go = tf::GameObject::create("MenuAd");
    auto& panel = tf::GameObject::create("Panel", &go.transform());
    auto* menu_ad = go.add_component<MenuAdHandler>();
    menu_ad->menuAdParent = &panel;
    menu_ad->Disable();
    menu_ad->Enable(std::make_shared<tf::Texture>(600, 372));
    EXPECT_TRUE(panel.active_self());
    menu_ad->Close();
    EXPECT_FALSE(panel.active_self());
    menu_ad->ClickOnAd();
    EXPECT_EQ(ads.next_level_delays, (std::vector<float>{0.5f, 0.5f}));
}
