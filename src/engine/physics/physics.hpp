#pragma once
// Physics on scene objects.
//
//   PhysicsSystem      engine system owning the world; each fixed step it pushes moved transforms,
//                      steps, writes dynamic bodies back to their transforms and delivers trigger
//                      enter/stay/exit to the components of both objects
//   Physics            queries for game code: raycast (transforms pushed first), layer masks
//   Collider           base of BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
//                      TerrainCollider: enabled, is_trigger, center; its object's layer and tag
//   Rigidbody          makes the object's collider dynamic (or kinematic); mass, gravity,
//                      constraints, velocity, forces; may be added at run time
//   CharacterController  capsule moved with collide and slide; is_grounded, velocity
//   RaycastInfo        a ray hit: point, normal, distance, collider, transform, object

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ray.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

class Collider;
class CharacterController;
class Rigidbody;

struct RaycastInfo {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* game_object() const;
};

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(std::unique_ptr<PhysicsWorld> world);
    ~PhysicsSystem() override;
    PhysicsWorld& world() { return *world_; }
    void run_phase(Phase p, Engine& e) override;
    /// Pushes the colliders whose transform (or an ancestor, or the object's layer) changed since
    /// the last push; costs only those colliders.
    void sync_transforms();
    std::optional<RaycastInfo> raycast(Vector3 origin, Vector3 direction, float max_distance, uint32_t mask,
                                       bool hit_triggers);
    std::vector<RaycastInfo> raycast_all(Vector3 origin, Vector3 direction, float max_distance, uint32_t mask,
                                         bool hit_triggers);

    // Collider bookkeeping: a registered collider gets the user value its body carries.
    void add(Collider& c);
    void remove(Collider& c);
    /// The registered collider of a body's user value in O(1); nullptr once that collider left.
    Collider* collider_of(uint64_t user) const;

private:
    friend class Collider;
    /// One registered collider; the generation changes when it leaves, so old user values miss.
    struct Slot {
        Collider* collider = nullptr;
        uint32_t generation = 1;
    };
    /// The registry. Declared after the world: when the system goes first, it lets go of the
    /// colliders still registered before the world they have bodies in is gone.
    struct Registry {
        std::vector<Slot> slots;
        std::vector<uint32_t> free;
        std::vector<Collider*> pending; ///< to push; a collider that leaves leaves a nullptr
        Registry() = default;
        Registry(const Registry&) = delete;
        Registry& operator=(const Registry&) = delete;
        ~Registry();
    };
    void queue(Collider& c);
    void push(Collider& c);
    void step(float dt);
    void deliver_triggers();
    void deliver(TriggerPhase phase, Collider& to, Collider& about);
    std::unique_ptr<PhysicsWorld> world_;
    Registry registry_;
    // Kept between steps so that delivering triggers allocates nothing.
    std::vector<TriggerEvent> events_;
    std::vector<Component*> receivers_;
};

/// The running engine's physics (made with the engine).
PhysicsSystem& physics_system();

/// Queries in the game's terms.
struct Physics {
    static constexpr uint32_t default_raycast_layers = ~(1u << 2); ///< all but "Ignore Raycast"
    static std::optional<RaycastInfo> raycast(Vector3 origin, Vector3 direction,
                                              float max_distance = 100000.f,
                                              uint32_t layer_mask = default_raycast_layers);
    static std::optional<RaycastInfo> raycast(const Ray& ray, float max_distance = 100000.f,
                                              uint32_t layer_mask = default_raycast_layers);
    static std::vector<RaycastInfo> raycast_all(const Ray& ray, float max_distance = 100000.f,
                                                uint32_t layer_mask = default_raycast_layers);
    static Vector3 gravity();
    static void set_gravity(Vector3 g);
};

/// Layer names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game
/// names the rest) and masks built from them.
struct LayerMask {
    static int name_to_layer(std::string_view name);
    static std::string layer_to_name(int layer);
    static void set_layer_name(int layer, std::string name);
    /// The mask of the named layers; unknown names are reported and left out.
    static uint32_t get_mask(std::initializer_list<std::string_view> names);
};

