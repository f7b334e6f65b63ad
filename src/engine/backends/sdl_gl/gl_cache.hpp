#pragma once
// GPU copies of textures and meshes, made on first use.
//
//   GlTextureCache   texture(tex): the GL texture of a Texture, uploaded on first use and again
//                    whenever its revision (Texture::apply) changed; filter and wrap modes follow it
//   GlMeshCache      mesh(m): vertex array, buffers and index count of a Mesh, uploaded on first use
//                    and again when its vertex or index count changed (edit a mesh in place with the
//                    same counts: hand the renderer a new Mesh instead)
//   collect()        frees the GL objects of textures and meshes that no longer exist
//
// Entries are keyed by address and remember their owner weakly, so an address reused by a new
// object is never mistaken for the old one. Both need the GL context current.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace tf {

class Texture;
struct Mesh;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL name of the texture (0 for null or an empty texture).
    unsigned texture(const std::shared_ptr<const Texture>& tex);
    void collect();
    std::size_t size() const { return entries_.size(); }
    /// Uploads so far (first ones and refreshes).
    std::size_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    std::size_t uploads_ = 0;
};

struct GlMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int index_count = 0;
    std::size_t vertex_count = 0;
    bool has_normals = false;
    bool has_uvs = false;
    bool has_colors = false;
    bool has_bones = false;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU mesh, or nullptr for a null or invalid mesh.
    const GlMesh* mesh(const std::shared_ptr<const Mesh>& m);
    void collect();
    std::size_t size() const { return entries_.size(); }
    std::size_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        GlMesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
    std::size_t uploads_ = 0;
};

} // namespace tf
