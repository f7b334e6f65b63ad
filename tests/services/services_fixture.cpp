#include "services_fixture.hpp"

#include "engine/platform/pref_store.hpp"
#include "state/my_game_prefs.hpp"

void StubAds::ShowRewardedVideo(int type) {
    rewardType = type;
    if (auto* k = KestrelHandler::Instance()) k->RequestRewardedVideo();
}

void StubAds::VideoRewardSuccess() {
    if (rewardType == 1) AddCoins(500);
    rewardType = 0;
}

void StubAds::AddCoins(int coins) {
    tf::prefs().set_int(MyGamePrefs::TotalScore, tf::prefs().get_int(MyGamePrefs::TotalScore) + coins);
}

static void describe_stub(tf::Registrar<StubAds>& r) {
    r.op("ShowRewardedVideo", &StubAds::ShowRewardedVideo);
    r.op("VideoRewardSuccess", &StubAds::VideoRewardSuccess);
    r.op("AddCoins", &StubAds::AddCoins);
    r.op("MakeRequestAdAvailable", &StubAds::MakeRequestAdAvailable);
    r.op("LoadNextLevel", &StubAds::LoadNextLevel);
    r.op("AlertCallback", &StubAds::AlertCallback);
    r.op("PromoCallback", &StubAds::PromoCallback);
    r.field("alertType", &StubAds::alertType);
}

const tf::ClassInfo& StubAds::static_class_info() {
    static const tf::ClassInfo info = tf::detail::make_class_info<StubAds>(
        "AdsManager", tf::detail::base_info_of<StubAds>(), &describe_stub);
    return info;
}

bool stub_ads_registered() {
    if (!tf::ClassRegistry::find("AdsManager")) tf::ClassRegistry::add(StubAds::static_class_info());
    return tf::ClassRegistry::find("AdsManager") == &StubAds::static_class_info();
}

ServicesTest::ServicesTest() {
    platform = &services::install_platform(*engine, services::PlatformKind::Scripted);
    first = static_cast<services::ScriptedAdNetwork*>(&platform->first_network());
    second = static_cast<services::ScriptedAdNetwork*>(&platform->second_network());
    native = static_cast<services::ScriptedNativePlugin*>(&platform->native());
}

void ServicesTest::SetUp() {
    if (!stub_ads_registered()) GTEST_SKIP() << "the real ads manager is part of the build";
    auto& go = tf::GameObject::create("Bridge");
    bridge = go.add_component<ZorvexLibHandler>();
    auto& ads_go = tf::GameObject::create("Ads");
    kestrel = ads_go.add_component<KestrelHandler>();
    plover = ads_go.add_component<PloverVideoHandler>();
    step(2); // both networks initialise on the first pump
}

StubAds& ServicesTest::add_ads() {
    auto& go = tf::GameObject::create("AdsManager");
    auto* ads = go.add_component<StubAds>();
    step();
    return *ads;
}

int ServicesTest::coins() const {
    return tf::prefs().get_int(MyGamePrefs::TotalScore);
}
