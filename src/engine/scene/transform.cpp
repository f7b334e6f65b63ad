/*
 * Stores each object's local pose and works out world values by walking the parent chain on each
 * read, with no cached copy to go stale. Pose setters end in touch(), which stamps the transform
 * from a shared clock and, if it has watchers at or below it, queues it for deliver_moves().
 * Watcher counts and lists are kept up to date along the ancestors, so a delivery enters only
 * branches that hold a watcher. set_parent() has to carry the pose, the child lists and the
 * watcher counts over together.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

/// Scripts reach an object's transform through the object.
template <> struct ObjectPart<Transform> {
    // The downcast is unchecked: self must really be a GameObject.
    static const Transform& of(const Object& self) {
        return static_cast<const GameObject&>(self).transform();
    }
    static Transform& of(Object& self) { return static_cast<GameObject&>(self).transform(); }
};

TF_REGISTER_PART(Transform) {
    r.property("position", &Transform::position, &Transform::set_position);
    r.property("local_position", &Transform::local_position, &Transform::set_local_position);
    r.property("euler_angles", &Transform::euler_angles, &Transform::set_euler_angles);
    r.property("local_euler_angles", &Transform::local_euler_angles, &Transform::set_local_euler_angles);
    r.property("local_scale", &Transform::local_scale, &Transform::set_local_scale);
}

namespace {
// One clock serves all transforms, so a later stamp is larger than any earlier one. If a child has
// stamp 7 and its parent then gets 9, the child's version() goes from 7 to 9; with separate
// counters, a parent going from 2 to 3 would stay hidden behind the 7.
uint64_t g_transform_clock = 1;
/// Watched transforms moved since the last delivery, each once (nullptr: destroyed meanwhile).
/// Never destroyed: transforms of static engines may go after every other static has.
std::vector<Transform*>& moved() {
    static auto* list = new std::vector<Transform*>;
    return *list;
}

/// a / b per axis, 0 where b is 0 (a collapsed scale).
Vector3 divide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y == 0 ? 0.f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
} // namespace

Transform::~Transform() {
    // The entry is blanked, not erased, because other queued transforms remember their places by
    // index.
    if (moved_slot_ >= 0) moved()[static_cast<size_t>(moved_slot_)] = nullptr;
}

void Transform::touch() {
    version_ = ++g_transform_clock;
    // A slot of 0 or more means already queued, so several moves between deliveries take one
    // entry.
    if (watched_ > 0 && moved_slot_ < 0) {
        moved_slot_ = static_cast<int32_t>(moved().size());
        moved().push_back(this);
    }
}

void Transform::deliver_moves() {
    // Swapped out first: a watcher that moves something queues it for the next delivery.
    static auto* delivering = new std::vector<Transform*>;
    delivering->swap(moved());
    // All slots are cleared before the first watcher runs. Otherwise a watcher moving a transform
    // from this batch would find it marked as queued, and that move would not be delivered.
    for (Transform* t : *delivering)
        if (t) t->moved_slot_ = -1;
    for (Transform* t : *delivering)
        if (t && t->watched_ > 0) t->tell_watchers();
    delivering->clear();
}

void Transform::tell_watchers() {
    // With one to eight watchers the flat list has them all. With more it is empty and the walk
    // goes down, where a smaller branch may again use its own flat list.
    if (!flat_watchers_.empty()) {
        for (TransformWatcher* w : flat_watchers_)
            w->transform_changed();
        return;
    }
    if (watcher_) watcher_->transform_changed();
    for (Transform* c : watched_children_)
        c->tell_watchers();
}

void Transform::gather_watchers(std::vector<TransformWatcher*>& out) const {
    if (watcher_) out.push_back(watcher_);
    for (const Transform* c : watched_children_)
        c->gather_watchers(out);
}

void Transform::refresh_flat_watchers() {
    flat_watchers_.clear();
    if (watched_ > 0 && watched_ <= kFlatWatchers) gather_watchers(flat_watchers_);
}

uint64_t Transform::version() const {
    uint64_t v = version_;
    for (const Transform* t = parent_; t; t = t->parent_)
        v = std::max(v, t->version_);
    return v;
}

void Transform::set_watcher(TransformWatcher* w) {
    // The change is 1 for a first watcher, -1 for removal and 0 for a replacement. A replacement
    // leaves the counts alone, but the flat lists up the chain still hold the old pointer and need
    // rebuilding.
    const int delta = (w ? 1 : 0) - (watcher_ ? 1 : 0);
    watcher_ = w;
    if (delta != 0) {
        count_watchers(delta);
        return;
    }
    for (Transform* t = this; t; t = t->parent_) // one watcher in place of another
        t->refresh_flat_watchers();
}

// Must run from the bottom up: each step corrects the parent's watched_children_ before the next
// step rebuilds the parent's flat list from it. That list changes only when a count crosses zero,
// so going from 2 to 1 leaves it alone and 1 to 0 erases the entry.
void Transform::count_watchers(int delta) {
    for (Transform* t = this; t; t = t->parent_) {
        const bool was = t->watched_ > 0;
        t->watched_ += delta;
        t->refresh_flat_watchers();
        const bool is = t->watched_ > 0;
        if (was == is || !t->parent_) continue;
        std::vector<Transform*>& list = t->parent_->watched_children_;
        if (is)
            list.push_back(t);
        else
            list.erase(std::find(list.begin(), list.end(), t));
    }
}

// The child leaves the list first, so the flat lists rebuilt by count_watchers() no longer reach
// it. Its own watched_ stays as it was, which lets set_parent() add the same number to the new
// ancestors.
void Transform::forget_watched_child(Transform& child) {
    if (child.watched_ <= 0) return;
    watched_children_.erase(std::find(watched_children_.begin(), watched_children_.end(), &child));
    count_watchers(-child.watched_);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::detach_from_parent() {
    if (!parent_) return;
    parent_->forget_watched_child(*this);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::set_parent(Transform* new_parent, bool world_position_stays) {
    if (new_parent == parent_) return;
    // Starts at new_parent itself, so parenting a transform to itself is refused too. A loop in
    // the chain would keep every walk to the root from ending.
    for (Transform* t = new_parent; t; t = t->parent_) {
        if (t == this) {
            report_bad_data(path(), "cannot become a child of its own descendant");
            return;
        }
    }
    // The world pose depends on the old chain, so it is read before the parent changes.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossy_scale();
    detach_from_parent();
    parent_ = new_parent;
    if (new_parent) {
        new_parent->children_.push_back(this);
        // count_watchers() starts at new_parent and does not enter this transform in its list, so
        // that is done by hand, and first, for the flat lists to include it.
        if (watched_ > 0) {
            new_parent->watched_children_.push_back(this);
            new_parent->count_watchers(watched_);
        }
    }
    if (world_position_stays) {
        // Unrotated and unscaled, a world position of (5,0,0) under a parent at (2,0,0) becomes
        // local (3,0,0). A world scale of 2 under a parent scale of 4 becomes 0.5, and an axis the
        // parent has collapsed to 0 gets 0.
        if (parent_) {
            local_position_ = parent_->inverse_transform_point(pos);
            local_rotation_ = inverse(parent_->rotation()) * rot;
            local_scale_ = divide(scale, parent_->lossy_scale());
        } else {
            local_position_ = pos;
            local_rotation_ = rot;
            local_scale_ = scale;
        }
    }
    owner_.on_parent_changed();
    // Needed even when the local values stay, because the new ancestors change the world pose and
    // may carry older stamps.
    touch();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path gives this transform, and empty segments are skipped, so "a//b" equals "a/b". Each
// step takes the first child of that name without backtracking: if only the second "arm" has a
// "hand", "arm/hand" gives nullptr.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// Counts a transform as a child of itself.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::set_sibling_index(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removing first makes index the final position: in [A, B, C], moving A to 2 leaves [B, C] and
    // then gives [B, C, A].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

std::string Transform::path() const {
    if (!parent_) return owner_.name();
    return parent_->path() + "/" + owner_.name();
}

void Transform::set_local_position(Vector3 p) {
    local_position_ = p;
    touch();
}
void Transform::set_local_rotation(Quaternion q) {
    local_rotation_ = q.normalized();
    touch();
}
void Transform::set_local_scale(Vector3 s) {
    local_scale_ = s;
    touch();
}
Vector3 Transform::local_euler_angles() const {
    return local_rotation_.euler_angles();
}
void Transform::set_local_euler_angles(Vector3 e) {
    set_local_rotation(Quaternion::euler(e));
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vector3 p) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    touch();
}

Quaternion Transform::rotation() const {
    // The parent's rotation goes on the left, so the local rotation is applied first.
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_rotation(Quaternion q) {
    local_rotation_ = (parent_ ? inverse(parent_->rotation()) * q : q).normalized();
    touch();
}

// Does the work of both setters with one stamp.
void Transform::set_position_and_rotation(Vector3 p, Quaternion q) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    local_rotation_ = (parent_ ? inverse(parent_->rotation()) * q : q).normalized();
    touch();
}

Vector3 Transform::euler_angles() const {
    return rotation().euler_angles();
}
void Transform::set_euler_angles(Vector3 e) {
    set_rotation(Quaternion::euler(e));
}

// Multiplies scales per axis and ignores rotation. Under a parent scaled (2,1,1), a child turned
// 90 degrees about y is really stretched along its own z, yet this still gives (2,1,1).
Vector3 Transform::lossy_scale() const {
    Vector3 s = local_scale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::scale(s, t->local_scale_);
    return s;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward();
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right();
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up();
}
void Transform::set_forward(Vector3 f) {
    set_rotation(Quaternion::look_rotation(f));
}

Matrix4x4 Transform::local_to_world() const {
    Matrix4x4 local = Matrix4x4::trs(local_position_, local_rotation_, local_scale_);
    return parent_ ? parent_->local_to_world() * local : local;
}

Matrix4x4 Transform::world_to_local() const {
    return local_to_world().inverse();
}

// Scales, rotates, offsets, then repeats in the parent. Unrotated, with scale 2 and position
// (3,0,0), the point (1,0,0) becomes (5,0,0).
Vector3 Transform::transform_point(Vector3 p) const {
    Vector3 out = local_rotation_ * Vector3::scale(p, local_scale_) + local_position_;
    return parent_ ? parent_->transform_point(out) : out;
}

// Undoes transform_point() in reverse, beginning at the root: (5,0,0) minus (3,0,0), divided by 2,
// is (1,0,0) again.
Vector3 Transform::inverse_transform_point(Vector3 p) const {
    Vector3 local = parent_ ? parent_->inverse_transform_point(p) : p;
    return divide(inverse(local_rotation_) * (local - local_position_), local_scale_);
}

Vector3 Transform::transform_direction(Vector3 d) const {
    return rotation() * d;
}
Vector3 Transform::inverse_transform_direction(Vector3 d) const {
    return inverse(rotation()) * d;
}

// Applies scale but no position, unlike transform_direction(), which only rotates and so keeps the
// length.
Vector3 Transform::transform_vector(Vector3 v) const {
    Vector3 out = local_rotation_ * Vector3::scale(v, local_scale_);
    return parent_ ? parent_->transform_vector(out) : out;
}

void Transform::translate(Vector3 delta, Space space) {
    set_position(position() + (space == Space::Self ? transform_direction(delta) : delta));
}

void Transform::rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::euler(euler);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world's.
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float angle, Space space) {
    Quaternion q = Quaternion::angle_axis(angle, axis);
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate_around(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::angle_axis(angle, axis);
    Vector3 p = position();
    // The offset from the point is turned and added back, so (1,0,0) turned 180 degrees about y
    // around the origin lands at (-1,0,0). The object itself turns by the same angle.
    set_position_and_rotation(point + q * (p - point), q * rotation());
}

void Transform::look_at(Vector3 target, Vector3 world_up) {
    Vector3 dir = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (dir.sqr_magnitude() < 1e-12f) return;
    set_rotation(Quaternion::look_rotation(dir, world_up));
}

} // namespace tf
