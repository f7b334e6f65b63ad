/*
 * Keeps registries of enabled components as raw pointers in enable order and, in the render phase,
 * turns them into flat lists for the backend. Particles are stepped first, then collect() fills
 * draws, instance batches, lights and particle systems, and only then the camera views, because a
 * view stores indices into those lists. Removing a component drops it from its registry and nulls
 * its pointers in the collected lists, leaving the entries in place so that the views' indices
 * still match.
 */
#include "engine/render/render_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.hpp"

namespace tf {

namespace {

// Compares addresses, so adding a registered item again changes nothing and keeps its original
// place in the order.
template <class T> void add_once(std::vector<T*>& v, T& item) {
    if (std::find(v.begin(), v.end(), &item) == v.end()) v.push_back(&item);
}
// erase() keeps the order of the rest, which main_camera(), environment() and cameras of equal
// depth depend on; swapping in the last element would break that. An item that isn't registered is
// ignored.
template <class T> void remove_from(std::vector<T*>& v, T& item) {
    auto it = std::find(v.begin(), v.end(), &item);
    if (it != v.end()) v.erase(it);
}

/// Whether the sphere touches the camera's frustum (camera-space planes; far is the cull distance).
bool sphere_visible(const Camera& cam, const Quaternion& inv_rot, Vector3 cam_pos, Vector3 center, float r,
                    float cull_distance) {
    Vector3 p = inv_rot * (center - cam_pos);
    if (p.z + r < cam.near_clip_plane) return false;
    // Measured to the centre without the radius: with a cull distance of 100, a sphere of radius 5
    // centred 101 away is dropped although its near side is at 96.
    if ((center - cam_pos).magnitude() > cull_distance) return false;
    float ty = cam.tan_half_fov();
    float tx = ty * cam.aspect();
    // Side planes through the eye; outward normals (±1, 0, -t) / |.|.
    float nx = 1 / std::sqrt(1 + tx * tx), ny = 1 / std::sqrt(1 + ty * ty);
    // Each product is the signed distance of the centre outside a side plane. With tx = 1, nx is
    // about 0.707, so a centre at x = 12, z = 10 lies (12 - 10) * 0.707 = 1.41 outside: radius 1
    // is culled, radius 2 is kept.
    if ((p.x - tx * p.z) * nx > r || (-p.x - tx * p.z) * nx > r) return false;
    if ((p.y - ty * p.z) * ny > r || (-p.y - ty * p.z) * ny > r) return false;
    return true;
}

} // namespace

RenderScene::RenderScene() : renderer_(std::make_unique<NullRenderer>()) {}
RenderScene::~RenderScene() = default;

RenderScene& render_scene(Engine& engine) {
    return engine.service<RenderScene>();
}

RenderScene& render_scene() {
    return render_scene(Engine::current());
}

void RenderScene::set_renderer(std::unique_ptr<Renderer> renderer) {
    // renderer_ is never left null, so run_phase(), renderer() and screenshot() use it unchecked.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderScene::run_phase(Phase phase, Engine& engine) {
    if (phase != Phase::Render) return;
    // Runs before the draws() test, so particles advance in headless runs too.
    simulate_particles(engine.time().delta_time());
    // A headless run draws nothing: the draw lists (culling, bone matrices) would go unread, and
    // lists kept from a drawing backend would point at objects that may be gone.
    if (renderer_->draws()) {
        collect();
    } else {
        draws_.clear();
        skin_matrices_.clear();
        views_.clear();
    }
    renderer_->render(*this);
}

void RenderScene::simulate_particles(float dt) {
    for (ParticleSystem* p : particles_)
        p->simulate(dt);
}

// The first camera in enable order with the tag wins; without a tagged one, the camera enabled
// longest is used.
Camera* RenderScene::main_camera() const {
    for (Camera* c : cameras_)
        if (c->compare_tag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderScene::collect() {
    draws_.clear();
    skin_matrices_.clear();
    for (const RendererComponent* r : renderers_) {
        // Skipped renderers leave no entry, so an index into draws_ is not an index into
        // renderers_.
        if (!r->mesh || r->mesh->indices.empty()) continue;
        DrawItem d;
        d.renderer = r;
        d.mesh = r->mesh;
        d.material = &r->material;
        d.local_to_world = r->transform().local_to_world();
        d.world_bounds = r->mesh->bounds.transformed(d.local_to_world);
        d.layer = r->game_object().layer();
        if (const auto* sk = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            d.skinned = true;
            // skin_matrices() appends to the shared list, so its size before the call is this
            // draw's first index and its growth is the count: with 40 matrices present and 25
            // added, first is 40 and count 25.
            d.skin_first = static_cast<std::uint32_t>(skin_matrices_.size());
            sk->skin_matrices(skin_matrices_);
            d.skin_count = static_cast<std::uint32_t>(skin_matrices_.size()) - d.skin_first;
        }
        draws_.push_back(d);
    }
    collect_instances();

    light_items_.clear();
    for (const Light* l : lights_)
        light_items_.push_back({l, l->transform().position(), l->transform().forward()});

    particle_items_.assign(particles_.begin(), particles_.end());

    // The views and their index lists are reused: a steady frame allocates nothing.
    views_.resize(cameras_.size());
    for (size_t k = 0; k < cameras_.size(); ++k) {
        const Camera* c = cameras_[k];
        CameraView& v = views_[k];
        // The sort below moves views between slots, so this slot may hold another camera's data
        // from the last frame; every field has to be overwritten or cleared here.
        v.camera = c;
        v.world_to_camera = c->world_to_camera_matrix();
        v.projection = c->projection_matrix();
        v.pixel_rect = c->pixel_rect();
        v.clear_flags = c->clear_flags;
        v.background_color = c->background_color;
        v.depth = c->depth;
        v.effects = effects_of(*c);
        v.draws.clear();
        v.particles.clear();
        const Vector3 pos = c->transform().position();
        const Quaternion inv = Quaternion::inverse(c->transform().rotation());
        for (std::uint32_t i = 0; i < draws_.size(); ++i) {
            const DrawItem& d = draws_[i];
            if (!c->draws_layer(d.layer)) continue;
            // The length of the extents is half the box's diagonal, which gives a sphere enclosing
            // the whole box.
            if (sphere_visible(*c, inv, pos, d.world_bounds.center, d.world_bounds.extents.magnitude(),
                               c->cull_distance(d.layer)))
                v.draws.push_back(i);
        }
        v.batches.clear();
        v.instances.clear();
        for (std::uint32_t b = 0; b < batches_.size(); ++b) {
            const InstanceBatch& batch = batches_[b];
            if (!c->draws_layer(batch.layer)) continue;
            const float cull = c->cull_distance(batch.layer);
            ViewBatch vb{b, static_cast<std::uint32_t>(v.instances.size()), 0};
            for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
                const InstanceItem& it = instance_items_[i];
                if (sphere_visible(*c, inv, pos, it.center, it.radius, cull))
                    v.instances.push_back(it.local_to_world);
            }
            vb.count = static_cast<std::uint32_t>(v.instances.size()) - vb.first;
            // A batch with nothing in sight has appended nothing, so dropping it leaves the next
            // batch's first index right.
            if (vb.count > 0) v.batches.push_back(vb);
        }
        for (std::uint32_t i = 0; i < particle_items_.size(); ++i)
            if (c->draws_layer(particle_items_[i]->game_object().layer())) v.particles.push_back(i);
    }
    // By depth, equal depths in enable order: an insertion sort (stable, and it swaps the views'
    // lists instead of copying them; there are a handful of cameras).
    for (size_t i = 1; i < views_.size(); ++i)
        for (size_t j = i; j > 0 && views_[j].depth < views_[j - 1].depth; --j)
            std::swap(views_[j], views_[j - 1]);
}

void RenderScene::add(Camera& c) {
    add_once(cameras_, c);
}
void RenderScene::remove(Camera& c) {
    remove_from(cameras_, c);
    for (CameraView& v : views_)
        if (v.camera == &c) v.camera = nullptr;
}
void RenderScene::add(RendererComponent& r) {
    add_once(renderers_, r);
}
void RenderScene::remove(RendererComponent& r) {
    remove_from(renderers_, r);
    for (DrawItem& d : draws_)
        if (d.renderer == &r) d.renderer = nullptr, d.material = nullptr;
}
// Works in two passes over the instanced renderers. The first finds each one's batch and sums the
// instance counts; the second writes the instances into the ranges those sums give. Batches of 3
// and 5 instances get first = 0 and 3 in a list of 8.
void RenderScene::collect_instances() {
    // Batches by mesh, look and layer; instances laid out batch by batch.
    batches_.clear();
    batch_of_.clear();
    for (const InstancedMeshRenderer* r : instanced_) {
        std::uint32_t b = 0;
        const int layer = r->game_object().layer();
        if (!r->mesh || r->mesh->indices.empty() || r->instances.empty()) {
            // The placeholder keeps batch_of_ parallel to instanced_, since the second pass reads
            // both by the same index.
            batch_of_.push_back(UINT32_MAX);
            continue;
        }
        // A linear search that stops at batches_.size() when no batch matches, which makes b the
        // index of the batch added next.
        while (b < batches_.size() && !(batches_[b].mesh == r->mesh && batches_[b].layer == layer &&
                                        same_look(*batches_[b].material, r->material)))
            ++b;
        // The batch borrows the material of the first renderer that needed it; later ones with the
        // same look only add to the count.
        if (b == batches_.size()) batches_.push_back({r, r->mesh, &r->material, layer, 0, 0});
        batches_[b].count += static_cast<std::uint32_t>(r->instances.size());
        batch_of_.push_back(b);
    }
    std::uint32_t first = 0;
    for (InstanceBatch& b : batches_) {
        b.first = first;
        first += b.count;
        // The count restarts as the write position of the second pass and ends at the same total.
        b.count = 0;
    }
    instance_items_.resize(first);
    for (size_t k = 0; k < instanced_.size(); ++k) {
        if (batch_of_[k] == UINT32_MAX) continue;
        const InstancedMeshRenderer* r = instanced_[k];
        InstanceBatch& b = batches_[batch_of_[k]];
        const Matrix4x4 base = r->transform().local_to_world();
        const Bounds& mb = r->mesh->bounds;
        for (const Matrix4x4& local : r->instances) {
            InstanceItem& it = instance_items_[b.first + b.count++];
            it.local_to_world = base * local;
            it.center = it.local_to_world.multiply_point3x4(mb.center);
            Vector3 s = it.local_to_world.lossy_scale();
            // The largest axis scale keeps the sphere around the mesh under uneven scaling, and
            // fabs handles mirrored axes: extents of length 2 scaled by (1, -3, 2) give radius 6.
            it.radius = mb.extents.magnitude() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        }
    }
}

void RenderScene::add(InstancedMeshRenderer& r) {
    add_once(instanced_, r);
}
void RenderScene::remove(InstancedMeshRenderer& r) {
    remove_from(instanced_, r);
    // Only the renderer that lent its material is matched; the departure of another one merged
    // into the batch changes nothing here.
    for (InstanceBatch& b : batches_)
        if (b.source == &r) b.source = nullptr, b.material = nullptr;
}
void RenderScene::add(Environment& e) {
    add_once(environments_, e);
}
void RenderScene::remove(Environment& e) {
    remove_from(environments_, e);
}
void RenderScene::add(Light& l) {
    add_once(lights_, l);
}
void RenderScene::remove(Light& l) {
    remove_from(lights_, l);
    for (LightItem& i : light_items_)
        if (i.light == &l) i.light = nullptr;
}
void RenderScene::add(ParticleSystem& p) {
    add_once(particles_, p);
}
void RenderScene::remove(ParticleSystem& p) {
    remove_from(particles_, p);
    // The casts give both values the list's element type, as std::replace deduces one type for the
    // two.
    std::replace(particle_items_.begin(), particle_items_.end(), static_cast<const ParticleSystem*>(&p),
                 static_cast<const ParticleSystem*>(nullptr));
}

} // namespace tf
