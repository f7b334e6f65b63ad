// Every gun rig carries its class's shot, ready and reload sounds, and its weapon plays them.
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "hunt/generic_shooter.hpp"
#include "prefabs/gun_rig_prefab.hpp"
#include "scenes/level_data.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

class GunRigSoundsTest : public EngineTest {
protected:
    /// The HUD's scope slot, on its canvas, as the gameplay scenes give it to the rigs.
    tf::GameObject& hud_scope() {
        auto& canvas = tf::GameObject::create("Canvas_PlayArea");
        canvas.add_component<tf::Canvas>();
        return tf::GameObject::create("Scope", &canvas.transform());
    }
};

std::string name_of(const std::shared_ptr<tf::AudioClip>& c) {
    return c ? c->name() : "";
}

} // namespace

TEST_F(GunRigSoundsTest, EachClassHasItsOwnSounds) {
    load("Rigs", [](tf::Scene&) {});
    auto& scope = hud_scope();
    const std::vector<scenes::GunData>& guns = scenes::guns();
    bool saw_sniper = false, saw_assault = false;
    for (size_t i = 0; i < guns.size(); ++i) {
        SCOPED_TRACE(guns[i].name);
        const prefabs::GunRig rig = prefabs::build_gun_rig(static_cast<int>(i + 1), guns[i], scope);
        auto* w = rig.weapon->get_component<genericShooter>();
        ASSERT_NE(w, nullptr);
        const std::string prefix = guns[i].assault ? "Gun_Assault_" : "Gun_Sniper_";
        (guns[i].assault ? saw_assault : saw_sniper) = true;
        EXPECT_EQ(name_of(w->fireSound), prefix + "Fire");
        EXPECT_EQ(name_of(w->readySound), prefix + "Ready");
        EXPECT_EQ(name_of(w->reloadSound), prefix + "Reload");
        // Sounds of a length the index gives, not an empty stand-in.
        EXPECT_GT(w->fireSound->length(), 0.1);
    }
    EXPECT_TRUE(saw_sniper && saw_assault);
}

TEST_F(GunRigSoundsTest, TheReadySoundPlaysWhenTheGunComesUp) {
    load("Rig", [](tf::Scene&) {});
    auto& scope = hud_scope();
    const prefabs::GunRig rig = prefabs::build_gun_rig(1, scenes::guns().front(), scope);
    rig.root->set_active(true);
    step();
    auto* w = rig.weapon->get_component<genericShooter>();
    EXPECT_EQ(name_of(w->myAudioSource->clip()), name_of(w->readySound));
    EXPECT_TRUE(w->myAudioSource->isPlaying());
}
