/*
 * Builds GLSL programs from source text and holds the shader sources the renderer draws with. A
 * GlProgram compiles two stages, links them and keeps the id only if linking succeeded, so a zero
 * id stands for a failure in either step. Uniform locations are fetched on demand and remembered
 * per program. The sources that support the grey effect splice in a shared GLSL block through a
 * macro and pass their colour through its finish function last. Attribute locations and array
 * sizes in the sources must agree with the vertex setup and limits on the C++ side.
 */
#include "engine/backends/sdl_gl/gl_program.hpp"

#include <vector>

#include <epoxy/gl.h>

#include "engine/core/log.hpp"

namespace tf {
namespace {

// Returns the shader object even when compilation fails. The error is only logged here; linking
// with that object then fails, and the constructor gives up the program there.
GLuint compile(const std::string& program, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A log length of 0 still gives one zero byte, so text.data() is a terminated empty string
        // that can be formatted.
        std::vector<char> text(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log_error("{} {} shader does not compile: {}", program,
                  kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
    }
    return s;
}

} // namespace

GlProgram::GlProgram(std::string name, const char* vertex_source, const char* fragment_source)
    : name_(std::move(name)) {
    GLuint vs = compile(name_, GL_VERTEX_SHADER, vertex_source);
    GLuint fs = compile(name_, GL_FRAGMENT_SHADER, fragment_source);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it. GL frees it once the program holding it is
    // deleted, so the shader names need not be stored.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, text.data());
        // The log must be read before this call, since deleting the program discards it. Returning
        // here leaves id_ at 0, which is what valid() tests.
        glDeleteProgram(p);
        log_error("{} program does not link: {}", name_, text.data());
        return;
    }
    id_ = p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

// Misses are cached as well: a name the program lacks is stored as -1 and costs one driver query,
// not one per draw. Cached locations stay right because a GlProgram is linked once and never
// relinked.
int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = id_ ? glGetUniformLocation(id_, name) : -1;
    uniforms_.emplace(name, loc);
    return loc;
}

namespace gl_shaders {

// Spliced in after the #version line, which has to come first in a GLSL source, and before the
// main that calls finish. The weights repeat gray_weights from the header, so change both
// together. For example, pure red with u_gray 0.5 and no ramp has luminance 0.299 and ends as
// (0.65, 0.15, 0.15). With the ramp, the shifted luminance is the horizontal position in u_ramp,
// clamped to its ends.
#define TF_GLSL_GRAY                                                                                         \
    "uniform float u_gray;\n"                                                                                \
    "uniform int u_gray_ramp;\n"                                                                             \
    "uniform sampler2D u_ramp;\n"                                                                            \
    "uniform float u_ramp_offset;\n"                                                                         \
    "vec3 finish(vec3 c) {\n"                                                                                \
    "    if (u_gray <= 0.0) return c;\n"                                                                     \
    "    float l = dot(c, vec3(0.299, 0.587, 0.114));\n"                                                     \
    "    vec3 g = u_gray_ramp == 1 ? texture(u_ramp, vec2(clamp(l + u_ramp_offset, 0.0, 1.0), 0.5)).rgb\n"   \
    "                              : vec3(l);\n"                                                             \
    "    return mix(c, g, clamp(u_gray, 0.0, 1.0));\n"                                                       \
    "}\n"

// Meshes: plain (u_model), instanced (a per-instance world matrix) or skinned (u_bones, world
// space). Shared with the shadow pass, which only needs the position.
const char* const mesh_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_bones;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 a_instance;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform int u_mode; // 0 plain, 1 instanced, 2 skinned
uniform mat4 u_bones[64];
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    mat4 m;
    mat3 nm;
    if (u_mode == 2) {
        m = u_bones[int(a_bones.x)] * a_weights.x + u_bones[int(a_bones.y)] * a_weights.y +
            u_bones[int(a_bones.z)] * a_weights.z + u_bones[int(a_bones.w)] * a_weights.w;
        nm = mat3(m);
    } else if (u_mode == 1) {
        m = a_instance;
        nm = mat3(a_instance);
    } else {
        m = u_model;
        nm = u_normal_matrix;
    }
    vec4 w = m * vec4(a_position, 1.0);
    v_world = w.xyz;
    v_normal = nm * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_projection * w;
}
)";

