// The native bridge, the back key and exit page, the social and ads-related buttons.

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/button.hpp"
#include "services/btn_act_ads_related.hpp"
#include "services/menu_ad_handler.hpp"
#include "services/native_pop_up.hpp"
#include "services/scripted_services.hpp"
#include "services/social_button_events.hpp"
#include "services/webview_handler.hpp"
#include "services_fixture.hpp"

// Both dialogs are requested in the same frame, but the scripted plugin holds a single open_alert,
// so the second request has to queue until the first is answered. The test then follows which
// prompt each answer is credited to, by coins, opened links and shares.
TEST_F(ServicesTest, OneAlertAtATimeEachAnswerActsOnItsOwnPrompt) {
    AdsManager& ads = add_ads();
    std::vector<std::string> opened;
    // The opener records each address and reports success, so no browser starts. It holds `opened`
    // by reference and is therefore only good for the length of this test body.
    engine->app().set_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ads.rateLevels = {5};
    ads.shareLevels = {5};
    ads.rateBonus = 200;
    ads.shareBonus = 300;
    ads.rateMessage = "Rate us";
    ads.shareMessage = "Share us";
    ads.ShowRateDialog(5);
    ads.ShowShareDialog(5);
    ASSERT_TRUE(native->open_alert);
    EXPECT_EQ(native->open_alert->msg, "Rate us");
    // This has to equal the name add_ads gives the manager's game object.
    EXPECT_EQ(native->open_alert->object, "AdsManager");

    answer_alert(true);
    EXPECT_EQ(coins(), 200) << "Ok on the rate prompt rates";
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.tuskfallow.game"});
    ASSERT_TRUE(native->open_alert) << "the share prompt waited for the first answer";
    EXPECT_EQ(native->open_alert->msg, "Share us");
    answer_alert(true);
    // 200 for rating plus 300 for sharing. An answer credited to the wrong prompt would already
    // have failed the check for 200 above.
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(native->shares.size(), 1u);

    // Later levels: no rate prompt once rated; the share prompt again, its bonus spent.
    ads.ShowRateDialog(5);
    EXPECT_FALSE(native->open_alert);
    ads.ShowShareDialog(5);
    answer_alert(true);
    EXPECT_EQ(coins(), 500);
    // Rate, share and the repeated share make three. The second rate request must not appear here,
    // not even as an alert that was queued and dropped.
    EXPECT_EQ(native->alerts.size(), 3u);
}

TEST_F(ServicesTest, PromoDialogThroughTheBridge) {
    AdsManager& ads = add_ads();
    ads.promoSuccessCode = "SUMMER";
    ads.promocoins = 1000;
    // The rows depend on their order because they share one manager and one coin balance. A cancel
    // and a wrong code leave the promotion unspent, "summer" matches "SUMMER" regardless of case
    // and pays 1000, and "Summer" then counts as the same code used again, so the total stays at
    // 1000.
    struct Entry {
        bool confirm;
        const char* text;
        const char* toast; // empty: none
        int coins;
    } entries[] = {{false, "", "", 0},
                   {true, "winter", "Invalid code entered", 0},
                   {true, "summer", "Promo code applied successfully", 1000},
                   {true, "Summer", "Promo code is valid for one time", 1000}};
    for (const Entry& e : entries) {
        // Without the clearing, back() would return the toast of the previous row, and a row that
        // expects none could not be checked.
        native->toasts.clear();
        ads.ShowPromoPopup();
        ASSERT_TRUE(native->open_alert);
        EXPECT_TRUE(native->open_alert->text_field);
        answer_alert(e.confirm, e.text);
        EXPECT_EQ(native->toasts.empty() ? "" : native->toasts.back(), std::string(e.toast)) << e.text;
        EXPECT_EQ(coins(), e.coins) << e.text;
        EXPECT_FALSE(native->open_alert);
    }
}

// The same name is asked for before installing, after installing and after uninstalling, so an
// answer remembered from an earlier call would fail.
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
    // The first tap has to show the page and the second to hide it; the plugin's view and the
    // handler's own flag must agree after both. The loop therefore ends with the page hidden,
    // which is where the offline part starts.
    for (bool expected : {true, false}) {
        tf::input().synthetic().tap_key("escape");
        step();
        EXPECT_EQ(native->web_view_shown, expected);
        EXPECT_EQ(web->isShowingWebView, expected);
        step();
    }
    // With no connection the same key has to raise a native question in place of the web page.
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
    // A choice is either one of the fixed words or a package name. "rateit" leads to this game's
    // own store page, while "com.maker.jeep" is put behind "id=" as it stands.
    struct Case {
        const char* choice;
        const char* opens; // empty: nothing
        bool quits;
    } cases[] = {{"no", "", false},
                 {"rateit", "https://play.google.com/store/apps/details?id=com.tuskfallow.game", false},
                 {"com.maker.jeep", "https://play.google.com/store/apps/details?id=com.maker.jeep", false},
                 {"close", "", true}};
    // Nothing in the loop takes a quit request back, so the quitting row has to stay last; a row
    // after it that expects no quit would fail.
    for (const Case& c : cases) {
        opened.clear();
        // The callback closes the page, so the flag is raised by hand for each row; otherwise the
        // check that it drops would prove nothing after the first.
        web->isShowingWebView = true;
        web->webViewCallback(c.choice);
        EXPECT_FALSE(web->isShowingWebView);
        EXPECT_EQ(opened.empty() ? "" : opened.front(), std::string(c.opens)) << c.choice;
        EXPECT_EQ(engine->app().quit_requested(), c.quits) << c.choice;
    }
}

