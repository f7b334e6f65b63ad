// The save values the scenes read: a save store filled from the input (each key the menu, the gun
// screen and the hunt read, absent or stored as an int, a float or a text of any value), then the
// menu built and run, and the chosen theme's hunt started and played for a few seconds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/pref_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "fuzz_engine.hpp"
#include "hunt/game_manager.hpp"
#include "scenes/game_scenes.hpp"
#include "state/my_game_prefs.hpp"
#include "support/scene_save_keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> keys = tf::test::scene_save_keys();
    tf::fuzz::quiet();
    // A fresh engine per input, so every input replays alone.
    tf::Engine engine(tf::app::headless_backends(true));
    scenes::register_game_scenes(engine.scenes());
    FuzzedDataProvider in(data, size);
    tf::PrefStore& prefs = engine.prefs();
    for (const std::string& key : keys) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            break; // absent
        case 1:
            prefs.set_int(key, in.ConsumeIntegral<int>());
            break;
        case 2:
            prefs.set_float(key, in.ConsumeFloatingPoint<float>());
            break;
        default:
            prefs.set_string(key, in.ConsumeRandomLengthString(24));
            break;
        }
    }
    engine.scenes().load_scene("Menu");
    for (int i = 0; i < 30; ++i)
        engine.step(1.0 / 60);
    const bool desert = prefs.get_int(MyGamePrefs::Selected_Theme) == 2;
    engine.scenes().load_scene(desert ? "2_Desert_Theme" : "1_Forest_Theme");
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    if (GameManager::myScript) GameManager::myScript->Btn_HuntClick();
    for (int i = 0; i < 120; ++i)
        engine.step(1.0 / 60);
    return 0;
}
