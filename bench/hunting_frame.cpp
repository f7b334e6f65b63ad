// A hunting frame of the real forest scene on one core: level 3 after the hunt button with the
// first gun (HUD, the rifle's aim readout ray, the weapon, the timer, the minimap) and 20 creatures
// (the level's 4 and 16 more of the same build), the camera resting on a creature's head so the
// readout finds a target every frame.
//   BM_HuntingFrame   one whole headless frame at 60 Hz (prints bench: hunting_frame_update,
//                     aim <= 30 us per frame)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "aiming/aiming_camera.hpp"
#include "app/backends.hpp"
#include "creatures/dinos_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/timer_script.hpp"
#include "prefabs/creature_placement.hpp"
#include "scenes/game_scenes.hpp"
#include "state/my_game_prefs.hpp"

using namespace tf;

namespace {

constexpr double kDt = 1.0 / 60;

void BM_HuntingFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    auto engine = std::make_unique<Engine>(tf::app::headless_backends(true));
    scenes::register_game_scenes(engine->scenes());
    prefs().set_int(MyGamePrefs::Selected_Theme, 1);
    prefs().set_int(MyGamePrefs::Selected_Level, 3);
    prefs().set_int(MyGamePrefs::Selected_Gun, 1);
    engine->scenes().load_scene("1_Forest_Theme");
    engine->step(kDt);
    engine->step(kDt);
    GameManager::myScript->Btn_HuntClick();
    engine->step(kDt);
    GameObject* level = GameObject::find("Level_3");
    for (int i = 0; i < 16; ++i) {
        GameObject& extra =
            prefabs::place_creature(level->transform(), "Extra_" + std::to_string(i), 8 + i % 6);
        extra.transform().set_position({-60.0f + 8.0f * static_cast<float>(i), 0, 90});
        extra.get_component<Dinos_Controller>()->m_CurrentDinoState = Dinos_Controller::Dino_State::Eat;
    }
    GameObject* head = GameObject::find("Level_3/Rex_1/Skeleton/Body/Neck/Head");
    // Through the aiming camera, which keeps its own rotation state.
    Camera::main()->get_component<AimingCamera>()->aim_at(head->transform().position());
    for (int i = 0; i < 60; ++i)
        engine->step(kDt);
    // The level's clock never runs out while it is measured.
    TimerScript::_instance->mf_TimerTime = 1e6f;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine->step(kDt);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    const double per_frame = spent.count() / static_cast<double>(state.iterations());
    std::printf("bench: hunting_frame_update %.2f us aim <= 30 %s\n", per_frame,
                per_frame <= 30 ? "met" : "missed");
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_HuntingFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);