// The visit is stored at the press but the coins come two seconds later. The test covers what can
// go wrong in between: a second press, the panel being destroyed, and a new panel that knows only
// the stored value.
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
    // The pending payment must not be owned by the panel, whose destruction also takes the child
    // button with it.
    engine->destroy(panel); // leaving the panel does not lose the bonus
    run_for(1.9);
    EXPECT_EQ(coins(), 0);
    // 1.9 s and 0.2 s put the clock at about 2.1 s, just past the payment. The 3 s after that
    // leave room for a second payment from the double tap to show up as 1000.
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
    // Calling the method directly goes round the disabled button, so the stored visit itself has
    // to prevent another payment.
    social2->LikeGame();
    run_for(2.5);
    EXPECT_EQ(coins(), 500);
}

TEST_F(ServicesTest, CoinsVideoButtonPaysOnlyWhenWatched) {
    add_ads();
    auto* buttons = tf::GameObject::create("Buttons").add_component<BtnAct_AdsRelated>();
    buttons->Call_RewardVideo(0);
    EXPECT_EQ(coins(), 0) << "nothing at the press";
    // The network has no ad at the press and is filled only now, so the request must still be
    // waiting. The two frames let the ad come up before it is completed.
    first->fill(services::AdFormat::RewardedVideo);
    step(2);
    first->complete();
    step();
    EXPECT_EQ(coins(), 500);
}

TEST_F(ServicesTest, RewardShareOfTheOldPopUpPaysOnce) {
    auto* pop = tf::GameObject::create("Pop").add_component<NativePopUp>();
    // This test adds no ads manager, so the payment has to work without one. The second click must
    // find the stored flag and leave the total at 5000.
    pop->FBRewardShare_Click();
    pop->FBRewardShare_Click();
    EXPECT_EQ(coins(), 5000);
    // The stored text is compared exactly: lowercase here, whereas the like button stores "True".
    EXPECT_EQ(tf::prefs().get_string("Is_RewardSharedB"), "true");
}

TEST_F(ServicesTest, MenuAdTapOpensItsPageAndLeadsOnAfterTheDelay) {
    AdsManager& ads = add_ads();
    // An empty scene is enough, since only the name of the active scene is checked.
    engine->scenes().register_scene("Next", [](tf::Scene&) {});
    ads.nextSceneName = "Next";
    // Replaces the 1000 that add_ads sets to keep the other tests on their scene.
    ads.nextSceneLoadingDelay = 0.5f;
    ads.menuAdMarketUrl = "market://details?id=com.maker.alpha";
    std::vector<std::string> opened;
    engine->app().set_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto& go = tf::GameObject::create("MenuAd");
    auto& panel = tf::GameObject::create("Panel", &go.transform());
    auto* menu_ad = go.add_component<MenuAdHandler>();
    menu_ad->menuAdParent = &panel;
    menu_ad->Disable();
    step();
    menu_ad->Enable(std::make_shared<tf::Texture>(600, 372));
    EXPECT_TRUE(panel.active_self());
    menu_ad->ClickOnAd();
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(opened.size(), 1u);
    // 0.4 s is still inside the 0.5 s delay, so the old scene must be active; the further 2 s go
    // well past it.
    run_for(0.4);
    EXPECT_NE(engine->scenes().active_scene().name(), "Next");
    run_for(2);
    EXPECT_EQ(engine->scenes().active_scene().name(), "Next");
}

TEST_F(ServicesTest, ScriptOperationsDriveTheScriptedServicesAndSayWhenNothingIsThere) {
    AdsManager& ads = add_ads();
    // These operations fail by throwing, so a script that completes or answers something absent
    // stops there and does not pass unnoticed.
    EXPECT_THROW(ScriptedServices::Complete(), std::runtime_error) << "no ad on screen";
    EXPECT_THROW(ScriptedServices::AnswerAlert("yes"), std::runtime_error) << "no alert open";
    EXPECT_THROW(ScriptedServices::Fill("third video"), std::runtime_error);

    ads.ShowRewardedVideo(RewardType::Coins);
    ScriptedServices::Fill("first video");
    step(2);
    ScriptedServices::Complete();
    step(2);
    EXPECT_EQ(coins(), 500);

    ads.promoSuccessCode = "SUMMER";
    ads.promocoins = 1000;
    ads.ShowPromoPopup();
    ScriptedServices::EnterText("summer");
    step();
    // 500 from the video plus 1000 from the code, which is again typed in lowercase.
    EXPECT_EQ(coins(), 1500);
    ScriptedServices::ExpectToast("Promo code applied successfully");
    EXPECT_THROW(ScriptedServices::ExpectToast("never shown"), std::runtime_error);
}