// The light arrays hold max_gpu_lights entries, so u_light_count must not exceed 8. A point or
// spot light fades with the square of 1 - d²/r²: at distance 5 of range 10 that is 0.75² = 0.56,
// and it reaches zero at the range without a visible edge. The cone value -2 lies below any
// cosine, so the > -1.5 test tells point lights from spots. Shadows average nine comparisons
// around the point, with a depth bias growing from 0.0015 facing the sun to 0.0045 at grazing
// angles to keep surfaces from shadowing themselves.
const char* const mesh_fragment = "#version 330 core\n" TF_GLSL_GRAY R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_to_light;    // world direction towards the directional light
uniform vec3 u_light_color; // colour x intensity (black without a light)
uniform vec3 u_ambient;
uniform int u_light_count;  // point and spot lights
uniform vec3 u_light_pos[8];
uniform vec3 u_light_dir[8];   // spot: the way it shines
uniform vec3 u_light_rgb[8];   // colour x intensity
uniform vec2 u_light_shape[8]; // range, cos of the half cone (-2 for a point light)
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog; // start, end (end <= start: no fog)
uniform int u_shadows;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix; // world to shadow-map texture space
out vec4 o_color;
float sun_visible(vec3 n) {
    if (u_shadows == 0) return 1.0;
    vec4 s = u_shadow_matrix * vec4(v_world, 1.0);
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, u_to_light), 0.0));
    vec2 texel = 1.0 / vec2(textureSize(u_shadow_map, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_shadow_map, vec3(s.xy + vec2(x, y) * texel, s.z - bias));
    return lit / 9.0;
}
void main() {
    vec4 c = texture(u_texture, v_uv) * u_color * v_color;
    if (c.a < 0.004) discard;
    if (u_lit == 1) {
        float len = length(v_normal);
        vec3 n = len > 1e-6 ? v_normal / len : vec3(0.0, 1.0, 0.0);
        vec3 light = u_ambient + u_light_color * max(dot(n, u_to_light), 0.0) * sun_visible(n);
        for (int i = 0; i < u_light_count; ++i) {
            vec3 d = u_light_pos[i] - v_world;
            float dist = length(d);
            float range = u_light_shape[i].x;
            if (dist >= range || dist < 1e-5) continue;
            vec3 l = d / dist;
            float fall = 1.0 - (dist * dist) / (range * range);
            float cone = 1.0;
            if (u_light_shape[i].y > -1.5) {
                float cosang = dot(-l, u_light_dir[i]);
                cone = smoothstep(u_light_shape[i].y, u_light_shape[i].y + 0.05, cosang);
            }
            light += u_light_rgb[i] * max(dot(n, l), 0.0) * fall * fall * cone;
        }
        c.rgb *= light;
    }
    if (u_fog.y > u_fog.x) {
        float f = clamp((distance(v_world, u_eye) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
        c.rgb = mix(c.rgb, u_fog_color, f);
    }
    o_color = vec4(finish(c.rgb), c.a);
}
)";

// Empty because the depth is written without any fragment output. It links with mesh_vertex, whose
// varyings simply go unread.
const char* const depth_fragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: a full-screen triangle whose pixels look up their view ray.
const char* const sky_vertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const sky_fragment = "#version 330 core\n" TF_GLSL_GRAY R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;
uniform float u_sun_cos;   // cos of the sun disc's angular radius
uniform float u_clouds;    // cover 0..1
uniform vec3 u_cloud_color;
out vec4 o_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int k = 0; k < 5; ++k) { v += a * noise(p); p *= 2.03; a *= 0.5; }
    return v;
}
void main() {
    vec4 a = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (dir.y < 0.0) {
        c = mix(u_horizon, u_ground, clamp(-dir.y * 4.0, 0.0, 1.0));
    } else {
        c = mix(u_horizon, u_zenith, pow(clamp(dir.y, 0.0, 1.0), 0.6));
        float sd = dot(dir, u_to_sun);
        c += u_sun_color * 0.25 * pow(max(sd, 0.0), 12.0);
        if (u_clouds > 0.0) {
            vec2 p = dir.xz / (dir.y + 0.08) * 1.6;
            float n = fbm(p);
            float cover = smoothstep(1.0 - u_clouds, 1.0 - u_clouds + 0.35, n);
            float shade = 0.82 + 0.18 * fbm(p * 1.7 + 3.1);
            c = mix(c, u_cloud_color * shade, cover * smoothstep(0.0, 0.12, dir.y));
        }
        if (sd > u_sun_cos) c = mix(c, vec3(1.0, 0.98, 0.9), 0.95);
    }
    o_color = vec4(finish(c), 1.0);
}
)";

// Corners arrive already placed in world space; a_corner only carries the position within the quad
// on to the fragment stage.
const char* const particle_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Cuts the quad to a disc of radius 1 in corner units. Alpha is full up to radius 0.4 and falls
// smoothly to zero at the edge; at 0.7 it is exactly half.
const char* const particle_fragment = "#version 330 core\n" TF_GLSL_GRAY R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    if (r > 1.0) discard;
    o_color = vec4(finish(v_color.rgb), v_color.a * (1.0 - smoothstep(0.4, 1.0, r)));
}
)";

// Maps 0..u_screen to -1..1 without flipping y, so y = 0 is the bottom edge. On a screen 1280
// wide, x = 320 becomes -0.5.
const char* const ui_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Does not call finish, so the interface keeps its colours while a camera's view is grey.
const char* const ui_fragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

#undef TF_GLSL_GRAY

} // namespace gl_shaders

} // namespace tf
