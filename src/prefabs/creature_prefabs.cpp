#include "prefabs/creature_prefabs.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "creatures/anky_cs_dino.hpp"
#include "creatures/creature_sounds.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/fight_dino_controller.hpp"
#include "creatures/obj3_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/prefab_parts.hpp"

namespace prefabs {
namespace {

using parts::box;
using parts::clip;
using parts::euler_track;
using parts::position_track;
using tf::Vector3;

struct Species {
    int index;
    const char* name;   ///< object name of the root
    const char* prefix; ///< collider tag prefix
    float size;         ///< body length in units
    bool head;
    tf::Color color;
};

constexpr std::array<Species, 12> kSpecies = {{
    {1, "Brachiosaurus", "Brach", 6.0f, true, {0.55f, 0.6f, 0.45f}},
    {2, "Compsognathus", "Comp", 0.8f, true, {0.5f, 0.55f, 0.3f}},
    {3, "Dilophosaurus", "Dilo", 2.2f, true, {0.6f, 0.5f, 0.3f}},
    {4, "Dimetrodon", "Dime", 1.8f, false, {0.6f, 0.35f, 0.25f}},
    {5, "Oviraptor", "Ovi", 1.4f, true, {0.45f, 0.45f, 0.5f}},
    {7, "Raptor", "Rap", 1.6f, true, {0.5f, 0.42f, 0.3f}},
    {8, "Tyrannosaurus", "Rex", 4.0f, true, {0.4f, 0.35f, 0.28f}},
    {9, "Spinosaurus", "Spino", 4.2f, true, {0.45f, 0.3f, 0.25f}},
    {10, "Stegosaurus", "Steg", 3.2f, true, {0.4f, 0.5f, 0.35f}},
    {11, "Triceratops", "Tric", 3.0f, true, {0.55f, 0.45f, 0.35f}},
    {12, "Parasaurolophus", "Para", 3.0f, true, {0.5f, 0.5f, 0.4f}},
    {13, "Carnotaurus", "Carnotaurus", 3.4f, true, {0.6f, 0.3f, 0.25f}},
}};

const Species* species_entry(int index) {
    for (const Species& s : kSpecies)
        if (s.index == index) return &s;
    return nullptr;
}

// --- clip helpers -------------------------------------------------------------------------

/// A swing about x: 0 -> +a -> 0 -> -a -> 0 over `len` (offset by half a cycle when `opposite`).
tf::Track swing(std::string path, float len, float a, bool opposite, Vector3 axis = {1, 0, 0}) {
    const float s = opposite ? -a : a;
    return euler_track(
        std::move(path),
        {{0, {}}, {len * 0.25f, axis * s}, {len * 0.5f, {}}, {len * 0.75f, axis * -s}, {len, {}}});
}

// --- the models over the box skeletons ---------------------------------------------------

/// Which animated object of a prefab carries the model's bone of this name (null: stays where the
/// model put it).
using BoneHost = std::function<tf::GameObject*(std::string_view bone)>;

/// A skeleton's model: the "Model" object and what it shows (both null when the boxes stay).
struct Dressed {
    tf::GameObject* holder = nullptr;
    std::shared_ptr<const tf::Model> model;
};

/// Dresses a box skeleton in the species' model: a "Model" object under `under`, scaled so that the
/// model's hips stand at `hip_height` above `under` (its feet then on the ground), whose bones are
/// handed to the animated boxes so that the clips move the skin; the boxes stop drawing. Colliders
/// and tags are left alone. A missing model keeps the boxes visible, so the creature still shows
/// where it stands. `lift` moves the model up, for a body whose hips are not above its origin.
Dressed dress_in_model(tf::GameObject& root, tf::Transform& under, const char* model_name, float hip_height,
                       const BoneHost& host, float lift = 0) {
    auto model = tf::load_model(root.engine(), model_name);
    if (!model || model->placeholder || model->bones.empty()) return {};
    const std::vector<tf::MeshRenderer*> boxes = root.get_components_in_children<tf::MeshRenderer>(true);
    auto& holder = tf::GameObject::create("Model", &under);
    const float hips = model->bones.front().head.y;
    const float scale = hips > 0.01f ? hip_height / hips : 1.0f;
    holder.transform().set_local_scale({scale, scale, scale});
    holder.transform().set_local_position({0, lift, 0});
    auto& skin = static_cast<tf::SkinnedMeshRenderer&>(tf::attach_model(holder, *model));
    // Handing the bones over keeps their world pose, so the bind pose still matches.
    for (const tf::Ref<tf::GameObject>& bone : skin.bones) {
        tf::GameObject* to = bone ? host(bone->name()) : nullptr;
        if (to) bone->transform().set_parent(&to->transform());
    }
    for (tf::MeshRenderer* box : boxes)
        box->set_enabled(false);
    return {&holder, model};
}

/// The model's vertices that these bones mostly move, in model space.
std::vector<tf::Vector3> part_vertices(const Dressed& d, std::initializer_list<std::string_view> bones) {
    std::vector<tf::Vector3> out;
    if (!d.model || !d.model->mesh) return out;
    std::vector<bool> wanted(d.model->bones.size(), false);
    for (std::string_view b : bones)
        if (int i = d.model->bone_index(b); i >= 0) wanted[static_cast<size_t>(i)] = true;
    const tf::Mesh& mesh = *d.model->mesh;
    for (size_t v = 0; v < mesh.positions.size() && v < mesh.bone_weights.size(); ++v) {
        const tf::BoneWeight& w = mesh.bone_weights[v];
        if (w.weight[0] < 0.5f || w.index[0] >= wanted.size() || !wanted[w.index[0]]) continue;
        out.push_back(mesh.positions[v]);
    }
    return out;
}

/// A model-space point where the model was put, in `in`'s space.
tf::Vector3 model_point_in(const Dressed& d, tf::Vector3 p, const tf::Transform& in) {
    return in.inverse_transform_point(d.holder->transform().transform_point(p));
}

/// The dinosaur skeleton's box that moves each model bone.
tf::GameObject* dinosaur_bone_host(tf::GameObject& skeleton, std::string_view bone) {
    auto at = [&](std::string_view path) -> tf::GameObject* {
        tf::Transform* t = skeleton.transform().find(std::string(path));
        return t ? &t->game_object() : nullptr;
    };
    if (bone == "Hips" || bone == "Spine" || bone == "Chest") return at("Body");
    if (bone == "Neck") return at("Body/Neck");
    if (bone == "Head" || bone == "Jaw") return at("Body/Neck/Head");
    if (bone.starts_with("Tail")) return at("Body/Tail");
    // The model's left side is +x, where the boxes' "R" legs stand.
    const bool plus_x = bone.ends_with(".L");
    if (bone.starts_with("Thigh") || bone.starts_with("Shin") || bone.starts_with("Foot"))
        return at(plus_x ? "Body/Leg_BR" : "Body/Leg_BL");
    if (bone.starts_with("Arm") || bone.starts_with("Forearm"))
        return at(plus_x ? "Body/Leg_FR" : "Body/Leg_FL");
    return nullptr;
}

tf::GameObject* find_object(tf::GameObject& root, std::string_view path) {
    tf::Transform* t = root.transform().find(path);
    return t ? &t->game_object() : nullptr;
}

// --- the dinosaur skeleton ----------------------------------------------------------------

constexpr const char* kBody = "Skeleton/Body";
const std::string kNeck = std::string(kBody) + "/Neck";
const std::string kHead = kNeck + "/Head";
const std::string kTail = std::string(kBody) + "/Tail";
const std::string kLegs[4] = {std::string(kBody) + "/Leg_FL", std::string(kBody) + "/Leg_FR",
                              std::string(kBody) + "/Leg_BL", std::string(kBody) + "/Leg_BR"};

std::vector<tf::Track> legs(float len, float a) {
    return {swing(kLegs[0], len, a, false), swing(kLegs[1], len, a, true), swing(kLegs[2], len, a, true),
            swing(kLegs[3], len, a, false)};
}

/// The neck's pitch at rest in the eating clip (it bobs 10 degrees lower), unless a species' head
/// would go into the ground there.
constexpr float kEatNeck = 50;

/// How far a dead dinosaur of the shared controller is lifted as it rolls onto its side.
constexpr float kDeathLift = 0.5f;

std::shared_ptr<tf::AnimatorController> make_dinosaur_animator(float eat_neck, float death_lift) {
    auto c = std::make_shared<tf::AnimatorController>();
    c->add_parameter("AnimCount", tf::ParameterType::Int);
    std::vector<tf::Track> walk = legs(1.0f, 25), run = legs(0.5f, 45);
    walk.push_back(swing(kTail, 1.0f, 8, false, {0, 1, 0}));
    run.push_back(position_track("Skeleton", {{0, {0, 0, 0}},
                                              {0.125f, {0, 0.15f, 0}},
                                              {0.25f, {0, 0, 0}},
                                              {0.375f, {0, 0.15f, 0}},
                                              {0.5f, {0, 0, 0}}}));
    run.push_back(euler_track(kNeck, {{0, {20, 0, 0}}, {0.5f, {20, 0, 0}}}));
    // In Dino_State order: the state number is the value of "AnimCount" that enters it.
    const tf::Clip clips[] = {
        clip("Idle", 2.0f, true, {euler_track(kNeck, {{0, {}}, {1.0f, {-6, 0, 0}}, {2.0f, {}}})}),
        clip("Walk", 1.0f, true, walk),
        clip("Run", 0.5f, true, run),
        clip("Hurt", 0.5f, false, {euler_track(kBody, {{0, {}}, {0.15f, {0, 0, 15}}, {0.5f, {}}})}),
        clip("Attack", 0.8f, true,
             {euler_track(kNeck, {{0, {}}, {0.3f, {35, 0, 0}}, {0.5f, {-10, 0, 0}}, {0.8f, {}}}),
              euler_track(kHead, {{0, {}}, {0.3f, {-20, 0, 0}}, {0.8f, {}}})}),
        clip("HeadShot_Dead", 0.6f, false,
             {euler_track("Skeleton", {{0, {}}, {0.6f, {0, 0, 90}}}),
              position_track("Skeleton", {{0, {}}, {0.6f, {0, death_lift, 0}}}),
              euler_track(kNeck, {{0, {}}, {0.6f, {50, 0, 0}}})}),
        clip("Normal_Dead", 1.5f, false,
             {euler_track("Skeleton", {{0, {}}, {0.5f, {10, 0, 0}}, {1.5f, {0, 0, -90}}}),
              position_track("Skeleton", {{0, {}}, {1.5f, {0, death_lift, 0}}}),
              swing(kLegs[0], 1.5f, 30, false), swing(kLegs[2], 1.5f, 30, true)}),
        clip("Eat", 2.0f, true,
             {euler_track(kNeck,
                          {{0, {eat_neck, 0, 0}}, {1.0f, {eat_neck + 10, 0, 0}}, {2.0f, {eat_neck, 0, 0}}}),
              euler_track(kHead, {{0, {}}, {0.5f, {15, 0, 0}}, {1.0f, {}}, {1.5f, {15, 0, 0}}, {2.0f, {}}})}),
    };
    for (const tf::Clip& k : clips)
        c->add_state(k.name, k);
    for (int i = 0; i < 8; ++i) {
        auto& t = c->add_any_state_transition(clips[i].name);
        t.duration = 0.15f;
        t.can_transition_to_self = false;
        c->add_condition(t, "AnimCount", tf::ConditionMode::Equals, static_cast<float>(i));
    }
    return c;
}

/// A dinosaur's box skeleton: the boxes that carry the rifle's colliders, and its model.
struct Skeleton {
    tf::GameObject* body = nullptr;
    tf::GameObject* head = nullptr;
    Dressed dressed;
};

/// The box skeleton of a dinosaur (body length `s.size`), dressed in its model.
Skeleton build_skeleton(tf::GameObject& root, const Species& s) {
    const float len = s.size;
    const float h = len * 0.35f; // hip height
    auto& skeleton = tf::GameObject::create("Skeleton", &root.transform());
    auto& body =
        box("Body", &skeleton.transform(), {0, h, 0}, {len * 0.35f, len * 0.3f, len * 0.6f}, s.color);
    const Vector3 leg_size{len * 0.08f, h, len * 0.08f};
    const float lx = len * 0.13f, lz = len * 0.2f;
    const Vector3 leg_at[4] = {
        {-lx, -h * 0.5f, lz}, {lx, -h * 0.5f, lz}, {-lx, -h * 0.5f, -lz}, {lx, -h * 0.5f, -lz}};
    const char* leg_names[4] = {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR"};
    for (int i = 0; i < 4; ++i)
        box(leg_names[i], &body.transform(), leg_at[i], leg_size, s.color);
    box("Tail", &body.transform(), {0, 0, -len * 0.5f}, {len * 0.1f, len * 0.1f, len * 0.45f}, s.color);
    auto& neck = box("Neck", &body.transform(), {0, len * 0.15f, len * 0.3f},
                     {len * 0.1f, len * 0.1f, len * 0.25f}, s.color);
    // Every species has a head to animate; only those with a head collider can be shot in it.
    tf::GameObject* head = &box("Head", &neck.transform(), {0, len * 0.05f, len * 0.18f},
                                {len * 0.15f, len * 0.15f, len * 0.2f}, s.color);
    Dressed dressed =
        dress_in_model(root, skeleton.transform(), s.name, h,
                       [&skeleton](std::string_view bone) { return dinosaur_bone_host(skeleton, bone); });
    return {&body, head, dressed};
}

/// The rifle's colliders on the body and head boxes, sat on the parts of the model they stand for
/// (so a shot at the head the player sees is a head shot): the body box round the trunk, the head
/// sphere round the skull; sizes from the body length where the model is missing.
void add_hit_colliders(const Skeleton& k, const Species& s) {
    k.body->set_tag(std::string(s.prefix) + "_Body");
    auto* trunk = k.body->add_component<tf::BoxCollider>();
    trunk->set_size({s.size * 0.35f, s.size * 0.3f, s.size * 0.6f});
    const std::vector<tf::Vector3> trunk_at = part_vertices(k.dressed, {"Hips", "Spine", "Chest"});
    if (!trunk_at.empty()) {
        tf::Bounds b{model_point_in(k.dressed, trunk_at.front(), k.body->transform()), {}};
        for (const tf::Vector3& p : trunk_at)
            b.encapsulate(model_point_in(k.dressed, p, k.body->transform()));
        trunk->set_center(b.center);
        trunk->set_size(b.size());
    }
    if (!s.head) return;
    k.head->set_tag(std::string(s.prefix) + "_Head");
    auto* skull = k.head->add_component<tf::SphereCollider>();
    skull->set_radius(s.size * 0.1f);
    // The skull runs from the head bone forward to the snout, the head's foremost point (models face
    // +z; crests, horns and frills do not reach past the snout): the sphere keeps its size and sits
    // round the skull's middle.
    const std::vector<tf::Vector3> head_at = part_vertices(k.dressed, {"Head", "Jaw"});
    if (head_at.empty()) return;
    const int head_bone = k.dressed.model->bone_index("Head");
    if (head_bone < 0) return;
    tf::Vector3 snout = head_at.front();
    for (const tf::Vector3& p : head_at)
        if (p.z > snout.z) snout = p;
    const tf::Vector3 back = model_point_in(
        k.dressed, k.dressed.model->bones[static_cast<size_t>(head_bone)].head, k.head->transform());
    const tf::Vector3 tip = model_point_in(k.dressed, snout, k.head->transform());
    skull->set_center((back + tip) * 0.5f);
}

/// How far the neck may bow while this skeleton eats: the deepest pitch, in steps of 5 degrees up to
/// kEatNeck, at which the lowest point of the eating clip (neck 10 degrees lower, head nodded 15)
/// keeps the top half of the skull above the ground its feet stand on, so an eating dinosaur can
/// still be shot in the head.
float eating_neck_pitch(const tf::Transform& creature, const Skeleton& k, float skull_radius,
                        Vector3 skull_centre) {
    tf::Transform& neck = k.head->transform().parent() ? *k.head->transform().parent() : k.head->transform();
    tf::Transform& head = k.head->transform();
    const Vector3 rest_neck = neck.local_euler_angles(), rest_head = head.local_euler_angles();
    float pitch = 0;
    for (float p = kEatNeck; p > 0; p -= 5) {
        neck.set_local_euler_angles({p + 10, 0, 0});
        head.set_local_euler_angles({15, 0, 0});
        const float above = creature.inverse_transform_point(head.transform_point(skull_centre)).y;
        if (above >= skull_radius * 0.5f) {
            pitch = p;
            break;
        }
    }
    neck.set_local_euler_angles(rest_neck);
    head.set_local_euler_angles(rest_head);
    return pitch;
}

/// The dinosaur controller whose eating clip bows the neck by `eat_neck` and whose deaths lift the
/// body by `death_lift`, one per pair (lifts in whole centimetres).
std::shared_ptr<const tf::AnimatorController> dinosaur_animator_for(float eat_neck, float death_lift) {
    static std::map<std::pair<int, int>, std::shared_ptr<const tf::AnimatorController>> made;
    const int lift_cm = static_cast<int>(std::lround(death_lift * 100));
    auto& c = made[{static_cast<int>(eat_neck), lift_cm}];
    if (!c)
        c = eat_neck == kEatNeck && lift_cm == std::lround(kDeathLift * 100)
                ? dinosaur_animator()
                : make_dinosaur_animator(eat_neck, static_cast<float>(lift_cm) / 100);
    return c;
}

/// The controller for this skeleton: its head eats above the ground, and when it dies it rolls onto
/// its side about its feet, so it is lifted by half its trunk's width to lie on the ground rather
/// than half in it.
std::shared_ptr<const tf::AnimatorController> animator_for(const tf::GameObject& creature, const Skeleton& k,
                                                           const Species& s) {
    const auto* trunk = k.body->get_component<tf::BoxCollider>();
    const float lift = 0.5f * (trunk ? trunk->size().x : s.size * 0.3f);
    float pitch = kEatNeck;
    if (s.head) {
        const auto* skull = k.head->get_component<tf::SphereCollider>();
        const float radius = skull ? skull->radius() : s.size * 0.1f;
        const Vector3 centre = skull ? skull->center() : Vector3::zero();
        pitch = eating_neck_pitch(creature.transform(), k, radius, centre);
    }
    return dinosaur_animator_for(pitch, lift);
}

tf::GameObject& build_dinosaur(const Species& s, tf::Transform* parent) {
    // What the behaviour reads every frame (the root, its animator and controller) is made first,
    // so it lies together in memory ahead of the skeleton's many objects.
    auto& root = tf::GameObject::create(s.name, parent);
    auto* animator = root.add_component<tf::Animator>();
    auto* dino = root.add_component<Dinos_Controller>();
    dino->mf_WalkSpeed = 1.5f;
    dino->mf_RunSpeed = 3;
    dino->Attack_Dist = 4;
    const Skeleton skeleton = build_skeleton(root, s);
    add_hit_colliders(skeleton, s);
    animator->set_controller(animator_for(root, skeleton, s));
    root.add_component<tf::MiniMapMarker>();
    root.add_component<CreatureSounds>()->species = s.name;
    return root;
}

std::vector<tf::Prefab>
make_species_prefabs(const char* kind, std::function<tf::GameObject&(const Species&, tf::Transform*)> build) {
    std::vector<tf::Prefab> out(14);
    for (const Species& s : kSpecies) {
        out[static_cast<size_t>(s.index)].name = std::string(s.name) + kind;
        out[static_cast<size_t>(s.index)].build = [&s, build](tf::Transform* parent) -> tf::GameObject& {
            return build(s, parent);
        };
    }
    return out;
}

const tf::Prefab& species_prefab(const std::vector<tf::Prefab>& table, int species) {
    const size_t i = has_dinosaur_prefab(species) ? static_cast<size_t>(species) : 8;
    return table[i];
}

// --- the flying reptile -------------------------------------------------------------------

std::shared_ptr<tf::AnimatorController> make_ptera_animator() {
    auto c = std::make_shared<tf::AnimatorController>();
    c->add_parameter("PteraCount", tf::ParameterType::Int);
    c->add_state("Fly", clip("Fly", 0.6f, true,
                             {swing("Body/Wing_L", 0.6f, 35, false, {0, 0, 1}),
                              swing("Body/Wing_R", 0.6f, 35, true, {0, 0, 1})}));
    c->add_state("Dead", clip("Dead", 0.5f, false,
                              {euler_track("Body/Wing_L", {{0, {}}, {0.5f, {0, 0, -70}}}),
                               euler_track("Body/Wing_R", {{0, {}}, {0.5f, {0, 0, 70}}}),
                               euler_track("Body", {{0, {}}, {0.5f, {40, 0, 0}}})}));
    for (int i = 0; i < 2; ++i) {
        auto& t = c->add_any_state_transition(i == 0 ? "Fly" : "Dead");
        t.can_transition_to_self = false;
        t.duration = 0.1f;
        c->add_condition(t, "PteraCount", tf::ConditionMode::Equals, static_cast<float>(i));
    }
    return c;
}

/// The reptile's model keeps its own size: hips this high.
constexpr float kPteraHips = 0.35f;

tf::GameObject& build_ptera(tf::Transform* parent) {
    const tf::Color color{0.45f, 0.35f, 0.3f};
    auto& root = tf::GameObject::create("Pteranodon", parent);
    root.set_tag("Ptera");
    auto& body = box("Body", &root.transform(), {}, {0.5f, 0.4f, 1.4f}, color);
    box("Wing_L", &body.transform(), {-1.1f, 0, 0}, {1.8f, 0.05f, 0.7f}, color);
    box("Wing_R", &body.transform(), {1.1f, 0, 0}, {1.8f, 0.05f, 0.7f}, color);
    box("Head", &body.transform(), {0, 0.15f, 0.9f}, {0.2f, 0.2f, 0.6f}, color);
    // The reptile's body hangs at its origin; its wings are the model's arms.
    dress_in_model(
        root, root.transform(), "Pterosaur", kPteraHips,
        [&root](std::string_view bone) {
            if (bone.starts_with("Arm") || bone.starts_with("Forearm"))
                return find_object(root, bone.ends_with(".L") ? "Body/Wing_R" : "Body/Wing_L");
            if (bone == "Neck" || bone == "Head" || bone == "Jaw") return find_object(root, "Body/Head");
            return find_object(root, "Body");
        },
        -kPteraHips);
    // The collider sits on the root, beside the rigid body the reptile gains when it dies.
    root.add_component<tf::BoxCollider>()->set_size({3.6f, 0.5f, 1.4f});
    auto* route = root.add_component<tf::SplineController>();
    route->wrap_mode = tf::SplineWrapMode::Loop;
    route->closed = true;
    route->time_by_length = true;
    route->ride_time = 20;
    root.add_component<tf::Animator>()->set_controller(ptera_animator());
    root.add_component<tf::MiniMapMarker>();
    root.add_component<Ptera_Controller>()->mf_PteraHeath = 100;
    return root;
}

// --- the Ankylosaurus ---------------------------------------------------------------------

constexpr const char* kAnkyBones[14] = {
    "Anky/root/pelvis/tail0",
    "Anky/root/pelvis/tail0/tail1",
    "Anky/root/pelvis/tail0/tail1/tail2",
    "Anky/root/pelvis/tail0/tail1/tail2/tail3",
    "Anky/root/pelvis/tail0/tail1/tail2/tail3/tail4",
    "Anky/root/pelvis/tail0/tail1/tail2/tail3/tail4/tail5",
    "Anky/root/spine0",
    "Anky/root/spine0/spine1",
    "Anky/root/spine0/spine1/spine2",
    "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0",
    "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1",
    "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2",
    "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2/neck3",
    "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2/neck3/head",
};
constexpr const char* kAnkyLegs[4] = {"Anky/root/leg_fl", "Anky/root/leg_fr", "Anky/root/pelvis/leg_bl",
                                      "Anky/root/pelvis/leg_br"};

/// A state's clip: every bent bone keyed (rest pose unless `bones` says otherwise), plus `extra`.
tf::Clip anky_clip(std::string name, float len, bool loop, std::vector<tf::Track> extra, float tail_sway = 0,
                   float neck_pitch = 0) {
    std::vector<tf::Track> tracks;
    for (int i = 0; i < 14; ++i) {
        const bool tail = i < 6, neck = i >= 9;
        if (tail && tail_sway != 0)
            tracks.push_back(swing(kAnkyBones[i], len, tail_sway, false, {0, 1, 0}));
        else if (neck && neck_pitch != 0)
            tracks.push_back(
                euler_track(kAnkyBones[i], {{0, {neck_pitch / 5, 0, 0}}, {len, {neck_pitch / 5, 0, 0}}}));
        else
            tracks.push_back(euler_track(kAnkyBones[i], {{0, {}}}));
    }
    for (tf::Track& t : extra)
        tracks.push_back(std::move(t));
    return clip(std::move(name), len, loop, std::move(tracks));
}

std::vector<tf::Track> anky_legs(float len, float a) {
    return {swing(kAnkyLegs[0], len, a, false), swing(kAnkyLegs[1], len, a, true),
            swing(kAnkyLegs[2], len, a, true), swing(kAnkyLegs[3], len, a, false)};
}

std::shared_ptr<tf::AnimatorController> make_anky_animator() {
    using M = tf::ConditionMode;
    auto c = std::make_shared<tf::AnimatorController>();
    c->add_parameter("AnimCount", tf::ParameterType::Int);
    c->add_parameter("State", tf::ParameterType::Int);
    c->add_parameter("Attack", tf::ParameterType::Bool);
    c->add_parameter("Idle", tf::ParameterType::Int);
    const tf::Track die1 = euler_track("Anky/root", {{0, {}}, {1.2f, {0, 0, 80}}});
    const tf::Track die2 = euler_track("Anky/root", {{0, {}}, {1.2f, {0, 0, -80}}});
    const tf::Track sit = position_track("Anky/root", {{0, {0, 1.1f, 0}}, {1.0f, {0, 0.6f, 0}}});
    const tf::Clip clips[] = {
        anky_clip("Anky|Stand1A", 3.0f, true, {}, 3),
        anky_clip("Anky|Walk", 1.2f, true, anky_legs(1.2f, 20), 6),
        anky_clip("Anky|Run", 0.6f, true, anky_legs(0.6f, 40), 10),
        anky_clip("Anky|Stand1ToAttackA", 1.0f, false, {}, 25),
        anky_clip("Anky|AttackLoop", 0.8f, true, {}, 30),
        anky_clip("Anky|Die1", 1.5f, false, {die1}),
        anky_clip("Anky|Die2", 1.5f, false, {die2}),
        anky_clip("Anky|EatA", 2.0f, true, {}, 0, 40),
        anky_clip("Anky|WalkGrowl", 1.2f, true, anky_legs(1.2f, 20), 6, -20),
        anky_clip("Anky|Walk-", 1.4f, true, anky_legs(1.4f, -18), 4),
        anky_clip("Anky|Step2-", 0.8f, false, anky_legs(0.8f, -12)),
        anky_clip("Anky|Strafe1+", 1.0f, true, anky_legs(1.0f, 10), 5),
        anky_clip("Anky|Strafe1-", 1.0f, true, anky_legs(1.0f, -10), 5),
        anky_clip("Anky|Stand2A", 3.0f, true, {}, 2, -10),
        anky_clip("Anky|Sitting+", 1.0f, false, {sit}),
        anky_clip("Anky|EatC", 2.0f, true, {}, 0, 50),
    };
    for (const tf::Clip& k : clips)
        c->add_state(k.name, k);

    struct Cond {
        const char* parameter;
        M mode;
        float value;
    };
    struct Entry {
        const char* state;
        std::vector<Cond> conditions;
    };
    // First holding entry wins. AI entries need "State" 0, which manual input never leaves while
    // steering; deaths come first.
    const std::vector<Entry> entries = {
        {"Anky|Die1", {{"AnimCount", M::Equals, 5}}},
        {"Anky|Die2", {{"AnimCount", M::Equals, 6}}},
        {"Anky|Stand1ToAttackA", {{"AnimCount", M::Equals, 4}, {"State", M::Equals, 0}}},
        {"Anky|Stand1ToAttackA", {{"Attack", M::If, 0}}},
        {"Anky|Walk", {{"AnimCount", M::Equals, 1}, {"State", M::Equals, 0}}},
        {"Anky|Run", {{"AnimCount", M::Equals, 2}, {"State", M::Equals, 0}}},
        {"Anky|EatA", {{"AnimCount", M::Equals, 7}, {"State", M::Equals, 0}}},
        {"Anky|Walk", {{"State", M::Equals, 1}}},
        {"Anky|Run", {{"State", M::Equals, 2}}},
        {"Anky|WalkGrowl", {{"State", M::Equals, 3}}},
        {"Anky|Walk-", {{"State", M::Equals, -1}}},
        {"Anky|Step2-", {{"State", M::Equals, -2}}},
        {"Anky|Strafe1+", {{"State", M::Equals, 10}}},
        {"Anky|Strafe1-", {{"State", M::Equals, -10}}},
        {"Anky|Stand2A", {{"State", M::Equals, 100}}},
        {"Anky|Sitting+", {{"State", M::Equals, -100}}},
        {"Anky|EatC", {{"Idle", M::Equals, 1}, {"State", M::Equals, 0}}},
        {"Anky|Stand1A",
         {{"AnimCount", M::Less, 1},
          {"State", M::Equals, 0},
          {"Idle", M::Equals, 0},
          {"Attack", M::IfNot, 0}}},
        {"Anky|Stand1A",
         {{"AnimCount", M::Equals, 3},
          {"State", M::Equals, 0},
          {"Idle", M::Equals, 0},
          {"Attack", M::IfNot, 0}}},
    };
    for (const tf::Clip& from : clips) {
        if (from.name == "Anky|Stand1ToAttackA") {
            // The lunge plays once and holds in the attack loop.
            auto& t = c->add_transition(from.name, "Anky|AttackLoop");
            t.has_exit_time = true;
            t.exit_time = 1;
            t.duration = 0.1f;
        }
        for (const Entry& e : entries) {
            if (from.name == e.state) continue;
            // The attack loop is the lunge's own continuation, not a reason to lunge again.
            if (from.name == "Anky|AttackLoop" && std::string_view(e.state) == "Anky|Stand1ToAttackA")
                continue;
            auto& t = c->add_transition(from.name, e.state);
            t.duration = 0.2f;
            // add_condition takes the transition by reference; the reference stays valid here.
            for (const Cond& k : e.conditions)
                c->add_condition(t, k.parameter, k.mode, k.value);
        }
    }
    return c;
}

/// The Ankylosaurus' animated bone that moves each model bone (its "L" side is +x).
std::string_view anky_bone_host(std::string_view bone) {
    if (bone == "Hips") return "Anky/root";
    if (bone == "Spine") return kAnkyBones[6];
    if (bone == "Chest") return kAnkyBones[8];
    if (bone == "Neck") return kAnkyBones[10];
    if (bone == "Head" || bone == "Jaw") return kAnkyBones[13];
    if (bone == "Tail1") return kAnkyBones[1];
    if (bone == "Tail2") return kAnkyBones[3];
    if (bone == "Tail3") return kAnkyBones[5];
    const bool plus_x = bone.ends_with(".L");
    if (bone.starts_with("Arm") || bone.starts_with("Forearm")) return plus_x ? kAnkyLegs[1] : kAnkyLegs[0];
    return plus_x ? kAnkyLegs[3] : kAnkyLegs[2];
}

tf::GameObject& build_anky(tf::Transform* parent) {
    const tf::Color color{0.5f, 0.45f, 0.3f};
    auto& root = tf::GameObject::create("Ankylosaurus", parent);
    auto& model = tf::GameObject::create("Anky", &root.transform());
    auto& bone_root = box("root", &model.transform(), {0, 1.1f, 0}, {1.8f, 0.9f, 2.6f}, color);
    auto& pelvis = tf::GameObject::create("pelvis", &bone_root.transform());
    pelvis.transform().set_local_position({0, 0, -1.2f});
    tf::Transform* t = &pelvis.transform();
    for (int i = 0; i < 6; ++i)
        t = &box("tail" + std::to_string(i), t, {0, 0, i == 0 ? -0.2f : -0.45f},
                 {0.5f - 0.06f * static_cast<float>(i), 0.3f, 0.45f}, color)
                 .transform();
    t = &bone_root.transform();
    const char* spine[] = {"spine0", "spine1", "spine2", "spine3", "spine4"};
    for (int i = 0; i < 5; ++i) {
        auto& s = tf::GameObject::create(spine[i], t);
        s.transform().set_local_position({0, 0.05f, i == 0 ? 0.3f : 0.2f});
        t = &s.transform();
    }
    for (int i = 0; i < 4; ++i)
        t = &box("neck" + std::to_string(i), t, {0, 0, 0.22f}, {0.5f, 0.4f, 0.22f}, color).transform();
    tf::Transform& skull_bone = box("head", t, {0, 0, 0.35f}, {0.7f, 0.45f, 0.6f}, color).transform();
    const Vector3 leg_at[4] = {
        {-0.7f, -0.6f, 0.9f}, {0.7f, -0.6f, 0.9f}, {-0.7f, -0.6f, -0.1f}, {0.7f, -0.6f, -0.1f}};
    box("leg_fl", &bone_root.transform(), leg_at[0], {0.35f, 0.9f, 0.35f}, color);
    box("leg_fr", &bone_root.transform(), leg_at[1], {0.35f, 0.9f, 0.35f}, color);
    box("leg_bl", &pelvis.transform(), leg_at[2], {0.35f, 0.9f, 0.35f}, color);
    box("leg_br", &pelvis.transform(), leg_at[3], {0.35f, 0.9f, 0.35f}, color);
    dress_in_model(root, model.transform(), "Ankylosaurus", 1.1f,
                   [&root](std::string_view bone) { return find_object(root, anky_bone_host(bone)); });

    // The rifle's colliders; the root collider (inside the body, so shots meet the tagged ones
    // first) carries the rigid body and hears the water. The head's rides on the head bone, so it
    // stays round the skull when the neck bows to eat.
    auto& body = tf::GameObject::create("Anky_Body", &root.transform());
    body.set_tag("Anky_Body");
    // Round the model's trunk and skull as it stands.
    body.transform().set_local_position({0, 1.15f, 0.2f});
    body.add_component<tf::BoxCollider>()->set_size({2.2f, 1.3f, 4.0f});
    auto& head = tf::GameObject::create("Anky_Head", &root.transform());
    head.set_tag("Anky_Head");
    head.transform().set_local_position({0, 0.95f, 2.85f});
    head.transform().set_parent(&skull_bone);
    head.add_component<tf::SphereCollider>()->set_radius(0.45f);
    auto* core = root.add_component<tf::BoxCollider>();
    core->set_size({1.0f, 0.6f, 1.6f});
    core->set_center({0, 1.1f, -0.3f});
    auto* rb = root.add_component<tf::Rigidbody>();
    rb->set_constraints(tf::Freeze::Rotation);
    auto* voice = root.add_component<tf::AudioSource>();
    voice->play_on_awake = false;
    root.add_component<tf::Animator>()->set_controller(anky_animator());
    root.add_component<tf::MiniMapMarker>();
    auto* dino = root.add_component<Dinos_Controller>();
    dino->mf_WalkSpeed = 1.2f;
    dino->mf_RunSpeed = 2.5f;
    dino->Attack_Dist = 4;
    root.add_component<anky_csDino>();
    root.add_component<CreatureSounds>()->species = "Ankylosaurus";
    return root;
}

// --- background creatures -----------------------------------------------------------------

tf::GameObject& build_background(const Species& s, tf::Transform* parent, bool fighting) {
    auto& root = tf::GameObject::create(std::string(s.name) + (fighting ? "_Fight" : "_Eat"), parent);
    const Skeleton skeleton = build_skeleton(root, s);
    root.add_component<tf::Animator>()->set_controller(animator_for(root, skeleton, s));
    if (fighting)
        root.add_component<FightDino_Controller>()->WalkSpeed = 1;
    else
        root.add_component<Obj3_Controller>()->WalkSpeed = 1;
    return root;
}

} // namespace

bool has_dinosaur_prefab(int species) {
    return species_entry(species) != nullptr;
}

std::shared_ptr<const tf::AnimatorController> dinosaur_animator() {
    static const std::shared_ptr<const tf::AnimatorController> c =
        make_dinosaur_animator(kEatNeck, kDeathLift);
    return c;
}

std::shared_ptr<const tf::AnimatorController> ptera_animator() {
    static const std::shared_ptr<const tf::AnimatorController> c = make_ptera_animator();
    return c;
}

std::shared_ptr<const tf::AnimatorController> anky_animator() {
    static const std::shared_ptr<const tf::AnimatorController> c = make_anky_animator();
    return c;
}

const tf::Prefab& dinosaur_prefab(int species) {
    static const std::vector<tf::Prefab> table = make_species_prefabs("", build_dinosaur);
    return species_prefab(table, species);
}

const tf::Prefab& fighting_creature_prefab(int species) {
    static const std::vector<tf::Prefab> table =
        make_species_prefabs("_Fight", [](const Species& s, tf::Transform* p) -> tf::GameObject& {
            return build_background(s, p, true);
        });
    return species_prefab(table, species);
}

const tf::Prefab& eating_creature_prefab(int species) {
    static const std::vector<tf::Prefab> table =
        make_species_prefabs("_Eat", [](const Species& s, tf::Transform* p) -> tf::GameObject& {
            return build_background(s, p, false);
        });
    return species_prefab(table, species);
}

const tf::Prefab& ptera_prefab() {
    static const tf::Prefab p{"Pteranodon", build_ptera};
    return p;
}

const tf::Prefab& anky_prefab() {
    static const tf::Prefab p{"Ankylosaurus", build_anky};
    return p;
}

} // namespace prefabs
