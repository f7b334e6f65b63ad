#pragma once
// RenderScene: what is to be drawn this frame, gathered for the renderer.
//
//   render_scene(engine)   the engine's RenderScene (made with the engine, after Screen and Input)
//   frame                  in the render phase: step every particle system by the scaled dt, then
//                          collect(), then hand the result to the renderer
//   collect()              draws (every drawing renderer, skinned ones with their skin matrices),
//                          instance batches, lights, particle systems, and one view per camera
//                          (sorted by depth, lower first; equal depths keep enable order) listing
//                          the draws, instances and particle systems it sees
//   registry               cameras, renderers, instanced renderers, lights, particle systems and
//                          environments enter when enabled on an active object and leave when
//                          disabled; main_camera(), cameras(), environment()
//   renderer               the backend (NullRenderer until the front-end sets one); screenshot(path)
//
// A camera sees a draw when the draw's layer is in its culling mask, the centre of the draw's world
// bounds is no farther than the layer's cull distance, and the bounding sphere touches the view
// frustum. Instances are culled one by one in the same way (their batch's layer, their own sphere).
// Particle systems are culled by layer only.
// The collected lists stay readable after the frame (tests, scripts): a component that leaves the
// registry afterwards (disabled, destroyed) reads as nullptr in them, and a draw keeps its mesh alive.
// collect() reuses the lists' storage from frame to frame: a steady frame allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/rect.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

/// One renderer to draw. renderer and material turn null if the renderer leaves after collection.
struct DrawItem {
    const RendererComponent* renderer = nullptr;
    MeshRef mesh;
    const Material* material = nullptr;
    Matrix4x4 local_to_world = Matrix4x4::identity();
    Bounds world_bounds;
    int layer = 0;
    bool skinned = false;
    /// Skinned draws: their bones' matrices in RenderScene::skin_matrices() (first, count).
    std::uint32_t skin_first = 0, skin_count = 0;
};

/// The instances of every instanced renderer with one mesh, look and layer. material turns null if
/// the renderer it was taken from leaves after collection.
struct InstanceBatch {
    const InstancedMeshRenderer* source = nullptr;
    MeshRef mesh;
    const Material* material = nullptr;
    int layer = 0;
    std::uint32_t first = 0, count = 0; ///< into RenderScene::instances()
};

/// An instance's world pose and bounding sphere.
struct InstanceItem {
    Matrix4x4 local_to_world = Matrix4x4::identity();
    Vector3 center{};
    float radius = 0;
};

/// The instances of one batch a camera sees: indices into CameraView::instances.
struct ViewBatch {
    std::uint32_t batch = 0;
    std::uint32_t first = 0, count = 0;
};

/// One light shining (light turns null if it leaves after collection).
struct LightItem {
    const Light* light = nullptr;
    Vector3 position{};
    Vector3 direction = Vector3::forward(); ///< the light's forward
};

/// One camera's picture (camera turns null if it leaves after collection).
struct CameraView {
    const Camera* camera = nullptr;
    Matrix4x4 world_to_camera = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    Rect pixel_rect;
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    Color background_color;
    float depth = 0;
    CameraEffects effects;
    std::vector<std::uint32_t> draws;     ///< indices into RenderScene::draws()
    std::vector<std::uint32_t> particles; ///< indices into RenderScene::particle_systems()
    std::vector<ViewBatch> batches;       ///< batches with at least one instance in sight
    std::vector<Matrix4x4> instances;     ///< the world poses of those instances, batch by batch
};

class RenderScene : public EngineSystem {
public:
    RenderScene();
    ~RenderScene() override;

    void run_phase(Phase phase, Engine& engine) override;

    /// Steps every registered particle system.
    void simulate_particles(float dt);
    /// Rebuilds draws, lights, particle systems and views from the registered components.
    void collect();

    const std::vector<DrawItem>& draws() const { return draws_; }
    const std::vector<Matrix4x4>& skin_matrices() const { return skin_matrices_; }
    const std::vector<InstanceBatch>& batches() const { return batches_; }
    const std::vector<InstanceItem>& instances() const { return instance_items_; }
    const std::vector<LightItem>& lights() const { return light_items_; }
    /// Entries turn null for systems that leave after collection.
    const std::vector<const ParticleSystem*>& particle_systems() const { return particle_items_; }
    const std::vector<CameraView>& views() const { return views_; }

    /// See Camera::main.
    Camera* main_camera() const;
    /// The newest enabled Environment on an active object, or nullptr.
    const Environment* environment() const { return environments_.empty() ? nullptr : environments_.back(); }
    /// Enabled cameras on active objects, in the order they were enabled.
    std::vector<Camera*> cameras() const { return cameras_; }

    Renderer& renderer() { return *renderer_; }
    /// Installs the drawing backend (nullptr restores the null renderer).
    void set_renderer(std::unique_ptr<Renderer> renderer);
    /// The renderer's screenshot of the last frame; false with the null renderer.
    bool screenshot(const std::filesystem::path& path) { return renderer_->screenshot(path); }

    // Registry (the components call these from on_enable / on_disable).
    void add(Camera& c);
    void remove(Camera& c);
    void add(RendererComponent& r);
    void remove(RendererComponent& r);
    void add(InstancedMeshRenderer& r);
    void remove(InstancedMeshRenderer& r);
    void add(Environment& e);
    void remove(Environment& e);
    void add(Light& l);
    void remove(Light& l);
    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);

private:
    void collect_instances();

    std::vector<Camera*> cameras_;
    std::vector<RendererComponent*> renderers_;
    std::vector<InstancedMeshRenderer*> instanced_;
    std::vector<Environment*> environments_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;

    std::vector<DrawItem> draws_;
    std::vector<Matrix4x4> skin_matrices_;
    std::vector<InstanceBatch> batches_;
    std::vector<InstanceItem> instance_items_;
    std::vector<std::uint32_t> batch_of_; ///< per instanced renderer: its batch (collect's scratch)
    std::vector<LightItem> light_items_;
    std::vector<const ParticleSystem*> particle_items_;
    std::vector<CameraView> views_;
    std::unique_ptr<Renderer> renderer_;
};

/// The engine's RenderScene.
RenderScene& render_scene(Engine& engine);
RenderScene& render_scene();

} // namespace tf
