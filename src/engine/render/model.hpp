#pragma once
// Models: meshes with their skeletons, read from the content folder's model files.
//
//   Model              name, mesh, bones (name, parent, head position at bind), placeholder flag
//   parse_model        reads the text of one model file (format: content/README.md); an error
//                      names the line and what was wrong
//   load_model         content/models/<name>.tfm through the engine's Resources, cached by name so
//                      that every user shares one Mesh (and instanced copies batch together); a
//                      missing or bad file is reported as bad data and gives the placeholder
//   placeholder_model  a magenta box, so a missing model shows where it should stand
//   attach_model       gives an object the model: one child object per bone (named as the bone,
//                      placed at its head) and a SkinnedMeshRenderer whose bind poses match; a
//                      model without bones gets a MeshRenderer
//
// Bones are unrotated at bind time: bone i's bind pose is a translation by -head.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.hpp"

namespace tf {

class Engine;
class GameObject;
class RendererComponent;

struct ModelBone {
    std::string name;
    int parent = -1; ///< an earlier bone, or -1 for a root
    Vector3 head{};  ///< in model space, at bind
};

struct Model {
    std::string name;
    MeshRef mesh;
    std::vector<ModelBone> bones;
    bool placeholder = false;

    /// The index of the bone with this name, or -1.
    int bone_index(std::string_view bone) const;
};

/// Bones a model file may have (the GPU skins up to this many).
inline constexpr int max_model_bones = 64;
/// Vertices a model file may have.
inline constexpr int max_model_vertices = 200000;

std::optional<Model> parse_model(std::string_view text, std::string& error);
std::shared_ptr<const Model> load_model(Engine& engine, std::string_view name);
std::shared_ptr<const Model> placeholder_model(std::string name);
RendererComponent& attach_model(GameObject& object, const Model& model);

} // namespace tf
