// A dinosaur's behaviour: the route, the alert and its reactions, the charge and the level fail,
// wounds and deaths.
#include "creatures/dinos_controller.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/scene/game_object.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;
using State = Dinos_Controller::Dino_State;

namespace {

class DinoTest : public EngineTest {
protected:
    // The creature starts at the origin, with the refuge along negative x and the player and the
    // default route point along positive z. A change in x therefore means fleeing, and a change in
    // z means the route or a charge. State, targets and speeds are all set before the first frame,
    // so the controller starts with them in place.
    void build(State start, tf::Vector3 route_point = {0, 0, 10}) {
        load("Dino", [&](tf::Scene&) {
            auto& point = tf::GameObject::create("Route");
            point.transform().set_position(route_point);
            auto& refuge = tf::GameObject::create("Refuge");
            refuge.transform().set_position({-20, 0, 0});
            player = &tf::GameObject::create("Player");
            player->set_tag("Player");
            player->transform().set_position({0, 2, 30});
            auto& go = tf::GameObject::create("Rex");
            dino = go.add_component<Dinos_Controller>();
            dino->m_CurrentDinoState = start;
            dino->_target = &point;
            dino->RunAway_Target = &refuge;
            dino->mf_WalkSpeed = 2;
            dino->mf_RunSpeed = 3;
            dino->mf_StartDelay = 0.5f;
        });
        step();
    }
    float z() const { return dino->transform().position().z; }
    Dinos_Controller* dino = nullptr;
    tf::GameObject* player = nullptr;
};

TEST_F(DinoTest, OnlyIdleAndRunStartsFollowTheRouteAtWalkingSpeed) {
    for (State s : {State::Idle, State::Run, State::Walk, State::Eat, State::Attack}) {
        SCOPED_TRACE(static_cast<int>(s));
        build(s);
        // This half second uses up the start delay of 0.5, so the second measured next is pure
        // walking.
        run_for(0.5);
        const float before = z();
        run_for(1);
        const bool follows = s == State::Idle || s == State::Run;
        EXPECT_NEAR(z() - before, follows ? 2 : 0, 0.1f); // 2 units a second, also when running
        // An Idle start turns into Walk once it moves, while a Run start keeps its state although
        // it covers ground at the walking speed of 2, not the running speed of 3.
        EXPECT_EQ(dino->m_CurrentDinoState, s == State::Idle ? State::Walk : s);
    }
}

TEST_F(DinoTest, TheRouteEndsWithinAThirdOfAUnit) {
    // Level 3 is not one that makes the route end in an attack, as the table in the next test
    // shows, so the creature should settle into Idle or Eat. The choice between those two is left
    // open, and the test accepts either.
    tf::prefs().set_int(MyGamePrefs::Selected_Level, 3);
    build(State::Idle, {0, 0, 2});
    // The route of 2 units takes 0.5 s of delay and 1 s of walking, so 2 s leave half a second to
    // settle after the arrival.
    run_for(2);
    EXPECT_TRUE(dino->m_CurrentDinoState == State::Idle || dino->m_CurrentDinoState == State::Eat);
    EXPECT_LE(dino->Distance, Dinos_Controller::EndDistance);
    // The repeating move has to be cancelled on arrival, or it would go on running after the route
    // is over.
    EXPECT_FALSE(dino->is_invoking("MoveTo_Point"));
}

// The decision is a static function of two stored settings, so an engine without a scene or
// creature is enough. The pairs 7/3 and 3/8 differ from 3/3 in one key each, which shows that
// either key alone can bring the attack.
TEST(DinoRouteEndTest, AttackLevelsReadBothThemeKeys) {
    tf::Engine engine(tf::test::headless_backends());
    struct Case {
        int level1, level2;
        bool attack;
    } cases[] = {{7, 3, true}, {3, 8, true}, {3, 3, false}, {2, 0, true}, {15, 1, true}, {1, 15, true}};
    for (const Case& c : cases) {
        tf::prefs().set_int(MyGamePrefs::Selected_Level, c.level1);
        tf::prefs().set_int(MyGamePrefs::Selected_Level2, c.level2);
        EXPECT_EQ(Dinos_Controller::attacks_at_route_end(), c.attack) << c.level1 << "/" << c.level2;
    }
}

TEST_F(DinoTest, ARepeatedAlertStandsAboutEightTenthsThenMovesAtNormalSpeed) {
    build(State::Eat);
    dino->Is_RunAway = true;
    dino->Next_Behaviour();
    run_for(0.2);
    dino->Next_Behaviour(); // a second shot within 0.3 s
    // The second alert restarts the stand. At 0.75 s after it the creature still has to be idle
    // and unmoved, and at 0.85 s it has to be running, which brackets the moment between the two.
    run_for(0.75);
    EXPECT_EQ(dino->m_CurrentDinoState, State::Idle);
    EXPECT_EQ(dino->transform().position().x, 0);
    run_for(0.1);
    EXPECT_EQ(dino->m_CurrentDinoState, State::Run);
    const float x = dino->transform().position().x;
    run_for(1);
    // The refuge lies at negative x, so the old x minus the new one is the distance covered. Had
    // both alerts left a movement running, the creature would cover about 12 units in this second
    // instead of 6.
    EXPECT_NEAR(x - dino->transform().position().x, 6, 0.2f); // one loop: 3 x 2 units a second
}

TEST_F(DinoTest, FleeingWinsOverChargingAndEndsAtTheRefuge) {
    build(State::Eat);
    dino->Is_RunAway = true;
    dino->Is_Attack = true;
    dino->Next_Behaviour();
    // The refuge is 20 units away, about 3.3 s at 6 units a second, so 5 s include the stand
    // before the flight. A charge would have ended on the z axis instead.
    run_for(5);
    EXPECT_EQ(dino->transform().position(), tf::Vector3(-20, 0, 0));
    EXPECT_TRUE(dino->m_CurrentDinoState == State::Idle || dino->m_CurrentDinoState == State::Eat);
}

TEST_F(DinoTest, AChargeAimsTwoUnitsBelowThePlayerAndNeverAttacksUnderTwo) {
    build(State::Eat);
    dino->Is_Attack = true;
    dino->Attack_Dist = 1.9f;
    dino->Next_Behaviour();
    run_for(20);
    EXPECT_EQ(dino->m_CurrentDinoState, State::Run);
    // The player stands at (0, 2, 30) and the charge ends at (0, 0, 30), so the distance stays at
    // 2 however long it runs. With an attack distance of 1.9 the condition is never met and the
    // state remains Run.
    EXPECT_NEAR(dino->DistBw_Player, 2, 1e-3);
    EXPECT_EQ(dino->transform().position(), tf::Vector3(0, 0, 30));
}

TEST_F(DinoTest, WoundsAndDeaths) {
    // Health starts at 100 and stops at 0: 51 leaves 49, while two hits of 51 would give -2 but
    // read 0. Two hits of 50 reach exactly 0, which already counts as dead. No frame runs between
    // the hits and the checks, so damage must take effect within the call.
    struct Case {
        std::vector<int> hits;
        float health;
        State state;
    } cases[] = {
        {{51}, 49, State::Idle},
        {{51, 51}, 0, State::HeadShot_Dead},
        {{101}, 0, State::HeadShot_Dead},
        {{50, 50}, 0, State::HeadShot_Dead},
    };
    for (const Case& c : cases) {
        build(State::Eat);
        for (int h : c.hits)
            dino->ApplyDamage(h, 0);
        EXPECT_EQ(dino->mf_Health, c.health);
        EXPECT_EQ(dino->m_CurrentDinoState, c.state);
    }
}

TEST_F(DinoTest, ABodyShotDeathKeepsItsStateWithoutTheBulletCamera) {
    build(State::Idle);
    run_for(1);
    // The flag has to be set before the fatal hit, since it decides which kind of death the damage
    // leads to.
    dino->Is_BodyShot = true;
    dino->ApplyDamage(101, 0);
    EXPECT_EQ(dino->m_CurrentDinoState, State::Walk);
    const tf::Vector3 where = dino->transform().position();
    run_for(2.9);
    // The state still reads Walk, so the unchanged position is what shows that the movement really
    // stopped. The two runs of 2.9 s and 0.2 s place the removal at about 3 s after the death.
    EXPECT_EQ(dino->transform().position(), where);
    EXPECT_TRUE(dino->game_object().active_self());
    run_for(0.2);
    EXPECT_FALSE(dino->game_object().active_self());
}

TEST_F(DinoTest, ADeadCreatureIgnoresAlertsAndDamage) {
    build(State::Eat);
    // The flag gives the later alert a reason to flee, so staying at the origin shows that death
    // blocked it. The 2 s outlast the stand that comes before a flight.
    dino->Is_RunAway = true;
    dino->ApplyDamage(101, 0);
    dino->Next_Behaviour();
    dino->ApplyDamage(51, 0);
    run_for(2);
    EXPECT_EQ(dino->mf_Health, 0);
    EXPECT_EQ(dino->m_CurrentDinoState, State::HeadShot_Dead);
    EXPECT_EQ(dino->transform().position(), tf::Vector3(0, 0, 0));
}

} // namespace
