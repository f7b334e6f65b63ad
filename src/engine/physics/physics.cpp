/*
 * Keeps scene components and a physics world in step. Colliders register in a slot table and get a
 * user value that their body carries, which turns world results back into components. A moved
 * transform queues its colliders; the queue is pushed to the world before a step, a ray query or a
 * character move, so these see current poses. A step then writes moved bodies back to their
 * transforms and hands trigger events to components. Shape and body settings are held in the
 * components and sent again on change, so they can be set before a body exists.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace tf {

// Null when the info holds no collider, as in a default-made RaycastInfo.
GameObject* RaycastInfo::game_object() const {
    return collider ? &collider->game_object() : nullptr;
}

// ---- system ---------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(std::unique_ptr<PhysicsWorld> world) : world_(std::move(world)) {
    TF_ASSERT(world_ != nullptr, "the physics system needs a world");
}
PhysicsSystem::~PhysicsSystem() = default;

// Looked up in the current engine on each call, and asserts when the system is absent. Code that
// can run without an engine, such as ~CharacterController, does its own lookup with null checks
// instead.
PhysicsSystem& physics_system() {
    auto* p = Engine::current().system<PhysicsSystem>();
    TF_ASSERT(p != nullptr, "the engine was made without its physics system");
    return *p;
}

// Takes a slot, builds the user value and joins the transform's watcher chain. Must run before the
// body is made, because the body is created with user_.
void PhysicsSystem::add(Collider& c) {
    TF_ASSERT(c.system_ == nullptr, "collider registered twice");
    Registry& r = registry_;
    uint32_t index;
    if (!r.free.empty()) {
        // A freed slot keeps the generation that remove() raised, so its next collider gets a user
        // value different from the last one's.
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    Slot& slot = r.slots[index];
    slot.collider = &c;
    c.system_ = this;
    // Generation in the high 32 bits, slot index in the low 32: slot 3 at generation 2 gives
    // 0x200000003. collider_of() splits it the same way.
    c.user_ = (static_cast<uint64_t>(slot.generation) << 32) | index;
    // Colliders of one object share its transform's watch, chained through the colliders.
    Transform& t = c.transform();
    // The new collider becomes the head of the chain. With A watching, adding B gives B -> A: the
    // transform knows just B, and B's transform_changed() walks on to A.
    if (TransformWatcher* w = t.watcher()) {
        TF_ASSERT(dynamic_cast<Collider*>(w) != nullptr,
                  "a transform watched by something other than physics");
        c.next_watcher_ = static_cast<Collider*>(w);
    }
    t.set_watcher(&c);
}

// Undoes add(): frees the slot, drops a queued push and unlinks the watcher chain. Does nothing
// for a collider that isn't registered here, so a second call is harmless.
void PhysicsSystem::remove(Collider& c) {
    if (c.system_ != this) return;
    Registry& r = registry_;
    auto index = static_cast<uint32_t>(c.user_ & 0xFFFFFFFFu);
    Slot& slot = r.slots[index];
    slot.collider = nullptr;
    // Raising the generation makes user values still held by the world or by buffered events miss.
    // The wrap goes to 1, not 0, so a user value of 0 never resolves to a collider.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    r.free.push_back(index);
    // The entry is blanked, not erased: erasing would shift later entries and make their
    // pending_index_ wrong. sync_transforms() skips the nulls.
    if (c.pending_index_ >= 0) r.pending[static_cast<size_t>(c.pending_index_)] = nullptr;
    c.pending_index_ = -1;
    Transform& t = c.transform();
    // The head is replaced through the transform; a collider further down is cut out by its
    // predecessor. Removing A from B -> A leaves B as the watcher with no next.
    if (t.watcher() == &c) {
        t.set_watcher(c.next_watcher_);
    } else {
        for (auto* w = static_cast<Collider*>(t.watcher()); w; w = w->next_watcher_)
            if (w->next_watcher_ == &c) {
                w->next_watcher_ = c.next_watcher_;
                break;
            }
    }
    c.next_watcher_ = nullptr;
    c.system_ = nullptr;
    c.user_ = 0;
}

// Both halves must match. After slot 3 passes from generation 2 to 3, a value with generation 2
// gives nullptr even when a new collider sits in the slot.
Collider* PhysicsSystem::collider_of(uint64_t user) const {
    auto index = static_cast<uint32_t>(user & 0xFFFFFFFFu);
    auto generation = static_cast<uint32_t>(user >> 32);
    if (index >= registry_.slots.size()) return nullptr;
    const Slot& slot = registry_.slots[index];
    return slot.generation == generation ? slot.collider : nullptr;
}

// Runs before world_ is destroyed, since members go in reverse order of declaration. Clearing
// system_ and body_ turns a later leave_physics() into a no-op, so a collider that outlives the
// system never reaches for the dead world.
PhysicsSystem::Registry::~Registry() {
    // The world goes right after: the colliders keep no body in it and watch nothing.
    for (Slot& slot : slots) {
        Collider* c = slot.collider;
        if (!c) continue;
        c->transform().set_watcher(nullptr);
        c->next_watcher_ = nullptr;
        c->system_ = nullptr;
        c->pending_index_ = -1;
        c->body_ = BodyId::none;
    }
}

// Queues a collider at most once: pending_index_ is both its place in the list and the mark that
// it is already there.
void PhysicsSystem::queue(Collider& c) {
    if (c.pending_index_ >= 0) return;
    c.pending_index_ = static_cast<int32_t>(registry_.pending.size());
    registry_.pending.push_back(&c);
}

// Sends the world just what differs from the synced_ marks. A collider without a body is left
// alone.
void PhysicsSystem::push(Collider& c) {
    if (c.body() == BodyId::none) return;
    const Transform& t = c.transform();
    // Tested ahead of the version check, so that a changed layer is sent even when the transform's
    // version is the same.
    if (c.synced_layer != c.game_object().layer()) {
        c.synced_layer = c.game_object().layer();
        world_->set_layer(c.body(), static_cast<uint32_t>(c.synced_layer));
    }
    if (t.version() == c.synced_version) return;
    c.synced_version = t.version();
    Vector3 scale = t.lossy_scale();
    // The scale has its own mark, so plain movement sends a pose and no rescale.
    if (!(scale == c.synced_scale)) {
        c.synced_scale = scale;
        world_->set_scale(c.body(), scale);
    }
    world_->set_pose(c.body(), t.position(), t.rotation());
}

// Empties the push queue into the world. Cheap to call repeatedly: with nothing moved, the list is
// empty.
void PhysicsSystem::sync_transforms() {
    Transform::deliver_moves();
    // Pushing changes no transform, so the queue holds still while it is read.
    std::vector<Collider*>& pending = registry_.pending;
    for (Collider* c : pending) {
        if (!c) continue;
        // Cleared before the push, so the collider can be queued again for the next sync.
        c->pending_index_ = -1;
        push(*c);
    }
    pending.clear();
}

void PhysicsSystem::run_phase(Phase p, Engine& e) {
    if (p == Phase::Physics) step(e.time().fixed_delta_time());
}

// The order matters: script moves go in first, then the world steps, then results reach the
// transforms, and trigger callbacks come last so that they see the new poses.
void PhysicsSystem::step(float dt) {
    sync_transforms();
    world_->step(dt);
    // Dynamic bodies move their objects; the version mark keeps the move from being pushed back.
    for (BodyId id : world_->moved_bodies()) {
        // Null when the body's user value belongs to no registered collider; such a body moves no
        // object.
        Collider* c = collider_of(world_->user(id));
        if (!c) continue;
        Vector3 pos;
        Quaternion rot;
        if (!world_->get_pose(id, pos, rot)) continue;
        c->transform().set_position_and_rotation(pos, rot);
        // Must follow the transform write, which is what changes the version. If the collider is
        // queued by that write, push() then finds equal versions and returns before set_pose().
        c->synced_version = c->transform().version();
    }
    deliver_triggers();
}

void PhysicsSystem::deliver_triggers() {
    // Copied: the callbacks may add or remove colliders. Only a step delivers, and no callback
    // steps, so the buffers are never in use twice.
    const std::vector<TriggerEvent>& from_world = world_->trigger_events();
    events_.assign(from_world.begin(), from_world.end());
    for (const TriggerEvent& ev : events_) {
        // User values are resolved at delivery, not at the step, so an event is dropped once an
        // earlier callback has made either collider leave.
        Ref<Collider> trigger = collider_of(ev.trigger_user);
        Ref<Collider> other = collider_of(ev.other_user);
        if (!trigger || !other) continue;
        deliver(ev.phase, *trigger, *other);
        // The first delivery runs game code that may destroy either side, so both are tested again
        // before the roles are swapped.
        if (trigger && other) deliver(ev.phase, *other, *trigger);
    }
}

// Calls the trigger method of each enabled component on `to`'s object. The components are copied
// to receivers_ first, since a callback may add or remove some while the loop runs. receivers_ is
// shared, so deliveries must not nest.
void PhysicsSystem::deliver(TriggerPhase phase, Collider& to, Collider& about) {
    receivers_.clear();
    for (auto& c : to.game_object().components())
        receivers_.push_back(c.get());
    for (Component* c : receivers_) {
        // Asked at each component's turn, so one that an earlier callback disabled gets no call.
        if (!c->is_active_and_enabled()) continue;
        Engine::current().guarded("trigger", c, [&] {
            switch (phase) {
            case TriggerPhase::Enter:
                c->on_trigger_enter(about);
                break;
            case TriggerPhase::Stay:
                c->on_trigger_stay(about);
                break;
            case TriggerPhase::Exit:
                c->on_trigger_exit(about);
                break;
            }
        });
    }
}

namespace {
RaycastInfo to_info(PhysicsSystem& sys, const RaycastHit& h) {
    RaycastInfo info;
    info.point = h.point;
    info.normal = h.normal;
    info.distance = h.distance;
    // Stays null when the hit's user value matches no registered collider; both callers test for
    // that and leave the hit out.
    info.collider = sys.collider_of(h.user);
    info.transform = info.collider ? &info.collider->transform() : nullptr;
    return info;
}
} // namespace

std::optional<RaycastInfo> PhysicsSystem::raycast(Vector3 origin, Vector3 direction, float max_distance,
                                                  uint32_t mask, bool hit_triggers) {
    // Transforms changed since the last step are pushed first, so the ray meets objects where
    // scripts have just put them.
    sync_transforms();
    auto h = world_->raycast(origin, direction, max_distance, mask, hit_triggers);
    if (!h) return std::nullopt;
    RaycastInfo info = to_info(*this, *h);
    // A nearest hit without a registered collider ends the query with no result; nothing behind it
    // is looked for. raycast_all() drops just that entry and keeps the rest.
    if (!info.collider) return std::nullopt;
    return info;
}

std::vector<RaycastInfo> PhysicsSystem::raycast_all(Vector3 origin, Vector3 direction, float max_distance,
                                                    uint32_t mask, bool hit_triggers) {
    sync_transforms();
    std::vector<RaycastInfo> out;
    for (const RaycastHit& h : world_->raycast_all(origin, direction, max_distance, mask, hit_triggers)) {
        RaycastInfo info = to_info(*this, h);
        if (info.collider) out.push_back(info);
    }
    return out;
}

std::optional<RaycastInfo> Physics::raycast(Vector3 origin, Vector3 direction, float max_distance,
                                            uint32_t layer_mask) {
    // The last argument is hit_triggers: game-facing queries pass false, while callers of
    // PhysicsSystem choose for themselves.
    return physics_system().raycast(origin, direction, max_distance, layer_mask, false);
}

std::optional<RaycastInfo> Physics::raycast(const Ray& ray, float max_distance, uint32_t layer_mask) {
    return raycast(ray.origin, ray.direction, max_distance, layer_mask);
}

std::vector<RaycastInfo> Physics::raycast_all(const Ray& ray, float max_distance, uint32_t layer_mask) {
    return physics_system().raycast_all(ray.origin, ray.direction, max_distance, layer_mask, false);
}

Vector3 Physics::gravity() {
    return physics_system().world().gravity();
}
void Physics::set_gravity(Vector3 g) {
    physics_system().world().set_gravity(g);
}

// ---- layers ---------------------------------------------------------------------------------------

namespace {
// Built on first use and shared by the LayerMask functions. Layers without a name hold an empty
// string.
std::array<std::string, 32>& layer_names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

// Unnamed layers are skipped, so an empty name gives -1 and not layer 3, the first unnamed one. If
// two layers share a name, the lower number wins.
int LayerMask::name_to_layer(std::string_view name) {
    auto& n = layer_names();
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::layer_to_name(int layer) {
    if (layer < 0 || layer > 31) return {};
    return layer_names()[static_cast<size_t>(layer)];
}

void LayerMask::set_layer_name(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        report_bad_data("LayerMask", "layer must be 0..31");
        return;
    }
    layer_names()[static_cast<size_t>(layer)] = std::move(name);
}

// Sets one bit per layer: "Water" (4) and "UI" (5) give 16 + 32 = 48. If no name is known, the
// mask is 0.
uint32_t LayerMask::get_mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = name_to_layer(n);
        if (l < 0)
            report_bad_data("LayerMask", "no layer named " + std::string(n));
        else
            mask |= 1u << l;
    }
    return mask;
}

// ---- colliders ------------------------------------------------------------------------------------

TF_REGISTER(Collider) {
    r.getter("isTrigger", [](const Collider& c) { return c.is_trigger(); });
    r.getter("center", [](const Collider& c) { return c.center(); });
}

// Covers a collider destroyed without on_destroy(). After on_destroy() system_ is null and the
// call does nothing.
Collider::~Collider() {
    leave_physics();
}

void Collider::leave_physics() {
    if (!system_) return;
    // The body goes first, because remove() clears system_, the way to the world.
    if (body_ != BodyId::none) system_->world().destroy_body(body_);
    body_ = BodyId::none;
    system_->remove(*this);
}

// Called on the head of the chain, so the walk from `this` reaches the object's other colliders
// too.
void Collider::transform_changed() {
    for (Collider* c = this; c; c = c->next_watcher_)
        if (c->system_) c->system_->queue(*c);
}

// Registers, then creates the body from the current pose and settings. The synced_ marks are set
// to the same values, so the next push sends only what changes afterwards.
void Collider::awake() {
    PhysicsSystem& sys = physics_system();
    const Transform& t = transform();
    sys.add(*this);
    BodyDesc d;
    d.shape = shape();
    // shape() leaves the center empty in each collider type; it is filled in here and in
    // shape_changed().
    d.shape.center = center_;
    d.position = t.position();
    d.rotation = t.rotation();
    d.scale = t.lossy_scale();
    d.layer = static_cast<uint32_t>(game_object().layer());
    d.is_trigger = is_trigger_;
    d.enabled = false; // until enabled
    d.user = user_;
    body_ = sys.world().create_body(std::move(d));
    synced_version = t.version();
    synced_scale = t.lossy_scale();
    synced_layer = game_object().layer();
    // The description sets no kind; this makes the body static, or whatever the object's Rigidbody
    // asks for.
    refresh_body_kind();
}

void Collider::on_enable() {
    // Without a body there is nothing to enable.
    if (body_ == BodyId::none || !system_) return;
    synced_version = 0; // push the pose the object has now
    system_->queue(*this);
    system_->world().set_enabled(body_, true);
}

void Collider::on_disable() {
    if (body_ != BodyId::none && system_) system_->world().set_enabled(body_, false);
}

void Collider::on_destroy() {
    leave_physics();
}

// Before awake() this just stores the flag, which the body description then picks up.
void Collider::set_is_trigger(bool on) {
    is_trigger_ = on;
    if (body_ != BodyId::none) physics_system().world().set_trigger(body_, on);
}

void Collider::set_center(Vector3 c) {
    center_ = c;
    shape_changed();
}

// Sends the whole shape again. Before awake() there is no body and nothing to do: awake() reads
// the same fields through shape().
void Collider::shape_changed() {
    if (body_ == BodyId::none) return;
    ShapeDesc s = shape();
    s.center = center_;
    physics_system().world().set_shape(body_, std::move(s));
}

Rigidbody* Collider::attached_rigidbody() const {
    return game_object().get_component<Rigidbody>();
}

// Runs from the awake() of both Collider and Rigidbody, so a Rigidbody added later still takes
// over bodies that already exist.
void Collider::refresh_body_kind() {
    if (body_ == BodyId::none) return;
    PhysicsWorld& w = physics_system().world();
    if (Rigidbody* rb = attached_rigidbody())
        rb->apply(*this);
    else
        w.set_kind(body_, BodyKind::Static);
}

TF_REGISTER(BoxCollider) {
    r.getter("size", [](const BoxCollider& c) { return c.size(); });
}
void BoxCollider::set_size(Vector3 s) {
    size_ = s;
    shape_changed();
}
ShapeDesc BoxCollider::shape() const {
    // size_ holds full edge lengths and BoxShape takes half of them: a size of (1, 2, 4) becomes
    // (0.5, 1, 2).
    return {BoxShape{size_ * 0.5f}, {}};
}

TF_REGISTER(SphereCollider) {
    r.getter("radius", [](const SphereCollider& c) { return c.radius(); });
}
void SphereCollider::set_radius(float r) {
    radius_ = r;
    shape_changed();
}
ShapeDesc SphereCollider::shape() const {
    return {SphereShape{radius_}, {}};
}

TF_REGISTER(CapsuleCollider) {
    r.getter("radius", [](const CapsuleCollider& c) { return c.radius(); });
    r.getter("height", [](const CapsuleCollider& c) { return c.height(); });
}
void CapsuleCollider::set(float radius, float height, int direction) {
    radius_ = radius;
    height_ = height;
    // An out-of-range axis goes to the nearest valid one: 5 becomes 2 (z), -1 becomes 0 (x).
    direction_ = std::clamp(direction, 0, 2);
    shape_changed();
}
ShapeDesc CapsuleCollider::shape() const {
    return {CapsuleShape{radius_, height_, direction_}, {}};
}

TF_REGISTER(MeshCollider) {}
void MeshCollider::set_mesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices, bool convex) {
    mesh_ = MeshShape{std::move(vertices), std::move(indices), convex};
    shape_changed();
}
ShapeDesc MeshCollider::shape() const {
    // awake() needs a shape even if set_mesh() hasn't run yet, so an empty mesh stands in as a box
    // 0.02 on a side until shape_changed() replaces it.
    if (mesh_.vertices.empty()) return {BoxShape{{0.01f, 0.01f, 0.01f}}, {}};
    return {mesh_, {}};
}

TF_REGISTER(TerrainCollider) {}
// Expects width × depth heights in row-major order, as sample_height() indexes them by those
// sizes.
void TerrainCollider::set_heights(int width, int depth, std::vector<float> heights, float cell_x,
                                  float cell_z) {
    field_.width = width;
    field_.depth = depth;
    field_.heights = std::move(heights);
    field_.cell_x = cell_x;
    field_.cell_z = cell_z;
    // Taken after the move, since the iterators must point into field_.heights. For an empty list
    // both equal end(), so they are not read below.
    auto [lo, hi] = std::minmax_element(field_.heights.begin(), field_.heights.end());
    field_.min_height = field_.heights.empty() ? 0 : *lo;
    field_.max_height = field_.heights.empty() ? 0 : *hi;
    shape_changed();
}
ShapeDesc TerrainCollider::shape() const {
    // One cell needs two samples each way. Below that, a flat 2 × 2 field at height 0 stands in
    // until set_heights() gives a real one.
    if (field_.width < 2 || field_.depth < 2) {
        HeightFieldShape flat;
        flat.width = 2;
        flat.depth = 2;
        flat.heights = {0, 0, 0, 0};
        return {flat, {}};
    }
    return {field_, {}};
}
// Works in the terrain's local frame: finds the cell, blends its four corners and transforms the
// result back, so scale and position are included.
std::optional<float> TerrainCollider::sample_height(Vector3 world) const {
    if (field_.width < 2 || field_.depth < 2 || field_.cell_x <= 0 || field_.cell_z <= 0) return std::nullopt;
    Vector3 local = transform().inverse_transform_point(world);
    float fx = local.x / field_.cell_x, fz = local.z / field_.cell_z;
    // Tested before the cast to int, which truncates toward zero and would put -0.5 in cell 0.
    if (fx < 0 || fz < 0 || fx > static_cast<float>(field_.width - 1) ||
        fz > static_cast<float>(field_.depth - 1))
        return std::nullopt;
    // The far edge belongs to the last cell. With width 5, fx = 4 would give i = 4 and read sample
    // 5; the clamp gives i = 3 and tx = 1, which is exactly sample 4.
    int i = std::min(static_cast<int>(fx), field_.width - 2),
        k = std::min(static_cast<int>(fz), field_.depth - 2);
    float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(k);
    auto h = [&](int a, int b) { return field_.heights[static_cast<size_t>(b * field_.width + a)]; };
    // Blends along x in both rows, then along z. With corners 0 and 4, then 2 and 6, tx = 0.25 and
    // tz = 0.5, the rows give 1 and 3 and the height is 2.
    float y = (h(i, k) * (1 - tx) + h(i + 1, k) * tx) * (1 - tz) +
              (h(i, k + 1) * (1 - tx) + h(i + 1, k + 1) * tx) * tz;
    return transform().transform_point({local.x, y, local.z}).y;
}

// ---- rigid bodies ---------------------------------------------------------------------------------

TF_REGISTER(Rigidbody) {
    r.getter("mass", [](const Rigidbody& b) { return b.mass(); });
    r.getter("useGravity", [](const Rigidbody& b) { return b.use_gravity(); });
    r.getter("isKinematic", [](const Rigidbody& b) { return b.is_kinematic(); });
    r.getter("velocity", [](const Rigidbody& b) { return b.velocity(); });
}

Collider* Rigidbody::collider() const {
    return game_object().get_component<Collider>();
}

// Sends all settings together, whichever one changed. drag and angular_drag are plain fields
// without setters, so a new value reaches the body at the next apply().
void Rigidbody::apply(Collider& c) const {
    PhysicsWorld& w = physics_system().world();
    BodyId id = c.body();
    w.set_mass(id, mass_);
    w.set_use_gravity(id, use_gravity_);
    w.set_constraints(id, constraints_);
    w.set_damping(id, drag, angular_drag);
    w.set_kind(id, is_kinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic);
}

// Colliders that haven't woken have no body and are skipped; they pick up this Rigidbody in their
// own awake().
void Rigidbody::awake() {
    for (Collider* c : game_object().get_components<Collider>())
        c->refresh_body_kind();
}

// Sets the kind directly rather than through refresh_body_kind(), which could still find this
// Rigidbody on the object and make the body dynamic again.
void Rigidbody::on_destroy() {
    for (Collider* c : game_object().get_components<Collider>())
        if (c->body() != BodyId::none) physics_system().world().set_kind(c->body(), BodyKind::Static);
}

void Rigidbody::set_mass(float m) {
    mass_ = m;
    if (Collider* c = collider()) apply(*c);
}
void Rigidbody::set_use_gravity(bool on) {
    use_gravity_ = on;
    if (Collider* c = collider()) apply(*c);
}
void Rigidbody::set_is_kinematic(bool on) {
    is_kinematic_ = on;
    if (Collider* c = collider()) apply(*c);
}
void Rigidbody::set_constraints(Freeze f) {
    constraints_ = f;
    if (Collider* c = collider()) apply(*c);
}
// The velocity lives in the world, not here: without a collider this reads zero, and
// set_velocity() and the force calls do nothing.
Vector3 Rigidbody::velocity() const {
    Collider* c = collider();
    return c ? physics_system().world().linear_velocity(c->body()) : Vector3{};
}
void Rigidbody::set_velocity(Vector3 v) {
    if (Collider* c = collider()) physics_system().world().set_linear_velocity(c->body(), v);
}
Vector3 Rigidbody::angular_velocity() const {
    Collider* c = collider();
    return c ? physics_system().world().angular_velocity(c->body()) : Vector3{};
}
void Rigidbody::set_angular_velocity(Vector3 v) {
    if (Collider* c = collider()) physics_system().world().set_angular_velocity(c->body(), v);
}
void Rigidbody::add_force(Vector3 f, ForceMode mode) {
    if (Collider* c = collider()) physics_system().world().add_force(c->body(), f, mode);
}
void Rigidbody::add_torque(Vector3 t, ForceMode mode) {
    if (Collider* c = collider()) physics_system().world().add_torque(c->body(), t, mode);
}

// ---- character controller -------------------------------------------------------------------------

TF_REGISTER(CharacterController) {
    r.getter("isGrounded", [](const CharacterController& c) { return c.isGrounded(); });
    r.getter("velocity", [](const CharacterController& c) { return c.velocity(); });
    r.field("radius", &CharacterController::radius);
    r.field("height", &CharacterController::height);
    r.field("center", &CharacterController::center);
    r.field("slopeLimit", &CharacterController::slope_limit);
    r.field("stepOffset", &CharacterController::step_offset);
}

// Normally on_destroy() has already cleared body_. Otherwise the engine or its physics may be
// gone, so each is checked before the body is destroyed.
CharacterController::~CharacterController() {
    if (body_ != BodyId::none)
        if (Engine* e = Engine::current_or_null())
            if (auto* p = e->system<PhysicsSystem>()) p->world().destroy_body(body_);
}

void CharacterController::on_enable() {
    PhysicsWorld& w = physics_system().world();
    if (body_ == BodyId::none) {
        // The dimensions are read just here, when the body is first made, so set them before the
        // first enable.
        CharacterDesc d;
        d.radius = radius;
        d.height = height;
        d.center = center;
        d.slope_limit = slope_limit;
        d.step_offset = step_offset;
        d.skin_width = skin_width;
        d.position = transform().position();
        d.layer = static_cast<uint32_t>(game_object().layer());
        body_ = w.create_character(d);
    } else {
        // The body is kept while disabled. The transform may have moved in the meantime, so the
        // pose is set before the body is enabled; the identity rotation keeps the capsule upright.
        w.set_pose(body_, transform().position(), Quaternion::identity());
        w.set_enabled(body_, true);
    }
}

void CharacterController::on_disable() {
    if (body_ != BodyId::none) physics_system().world().set_enabled(body_, false);
}

void CharacterController::on_destroy() {
    if (body_ == BodyId::none) return;
    physics_system().world().destroy_body(body_);
    body_ = BodyId::none;
}

// Moves the world's body and copies the resulting position to the transform. Returns None without
// moving when there is no body or the component is inactive.
CollisionFlags CharacterController::Move(Vector3 motion) {
    if (body_ == BodyId::none || !is_active_and_enabled()) return CollisionFlags::None;
    PhysicsSystem& sys = physics_system();
    // Pushes collider moves made by scripts, so the character slides against their current places.
    sys.sync_transforms();
    PhysicsWorld& w = sys.world();
    // Scripts may have moved the transform since the last move: start from where it is.
    Vector3 pos;
    Quaternion rot;
    w.get_pose(body_, pos, rot);
    // A transform that was set elsewhere teleports the body, without collision, before the motion
    // starts. Otherwise the two match, because the last move wrote the body's position back.
    if (!(pos == transform().position())) w.set_pose(body_, transform().position(), Quaternion::identity());
    CollisionFlags flags = w.move_character(body_, motion, Engine::current().time().delta_time());
    w.get_pose(body_, pos, rot);
    transform().set_position(pos);
    return flags;
}

// speed.y is ignored; falling comes from fall_speed_. In the air with gravity -10 and dt 0.1, the
// first call reaches -1 and moves -0.1 down, the next reaches -2 and moves -0.2. Being grounded
// resets it to 0. It uses the frame's delta time, so call it once per frame.
bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Engine::current().time().delta_time();
    fall_speed_ = isGrounded() ? 0.f : fall_speed_ + Physics::gravity().y * dt;
    Move({speed.x * dt, fall_speed_ * dt, speed.z * dt});
    // Asked again, because Move() may have landed the character or carried it off an edge.
    return isGrounded();
}

// Without a body the state queries answer with defaults: not grounded here, zero velocity and no
// collision flags below.
bool CharacterController::isGrounded() const {
    return body_ != BodyId::none && physics_system().world().is_grounded(body_);
}

Vector3 CharacterController::velocity() const {
    return body_ != BodyId::none ? physics_system().world().character_velocity(body_) : Vector3{};
}

CollisionFlags CharacterController::collision_flags() const {
    return body_ != BodyId::none ? physics_system().world().collision_flags(body_) : CollisionFlags::None;
}

} // namespace tf
