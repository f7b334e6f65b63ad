// The two lighter sound switches: the picture-swapping Sound_Pref and the knob-only BtnMute.
#include <gtest/gtest.h>

#include "audio/btn_mute.hpp"
#include "audio/sound_pref.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Tests two sound switches that differ in what they touch. Sound_Pref swaps a picture, sets the
// listener volume and keeps its choice in a static flag that lasts across scenes, while BtnMute
// only flips its own flag and slides a knob. Both must leave the stored prefs unchanged, so the
// tests compare all of them before and after. The static flag outlives each test, which is why the
// constructor resets it.
class SoundControlsTest : public tf::test::EngineTest {
protected:
    // Sound_Pref::Sound as a run begins.
    SoundControlsTest() { Sound_Pref::Sound = true; }

    Sound_Pref& make_sound_pref() {
        auto& go = tf::GameObject::create("Btn_Sound");
        auto* pref = go.add_component<Sound_Pref>();
        // The pictures and the image are assigned before the first step(), because the component
        // shows its state when it starts.
        pref->Sound_Btn = go.add_component<tf::Image>();
        pref->Sound_On = on;
        pref->Sound_Off = off;
        return *pref;
    }

    tf::SpriteRef on = tf::make_sprite("Sound_On", 64, 64);
    tf::SpriteRef off = tf::make_sprite("Sound_Off", 64, 64);
};

TEST_F(SoundControlsTest, SoundPrefStartsOnWhateverTheSavedSettingsSay) {
    engine->prefs().set_int("MuteStateC", 0);
    // The stored setting and the listener both say silent, so the volume of 1 after the step can
    // only come from the component's start.
    tf::AudioListener::set_volume(0);
    Sound_Pref& pref = make_sound_pref();
    step();
    EXPECT_EQ(pref.Sound_Btn->sprite, on);
    EXPECT_EQ(tf::AudioListener::volume(), 1.0f);

    const auto saved = engine->prefs().all();
    pref.Btn_SoundClick();
    EXPECT_EQ(pref.Sound_Btn->sprite, off);
    EXPECT_EQ(tf::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Sound_Pref::Sound);
    EXPECT_EQ(engine->prefs().all(), saved) << "the choice is not stored";

    pref.Btn_SoundClick();
    EXPECT_EQ(pref.Sound_Btn->sprite, on);
    EXPECT_EQ(tf::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(Sound_Pref::Sound);
}

TEST_F(SoundControlsTest, SoundPrefKeepsTheChoiceForTheRestOfTheRun) {
    Sound_Pref& first = make_sound_pref();
    step();
    first.Btn_SoundClick();
    // A button on the next screen starts off.
    load("Next", [](tf::Scene&) {});
    Sound_Pref& second = make_sound_pref();
    // The volume is raised again on purpose: the 0 checked below must then come from the second
    // button, not be left over from the first.
    tf::AudioListener::set_volume(1);
    step();
    EXPECT_EQ(second.Sound_Btn->sprite, off);
    EXPECT_EQ(tf::AudioListener::volume(), 0.0f);
}

TEST_F(SoundControlsTest, BtnMuteMovesOnlyItsKnob) {
    auto& go = tf::GameObject::create("Switch");
    auto* mute = go.add_component<BtnMute>();
    auto& knob_go = tf::GameObject::create("Knob", &go.transform());
    mute->TargetImage = knob_go.add_component<tf::Image>();
    mute->TargetPosInDir = -30;
    // This starting x is where the second press must bring the knob back to.
    knob_go.transform().set_local_position({28.1f, 3, 0});
    step();
    EXPECT_EQ(BtnMute::myScript.get(), mute);
    const auto saved = engine->prefs().all();

    mute->SwitchBtn();
    EXPECT_TRUE(mute->Is_Mute);
    // The slide needs frames; 0.2 s is enough for it to arrive.
    run_for(0.2);
    EXPECT_NEAR(knob_go.transform().local_position().x, -30.0f, 1e-4);

    mute->SwitchBtn();
    EXPECT_FALSE(mute->Is_Mute);
    run_for(0.2);
    EXPECT_NEAR(knob_go.transform().local_position().x, 28.1f, 1e-4);

    EXPECT_EQ(tf::AudioListener::volume(), 1.0f);
    EXPECT_EQ(engine->prefs().all(), saved);
}

} // namespace
