// Model files: what the loader accepts, what it refuses (with the line), and the skeleton it builds.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "engine/scene/game_object.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

// Two bones, a triangle on each; the second vertex is shared half and half.
constexpr const char* kGood = R"(# a comment
tfmodel 1
name Pair
bones 2
bone Root -1 0 0 0
bone Tip 0 0 1 0   # trailing comments too
vertices 3
v 0 0 0  0 0 -1  1 0 0  0 1 1 0 0 0 0 0
v 1 1 0  0 0 -1  0 1 0  0 1 1 1 0 0 0 0
v 0 2 0  0 0 -2  0 0 1  1 2 0 0 0 0 0 0
triangles 1
t 0 1 2
end
)";

// Replaces only the first match, in a copy, so the base text stays good for the next case. The
// expectation does not stop the test: if the text is not found, replace throws for the npos
// position.
std::string with(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ModelFile, AGoodFileGivesItsMeshAndBones) {
    std::string error;
    auto m = parse_model(kGood, error);
    // A null result means failure, and then error holds the reason; stopping here keeps the lines
    // below from using a null model.
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "Pair");
    ASSERT_EQ(m->bones.size(), 2u);
    // A parent is the index of an earlier bone, and the root has -1.
    EXPECT_EQ(m->bones[1].parent, 0);
    EXPECT_EQ(m->bones[1].head, Vector3(0, 1, 0));
    EXPECT_EQ(m->bone_index("Tip"), 1);
    // -1 means that no bone has this name, so callers must check before using the result as an
    // index.
    EXPECT_EQ(m->bone_index("Nope"), -1);
    ASSERT_TRUE(m->mesh->valid());
    EXPECT_EQ(m->mesh->triangle_count(), 1u);
    // Weights are scaled to sum 1 (1 + 1 -> 0.5 each; 2 -> 1); normals to unit length.
    EXPECT_FLOAT_EQ(m->mesh->bone_weights[1].weight[0], 0.5f);
    EXPECT_FLOAT_EQ(m->mesh->bone_weights[1].weight[1], 0.5f);
    EXPECT_FLOAT_EQ(m->mesh->bone_weights[2].weight[0], 1.0f);
    EXPECT_EQ(m->mesh->normals[2], Vector3(0, 0, -1));
    // The largest x comes from the second vertex and the largest y from the third, giving (1, 2,
    // 0).
    EXPECT_EQ(m->mesh->bounds.max(), Vector3(1, 2, 0));
}

