/*
 * Reads a line-based text model into a Mesh and a bone list, and hangs the result on a game
 * object. load_model looks in a process-wide cache, then resolves and reads the file and hands the
 * text to parse_model, where a Parser pulls one line at a time from Lines and stops at the first
 * error. A failed load gives a magenta box rather than null. attach_model builds the child objects
 * and the renderer, relying on the parser's rule that a parent bone comes before its children.
 */
#include "engine/render/model.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/platform/resources.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

namespace {

/// Splits the text into lines of whitespace-separated words, skipping blanks and '#' comments.
class Lines {
public:
    // Keeps only a view, and the words handed out point into the same text, so the caller's buffer
    // must outlive both.
    explicit Lines(std::string_view text) : text_(text) {}

    /// The next non-empty line's words; false at the end.
    bool next(std::vector<std::string_view>& words) {
        while (at_ < text_.size()) {
            size_t end = text_.find('\n', at_);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(at_, end - at_);
            // Steps past the newline; on a last line without one this lands beyond the end, which
            // the loop condition treats as finished.
            at_ = end + 1;
            ++number_;
            if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
            words.clear();
            size_t i = 0;
            while (i < line.size()) {
                // The cast matters because isspace is undefined for negative char values. A
                // carriage return counts as space, so Windows line endings parse the same.
                while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
                    ++i;
                size_t j = i;
                while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
                    ++j;
                if (j > i) words.push_back(line.substr(i, j - i));
                i = j;
            }
            if (!words.empty()) return true;
        }
        return false;
    }
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t at_ = 0;
    int number_ = 0;
};

// The whole word must be consumed, so "1.5x" fails, and so do "inf" and "nan", which from_chars
// itself would accept.
bool to_float(std::string_view w, float& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
}

bool to_int(std::string_view w, long& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size();
}

// The helpers return false after storing a message in error, so a caller can leave at once and the
// first failure is the one reported.
struct Parser {
    Lines lines;
    std::vector<std::string_view> words;
    std::string error;

    bool fail(std::string what) {
        error = fmt::format("line {}: {}", lines.number(), what);
        return false;
    }
    /// The next line, which must start with `keyword` and have `count` more words.
    bool expect(std::string_view keyword, size_t count) {
        // At the end of the text the reported line number is that of the last line read.
        if (!lines.next(words)) return fail(fmt::format("the file ends where '{}' was expected", keyword));
        if (words[0] != keyword) return fail(fmt::format("'{}' expected, found '{}'", keyword, words[0]));
        if (words.size() != count + 1)
            return fail(fmt::format("'{}' takes {} values, found {}", keyword, count, words.size() - 1));
        return true;
    }
    // The limit is checked before the caller reserves memory or loops, so a huge count in a bad
    // file cannot cause a huge allocation.
    bool count_of(std::string_view keyword, long limit, long& n) {
        if (!expect(keyword, 1)) return false;
        if (!to_int(words[1], n) || n < 0 || n > limit)
            return fail(
                fmt::format("{} must be a whole number from 0 to {}, found '{}'", keyword, limit, words[1]));
        return true;
    }
    // Reads words[from] onwards without a bounds check; a preceding expect must have fixed the
    // word count.
    bool floats(size_t from, size_t count, float* out) {
        for (size_t k = 0; k < count; ++k)
            if (!to_float(words[from + k], out[k]))
                return fail(fmt::format("'{}' is not a number", words[from + k]));
        return true;
    }
};

} // namespace

