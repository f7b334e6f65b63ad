// A dinosaur's own positional sounds: footsteps while it walks or runs, its species' roar when it
// attacks, is wounded and dies, each at the right moment and from the right clip.
#include "creatures/creature_sounds.hpp"

#include <functional>
#include <string>

#include "creatures/dinos_controller.hpp"
#include "engine/audio/sound_index.hpp"
#include "engine/platform/resources.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;
using State = Dinos_Controller::Dino_State;

namespace {

class CreatureSoundsTest : public EngineTest {
protected:
    // The sounds component is added after the controller on the same object, and its species is
    // set before the first frame runs. The closing step runs that frame, so the tests read Steps
    // and Voice only after it. The Eat state makes silence the starting point, and each test then
    // moves the creature into the state it needs.
    void build(const char* species) {
        load("Dino", [&](tf::Scene&) {
            auto& go = tf::GameObject::create(species);
            dino = go.add_component<Dinos_Controller>();
            dino->m_CurrentDinoState = State::Eat; // stands: no route to follow
            sounds = go.add_component<CreatureSounds>();
            sounds->species = species;
        });
        step();
    }
    // A source without a clip gives an empty string instead of a null dereference, so the
    // comparison with an expected name fails cleanly.
    std::string clip_of(const tf::AudioSource& s) const { return s.clip() ? s.clip()->name() : ""; }
    Dinos_Controller* dino = nullptr;
    CreatureSounds* sounds = nullptr;
};

} // namespace

TEST_F(CreatureSoundsTest, TheBehaviourDecidesWhatIsHeard) {
    build("Tyrannosaurus");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool steps_playing;
        float steps_pitch;
        bool voice_starts;
        float voice_pitch;
    };
    // The rows are one continuous story about one creature, so their order matters: each starts
    // from the state and health the row before left. The stopped step source keeps its last pitch,
    // which is why 1.6 stays expected after the run, even in silent rows. From a health of 100 the
    // wound of 30 leaves 70, and the 101 that follows kills. A voice_pitch of 0 marks rows where
    // the voice must not start, and it is never compared.
    const Step steps[] = {
        {"eating: silent", [] {}, false, 1, false, 0},
        {"walking: steps", [&] { dino->m_CurrentDinoState = State::Walk; }, true, 1, false, 0},
        {"running: faster steps", [&] { dino->m_CurrentDinoState = State::Run; }, true, 1.6f, false, 0},
        {"standing: no steps", [&] { dino->m_CurrentDinoState = State::Idle; }, false, 1.6f, false, 0},
        {"attacking: the roar", [&] { dino->m_CurrentDinoState = State::Attack; }, false, 1.6f, true, 1},
        {"still attacking: no second roar", [] {}, false, 1.6f, false, 0},
        {"wounded: the roar higher", [&] { dino->ApplyDamage(30, 0); }, false, 1.6f, true, 1.35f},
        {"running wounded", [&] { dino->m_CurrentDinoState = State::Run; }, true, 1.6f, false, 0},
        {"killed: the roar lower, steps stop", [&] { dino->ApplyDamage(101, 0); }, false, 1.6f, true, 0.75f},
        {"a corpse says nothing more", [&] { dino->ApplyDamage(101, 0); }, false, 1.6f, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A voice that started before has had time to end: a start now is this step's.
        sounds->Voice->Stop();
        // The action changes only the creature; the frame after it lets the sounds component
        // notice the change. Checking before that step would see the previous row's sounds.
        s.act();
        step();
        EXPECT_EQ(sounds->Steps->isPlaying(), s.steps_playing);
        EXPECT_FLOAT_EQ(sounds->Steps->pitch(), s.steps_pitch);
        // The step clip is expected in silent rows too, because the source keeps its clip while it
        // is stopped.
        EXPECT_EQ(clip_of(*sounds->Steps), "Sound_DinoWalkGrass");
        EXPECT_EQ(sounds->Voice->isPlaying(), s.voice_starts);
        if (s.voice_starts) {
            EXPECT_EQ(clip_of(*sounds->Voice), "Sound_tirano");
            EXPECT_FLOAT_EQ(sounds->Voice->pitch(), s.voice_pitch);
        }
    }
    // Both are heard from the creature, fading with distance.
    EXPECT_TRUE(sounds->Steps->spatial());
    EXPECT_TRUE(sounds->Voice->spatial());
    EXPECT_FLOAT_EQ(sounds->Voice->min_distance(), CreatureSounds::kNearDistance);
}

