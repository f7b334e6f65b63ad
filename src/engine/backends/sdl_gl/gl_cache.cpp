/*
 * Keeps GPU copies of textures and meshes, made on first request and made again when a texture's
 * revision or size, or a mesh's vertex or index count, differs from the stored one. Entries are
 * keyed by object address and refer to the object weakly, so caching does not keep it alive. A
 * lookup drops an expired entry before a new object at that address can inherit it, and collect()
 * sweeps up the others. Destructors call OpenGL too, so the context must outlive both caches.
 */
#include "engine/backends/sdl_gl/gl_cache.hpp"

#include <vector>

#include <epoxy/gl.h>

#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace tf {

// The attributes are read with stride 0, so padding in either type would shift each element after
// the first.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float),
              "mesh arrays are uploaded as packed floats");

// ---- textures --------------------------------------------------------------------------------

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.id);
}

// Gives 0, OpenGL's name for no texture, when there is nothing to upload. A hit binds nothing
// while an upload leaves the texture bound to the active unit, so callers must do their own
// binding.
unsigned GlTextureCache::texture(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return 0;
    auto it = entries_.find(tex.get());
    if (it != entries_.end() && it->second.owner.expired()) { // an old texture's address, reused
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it != entries_.end() && it->second.revision == tex->revision() && it->second.width == tex->width() &&
        it->second.height == tex->height())
        return it->second.id;

    // Finds the outdated entry or adds a new one. An outdated entry keeps its texture name, and
    // only the contents are replaced.
    Entry& e = entries_[tex.get()];
    e.owner = tex;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both run bottom row first, so the rows go up as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    // Only Trilinear reads mipmaps, so only it builds them; a mipmap filter without them would
    // leave the texture incomplete. Magnification has no mipmap modes and stays linear there.
    GLint min_filter = GL_LINEAR, mag_filter = GL_LINEAR;
    if (tex->filter == FilterMode::Point) min_filter = mag_filter = GL_NEAREST;
    if (tex->filter == FilterMode::Trilinear) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min_filter = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter);
    GLint wrap = tex->wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.revision = tex->revision();
    e.width = tex->width();
    e.height = tex->height();
    ++uploads_;
    return e.id;
}

void GlTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- meshes ----------------------------------------------------------------------------------

namespace {

// Resetting the struct makes a second call harmless and tells upload() to generate new names.
void free_mesh(GlMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = {};
}

// Lays the attributes end to end in one buffer and records the layout in the vertex array. Names
// that exist are reused, so this serves first and repeated uploads. The mesh must have passed
// valid(): sizes of normals and uvs come from the position count, not from their own arrays.
void upload(GlMesh& g, const Mesh& m) {
    if (!g.vao) glGenVertexArrays(1, &g.vao);
    if (!g.vbo) glGenBuffers(1, &g.vbo);
    if (!g.ibo) glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    g.has_normals = !m.normals.empty();
    g.has_uvs = !m.uvs.empty();
    g.has_colors = !m.colors.empty();
    g.has_bones = !m.bone_weights.empty();
    // One buffer, one attribute after another; absent attributes read the renderer's defaults.
    std::vector<float> bone_data;
    // All indices come first, then all weights, so each half is one attribute: 100 entries give
    // 800 floats, 400 for location 4 and 400 for location 5.
    if (g.has_bones) {
        bone_data.reserve(m.bone_weights.size() * 8);
        for (const BoneWeight& w : m.bone_weights)
            for (int k = 0; k < 4; ++k)
                bone_data.push_back(static_cast<float>(w.index[k]));
        for (const BoneWeight& w : m.bone_weights)
            for (int k = 0; k < 4; ++k)
                bone_data.push_back(w.weight[k]);
    }
    struct Part {
        GLuint location;
        GLint size;
        const void* data;
        GLsizeiptr bytes;
    };
    const size_t n = m.positions.size();
    const GLsizeiptr half_bones = GLsizeiptr(bone_data.size() / 2 * sizeof(float));
    const Part parts[] = {
        {0, 3, m.positions.data(), GLsizeiptr(n * sizeof(Vector3))},
        {1, 3, m.normals.data(), g.has_normals ? GLsizeiptr(n * sizeof(Vector3)) : 0},
        {2, 2, m.uvs.data(), g.has_uvs ? GLsizeiptr(n * sizeof(Vector2)) : 0},
        {3, 4, m.colors.data(), g.has_colors ? GLsizeiptr(n * sizeof(Color)) : 0},
        {4, 4, bone_data.data(), half_bones},
        {5, 4, bone_data.data() + bone_data.size() / 2, half_bones},
    };
    GLsizeiptr total = 0;
    for (const Part& p : parts)
        total += p.bytes;
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Reserves the whole size first, because glBufferSubData can only fill storage that exists.
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, GL_STATIC_DRAW);
    GLsizeiptr at = 0;
    for (const Part& p : parts) {
        if (p.bytes == 0) {
            // A reused vertex array may still have this attribute enabled from an earlier upload,
            // with an offset that no longer fits.
            glDisableVertexAttribArray(p.location);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, at, p.bytes, p.data);
        glEnableVertexAttribArray(p.location);
        // With a buffer bound, the pointer is a byte offset into it: 100 positions fill bytes 0 to
        // 1199, so normals start at 1200 and uvs at 2400.
        glVertexAttribPointer(p.location, p.size, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(at));
        at += p.bytes;
    }
    // The vertex array remembers this binding, so it is made while the array is bound, and the
    // array is unbound afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.index_count = static_cast<int>(m.indices.size());
    g.vertex_count = m.positions.size();
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_)
        free_mesh(e.gpu);
}

// Gives null for a null or invalid mesh. The result points into the cache, so it must not be kept
// across collect().
const GlMesh* GlMeshCache::mesh(const std::shared_ptr<const Mesh>& m) {
    if (!m) return nullptr;
    auto it = entries_.find(m.get());
    if (it != entries_.end() && it->second.owner.expired()) {
        free_mesh(it->second.gpu);
        entries_.erase(it);
        it = entries_.end();
    }
    // Matching counts mean the earlier answer stands. A zero vao marks a mesh already found
    // invalid, which gives null again without another report.
    if (it != entries_.end() && it->second.gpu.vertex_count == m->positions.size() &&
        it->second.gpu.index_count == static_cast<int>(m->indices.size()))
        return it->second.gpu.vao ? &it->second.gpu : nullptr;

    Entry& e = entries_[m.get()];
    e.owner = m;
    if (!m->valid()) {
        // Kept as an empty entry so that the report comes once per change of the mesh.
        report_bad_data("mesh " + m->name, "indices out of range or normals / uvs of the wrong length");
        // The counts are stored after the free, which resets the whole struct and would wipe them.
        free_mesh(e.gpu);
        e.gpu.vertex_count = m->positions.size();
        e.gpu.index_count = static_cast<int>(m->indices.size());
        return nullptr;
    }
    upload(e.gpu, *m);
    ++uploads_;
    return &e.gpu;
}

// Until this runs, the GPU copy of a destroyed mesh stays allocated unless a new mesh at its
// address is looked up.
void GlMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            free_mesh(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tf
