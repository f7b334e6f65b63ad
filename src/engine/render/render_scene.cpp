#include "engine/render/render_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.hpp"

namespace tf {

namespace {

template <class T> void add_once(std::vector<T*>& v, T& item) {
    if (std::find(v.begin(), v.end(), &item) == v.end()) v.push_back(&item);
}
template <class T> void remove_from(std::vector<T*>& v, T& item) {
    auto it = std::find(v.begin(), v.end(), &item);
    if (it != v.end()) v.erase(it);
}

/// Whether the sphere touches the camera's frustum (camera-space planes; far is the cull distance).
bool sphere_visible(const Camera& cam, const Quaternion& inv_rot, Vector3 cam_pos, const Bounds& b,
                    float cull_distance) {
    Vector3 p = inv_rot * (b.center - cam_pos);
    float r = b.extents.magnitude();
    if (p.z + r < cam.near_clip_plane) return false;
    if ((b.center - cam_pos).magnitude() > cull_distance) return false;
    float ty = cam.tan_half_fov();
    float tx = ty * cam.aspect();
    // Side planes through the eye; outward normals (±1, 0, -t) / |.|.
    float nx = 1 / std::sqrt(1 + tx * tx), ny = 1 / std::sqrt(1 + ty * ty);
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
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderScene::run_phase(Phase phase, Engine& engine) {
    if (phase != Phase::Render) return;
    simulate_particles(engine.time().delta_time());
    collect();
    renderer_->render(*this);
}

void RenderScene::simulate_particles(float dt) {
    for (ParticleSystem* p : particles_)
        p->simulate(dt);
}

Camera* RenderScene::main_camera() const {
    for (Camera* c : cameras_)
        if (c->compare_tag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderScene::collect() {
    draws_.clear();
    for (const RendererComponent* r : renderers_) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        DrawItem d;
        d.renderer = r;
        d.mesh = r->mesh;
        d.material = &r->material;
        d.local_to_world = r->transform().local_to_world();
        d.world_bounds = r->mesh->bounds.transformed(d.local_to_world);
        d.layer = r->game_object().layer();
        d.skinned = dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr;
        draws_.push_back(d);
    }

    light_items_.clear();
    for (const Light* l : lights_)
        light_items_.push_back({l, l->transform().position(), l->transform().forward()});

    particle_items_.assign(particles_.begin(), particles_.end());

    // The views and their index lists are reused: a steady frame allocates nothing.
    views_.resize(cameras_.size());
    for (size_t k = 0; k < cameras_.size(); ++k) {
        const Camera* c = cameras_[k];
        CameraView& v = views_[k];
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
            if (sphere_visible(*c, inv, pos, d.world_bounds, c->cull_distance(d.layer))) v.draws.push_back(i);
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
    std::replace(particle_items_.begin(), particle_items_.end(), static_cast<const ParticleSystem*>(&p),
                 static_cast<const ParticleSystem*>(nullptr));
}

} // namespace tf