int Model::bone_index(std::string_view bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

// Expects the sections in a fixed order: header, name, bones, vertices, triangles, end. Bones come
// before vertices because their count decides how many columns a vertex line has and which bone
// indices are legal.
std::optional<Model> parse_model(std::string_view text, std::string& error) {
    Parser p{Lines(text), {}, {}};
    Model model;
    auto mesh = std::make_shared<Mesh>();
    // Common exit: success moves the model out, so it must be the last use of it; failure copies
    // the parser's message to the caller's error.
    auto done = [&](bool ok) -> std::optional<Model> {
        if (ok) return std::move(model);
        error = p.error;
        return std::nullopt;
    };
    if (!p.expect("tfmodel", 1)) return done(false);
    if (p.words[1] != "1")
        return done(p.fail(fmt::format("version {} is not known (this game reads 1)", p.words[1])));
    if (!p.expect("name", 1)) return done(false);
    model.name = std::string(p.words[1]);
    mesh->name = model.name;

    long bone_count = 0;
    if (!p.count_of("bones", max_model_bones, bone_count)) return done(false);
    // Views into the text, not into p.words, so they stay valid when the next line replaces the
    // words.
    std::unordered_set<std::string_view> names;
    for (long b = 0; b < bone_count; ++b) {
        if (!p.expect("bone", 5)) return done(false);
        ModelBone bone;
        bone.name = std::string(p.words[1]);
        long parent = 0;
        // Bone b may only name a parent from 0 to b - 1, or -1. This rules out cycles and lets
        // attach_model create bones in a single pass.
        if (!to_int(p.words[2], parent) || parent < -1 || parent >= b)
            return done(p.fail(fmt::format("bone {}: the parent must be -1 or an earlier bone, found '{}'",
                                           bone.name, p.words[2])));
        bone.parent = static_cast<int>(parent);
        float h[3];
        if (!p.floats(3, 3, h)) return done(false);
        bone.head = {h[0], h[1], h[2]};
        if (!names.insert(p.words[1]).second)
            return done(p.fail(fmt::format("bone {} is named twice", bone.name)));
        model.bones.push_back(std::move(bone));
    }

    long vertex_count = 0;
    if (!p.count_of("vertices", max_model_vertices, vertex_count)) return done(false);
    // Nine values are position, normal and colour; a skinned vertex adds four pairs of bone index
    // and weight, 9 + 4 x 2 = 17.
    const size_t columns = bone_count > 0 ? 17 : 9;
    mesh->positions.reserve(size_t(vertex_count));
    for (long v = 0; v < vertex_count; ++v) {
        if (!p.expect("v", columns)) return done(false);
        float f[9];
        if (!p.floats(1, 9, f)) return done(false);
        for (int k = 6; k < 9; ++k)
            if (f[k] < 0 || f[k] > 1) return done(p.fail("colours run from 0 to 1"));
        Vector3 n{f[3], f[4], f[5]};
        // Rejected before normalizing, since a direction cannot be recovered from a vector of
        // nearly zero length.
        if (n.magnitude() < 1e-4f) return done(p.fail("the normal has no length"));
        mesh->positions.push_back({f[0], f[1], f[2]});
        mesh->normals.push_back(n.normalized());
        mesh->colors.push_back({f[6], f[7], f[8], 1});
        if (bone_count == 0) continue;
        BoneWeight bw;
        float sum = 0;
        // Pair k sits at words 10 + 2k and 11 + 2k, so the last weight is word 17. An unused slot
        // still needs a valid bone index, with weight 0.
        for (int k = 0; k < 4; ++k) {
            long bi = 0;
            float w = 0;
            if (!to_int(p.words[10 + 2 * size_t(k)], bi) || bi < 0 || bi >= bone_count)
                return done(p.fail(fmt::format("bone index '{}' is not one of the {} bones",
                                               p.words[10 + 2 * size_t(k)], bone_count)));
            if (!to_float(p.words[11 + 2 * size_t(k)], w) || w < 0)
                return done(p.fail(
                    fmt::format("weight '{}' is not a number from 0 up", p.words[11 + 2 * size_t(k)])));
            bw.index[k] = static_cast<std::uint16_t>(bi);
            bw.weight[k] = w;
            sum += w;
        }
        // Guards the division below. Weights need not sum to 1 in the file: 2, 1, 1, 0 sum to 4
        // and become 0.5, 0.25, 0.25, 0.
        if (sum <= 1e-6f) return done(p.fail("the vertex weighs nothing on every bone"));
        for (float& w : bw.weight)
            w /= sum;
        mesh->bone_weights.push_back(bw);
    }

    long triangle_count = 0;
    // Allows up to two triangles per permitted vertex, 400000 in all, whatever this file's own
    // vertex count is.
    if (!p.count_of("triangles", max_model_vertices * 2L, triangle_count)) return done(false);
    mesh->indices.reserve(size_t(triangle_count) * 3);
    for (long t = 0; t < triangle_count; ++t) {
        if (!p.expect("t", 3)) return done(false);
        for (int k = 1; k <= 3; ++k) {
            long i = 0;
            if (!to_int(p.words[size_t(k)], i) || i < 0 || i >= vertex_count)
                return done(p.fail(fmt::format("corner '{}' is not one of the {} vertices",
                                               p.words[size_t(k)], vertex_count)));
            mesh->indices.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // The closing word shows that the file was not cut short, and the check after it refuses any
    // further words; blank lines and comments may still follow.
    if (!p.expect("end", 0)) return done(false);
    std::vector<std::string_view> extra;
    if (p.lines.next(extra)) return done(p.fail("text after 'end'"));
    // Must run before the move below, which leaves the local mesh pointer empty.
    mesh->recalculate_bounds();
    model.mesh = std::move(mesh);
    return done(true);
}

std::shared_ptr<const Model> placeholder_model(std::string name) {
    auto m = std::make_shared<Model>();
    m->name = std::move(name);
    auto box = make_box({1, 1, 1});
    box->name = m->name + " (placeholder)";
    // One colour per position, as Mesh::valid requires when colours are present.
    box->colors.assign(box->positions.size(), Color{1, 0, 1, 1});
    m->mesh = std::move(box);
    m->placeholder = true;
    return m;
}

// Never returns null. The returned model is shared with other callers of the same name, hence
// const.
std::shared_ptr<const Model> load_model(Engine& engine, std::string_view name) {
    // One cache for the process: models are read-only once loaded.
    static std::map<std::string, std::shared_ptr<const Model>, std::less<>> cache;
    // The transparent comparator lets the lookup use the string_view without building a
    // std::string.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const Model> result;
    const std::string where = fmt::format("model {}", name);
    static constexpr std::string_view extensions[] = {".tfm"};
    // Checked before the name becomes part of a path. This early return skips the cache, so a bad
    // name is reported on each call.
    if (!is_valid_resource_name(name)) {
        report_bad_data(where, "not a valid content name");
        return placeholder_model(std::string(name));
    }
    auto path = engine.resources().resolve(fmt::format("models/{}", name), extensions);
    std::string error;
    // Each branch reports its own failure and leaves result null; the variables declared in the
    // conditions stay in scope down the chain.
    if (!path) {
        report_bad_data(where, "no file content/models/" + std::string(name) + ".tfm");
    } else if (auto text = engine.resources().load_text(fmt::format("models/{}.tfm", name)); !text) {
        report_bad_data(where, "cannot read " + path->string());
    } else if (auto m = parse_model(*text, error)) {
        result = std::make_shared<const Model>(std::move(*m));
    } else {
        report_bad_data(path->string(), error);
    }
    if (!result) result = placeholder_model(std::string(name));
    // Placeholders for missing or bad files are cached too, so the problem is reported once per
    // name and a file repaired later is not picked up while the process runs.
    cache.emplace(std::string(name), result);
    return result;
}

// Adds a component, and for a skeleton new child objects, on each call; the mesh itself is shared
// with the model, not copied.
RendererComponent& attach_model(GameObject& object, const Model& model) {
    if (model.bones.empty()) {
        auto* r = object.add_component<MeshRenderer>();
        r->mesh = model.mesh;
        return *r;
    }
    auto* r = object.add_component<SkinnedMeshRenderer>();
    r->mesh = model.mesh;
    std::vector<GameObject*> made;
    for (const ModelBone& b : model.bones) {
        // made runs parallel to model.bones, so a parent's index finds an object created in an
        // earlier pass. Root bones hang from the object itself.
        GameObject* parent = b.parent >= 0 ? made[size_t(b.parent)] : &object;
        Vector3 parent_head = b.parent >= 0 ? model.bones[size_t(b.parent)].head : Vector3::zero();
        GameObject& bone = GameObject::create(b.name);
        bone.transform().set_parent(&parent->transform(), false);
        // Heads are in model space, but a local position is relative to the parent. With a parent
        // head at y = 1 and this head at y = 1.5, the local y is 0.5.
        bone.transform().set_local_position(b.head - parent_head);
        made.push_back(&bone);
        r->bones.emplace_back(&bone);
        // Cancels the bone's bind position: a head at y = 1.5 gives a translation of -1.5, so an
        // unmoved skeleton leaves vertices where the mesh has them. Entry i must match bones[i].
        r->bind_poses.push_back(Matrix4x4::translate(b.head * -1.0f));
    }
    r->root_bone = Ref<GameObject>(made.front());
    return *r;
}

} // namespace tf
