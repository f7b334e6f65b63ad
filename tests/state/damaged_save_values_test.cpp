// Faults: a damaged save value under any key the scenes read (the wrong type, out of range, a NaN,
// garbage text) still gives a menu that builds and a hunt that starts and plays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/pref_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "hunt/game_manager.hpp"
#include "scenes/game_scenes.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"
#include "support/scene_save_keys.hpp"

namespace tf::test {
namespace {

// One way to spoil a value. It goes through the store's ordinary setters, so a key normally read
// as one type may end up holding another.
struct Damage {
    const char* what;
    std::function<void(PrefStore&, const std::string&)> write;
};

const Damage kDamages[] = {
    {"huge int", [](PrefStore& p, const std::string& k) { p.set_int(k, std::numeric_limits<int>::max()); }},
    {"negative int",
     [](PrefStore& p, const std::string& k) { p.set_int(k, std::numeric_limits<int>::min()); }},
    {"NaN float", [](PrefStore& p, const std::string& k) { p.set_float(k, std::nanf("")); }},
    {"infinite float",
     [](PrefStore& p, const std::string& k) { p.set_float(k, std::numeric_limits<float>::infinity()); }},
    {"garbage text", [](PrefStore& p, const std::string& k) { p.set_string(k, "\x01\xff-9e99 \"true"); }},
};

class DamagedSaveValuesTest : public EngineTest {};

// Runs every pair of key and damage through menu and hunt on a fresh engine, so one damage cannot
// hide or cause the failure of another.
TEST_F(DamagedSaveValuesTest, EveryKeyEveryDamageStillBuildsTheMenuAndPlaysAHunt) {
    for (const std::string& key : scene_save_keys()) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(key + ": " + damage.what);
            // Assignment alone would build the new engine while the old one still exists.
            engine.reset();
            engine = std::make_unique<Engine>(headless_backends());
            engine->random().seed(test_seed);
            scenes::register_game_scenes(engine->scenes());
            // Written before the menu loads, so the scene meets the damaged value on its first
            // read.
            damage.write(engine->prefs(), key);
            ExpectBadData bad;
            engine->scenes().load_scene("Menu");
            step(30);
            EXPECT_EQ(engine->scenes().active_scene().name(), "Menu");
            // Read after the menu has run, since the theme key may itself be the damaged one;
            // anything other than 2 means the forest.
            const bool desert = engine->prefs().get_int(MyGamePrefs::Selected_Theme) == 2;
            engine->scenes().load_scene(desert ? "2_Desert_Theme" : "1_Forest_Theme");
            step(2);
            // Without the manager the next line would have nothing to call, so a failure here ends
            // the whole sweep.
            ASSERT_TRUE(GameManager::myScript);
            GameManager::myScript->Btn_HuntClick();
            step(120);
            EXPECT_EQ(engine->scenes().active_scene().name(), desert ? "2_Desert_Theme" : "1_Forest_Theme");
        }
    }
}

} // namespace
} // namespace tf::test
