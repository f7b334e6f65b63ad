// What a shot looks like: the ejected case's arc, the scope overlay's layout, and the rule that
// effects never change a hunt.
#include <cmath>
#include <memory>

#include "engine/render/particle_system.hpp"
#include "engine/render/render_scene.hpp"
#include "hunt/hunt_fixture.hpp"
#include "hunt/scope_overlay.hpp"
#include "hunt/shell_casing.hpp"
#include "hunt/shot_effects.hpp"
#include "state/my_game_prefs.hpp"

namespace {

using namespace tf;
using tf::test::HuntTest;

// A backend that draws nothing but has the frame collected and the effects built, as a window does.
struct Drawing : Renderer {
    void render(const RenderScene&) override {}
    bool screenshot(const std::filesystem::path&) override { return false; }
    const char* name() const override { return "drawing"; }
};

class ShellCasingTest : public tf::test::EngineTest {};

TEST_F(ShellCasingTest, FliesAFallingArcFromItsOwnAxesThenGoes) {
    // Turned a quarter right: its +x (out of the gun's side) is world -z, its +z is world +x.
    GameObject& go = GameObject::create("Shell");
    go.transform().set_position({1, 2, 3});
    go.transform().set_rotation(Quaternion::euler(0, 90, 0));
    auto* shell = go.add_component<ShellCasing>();
    shell->velocity = {1.5f, 2, 0.5f};
    shell->gravity = 10;
    shell->lifetime = 0.5f;
    Ref<GameObject> alive = &go;
    step(); // launched at its first update: t = 0
    const Vector3 v{0.5f, 2, -1.5f};
    // Hand-worked: p(t) = (1, 2, 3) + v t - (0, 5 t^2, 0).
    struct Case {
        int frames;
        Vector3 expected;
    } cases[] = {
        {6, {1.05f, 2.15f, 2.85f}}, // t = 0.1
        {12, {1.1f, 2.2f, 2.7f}},   // t = 0.2: still rising (the peak is at t = 0.2)
        {24, {1.2f, 2.0f, 2.4f}},   // t = 0.4: back at the launch height
    };
    int done = 0;
    for (const Case& c : cases) {
        step(c.frames - done);
        done = c.frames;
        ASSERT_TRUE(alive) << c.frames;
        const Vector3 p = go.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.frames;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.frames;
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << c.frames;
    }
    step(7); // t = 0.5: its life is over
    EXPECT_FALSE(alive);
}

TEST(ScopeLayoutTest, TheLensIsACentredSquareAndTheBarsFillTheRest) {
    struct Case {
        Vector2 area;
        float side;
    } cases[] = {
        {{1280, 720}, 720}, {{960, 720}, 720}, {{1680, 720}, 720}, {{720, 720}, 720}, {{720, 1280}, 720},
    };
    for (const Case& c : cases) {
        const ScopeLayout l = scope_layout(c.area);
        EXPECT_FLOAT_EQ(l.lens.width, c.side) << c.area.x << "x" << c.area.y;
        EXPECT_FLOAT_EQ(l.lens.height, c.side);
        EXPECT_FLOAT_EQ(l.lens.center().x, 0);
        EXPECT_FLOAT_EQ(l.lens.center().y, 0);
        // Lens and bars tile the area exactly: the areas add up and every piece stays inside.
        float covered = l.lens.width * l.lens.height;
        for (const Rect& b : l.bars) {
            covered += b.width * b.height;
            EXPECT_GE(b.xmin(), -c.area.x / 2 - 1e-3f);
            EXPECT_LE(b.xmax(), c.area.x / 2 + 1e-3f);
            EXPECT_GE(b.ymin(), -c.area.y / 2 - 1e-3f);
            EXPECT_LE(b.ymax(), c.area.y / 2 + 1e-3f);
            const bool apart = b.xmax() <= l.lens.xmin() + 1e-3f || b.xmin() >= l.lens.xmax() - 1e-3f ||
                               b.ymax() <= l.lens.ymin() + 1e-3f || b.ymin() >= l.lens.ymax() - 1e-3f;
            EXPECT_TRUE(apart || b.width * b.height == 0);
        }
        EXPECT_NEAR(covered, c.area.x * c.area.y, 1e-2f) << c.area.x << "x" << c.area.y;
    }
}

/// Everything a hunt's result is made of.
struct Outcome {
    float health[2] = {};
    int states[2] = {};
    int total = 0, head_shots = 0, body_shots = 0;
    Vector3 rex_at[2];
    std::uint64_t next_random = 0;
};

class ShotEffectsTest : public HuntTest {
protected:
    /// The same short hunt in a fresh engine: a body shot, a shot into the ground, a head shot.
    Outcome hunt(bool effects) {
        engine.reset();
        engine = std::make_unique<Engine>(tf::test::headless_backends());
        engine->random().seed(tf::test::test_seed);
        build(2, 0, true);
        render_scene().set_renderer(std::make_unique<Drawing>());
        if (effects) {
            gun->impactnormal = &shot_effects::impact_mark();
            gun->BloodPart = &shot_effects::blood_burst();
            weapon->shell = &shot_effects::shell_casing();
            shot_effects::add_muzzle_flash(*weapon->muzzle);
        }
        step(40); // the ready clip
        aim_at(*body[0]);
        weapon->fire();
        step(3);
        if (effects) {
            int glowing = 0;
            if (gun->BloodEffect)
                for (ParticleSystem* p : gun->BloodEffect->get_components_in_children<ParticleSystem>())
                    glowing += p->particle_count();
            EXPECT_GT(glowing, 0) << "the blood is really there";
        }
        step(80);
        camera->transform().set_rotation(Quaternion::euler(60, 0, 0));
        weapon->fire();
        step(80);
        aim_at(*head[1]);
        weapon->fire();
        step(240);
        Outcome o;
        for (int i = 0; i < 2; ++i) {
            o.health[i] = rex[i]->mf_Health;
            o.states[i] = static_cast<int>(rex[i]->m_CurrentDinoState);
            o.rex_at[i] = rex[i]->transform().position();
        }
        o.total = level->mi_TotalTargets;
        o.head_shots = MyGamePrefs::Count_HeadShot;
        o.body_shots = MyGamePrefs::Count_BodyShot;
        o.next_random = engine->random().next_u64();
        return o;
    }
};

TEST_F(ShotEffectsTest, AHuntEndsTheSameWithEffectsAsWithout) {
    const Outcome plain = hunt(false);
    const Outcome shown = hunt(true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(plain.health[i], shown.health[i]) << i;
        EXPECT_EQ(plain.states[i], shown.states[i]) << i;
        EXPECT_EQ(plain.rex_at[i], shown.rex_at[i]) << i;
    }
    EXPECT_EQ(plain.total, shown.total);
    EXPECT_EQ(plain.head_shots, shown.head_shots);
    EXPECT_EQ(plain.body_shots, shown.body_shots);
    EXPECT_EQ(plain.next_random, shown.next_random) << "effects drew from the game's random numbers";
    // The hunt did happen: the head shot killed the second Rex and the first one bled.
    EXPECT_EQ(shown.head_shots, 1);
    EXPECT_LT(shown.health[0], 100);
}

TEST_F(ShotEffectsTest, MarksAndBloodLeaveAfterAFewSecondsAndHeadlessRunsGetNoParticles) {
    build(2, 0, true);
    gun->impactnormal = &shot_effects::impact_mark();
    gun->BloodPart = &shot_effects::blood_burst();
    aim_at(*body[0]);
    gun->fire();
    camera->transform().set_rotation(Quaternion::euler(60, 0, 0));
    gun->fire();
    Ref<GameObject> blood = gun->BloodEffect.get(), mark = gun->decal.get();
    ASSERT_TRUE(blood && mark);
    EXPECT_EQ(mark->name(), "BulletShot");
    EXPECT_TRUE(blood->get_components_in_children<ParticleSystem>(true).empty());
    EXPECT_TRUE(mark->get_components_in_children<ParticleSystem>(true).empty());
    run_for(2.9);
    EXPECT_TRUE(blood && mark);
    run_for(0.2);
    EXPECT_FALSE(blood);
    EXPECT_TRUE(mark);
    run_for(3);
    EXPECT_FALSE(mark);
}

} // namespace
