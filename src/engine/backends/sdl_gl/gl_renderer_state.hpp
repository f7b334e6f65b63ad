#pragma once
// The GL renderer's state, shared by its parts (private to backends/sdl_gl):
//
//   gl_renderer.cpp     the off-screen picture, GPU buffers, present / screenshot / read_frame
//   gl_world_pass.cpp   each camera view: clear (or the sky), the sun's shadow map, meshes and
//                       instance batches (opaque, then water, then translucent back to front),
//                       particles
//   gl_ui_pass.cpp      screen-space drawing: the canvases' draw list and the immediate GUI
//
// Lists that a frame fills (vertex batches, the translucent draws) are members, cleared and reused,
// so a steady frame allocates nothing for them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "engine/backends/sdl_gl/gl_cache.hpp"
#include "engine/backends/sdl_gl/gl_program.hpp"
#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/text_rasterizer.hpp"
#include "engine/backends/sdl_gl/ui_geometry.hpp"
#include "engine/core/color.hpp"
#include "engine/core/rect.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/texture.hpp"

namespace tf {

class Image;
class Text;
struct Sprite;

struct ParticleVertex {
    float x, y, z;
    float cx, cy;
    float r, g, b, a;
};

/// A translucent draw waiting for its turn: view-space depth, then the order it came in.
struct BlendedDraw {
    float z;
    std::uint32_t order;
    const DrawItem* draw;
};

struct GlRenderer::State {
    State(SdlWindow& w, Engine& e)
        : window(w), engine(e), mesh_program("mesh", gl_shaders::mesh_vertex, gl_shaders::mesh_fragment),
          shadow_program("shadow", gl_shaders::mesh_vertex, gl_shaders::depth_fragment),
          sky_program("sky", gl_shaders::sky_vertex, gl_shaders::sky_fragment),
          particle_program("particle", gl_shaders::particle_vertex, gl_shaders::particle_fragment),
          ui_program("ui", gl_shaders::ui_vertex, gl_shaders::ui_fragment) {}

    SdlWindow& window;
    Engine& engine;
    GlProgram mesh_program;
    GlProgram shadow_program;
    GlProgram sky_program;
    GlProgram particle_program;
    GlProgram ui_program;
    GlTextureCache textures;
    GlMeshCache meshes;
    TextRasterizer text;

    GLuint fbo = 0, color_texture = 0, depth_buffer = 0;
    int width = 0, height = 0;
    GLuint ui_vao = 0, ui_vbo = 0;
    GLuint particle_vao = 0, particle_vbo = 0;
    GLuint instance_vbo = 0;
    GLuint sky_vao = 0;
    GLuint shadow_fbo = 0, shadow_texture = 0;
    static constexpr int shadow_size = 2048;
    MeshRef water_mesh = make_plane(1, 1, 1, 1);
    std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1, Color::white());
    std::map<std::string, std::shared_ptr<Texture>> placeholders;

    bool frame_open = false;
    bool have_picture = false;
    long long frames = 0;
    RenderStats counting; ///< the frame being drawn
    RenderStats last;     ///< the last finished frame

    std::vector<UiVertex> batch;
    GLuint batch_texture = 0;
    std::vector<ParticleVertex> particle_vertices;
    std::vector<BlendedDraw> blended;
    std::vector<const LightItem*> local_lights;
    std::vector<float> light_data;
    /// World to shadow-map texture space of the current view (valid while shadows_on).
    Matrix4x4 shadow_matrix = Matrix4x4::identity();
    bool shadows_on = false;

    // ---- frame and resources (gl_renderer.cpp) --------------------------------------------------

    Vector2 screen_size() const;
    void ensure_target(int w, int h);
    /// Starts a picture the window's size, black. False while the window has no area (minimised).
    bool begin_frame();

    // ---- camera views (gl_world_pass.cpp) -------------------------------------------------------

    void draw_view(const RenderScene& scene, const CameraView& view);
    void draw_sky(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp, GLuint ramp);
    /// Renders the sun's depth around the view's camera; false when there is nothing to shadow.
    bool draw_shadow_map(const RenderScene& scene, const CameraView& view);
    void draw_meshes(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp, GLuint ramp);
    void draw_mesh(GlProgram& p, const RenderScene& scene, const DrawItem& d, const Material& mat);
    /// Uploads the view's instance poses (once per view) for draw_batch.
    void upload_instances(const CameraView& view);
    void draw_batch(GlProgram& p, const RenderScene& scene, const ViewBatch& vb, const Material& mat);
    void draw_water(const RenderScene& scene, const CameraView& view);
    /// Counts one draw call of `triangles` in the pass it belongs to.
    void count(int& pass_calls, long long triangles);
    void draw_particles(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp, GLuint ramp);

    // ---- screen-space drawing (gl_ui_pass.cpp) --------------------------------------------------

    void begin_ui();
    void flush();
    void end_ui();
    /// Switches the batch to `tex`, drawing what was queued for another texture.
    void use_texture(GLuint tex);
    GLuint texture_or_white(const std::shared_ptr<const Texture>& t);
    const std::shared_ptr<Texture>& placeholder(const Sprite& sprite);
    void draw_image(const Image& img, Rect rect, float alpha, float scale);
    /// Draws a text block in `rect` (screen pixels, bottom-left origin).
    void draw_text(std::string_view str, std::string_view family, int pixel_size, TextAnchor align, Rect rect,
                   Color color, const Color* outline, Vector2 outline_offset);
    void draw_ui_text(const Text& t, Rect rect, float alpha, float scale);
    void draw_canvases();
    void frame_rect(Rect r, Color c);
    void draw_gui();
};

} // namespace tf
