// The two ad adapters against the scripted networks.

#include "engine/platform/application.hpp"
#include "services_fixture.hpp"

using services::AdFormat;

// Follows one interstitial of the first network through its life: none held, filled, shown,
// closed, and the next one requested.
TEST_F(ServicesTest, InterstitialShowsOnlyWhenHeldAndReloadsAfterClose) {
    AdsManager& ads = add_ads();
    ads.adtoAdDelay = 30;
    // Set to false by hand, so that the last check can see it turn true once the spacing has run
    // out.
    ads.canRequestAd = false;
    EXPECT_TRUE(first->initialised());
    EXPECT_FALSE(kestrel->ShowIntersitial()) << "nothing loaded yet";

    // The scripted network answers when told to, and the handler is given a frame to take the
    // answer in. This pattern of an answer and then step() returns throughout these tests.
    ASSERT_TRUE(first->fill(AdFormat::Interstitial));
    step();
    EXPECT_TRUE(kestrel->ShowIntersitial());
    EXPECT_FALSE(kestrel->ShowIntersitial()) << "the shown ad is used up";
    step();
    EXPECT_TRUE(engine->app().is_paused()) << "an ad on screen pauses the application";

    // Taken before the close, so the check is for one more load, however many were made at
    // start-up.
    int loads = first->loads(AdFormat::Interstitial);
    first->close();
    step();
    EXPECT_EQ(first->loads(AdFormat::Interstitial), loads + 1) << "the next one loads at once";
    EXPECT_FALSE(engine->app().is_paused());
    EXPECT_FALSE(kestrel->isLoading);
    EXPECT_FALSE(kestrel->showOnLoad);

    // The show started the manager's spacing: the second network's turn comes 30 s later.
    run_for(29);
    EXPECT_FALSE(ads.canRequestAd);
    // 29 + 1.1 = 30.1 s, just past the 30 s, so the two checks enclose the moment at which the
    // flag changes.
    run_for(1.1);
    EXPECT_TRUE(ads.canRequestAd);
}

TEST_F(ServicesTest, RequestedVideoShowsWhenLoadedAndPaysOnce) {
    AdsManager& ads = add_ads();
    std::vector<bool> status;
    // The event belongs to the class and not to this test's objects, while the lambda refers to a
    // local vector. It is therefore removed by its id at the end.
    int id = KestrelHandler::VideoAdLoadStatusEvent.add([&](bool ok) { status.push_back(ok); });

    ads.ShowRewardedVideo(RewardType::Coins);
    EXPECT_TRUE(native->loading_shown);
    EXPECT_TRUE(kestrel->videoRequested());
    ASSERT_TRUE(first->fill(AdFormat::RewardedVideo));
    step();
    EXPECT_FALSE(native->loading_shown);
    EXPECT_EQ(status, std::vector<bool>{true});
    EXPECT_TRUE(first->showing());
    step(); // the show pauses the application

    first->complete();
    step(); // completed, closed, resumed: the handler and the resume both report
    // Both reports of the one video have arrived by now. If each of them paid, the sum would be
    // 1000.
    EXPECT_EQ(coins(), 500);
    EXPECT_FALSE(kestrel->videoWatchedSuceesfully);
    // The mark of a watched video has to be down again, because the pause and resume that follow
    // would otherwise report the same video once more.
    engine->app().set_paused(true);
    engine->app().set_paused(false);
    EXPECT_EQ(coins(), 500) << "a later pause and resume pays nothing";
    KestrelHandler::VideoAdLoadStatusEvent.remove(id);
}

// A load the handler starts by itself may fail in silence. One that was asked for must report
// false and take the loading display away, whether the network answers with a failure or not at
// all.
TEST_F(ServicesTest, OnlyRequestedLoadsReportFailure) {
    add_ads();
    std::vector<bool> status;
    int id = KestrelHandler::VideoAdLoadStatusEvent.add([&](bool ok) { status.push_back(ok); });

    ASSERT_TRUE(first->fail(AdFormat::RewardedVideo)); // the background load of the creation
    step();
    EXPECT_TRUE(status.empty());

    kestrel->RequestRewardedVideo();
    ASSERT_TRUE(first->fail(AdFormat::RewardedVideo));
    step();
    EXPECT_EQ(status, std::vector<bool>{false});
    EXPECT_FALSE(native->loading_shown);

    // A load that never answers gives up at the time limit.
    kestrel->RequestRewardedVideo();
    // The network gives no answer here, so the second false can come only from the handler's own
    // time limit. The extra 0.1 s carries the run past it.
    run_for(kestrel->request_time_limit + 0.1);
    EXPECT_EQ(status, (std::vector<bool>{false, false}));
    EXPECT_FALSE(native->loading_shown);
    KestrelHandler::VideoAdLoadStatusEvent.remove(id);
}

