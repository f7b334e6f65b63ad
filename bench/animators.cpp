// One animator step over 1 000 creature animators (time per frame and per animator): each frame
// every creature writes its state number into "AnimCount" by name, as the creature controllers do,
// and any-state transitions blend between eight states; with and without bone tracks (six bones).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/backends.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"

namespace {

constexpr float frame = 1.0f / 60.0f;
const char* const state_names[] = {"Idle",   "Walk",          "Run",         "Hurt",
                                   "Attack", "HeadShot_Dead", "Normal_Dead", "Eat"};
const char* const bone_names[] = {"pelvis", "spine0", "spine1", "neck0", "head", "tail0"};

// Builds the one controller that all animators of a run share. State s is named state_names[s] and
// is entered when AnimCount equals s, so the array order fixes what the numbers written in run()
// mean.
std::shared_ptr<tf::AnimatorController> creature(bool with_bones) {
    auto c = std::make_shared<tf::AnimatorController>();
    c->add_parameter("AnimCount", tf::ParameterType::Int);
    for (int s = 0; s < 8; ++s) {
        tf::Clip clip;
        clip.name = state_names[s];
        clip.length = 0.8f + 0.1f * static_cast<float>(s);
        // States 5 and 6, the two deaths, play once; the other six loop.
        clip.loop = s != 5 && s != 6;
        if (with_bones) {
            std::string path;
            for (const char* bone : bone_names) {
                // The path grows by one bone per pass: "pelvis", then "pelvis/spine0", then
                // "pelvis/spine0/spine1". It has to mirror the parent chain that run() builds from
                // the same array.
                path += path.empty() ? bone : std::string("/") + bone;
                tf::Track t;
                t.path = path;
                t.euler = {{0, {0, 0, 0}}, {clip.length * 0.5f, {5, 10, 2}}, {clip.length, {0, 0, 0}}};
                // Comparing pointers is enough here, because bone is a copy of an element of
                // bone_names; only the first bone gets a position track.
                if (bone == bone_names[0]) t.position = {{0, {0, 0, 0}}, {clip.length, {0, 0.1f, 0}}};
                clip.tracks.push_back(std::move(t));
            }
        }
        c->add_state(state_names[s], std::move(clip));
    }
    for (int s = 0; s < 8; ++s) {
        auto& t = c->add_any_state_transition(state_names[s]);
        // AnimCount keeps its value for 90 frames, so the condition of the current state's own
        // transition stays true all that time; this flag keeps it from being taken again.
        t.can_transition_to_self = false;
        t.duration = 0.2f;
        c->add_condition(t, "AnimCount", tf::ConditionMode::Equals, static_cast<float>(s));
    }
    return c;
}

// The bone objects are created in both variants, so the two benchmarks differ only in the clips'
// tracks.
void run(benchmark::State& state, bool with_bones) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    const int n = static_cast<int>(state.range(0));
    auto controller = creature(with_bones);
    std::vector<tf::Animator*> animators;
    for (int i = 0; i < n; ++i) {
        tf::GameObject& go = tf::GameObject::create("dino");
        tf::Transform* parent = &go.transform();
        // Each bone becomes the parent of the next, giving a single chain rather than siblings.
        for (const char* bone : bone_names)
            parent = &tf::GameObject::create(bone, parent).transform();
        tf::Animator* a = go.add_component<tf::Animator>();
        a->set_controller(controller);
        animators.push_back(a);
    }
    tf::AnimationSystem& system = tf::animation_system(engine);
    long long f = 0;
    for (auto _ : state) {
        ++f;
        // The index staggers the changes: animator 0 moves from state 0 to 1 at f = 90, animator 1
        // at f = 89. With 1000 animators about 11 change state in any frame, which keeps the load
        // even. The write by name is part of the measured time.
        for (int i = 0; i < n; ++i)
            animators[static_cast<size_t>(i)]->set_integer("AnimCount", static_cast<int>(((f + i) / 90) % 8));
        // Advances the animation system alone instead of stepping the engine, so other phases stay
        // out of the figure.
        system.advance(frame);
    }
    // The Time column is the time per frame.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AnimatorsStateMachineOnly(benchmark::State& state) {
    run(state, false);
}
void BM_AnimatorsWithSixBones(benchmark::State& state) {
    run(state, true);
}

} // namespace

BENCHMARK(BM_AnimatorsStateMachineOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorsWithSixBones)->Arg(1000)->Unit(benchmark::kMicrosecond);
