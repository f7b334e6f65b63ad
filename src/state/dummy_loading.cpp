/*
 * Chooses between splash and ordinary background when a loading screen starts. The choice rests on
 * a static flag that outlives the component, so it carries over to later loading screens.
 */
#include "state/dummy_loading.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/image.hpp"
#include "state/my_game_prefs.hpp"

tf::Ref<DummyLoading> DummyLoading::myScript;
bool DummyLoading::Is_1stTime = false;

TF_REGISTER(DummyLoading) {
    r.op("ChangeSprite", &DummyLoading::ChangeSprite);
    r.field("myScript", &DummyLoading::myScript);
    r.field("Is_1stTime", &DummyLoading::Is_1stTime);
    r.field("BG", &DummyLoading::BG);
    r.field("BGSplash", &DummyLoading::BGSplash);
    r.field("Bars", &DummyLoading::Bars);
}

void DummyLoading::awake() {
    myScript = this;
    tf::PrefStore& prefs = tf::prefs();
    if (!prefs.has_key(MyGamePrefs::Game1stTime)) prefs.set_string(MyGamePrefs::Game1stTime, "true");
}

void DummyLoading::start() {
    // A screen without a splash picture returns before the flag is set, leaving the splash for a
    // later screen that has one.
    if (Is_1stTime || !BGSplash) return;
    for (const auto& bar : Bars)
        bar->get_component<tf::Image>()->color = tf::Color(1, 1, 1, 0);
    BGSplash->set_active(true);
    BG->set_active(false);
    Is_1stTime = true;
}

void DummyLoading::ChangeSprite() {
    if (BGSplash) BGSplash->set_active(false);
    BG->set_active(true);
}
