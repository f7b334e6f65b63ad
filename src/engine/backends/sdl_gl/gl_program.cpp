#include "engine/backends/sdl_gl/gl_program.hpp"

#include <vector>

#include <epoxy/gl.h>

#include "engine/core/log.hpp"

namespace tf {
namespace {

GLuint compile(const std::string& program, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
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
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, text.data());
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

int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = id_ ? glGetUniformLocation(id_, name) : -1;
    uniforms_.emplace(name, loc);
    return loc;
}

namespace gl_shaders {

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

const char* const mesh_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normal_matrix;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

const char* const mesh_fragment = "#version 330 core\n" TF_GLSL_GRAY R"(
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_to_light;    // world direction towards the directional light
uniform vec3 u_light_color; // colour x intensity (black without a light)
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * u_color;
    if (c.a < 0.004) discard;
    if (u_lit == 1) {
        float len = length(v_normal);
        vec3 n = len > 1e-6 ? v_normal / len : vec3(0.0, 1.0, 0.0);
        c.rgb *= u_ambient + u_light_color * max(dot(n, u_to_light), 0.0);
    }
    o_color = vec4(finish(c.rgb), c.a);
}
)";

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