class Collider : public Component, public TransformWatcher {
    TF_COMPONENT(Collider, Component)
public:
    ~Collider() override;
    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool on);
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    BodyId body() const { return body_; }
    Rigidbody* attached_rigidbody() const;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Internal: kept in step with the transform by the physics system.
    uint64_t synced_version = 0;
    Vector3 synced_scale{1, 1, 1};
    int synced_layer = -1;
    void refresh_body_kind();

protected:
    virtual ShapeDesc shape() const = 0;
    /// The shape changed: rebuild it in the world.
    void shape_changed();

private:
    friend class PhysicsSystem;
    /// Queues this collider and the others watching the same transform for the next push.
    void transform_changed() override;
    /// Leaves the physics system: body, registry slot and transform watch.
    void leave_physics();

    PhysicsSystem* system_ = nullptr;  ///< set while registered
    uint64_t user_ = 0;                ///< slot and generation in the system's registry
    Collider* next_watcher_ = nullptr; ///< the next collider on the same transform
    int32_t pending_index_ = -1;       ///< place in the push queue, -1 when not queued
    BodyId body_ = BodyId::none;
    Vector3 center_{};
    bool is_trigger_ = false;
};

class BoxCollider : public Collider {
    TF_COMPONENT(BoxCollider, Collider)
public:
    Vector3 size() const { return size_; }
    void set_size(Vector3 s);

protected:
    ShapeDesc shape() const override;

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
    TF_COMPONENT(SphereCollider, Collider)
public:
    float radius() const { return radius_; }
    void set_radius(float r);

protected:
    ShapeDesc shape() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
    TF_COMPONENT(CapsuleCollider, Collider)
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    /// 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void set(float radius, float height, int direction = 1);

protected:
    ShapeDesc shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

class MeshCollider : public Collider {
    TF_COMPONENT(MeshCollider, Collider)
public:
    void set_mesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices, bool convex = false);

protected:
    ShapeDesc shape() const override;

private:
    MeshShape mesh_;
};

/// A terrain's height field: heights[k * width + i] at local (i * cell_x, h, k * cell_z).
class TerrainCollider : public Collider {
    TF_COMPONENT(TerrainCollider, Collider)
public:
    void set_heights(int width, int depth, std::vector<float> heights, float cell_x, float cell_z);
    /// The terrain's height at a world position (bilinear), or nullopt off the grid.
    std::optional<float> sample_height(Vector3 world) const;

protected:
    ShapeDesc shape() const override;

private:
    HeightFieldShape field_;
};

class Rigidbody : public Component {
    TF_COMPONENT(Rigidbody, Component)
public:
    float mass() const { return mass_; }
    void set_mass(float m);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool on);
    Freeze constraints() const { return constraints_; }
    void set_constraints(Freeze f);
    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 angular_velocity() const;
    void set_angular_velocity(Vector3 v);
    void add_force(Vector3 f, ForceMode mode = ForceMode::Force);
    void add_torque(Vector3 t, ForceMode mode = ForceMode::Force);
    float drag = 0;
    float angular_drag = 0.05f;

    void awake() override;
    void on_destroy() override;

private:
    friend class Collider;
    void apply(Collider& c) const;
    Collider* collider() const;
    float mass_ = 1;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    Freeze constraints_ = Freeze::None;
};

class CharacterController : public Component {
    TF_COMPONENT(CharacterController, Component)
public:
    ~CharacterController() override;
    float radius = 0.5f;
    float height = 2.0f;
    Vector3 center{0, 1, 0};
    float slope_limit = 45;
    float step_offset = 0.3f;
    float skin_width = 0.08f;

    /// Moves by `motion` this frame with collide and slide; the transform follows.
    CollisionFlags Move(Vector3 motion);
    /// Move with a speed per second, gravity applied as the usual simple-move helper does.
    bool SimpleMove(Vector3 speed);
    bool isGrounded() const;
    Vector3 velocity() const;
    CollisionFlags collision_flags() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    BodyId body_ = BodyId::none;
    float fall_speed_ = 0;
};

} // namespace tf