TEST_F(ServicesTest, SkippedVideoPaysNothing) {
    AdsManager& ads = add_ads();
    ads.ShowRewardedVideo(RewardType::Coins);
    first->fill(AdFormat::RewardedVideo);
    // The first frame takes in the fill and shows the video, the second lets the show pause the
    // application.
    step(2);
    first->skip();
    step();
    EXPECT_EQ(coins(), 0);
}

TEST_F(ServicesTest, SecondNetworkPaysOnlyForACompletedRewardedPlacement) {
    AdsManager& ads = add_ads();
    struct Case {
        bool default_video;
        // The third row is the telling one: a video watched to its end pays nothing when it came
        // from the default placement.
        bool complete;
        int paid;
    } cases[] = {{false, true, 500}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        // Each row starts from zero, so the 500 of the first cannot be mistaken for a payment in a
        // later one.
        tf::prefs().set_int("TotalScoreF", 0);
        // Coins are set as the reward in the rows that must not pay too, so their zero does not
        // come from a missing reward type.
        ads.currentRewardType = RewardType::Coins;
        second->fill(AdFormat::RewardedVideo);
        step();
        ASSERT_TRUE(c.default_video ? plover->ShowSkippableAd() : plover->ShowRewardedAd());
        step();
        c.complete ? second->complete() : second->skip();
        step();
        EXPECT_EQ(coins(), c.paid) << "default " << c.default_video << " complete " << c.complete;
    }
}

// Builds its own engine instead of using the fixture, because the second network has to be told
// not to initialise before the handler is created.
TEST(PloverWithoutNetwork, ShowsAnswerFalseUntilInitialised) {
    tf::test::install_failure_hooks();
    tf::Engine engine(tf::test::headless_backends());
    auto& p = services::install_platform(engine, services::PlatformKind::Scripted);
    // The cast holds because the platform was installed as PlatformKind::Scripted in the line
    // above.
    static_cast<services::ScriptedAdNetwork&>(p.second_network()).set_initialise(false);
    auto* plover = tf::GameObject::create("Ads").add_component<PloverVideoHandler>();
    // Two frames let the handler start, so the false answers do not merely come from a component
    // that has not run yet.
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    EXPECT_FALSE(plover->ShowRewardedAd());
    EXPECT_FALSE(plover->ShowSkippableAd());
}

TEST_F(ServicesTest, NetworksTakeTurnsThroughTheAdaptersWithTheSpacing) {
    AdsManager& ads = add_ads();
    ads.kestrelPlacementsInfo = "13"; // page 3 in both lists, page 4 only in the second's
    ads.otherAdsPlacementsInfo = "34";
    ads.adtoAdDelay = 30;
    ads.isPloverVideoOnTop = true;
    first->fill(AdFormat::Interstitial);
    second->fill(AdFormat::RewardedVideo);
    step();
    // Packs both counts into one number: units are the first network's interstitials, tens the
    // second network's videos. 21 means one interstitial and two videos.
    auto shown = [&] {
        return first->shows(AdFormat::Interstitial) + 10 * second->shows(AdFormat::RewardedVideo);
    };
    // Ends whichever ad is on screen. The frame before lets the show take effect, and the two
    // after let the close and the resume be handled before the next page is reported.
    auto leave_ad = [&] {
        step();
        if (first->showing()) first->close();
        if (second->showing()) second->skip();
        step(2);
    };

    ads.SetStatus(ReachedPage::LevelComplete, 1); // page 3: the first network's turn
    EXPECT_EQ(shown(), 1);
    leave_ad();
    run_for(31);                                  // past the spacing the interstitial's show started
    ads.SetStatus(ReachedPage::LevelComplete, 1); // the second network's turn
    EXPECT_EQ(shown(), 11);
    leave_ad();
    ads.SetStatus(ReachedPage::LevelFail, 1); // page 4 within the 30 s: nothing
    EXPECT_EQ(shown(), 11);
    run_for(31);
    // The earlier fill was used up by the video shown on page 3, so page 4 needs a new one.
    second->fill(AdFormat::RewardedVideo); // the reload after the close
    step();
    ads.SetStatus(ReachedPage::LevelFail, 1);
    EXPECT_EQ(shown(), 21);
    EXPECT_EQ(coins(), 0) << "pages pay nothing";
}

TEST_F(ServicesTest, FailedFirstNetworkVideoFallsToTheSecondAndPaysOnce) {
    AdsManager& ads = add_ads();
    // Filled in advance, so the second network has a video ready at the moment the first one
    // fails.
    second->fill(AdFormat::RewardedVideo);
    step();
    ads.ShowRewardedVideo(RewardType::Coins);
    ASSERT_TRUE(first->fail(AdFormat::RewardedVideo));
    step();
    ASSERT_TRUE(second->showing()) << "the failed request asks the second network";
    step();
    second->complete();
    step(2);
    EXPECT_EQ(coins(), 500);
    ads.VideoRewardSuccess(); // a late second report of the same video
    // A third chance to pay for the same video, after the completion and the late report. The sum
    // must still be 500.
    engine->app().set_paused(true);
    engine->app().set_paused(false);
    step();
    EXPECT_EQ(coins(), 500);
}
