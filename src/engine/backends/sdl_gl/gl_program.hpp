#pragma once
// GlProgram: a linked GLSL 3.30 program and its uniform locations; the renderer's shaders.
//
//   GlProgram(name, vertex, fragment)   compiles and links (a failure is logged with the driver's
//                                       message and leaves valid() false)
//   use, uniform(name)                  glUseProgram; the location of a uniform, looked up once
//   shaders                             mesh (plain, instanced or skinned; lit / unlit, colour x
//                                       texture x vertex colour; the sun with its shadow map, up to
//                                       8 point and spot lights, ambient, distance fog), depth (the
//                                       shadow pass: the mesh vertex shader, no colour), sky
//                                       (gradient, sun, clouds), particle (soft round camera-facing
//                                       quads), ui (screen pixels, colour x texture)
//
// The mesh and particle shaders finish their colour with the camera's grayscale effect:
// u_gray (0 = untouched .. 1 = fully grey), optionally through the ramp texture u_ramp shifted by
// u_ramp_offset.

#include <string>
#include <unordered_map>

namespace tf {

class GlProgram {
public:
    GlProgram(std::string name, const char* vertex_source, const char* fragment_source);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    void use() const;
    /// -1 for a uniform the program does not have (setting it is then a no-op).
    int uniform(const char* name);

private:
    std::string name_;
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

namespace gl_shaders {
extern const char* const mesh_vertex;
extern const char* const mesh_fragment;
extern const char* const depth_fragment;
extern const char* const sky_vertex;
extern const char* const sky_fragment;
extern const char* const particle_vertex;
extern const char* const particle_fragment;
extern const char* const ui_vertex;
extern const char* const ui_fragment;
} // namespace gl_shaders

/// Bones a skinned draw can have on the GPU (a mesh with more draws rigidly).
inline constexpr int max_gpu_bones = 64;
/// Point and spot lights a frame shades with (the ones nearest the camera).
inline constexpr int max_gpu_lights = 8;

/// Luminance weights the grayscale effect uses (also for the cleared background on the CPU).
inline constexpr float gray_weights[3] = {0.299f, 0.587f, 0.114f};

} // namespace tf
