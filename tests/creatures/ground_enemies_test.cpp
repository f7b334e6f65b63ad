// Ground enemies: the patrol and its pauses, cover choice, the firing cycle, the helpers' flags.
#include "creatures/enemy_controller_new.hpp"
#include "creatures/enemy_details.hpp"
#include "creatures/enemy_details_run_away.hpp"
#include "engine/kit/shooting_effect.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/ride_prefabs.hpp"
#include "support/engine_fixture.hpp"
#include "ui_motion/fire_started.hpp"

using tf::test::EngineTest;
using C = EnemyController_New;

namespace {

class EnemyTest : public EngineTest {
protected:
    // The rig from its prefab: patrol from (0,0,0) to (0,0,12) at 6 units a second after 1 s.
    void build() {
        // The figure and the gun are reached through the controller's own references rather than
        // by name, so the tests work on the very objects it drives. The speed is set before the
        // first frame.
        load("Enemies", [&](tf::Scene&) {
            tf::GameObject& rig = prefabs::enemy_rig_prefab().build(nullptr);
            enemy = rig.get_component<EnemyController_New>();
            details = enemy->Enemy_Char->get_component<EnemyDetails>();
            gun = enemy->GunObject->get_component<tf::ShootingEffect>();
            enemy->speed = 6;
        });
        step();
    }
    // Runs until `count` bursts have begun (or until 40 s); the times they began. `each` runs
    // before every frame.
    std::vector<double> bursts(size_t count, const std::function<void()>& each = {}) {
        std::vector<double> out;
        // A burst is counted where Is_Shooting turns from false to true. Starting from the current
        // value keeps a burst already under way from counting as new. The flag is read once a
        // frame, so the times are exact to one frame. The limit of 40 is game time since the
        // start, not since this call.
        bool was = gun->Is_Shooting;
        while (out.size() < count && now() < 40) {
            if (each) each();
            step();
            if (gun->Is_Shooting && !was) out.push_back(now());
            was = gun->Is_Shooting;
        }
        return out;
    }
    int clip() const { return enemy->Enemy_Animator->get_integer("AnimationTo"); }
    // The position is local to the rig, the same space as the patrol's ends and the cover points.
    float z() const { return enemy->Enemy_Char->transform().local_position().z; }
    double now() const { return tf::game_time().time(); }

