// The road of one shot: the rifle's ray, the tag table, the creature's damage and death, the level's
// target accounting and its completion.
#include "engine/render/image_effects.hpp"
#include "hunt/hunt_fixture.hpp"
#include "state/my_game_prefs.hpp"

using tf::test::HuntTest;
using State = Dinos_Controller::Dino_State;

namespace {

// Each row pins a tag's species number, its damage and whether it is a head. The damage decides
// how many hits a creature survives: against the 100 health of the rex in these tests, 101 kills
// at once and 51 needs two hits.
TEST(TagTableTest, DamageAndKillKindsFollowTheTable) {
    struct Case {
        const char* tag;
        int species, damage;
        bool head;
    } cases[] = {
        {"Rex_Head", 8, 101, true},  {"Rex_Body", 8, 51, false},   {"Rap_Body", 7, 50, false},
        {"Para_Head", 12, 51, true}, {"Comp_Body", 2, 101, false}, {"Ptera", 6, 101, false},
        {"Dime_Body", 4, 51, false},
    };
    for (const Case& c : cases) {
        // A tag without an entry gives a null pointer, so the assertion has to stop the test
        // before the fields are read.
        const raycastfire::TagEntry* e = raycastfire::find_tag(c.tag);
        ASSERT_NE(e, nullptr) << c.tag;
        EXPECT_EQ(e->species, c.species) << c.tag;
        EXPECT_EQ(e->damage, c.damage) << c.tag;
        EXPECT_EQ(e->head, c.head) << c.tag;
    }
    // The lookup matches the whole tag and its case: "rex_head" misses although "Rex_Head" exists,
    // and "Dime_Head" misses although "Dime_Body" has a row.
    for (const char* none : {"Dime_Head", "Untagged", "rex_head", "Player"})
        EXPECT_EQ(raycastfire::find_tag(none), nullptr) << none;
}

TEST_F(HuntTest, TheHuntButtonPlacesTheGunAtTheLevelsPlayerPosition) {
    build();
    EXPECT_TRUE(manager->Canvas_PlayArea->active_self());
    EXPECT_FALSE(manager->Canvas_Objective->active_self());
    EXPECT_EQ(player->transform().position(), tf::Vector3(0, 1.5f, -10));
    EXPECT_EQ(level->mi_TotalTargets, 2);
    EXPECT_EQ(Level_Info::_instance.get(), level);
}

TEST_F(HuntTest, AHeadShotKillsAndCountsOnce) {
    build();
    aim_at(*head[0]);
    shoot();
    // The head's 101 damage exceeds the 100 health, and the health stops at 0 instead of going to
    // -1.
    EXPECT_EQ(rex[0]->mf_Health, 0);
    EXPECT_EQ(rex[0]->m_CurrentDinoState, State::HeadShot_Dead);
    EXPECT_EQ(gun->Shot_Name, "HeadShot");
    EXPECT_EQ(MyGamePrefs::Count_HeadShot, 1);
    EXPECT_EQ(level->mi_Rex, 1);
    EXPECT_EQ(level->mi_TotalTargets, 1);
    // The corpse stays for 3 s; hitting it again counts nothing.
    shoot();
    aim_at(*body[0]);
    shoot();
    EXPECT_EQ(level->mi_Rex, 1);
    EXPECT_EQ(level->mi_TotalTargets, 1);
    EXPECT_EQ(MyGamePrefs::Count_HeadShot, 1);
    EXPECT_EQ(MyGamePrefs::Count_BodyShot, 0);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::InGame);
    // Just past the corpse's 3 s, so the object must be inactive by now.
    run_for(3.1);
    EXPECT_FALSE(rex[0]->game_object().active_self());
}

TEST_F(HuntTest, TwoBodyShotsOf51Kill) {
    build();
    aim_at(*body[0]);
    shoot();
    // 100 - 51 = 49, so the creature lives and stays idle; the second hit would give -2 and is
    // held at 0.
    EXPECT_EQ(rex[0]->mf_Health, 49);
    EXPECT_EQ(rex[0]->m_CurrentDinoState, State::Idle);
    shoot();
    EXPECT_EQ(rex[0]->mf_Health, 0);
    EXPECT_EQ(gun->Shot_Name, "BodyShot");
    // The counter counts kills, not hits: two body hits leave it at 1.
    EXPECT_EQ(MyGamePrefs::Count_BodyShot, 1);
}