TEST_F(CreatureSoundsTest, PausingHoldsTheSteps) {
    build("Raptor");
    dino->m_CurrentDinoState = State::Walk;
    step();
    // This has to hold first: without steps playing before the pause, finding them silent during
    // it would prove nothing.
    ASSERT_TRUE(sounds->Steps->isPlaying());
    // The creature stays in Walk all through, so a time scale of 0 is the only reason for the
    // steps to stop, and restoring 1 must bring them back without a new state change.
    tf::game_time().set_time_scale(0);
    step();
    EXPECT_FALSE(sounds->Steps->isPlaying());
    tf::game_time().set_time_scale(1);
    step();
    EXPECT_TRUE(sounds->Steps->isPlaying());
}

TEST_F(CreatureSoundsTest, EverySpeciesRoarsWithItsOwnIndexedSound) {
    // The index is read from the sounds folder under the engine's resource root, so this test
    // depends on the real data and fails when a roar is renamed in the code but not there.
    const tf::SoundIndex index = tf::SoundIndex::read(engine->resources().root() / "sounds");
    struct Known {
        const char* species;
        const char* roar;
    };
    // The registry's species keep their registry sources; the rest have their own files.
    const Known known[] = {{"Tyrannosaurus", "Sound_tirano"},     {"Triceratops", "Sound_Tric"},
                           {"Stegosaurus", "Sound_Steg"},         {"Parasaurolophus", "Sound_Para"},
                           {"Carnotaurus", "Sound_Carnotaurus"},  {"Raptor", "Roar_Raptor"},
                           {"Ankylosaurus", "Roar_Ankylosaurus"}, {"Brachiosaurus", "Roar_Brachiosaurus"}};
    // The fixed pairs pin the name lookup by itself, before any prefab is involved. The prefab
    // pass below then checks that the species set on each creature leads to an indexed sound.
    for (const Known& k : known)
        EXPECT_EQ(CreatureSounds::roar_name(k.species), k.roar);

    load("Creatures", [](tf::Scene&) {});
    std::vector<std::string> seen;
    // A failed ASSERT_NE leaves only this lambda, not the test. The loop goes on to the next
    // creature, and the one without sounds is missing from the list, so the final count fails as
    // well.
    auto check = [&](tf::GameObject& go) {
        auto* s = go.get_component<CreatureSounds>();
        ASSERT_NE(s, nullptr) << go.name();
        const std::string roar = CreatureSounds::roar_name(s->species);
        EXPECT_NE(index.find(roar), nullptr) << go.name() << " roars with " << roar << ", not in the index";
        // Comparing with the roars gathered so far covers every pair once, since each creature is
        // added only after its own comparison.
        for (const std::string& other : seen)
            EXPECT_NE(other, roar) << go.name() << " shares its roar";
        seen.push_back(roar);
    };
    for (int i = 0; i < 14; ++i)
        if (prefabs::has_dinosaur_prefab(i)) check(engine->instantiate(prefabs::dinosaur_prefab(i)));
    check(engine->instantiate(prefabs::anky_prefab()));
    // Each creature that passes adds one entry, so 13 means twelve from the numbered prefabs and
    // one from the separate ankylosaurus prefab. The count also catches a prefab dropping out of
    // the loop unnoticed.
    EXPECT_EQ(seen.size(), 13u); // every species but the flying reptile
}
