/*
 * Builds the scripted services around a headless engine and gives the tests direct handles to
 * them. The constructor installs the platform, SetUp adds the objects that use it, and add_ads
 * comes later, only where a test needs the manager. Answers and start-up work take effect on a
 * frame, so the helpers step before returning.
 */
#include "services_fixture.hpp"

#include "engine/platform/pref_store.hpp"
#include "state/my_game_prefs.hpp"

ServicesTest::ServicesTest() {
    platform = &services::install_platform(*engine, services::PlatformKind::Scripted);
    // These unchecked casts are valid only because the Scripted kind was installed just above.
    first = static_cast<services::ScriptedAdNetwork*>(&platform->first_network());
    second = static_cast<services::ScriptedAdNetwork*>(&platform->second_network());
    native = static_cast<services::ScriptedNativePlugin*>(&platform->native());
}

void ServicesTest::SetUp() {
    auto& go = tf::GameObject::create("Bridge");
    bridge = go.add_component<ZorvexLibHandler>();
    auto& ads_go = tf::GameObject::create("Ads");
    kestrel = ads_go.add_component<KestrelHandler>();
    plover = ads_go.add_component<PloverVideoHandler>();
    step(2); // both networks initialise on the first pump
}

AdsManager& ServicesTest::add_ads() {
    auto& go = tf::GameObject::create("AdsManager");
    auto* ads = go.add_component<AdsManager>();
    ads->nextSceneLoadingDelay = 1000;
    step();
    return *ads;
}

int ServicesTest::coins() const {
    return tf::prefs().get_int(MyGamePrefs::TotalScore);
}

void ServicesTest::answer_alert(bool yes, const std::string& text) {
    EXPECT_TRUE(native->answer_alert(yes, text)) << "no alert on screen";
    step();
}
