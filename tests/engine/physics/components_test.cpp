// Physics on scene objects: ray casts by tag and mask, triggers, falling bodies, the character.
#include "support/engine_fixture.hpp"

#include "engine/physics/physics.hpp"

using namespace tf;

namespace {

// Records trigger callbacks in call order, each with the name of the other collider. Tests compare
// the whole list, so a repeated or extra callback fails as surely as a missing one.
class TriggerProbe : public Component {
    TF_COMPONENT(TriggerProbe, Component)
public:
    std::vector<std::string> events;
    void on_trigger_enter(Collider& c) override { events.push_back("enter " + c.name()); }
    void on_trigger_exit(Collider& c) override { events.push_back("exit " + c.name()); }
};

} // namespace

TF_REGISTER(TriggerProbe) {}

class PhysicsComponentsTest : public tf::test::EngineTest {
protected:
    // Makes an object whose collider is centred on pos; size is the full edge length, so a box of
    // size 2 at z 10 spans z 9 to 11.
    GameObject& box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0,
                    const std::string& tag = "Untagged") {
        auto& go = GameObject::create(name);
        go.set_layer(layer);
        go.set_tag(tag);
        go.transform().set_position(pos);
        go.add_component<BoxCollider>()->set_size(size);
        return go;
    }
};

TEST_F(PhysicsComponentsTest, RaycastFindsTheNearestColliderByMaskAndDistance) {
    box("Anky_Body", {0, 0, 10}, {2, 2, 2}, 8, "Anky_Body");
    box("Anky_Head", {0, 0, 20}, {1, 1, 1}, 9, "Anky_Head");
    struct Case {
        uint32_t mask;
        float max;
        const char* tag; // nullptr: no hit
        float distance;
    };
    // The body's near face is at 10 - 1 = 9 and the head's at 20 - 0.5 = 19.5. Masking to layer 9
    // lets the ray pass through the nearer body, no box is on layer 3, and a reach of 8.5 ends
    // before the first face.
    const Case cases[] = {
        {all_layers, 1000, "Anky_Body", 9},
        {1u << 9, 1000, "Anky_Head", 19.5f},
        {1u << 3, 1000, nullptr, 0},
        {all_layers, 8.5f, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, c.max, c.mask);
        if (!c.tag) {
            EXPECT_FALSE(hit) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.tag;
        EXPECT_EQ(hit->game_object()->tag(), c.tag);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3);
        // The normal points back against the ray, out of the face that was hit.
        EXPECT_EQ(hit->normal, Vector3(0, 0, -1));
    }
}

TEST_F(PhysicsComponentsTest, MovedAndDisabledCollidersAreSeenByTheNextQuery) {
    auto& target = box("target", {0, 0, 10}, {1, 1, 1});
    target.transform().set_position({5, 0, 10}); // moved by a script, no frame in between
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::raycast({5, 0, 0}, {0, 0, 1}, 100));
    target.set_active(false);
    EXPECT_FALSE(Physics::raycast({5, 0, 0}, {0, 0, 1}, 100));
    // Switched on again first, so that the miss below is due to the destruction and not to the
    // object being inactive.
    target.set_active(true);
    GameObject::destroy(target);
    step();
    EXPECT_FALSE(Physics::raycast({5, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(PhysicsComponentsTest, ABodyGainedAtRunTimeFalls) {
    dt = 0.02;
    // One unit thick and centred at -0.5, so the top surface lies at y 0.
    box("ground", {0, -0.5f, 0}, {50, 1, 50});
    auto& ptera = box("Ptera", {0, 10, 0}, {1, 1, 1});
    step(10);
    EXPECT_FLOAT_EQ(ptera.transform().position().y, 10); // a plain collider stays put
    ptera.add_component<Rigidbody>();
    step(25); // half a second of fall
    float y = ptera.transform().position().y;
    EXPECT_LT(y, 9.0f);
    EXPECT_GT(y, 8.0f); // about 10 - 9.81 * 0.5^2 / 2
    // Four more seconds, well over the 1.4 or so that the whole drop takes. The box then rests
    // with its centre half its height above the ground.
    step(200);
    EXPECT_NEAR(ptera.transform().position().y, 0.5f, 0.05f); // resting on the ground
}

TEST_F(PhysicsComponentsTest, TriggersReportEnterAndExitToBothObjects) {
    dt = 0.02;
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.get_component<BoxCollider>()->set_is_trigger(true);
    auto* zone_probe = zone.add_component<TriggerProbe>();
    auto& mover = box("mover", {-5, 0, 0}, {1, 1, 1});
    // Kinematic, so gravity leaves it alone and it goes only where the test puts it.
    mover.add_component<Rigidbody>()->set_is_kinematic(true);
    auto* mover_probe = mover.add_component<TriggerProbe>();
    step();
    // The zone spans x -1 to 1, so the mover is outside at -5, inside at 0 and outside again at 5.
    // Each position gets its own step, as the middle one must be simulated for the overlap to be
    // noticed.
    mover.transform().set_position({0, 0, 0});
    step();
    mover.transform().set_position({5, 0, 0});
    step();
    EXPECT_EQ(zone_probe->events, (std::vector<std::string>{"enter mover", "exit mover"}));
    EXPECT_EQ(mover_probe->events, (std::vector<std::string>{"enter zone", "exit zone"}));
}

TEST_F(PhysicsComponentsTest, CharacterStandsOnTheGroundAndStopsAtWalls) {
    dt = 0.02;
    box("ground", {0, -0.5f, 0}, {50, 1, 50});
    box("wall", {0, 1, 5}, {10, 2, 1});
    auto& player = GameObject::create("Player");
    player.transform().set_position({0, 0.1f, 0});
    auto* cc = player.add_component<CharacterController>();
    // Asks for far more than the 0.1 gap below the player, so the ground has to cut the move
    // short.
    cc->Move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    // The moves add up to 10 units along z, enough to pass the wall if nothing stopped them. The
    // small downward part keeps the player pressed to the ground.
    for (int i = 0; i < 100; ++i)
        cc->Move({0, -0.01f, 0.1f});
    EXPECT_LT(player.transform().position().z, 4.5f - 0.5f + 0.01f); // wall face minus radius
    // The lower bound shows that the player did walk up to the wall and was not held back earlier.
    EXPECT_GT(player.transform().position().z, 3.5f);
}