TEST(ModelFile, BadFilesNameTheLineAndTheFault) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const std::string g = kGood;
    const Case cases[] = {
        {"empty", "", "line 0: the file ends where 'tfmodel' was expected"},
        {"other version", with(g, "tfmodel 1", "tfmodel 2"), "line 2: version 2 is not known"},
        {"too many bones", with(g, "bones 2", "bones 65"),
         "line 4: bones must be a whole number from 0 to 64"},
        {"forward parent", with(g, "bone Root -1", "bone Root 1"), "line 5: bone Root: the parent must be"},
        {"same name", with(g, "bone Tip 0", "bone Root 0"), "line 6: bone Root is named twice"},
        {"not a number", with(g, "v 1 1 0", "v 1 x 0"), "line 9: 'x' is not a number"},
        {"infinite", with(g, "v 1 1 0", "v 1 inf 0"), "line 9: 'inf' is not a number"},
        {"short row", with(g, "v 1 1 0  0 0 -1  0 1 0  0 1 1 1 0 0 0 0", "v 1 1 0"),
         "line 9: 'v' takes 17 values, found 3"},
        {"colour", with(g, "0 1 0  0 1 1 1", "0 1.5 0  0 1 1 1"), "line 9: colours run from 0 to 1"},
        {"no normal", with(g, "v 0 0 0  0 0 -1", "v 0 0 0  0 0 0"), "line 8: the normal has no length"},
        {"bone index", with(g, "0 1 1 1 0 0 0 0", "0 1 2 1 0 0 0 0"),
         "line 9: bone index '2' is not one of the 2 bones"},
        {"negative weight", with(g, "1 2 0 0 0 0 0 0", "1 -2 0 0 0 0 0 0"), "line 10: weight '-2'"},
        {"weightless", with(g, "1 2 0 0 0 0 0 0", "1 0 0 0 0 0 0 0"), "line 10: the vertex weighs nothing"},
        {"corner", with(g, "t 0 1 2", "t 0 1 3"), "line 12: corner '3' is not one of the 3 vertices"},
        {"missing end", with(g, "end\n", ""), "line 12: the file ends where 'end' was expected"},
        {"after end", g + "v 1 2 3\n", "line 14: text after 'end'"},
        {"wrong keyword", with(g, "triangles 1", "faces 1"), "line 11: 'triangles' expected, found 'faces'"},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so a message from the previous case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(parse_model(c.text, error)) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

class ModelLoadTest : public test::EngineTest {};

TEST_F(ModelLoadTest, AMissingModelIsReportedAndStandsInAsAPlaceholder) {
    test::ExpectBadData bad;
    // A failed load still returns a model with a valid mesh, so callers can use the result without
    // a null check and ask placeholder if they care.
    auto m = load_model(*engine, "NoSuchCreature");
    EXPECT_TRUE(m->placeholder);
    ASSERT_TRUE(m->mesh && m->mesh->valid());
    EXPECT_GT(m->mesh->triangle_count(), 0u);
    EXPECT_TRUE(bad.any_contains("NoSuchCreature"));
    // A name that leaves the content folder ends in a placeholder too, but with a different report
    // from a missing file.
    auto escape = load_model(*engine, "../secrets");
    EXPECT_TRUE(escape->placeholder);
    EXPECT_TRUE(bad.any_contains("not a valid content name"));
}

TEST_F(ModelLoadTest, EveryGeneratedModelLoadsAndIsSharedBetweenUsers) {
    const char* names[] = {"Ankylosaurus", "Brachiosaurus", "Compsognathus",   "Dilophosaurus", "Dimetrodon",
                           "Oviraptor",    "Pterosaur",     "Raptor",          "Tyrannosaurus", "Spinosaurus",
                           "Stegosaurus",  "Triceratops",   "Parasaurolophus", "Carnotaurus",   "TreePine",
                           "TreeOak",      "Bush",          "BushDry",         "GrassTuft",     "GrassDry",
                           "Cactus",       "Boulder",       "RockDesert",      "Rifle"};
    for (const char* n : names) {
        auto m = load_model(*engine, n);
        EXPECT_FALSE(m->placeholder) << n;
        EXPECT_TRUE(m->mesh->valid()) << n;
        // Loading the same name again must give back the mesh of the first load, not one built
        // anew.
        EXPECT_EQ(load_model(*engine, n)->mesh, m->mesh) << n;
    }
    // The creatures share one skeleton layout (content/README.md lists it).
    auto rex = load_model(*engine, "Tyrannosaurus");
    auto comp = load_model(*engine, "Compsognathus");
    // Must stop the test on a mismatch, because the loop indexes both lists by the first one's
    // size.
    ASSERT_EQ(rex->bones.size(), comp->bones.size());
    for (size_t i = 0; i < rex->bones.size(); ++i)
        EXPECT_EQ(rex->bones[i].name, comp->bones[i].name);
    // Zero is a valid bone index, so found means at least 0.
    EXPECT_GE(rex->bone_index("Head"), 0);
    EXPECT_GE(rex->bone_index("Tail3"), 0);
}

TEST_F(ModelLoadTest, AttachedSkeletonRestsWhereTheMeshWasBound) {
    std::string error;
    auto m = parse_model(kGood, error);
    ASSERT_TRUE(m) << error;
    auto& go = GameObject::create("Creature");
    // The object is moved off the origin before attaching, so a skeleton placed in world space
    // instead of under the object would show up.
    go.transform().set_position({5, 0, 0});
    auto& r = attach_model(go, *m);
    // The pointer form of the cast gives null, not an exception, if the renderer is of another
    // kind. This model has bones, so a skinned renderer is expected.
    auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r);
    ASSERT_TRUE(skinned);
    ASSERT_EQ(skinned->bones.size(), 2u);
    EXPECT_EQ(skinned->bones[1]->name(), "Tip");
    // Tip's head at (0, 1, 0) plus the object's position (5, 0, 0).
    EXPECT_EQ(skinned->bones[1]->transform().position(), Vector3(5, 1, 0));
    // At rest every skin matrix is the object's own pose: the mesh sits as it was made.
    std::vector<Matrix4x4> skin;
    // A skin matrix must take out the bone's own rest offset. Using Tip's plain pose instead would
    // send (0, 2, 0) to (5, 3, 0), one unit too high.
    skinned->skin_matrices(skin);
    // One matrix per bone, in a list the call fills.
    ASSERT_EQ(skin.size(), 2u);
    for (const Matrix4x4& s : skin)
        EXPECT_EQ(s.multiply_point3x4({0, 2, 0}), Vector3(5, 2, 0));
}

} // namespace
} // namespace tf
