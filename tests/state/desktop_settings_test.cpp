// The desktop settings in the save: defaults, clamping, bad stored values, and rebinding.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/platform/pref_store.hpp"
#include "state/desktop_settings.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {
namespace {

class DesktopSettingsTest : public EngineTest {};

TEST_F(DesktopSettingsTest, DefaultsWithoutASave) {
    EXPECT_FLOAT_EQ(DesktopSettings::look_sensitivity(), 1);
    EXPECT_FLOAT_EQ(DesktopSettings::zoomed_sensitivity(), 0.5f);
    EXPECT_FALSE(DesktopSettings::invert_y());
    EXPECT_FALSE(DesktopSettings::fullscreen());
    // Bindings are compared by input name, the same spelling that set_binding takes and the Bind_
    // keys hold.
    const std::pair<HuntAction, const char*> defaults[] = {{HuntAction::Fire, "mouse 0"},
                                                           {HuntAction::Zoom, "mouse 1"},
                                                           {HuntAction::Reload, "r"},
                                                           {HuntAction::Pause, "escape"},
                                                           {HuntAction::Targets, "tab"}};
    for (auto [action, key] : defaults)
        EXPECT_EQ(DesktopSettings::binding(action), key);
}

TEST_F(DesktopSettingsTest, ValuesAreStoredInThePrefsAndClamped) {
    DesktopSettings::set_look_sensitivity(2.5f);
    DesktopSettings::set_zoomed_sensitivity(40);
    DesktopSettings::set_invert_y(true);
    DesktopSettings::set_fullscreen(true);
    EXPECT_FLOAT_EQ(prefs().get_float("LookSensitivity"), 2.5f);
    EXPECT_FLOAT_EQ(prefs().get_float("ZoomedSensitivity"), 5) << "held to the top of the range";
    EXPECT_EQ(prefs().get_int("InvertY"), 1);
    EXPECT_EQ(prefs().get_int("Fullscreen"), 1);
    // Zero lies below the range, so the setter stores the lower bound and the getter answers 0.1.
    DesktopSettings::set_look_sensitivity(0);
    EXPECT_FLOAT_EQ(DesktopSettings::look_sensitivity(), 0.1f);
}

TEST_F(DesktopSettingsTest, BadStoredValuesFallBackToTheDefaults) {
    // Writing straight to the prefs bypasses the clamping in the setters. The getter then answers
    // the default 1 for a stored 99 instead of pulling it to the nearest bound.
    prefs().set_float("LookSensitivity", 99);
    prefs().set_int("InvertY", 7);
    prefs().set_string("Bind_Fire", "no such key");
    // Must exist before the getters run, because the bad values are noticed when they are read,
    // not when they are stored above.
    ExpectBadData bad;
    EXPECT_FLOAT_EQ(DesktopSettings::look_sensitivity(), 1);
    EXPECT_FALSE(DesktopSettings::invert_y());
    EXPECT_EQ(DesktopSettings::binding(HuntAction::Fire), "mouse 0");
    // An unknown key name is refused with false and the binding in force stays, here the default
    // mouse 1.
    EXPECT_FALSE(DesktopSettings::set_binding(HuntAction::Zoom, "banana"));
    EXPECT_EQ(DesktopSettings::binding(HuntAction::Zoom), "mouse 1");
    EXPECT_TRUE(bad.any_contains("LookSensitivity"));
    EXPECT_TRUE(bad.any_contains("Bind_Fire"));
}

TEST_F(DesktopSettingsTest, RebindTakesTheNextKeyAndEscapeCancels) {
    auto* ds = GameObject::create("Settings").add_component<DesktopSettings>();
    step();
    // The action travels as an int. The field rebinding goes back to -1 once a key has been taken,
    // which is checked below.
    ds->StartRebind(static_cast<int>(HuntAction::Fire));
    input().synthetic().tap_key("f");
    step(2);
    EXPECT_EQ(DesktopSettings::binding(HuntAction::Fire), "f");
    EXPECT_EQ(ds->rebinding, -1);

    ds->StartRebind(static_cast<int>(HuntAction::Reload));
    // Escape is also the default key for Pause, but while a rebind is waiting it only ends the
    // wait, so Reload keeps r.
    input().synthetic().tap_key("escape");
    step(2);
    EXPECT_EQ(DesktopSettings::binding(HuntAction::Reload), "r") << "escape cancels";

    ds->StartRebind(static_cast<int>(HuntAction::Zoom));
    // Mouse buttons count as keys too: button 2 is stored under the name "mouse 2".
    input().synthetic().mouse_button_down(2);
    step();
    EXPECT_EQ(DesktopSettings::binding(HuntAction::Zoom), "mouse 2");
}

} // namespace
} // namespace tf::test
