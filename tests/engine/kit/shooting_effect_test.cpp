// Shooting effect: muzzle particles, light and shot sounds follow the Is_Shooting switch.
#include "support/engine_fixture.hpp"

#include "engine/audio/audio_engine.hpp"
#include "engine/kit/shooting_effect.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"

using namespace tf;

namespace {

class ShootingEffectTest : public tf::test::EngineTest {
protected:
    ShootingEffectTest() {
        GameObject& gun = GameObject::create("Gun");
        GameObject& muzzle = GameObject::create("Muzzle", &gun.transform());
        particles = muzzle.add_component<ParticleSystem>(); // plays on awake
        particles->emission_rate = 0;                       // so counts show the per-frame bursts
        particles->start_lifetime = 100;
        light = GameObject::create("Flash", &gun.transform()).add_component<Light>();
        effect = gun.add_component<ShootingEffect>();
    }

    size_t voices() { return audio_engine().device().voice_count(); }

    ParticleSystem* particles = nullptr;
    Light* light = nullptr;
    ShootingEffect* effect = nullptr;
};

TEST_F(ShootingEffectTest, EmitsFlashesAndSoundsOnlyWhileOn) {
    step();
    // Found its parts, made itself a sound source, and switched the muzzle off.
    ASSERT_EQ(effect->muzzle_particles.size(), 1u);
    EXPECT_EQ(effect->muzzle_light.get(), light);
    ASSERT_NE(effect->audio_source.get(), nullptr);
    EXPECT_FALSE(particles->is_emitting());
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(voices(), 1u); // the source's own voice

    effect->Is_Shooting = true;
    step(3);
    EXPECT_TRUE(particles->is_emitting());
    EXPECT_EQ(particles->particle_count(), 3);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(effect->shots_sounded(), 3);
    EXPECT_EQ(voices(), 4u); // one one-shot a frame, each still sounding (the shot is ~0.4 s)

    effect->Is_Shooting = false;
    step(2);
    EXPECT_FALSE(particles->is_emitting());
    EXPECT_EQ(particles->particle_count(), 3); // made particles live out their lives
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(effect->shots_sounded(), 3);
    EXPECT_EQ(voices(), 4u);

    // Once the shots have died away, the next burst reuses their voices.
    run_for(1);
    effect->Is_Shooting = true;
    step(2);
    EXPECT_EQ(effect->shots_sounded(), 5);
    EXPECT_EQ(voices(), 4u);
    EXPECT_EQ(particles->particle_count(), 5);

    // Switching the component off puts the muzzle out as clearing the switch does.
    effect->set_enabled(false);
    EXPECT_FALSE(particles->is_emitting());
    EXPECT_FALSE(light->enabled());
    step();
    EXPECT_EQ(effect->shots_sounded(), 5);
}

TEST_F(ShootingEffectTest, SoundIntervalSpacesTheShots) {
    dt = 0.05;
    struct Case {
        float interval;
        int frames, shots;
    } cases[] = {{0, 6, 6}, {0.09f, 6, 3}, {0.5f, 6, 1}};
    int total = 0;
    for (const Case& k : cases) {
        effect->sound_interval = k.interval;
        effect->Is_Shooting = true;
        step(k.frames);
        total += k.shots;
        EXPECT_EQ(effect->shots_sounded(), total) << "interval " << k.interval;
        effect->Is_Shooting = false;
        step();
    }
}

TEST_F(ShootingEffectTest, SwitchIsRegisteredByItsName) {
    const Field* f = ClassRegistry::find("ShootingEffect")->find_field("Is_Shooting");
    ASSERT_NE(f, nullptr);
    step();
    ASSERT_TRUE(f->set(effect, "true"));
    step();
    EXPECT_TRUE(particles->is_emitting());
    EXPECT_EQ(f->get(effect), "true");
}

} // namespace