TEST_F(HuntTest, TheLastTargetCompletesTheLevel) {
    build();
    aim_at(*head[0]);
    shoot();
    aim_at(*head[1]);
    shoot();
    EXPECT_EQ(level->mi_TotalTargets, 0);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Complete);
}

TEST_F(HuntTest, TheLastTargetAfterAFailLeavesTheFail) {
    build();
    // The fail is set by hand before any shot. The kills still bring the total down to 0, but
    // completion must not replace a state that is already Level_Fail.
    manager->m_CurrentGameState = GameManager::GameState::Level_Fail;
    aim_at(*head[0]);
    shoot();
    aim_at(*head[1]);
    shoot();
    EXPECT_EQ(level->mi_TotalTargets, 0);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Fail);
}

TEST_F(HuntTest, AKillOfASpeciesWithoutTargetsLeavesTheTotal) {
    // The only target here is not a rex, so a rex kill takes the rex counter from 0 to -1 while
    // the total stays at 1.
    build(0, 1);
    EXPECT_EQ(level->mi_TotalTargets, 1);
    aim_at(*head[0]);
    shoot();
    EXPECT_FALSE(gun->Is_Target);
    EXPECT_EQ(level->mi_Rex, -1);
    EXPECT_EQ(level->mi_TotalTargets, 1);
    // Slot 8 is the rex's species number in the tag table. It reads 0 here although mi_Rex stands
    // at -1, so the negative count does not reach the list.
    level->CheckCount();
    EXPECT_EQ(level->Count_TempTargetCount[8], 0);
    aim_at(*head[1]);
    shoot();
    EXPECT_EQ(level->mi_Rex, -1); // reset to 0 at the hit, then the kill
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::InGame);
}

TEST_F(HuntTest, ASkyShotAlertsTheLevel) {
    build();
    // The point lies straight above the player's position (0, 1.5, -10), so the ray meets no
    // creature. The miss alone raises the alert, and a creature without Is_Attack stays idle.
    camera->transform().look_at(tf::Vector3{0, 100, -10});
    shoot();
    EXPECT_TRUE(level->Is_AlertDinos);
    EXPECT_EQ(rex[0]->m_CurrentDinoState, State::Idle);
    EXPECT_EQ(rex[0]->mf_Health, 100);
}

TEST_F(HuntTest, ACreatureKilledByTheFirstShotStaysWhereItFell) {
    build();
    // With these two values the alert from the shot could start a charge. The position is taken
    // before the shot, and the 2 s run ends before the corpse's 3 s are over, so any movement
    // after death would show.
    rex[0]->Is_Attack = true;
    rex[0]->Attack_Dist = 3;
    const tf::Vector3 where = rex[0]->transform().position();
    aim_at(*head[0]);
    shoot(); // alerts first, then kills
    run_for(2);
    EXPECT_EQ(rex[0]->transform().position(), where);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::InGame);
}

TEST_F(HuntTest, AChargeReachingThePlayerFailsTheLevelOnce) {
    build();
    for (Dinos_Controller* d : rex) {
        d->Is_Attack = true;
        d->Attack_Dist = 2.5f;
    }
    // Starts the charge without a shot, so both creatures are unhurt and have 15 s to reach the
    // player.
    level->CheckBehaviour();
    run_for(15);
    for (Dinos_Controller* d : rex)
        EXPECT_EQ(d->m_CurrentDinoState, State::Attack);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Fail);
    // The fail also shows on screen: the camera carries a grayscale effect, and it has to be
    // switched on.
    auto* gray = camera->get_component<tf::GrayscaleEffect>();
    ASSERT_NE(gray, nullptr);
    EXPECT_TRUE(gray->enabled());
}

} // namespace