    EnemyController_New* enemy = nullptr;
    EnemyDetails* details = nullptr;
    tf::ShootingEffect* gun = nullptr;
};

TEST_F(EnemyTest, TheFirstArrivalPausesAboutTwoSecondsLaterOnesAboutOne) {
    build();
    // When the figure reached and left each end of the patrol, in order.
    double arrive_end = -1, leave_end = -1, arrive_start = -1, leave_start = -1;
    int clip_mid_pause = -1;
    while (now() < 12 && leave_start < 0) {
        step();
        if (arrive_end < 0 && z() >= 12) arrive_end = now();
        if (arrive_end > 0 && clip_mid_pause < 0 && now() > arrive_end + 1) clip_mid_pause = clip();
        // Leaving is noticed a tenth of a unit from the end, which at 6 units a second adds about
        // a sixtieth of a second to the measured pause. The tolerances below allow for that.
        if (arrive_end > 0 && leave_end < 0 && z() < 11.9f) leave_end = now();
        if (leave_end > 0 && arrive_start < 0 && z() <= 0) arrive_start = now();
        if (arrive_start > 0 && leave_start < 0 && z() > 0.1f) leave_start = now();
    }
    EXPECT_NEAR(arrive_end, 3.0, 0.1); // after 1 s, 12 units at 6 a second
    EXPECT_EQ(clip_mid_pause, C::ClipPause);
    EXPECT_NEAR(leave_end - arrive_end, 2.0, 0.15); // two pauses, each a few frames over 1 s
    // The way back is the same 12 units at 6 a second, with no start delay this time.
    EXPECT_NEAR(arrive_start - leave_end, 2.0, 0.1);
    EXPECT_NEAR(leave_start - arrive_start, 1.0, 0.1);
}

TEST_F(EnemyTest, CoverGoesToTheNearestPointAndTiesToTheLaterOne) {
    build();
    // The figure stands at (0, 0, 12). In the first case both points are 3 away and the later one
    // wins; in the second it is 2 against 3, and in the third 8 against 1. The third has the
    // farther point first, so picking the first entry would fail.
    struct Case {
        tf::Vector3 a, b;
        int chosen;
    } cases[] = {{{-3, 0, 12}, {3, 0, 12}, 1}, {{-2, 0, 12}, {3, 0, 12}, 0}, {{0, 0, 20}, {0, 0, 13}, 1}};
    for (const Case& c : cases) {
        enemy->Enemy_Char->transform().set_local_position({0, 0, 12});
        enemy->Points_Crouch[0]->transform().set_local_position(c.a);
        enemy->Points_Crouch[1]->transform().set_local_position(c.b);
        // The choice is made within the call, with no frame in between, so the cases can follow
        // one another on the same rig.
        enemy->Check_CrouchPoint();
        EXPECT_EQ(enemy->Point_Target.get(), enemy->Points_Crouch[static_cast<size_t>(c.chosen)].get());
        // The size is still 2 on the second and third calls, so the list is refilled each time and
        // not extended. Leftover distances could otherwise decide a later choice.
        EXPECT_EQ(enemy->Distances.size(), 2u);
        EXPECT_FLOAT_EQ(enemy->Dist_Short, std::min(tf::Vector3::distance(c.a, {0, 0, 12}),
                                                    tf::Vector3::distance(c.b, {0, 0, 12})));
        EXPECT_EQ(enemy->speed, C::CoverSpeed);
        EXPECT_EQ(clip(), C::ClipRun);
    }
}

TEST_F(EnemyTest, AWoundedFigureTakesCoverAtItsFirstArrivalAndFiresPhasesEveryFiveSeconds) {
    build();
    details->Is_Hurted = true;
    double crouched = -1;
    // The callback runs before each frame and notes the first time the crouch clip is seen. That
    // moment is the zero point for the expected burst times, so the walk to the cover does not
    // have to be worked out.
    const std::vector<double> t = bursts(6, [&] {
        if (crouched < 0 && clip() == C::ClipCrouch) crouched = now();
    });
    // Both assertions stop the test before the code below reads six times or builds on a crouch
    // that never came.
    ASSERT_EQ(t.size(), 6u);
    ASSERT_GT(crouched, 0);
    // From the patrol's end (0, 0, 12) Cover_1 (-4, 0, 14) is 4.47 away, Cover_2 (5, 0, 9) 5.83.
    EXPECT_EQ(enemy->Point_Target.get(), enemy->Points_Crouch[0].get());
    EXPECT_EQ(enemy->Enemy_Char->transform().local_position(),
              enemy->Points_Crouch[0]->transform().local_position());
    // Crouch 2 s, then bursts 1, 1.5 and 2 s into the phase; the next phase 3 + 2 s after the first.
    const double phase = crouched + 2;
    // A phase has three bursts, and the second phase repeats the first one 5 s later: 1, 1.5 and 2
    // become 6, 6.5 and 7.
    const double expected[6] = {1, 1.5, 2, 6, 6.5, 7};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(t[static_cast<size_t>(i)] - phase, expected[i], 0.05) << i;
}

TEST_F(EnemyTest, AFigureMarkedDeadWhileFiringFiresNoFurtherBurst) {
    build();
    details->Is_Hurted = true;
    const std::vector<double> first = bursts(1);
    ASSERT_EQ(first.size(), 1u);
    step(); // inside the first burst
    details->Enemy_Helath = 0;
    // Setting the health to 0 does nothing by itself; this check turns it into the death flag, the
    // death clip and the hidden arrow.
    details->CheckDead();
    EXPECT_TRUE(details->Is_Dead);
    EXPECT_EQ(clip(), 10);
    EXPECT_FALSE(details->Arrow->active_self());
    // The burst under way does not count as a new one. With none following, the call runs on to 40
    // s of game time, long enough for several phases had the cycle survived.
    const std::vector<double> later = bursts(1);
    EXPECT_TRUE(later.empty());
    EXPECT_FALSE(gun->Is_Shooting);
    EXPECT_FALSE(enemy->is_invoking("Crouch_ToShoot"));
}

TEST_F(EnemyTest, AnOnlyRunFigureIsRemovedAtItsRouteEnd) {
    build();
    enemy->Is_OnlyRun = true;
    // The reference turns false once the rig is destroyed, whereas the fixture's plain pointers
    // would dangle. Nothing of the rig may be touched through them after the run.
    tf::Ref<tf::GameObject> rig = &enemy->game_object();
    // The figure arrives at about 3 s, 1 s of waiting and 2 s of walking, so 3.2 s end just after
    // the removal.
    run_for(3.2);
    EXPECT_FALSE(rig);
}

TEST(EnemyHelpersTest, DeathChecksAndTheRunAwayAlert) {
    tf::Engine engine(tf::test::headless_backends());
    auto& go = tf::GameObject::create("Figure");
    auto* d = go.add_component<EnemyDetails>();
    d->Enemy_Helath = 10;
    d->CheckDead2();
    EXPECT_FALSE(d->Is_Dead);
    d->Enemy_Helath = 0;
    d->CheckDead2();
    EXPECT_TRUE(d->Is_Dead);

    auto& flag = tf::GameObject::create("Fire");
    auto* fire = flag.add_component<FireStarted>();
    // The runner is handed no reference to the fire flag, which sits on another object, so it has
    // to find it by itself. The first frame shows that an unset flag leaves it idle.
    auto* runner = go.add_component<EnemyDetailsRunAway>();
    engine.step(1.0f / 60);
    EXPECT_EQ(runner->Enemy_State, EnemyDetailsRunAway::EnemyState::IdleState);
    fire->Is_FireStarted = true;
    engine.step(1.0f / 60);
    EXPECT_EQ(runner->Enemy_State, EnemyDetailsRunAway::EnemyState::AlertState);
    EXPECT_TRUE(runner->Is_OnlyOnce);
    // The fire flag is still set here. A runner that raised the alert again would fall back from
    // RunState to AlertState in the next frame.
    runner->Enemy_State = EnemyDetailsRunAway::EnemyState::RunState;
    engine.step(1.0f / 60);
    EXPECT_EQ(runner->Enemy_State, EnemyDetailsRunAway::EnemyState::RunState); // alerted once only
    runner->Health = 0;
    // The runner keeps its own health, apart from the details component on the same figure, and
    // the check changes its state at once without a frame.
    runner->CheckHealth();
    EXPECT_EQ(runner->Enemy_State, EnemyDetailsRunAway::EnemyState::DeadState);
}

} // namespace
