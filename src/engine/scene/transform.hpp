#pragma once
// Transform: where an object is, and its place in the hierarchy.
//
//   hierarchy     parent, set_parent (keeps the world pose by default), children, find("a/b/c")
//   local pose    local_position / local_rotation / local_scale / local_euler_angles
//   world pose    position / rotation / euler_angles / lossy_scale, forward / right / up
//   conversions   transform_point / direction, inverse_*, local_to_world / world_to_local
//   motion        translate, rotate, rotate_around, look_at
//
// Left-handed, y up, z forward, degrees. World values are computed from the parent chain.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/matrix4x4.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace tf {

class GameObject;

enum class Space { World, Self };

/// Told when a watched transform has changed: its pose, an ancestor's pose or its parent (at the
/// next `Transform::deliver_moves`, which physics calls before it reads poses), or its object's
/// layer (at once). Physics colliders watch their objects this way; an unwatched transform pays
/// one test.
class TransformWatcher {
public:
    virtual void transform_changed() = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    Transform* root();
    /// Re-parents; with `world_position_stays` the world pose is kept, otherwise the local one.
    void set_parent(Transform* new_parent, bool world_position_stays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    /// A descendant by relative path of names ("root/spine0/neck"), or nullptr.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& other) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    /// Names from the scene root down to this object, joined by '/'.
    std::string path() const;

    // Local pose
    Vector3 local_position() const { return local_position_; }
    void set_local_position(Vector3 p);
    Quaternion local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quaternion q);
    Vector3 local_scale() const { return local_scale_; }
    void set_local_scale(Vector3 s);
    Vector3 local_euler_angles() const;
    void set_local_euler_angles(Vector3 e);

    // World pose
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 euler_angles() const;
    void set_euler_angles(Vector3 e);
    Vector3 lossy_scale() const;
    void set_position_and_rotation(Vector3 p, Quaternion q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void set_forward(Vector3 f);

    Matrix4x4 local_to_world() const;
    Matrix4x4 world_to_local() const;
    Vector3 transform_point(Vector3 p) const;
    Vector3 inverse_transform_point(Vector3 p) const;
    Vector3 transform_direction(Vector3 d) const;
    Vector3 inverse_transform_direction(Vector3 d) const;
    Vector3 transform_vector(Vector3 v) const;

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 euler, Space space = Space::Self);
    void rotate(Vector3 axis, float angle, Space space = Space::Self);
    void rotate_around(Vector3 point, Vector3 axis, float angle);
    void look_at(Vector3 target, Vector3 world_up = Vector3::up());
    void look_at(const Transform& target, Vector3 world_up = Vector3::up()) {
        look_at(target.position(), world_up);
    }

    /// Bumped on every change of this transform or an ancestor (physics and renderers watch it):
    /// the newest stamp on the way up to the root, so a move stamps only the transform moved.
    uint64_t version() const;
    /// The one watcher of this transform, or nullptr. A move tells the watchers below the moved
    /// transform at the next delivery, skipping the branches that have none.
    TransformWatcher* watcher() const { return watcher_; }
    void set_watcher(TransformWatcher* w);
    /// Tells the watchers below each transform moved since the last delivery. A move only notes the
    /// moved transform, so a creature that turns and steps several times in a frame, or a thousand
    /// of them, touch no collider until physics next needs the poses.
    static void deliver_moves();

private:
    friend class GameObject;
    friend class Engine;
    void touch();
    void tell_watchers();
    void detach_from_parent();
    /// Adds `delta` to the watcher count of this transform and its ancestors, keeping each
    /// parent's list of watched children.
    void count_watchers(int delta);
    /// Takes a watched child's watchers out of this transform's counts (the child is leaving).
    void forget_watched_child(Transform& child);
    void gather_watchers(std::vector<TransformWatcher*>& out) const;
    /// Rebuilds the flat list of the watchers at and below this transform, kept while they are few.
    void refresh_flat_watchers();

    /// A move of a creature's root reaches the colliders on its bones through this list, without
    /// walking the bones between; a transform with more watchers below it (a level's root) walks
    /// its watched children instead, so adding or removing one never costs more than a few.
    static constexpr int kFlatWatchers = 8;

    // What every pose read and move touches comes first, side by side (64 bytes).
    Transform* parent_ = nullptr;
    Vector3 local_position_{};
    Quaternion local_rotation_ = Quaternion::identity();
    Vector3 local_scale_ = Vector3::one();
    int watched_ = 0;         ///< watchers on this transform and below it
    int32_t moved_slot_ = -1; ///< place in the list of moves to deliver, or -1
    uint64_t version_ = 1;
    GameObject& owner_;
    std::vector<Transform*> children_;
    TransformWatcher* watcher_ = nullptr;
    std::vector<Transform*> watched_children_;     ///< the children with watchers below them
    std::vector<TransformWatcher*> flat_watchers_; ///< every watcher here and below, when few
};

} // namespace tf
