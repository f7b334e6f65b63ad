/*
 * Looks a name up in one process-wide map and, on a miss, checks it, resolves its path and loads
 * the texture. Each failing step leaves the result null, so one shared fallback covers them all.
 */
#include "engine/render/picture.hpp"

#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/resources.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

SpriteRef load_picture(Engine& engine, std::string_view name) {
    // The transparent std::less<> lets find() take the string_view as it is, so a hit builds no
    // std::string.
    static std::map<std::string, SpriteRef, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    SpriteRef result;
    static constexpr std::string_view extensions[] = {".png"};
    if (!is_valid_resource_name(name)) {
        report_bad_data(fmt::format("picture {}", name), "not a valid content name");
    } else if (auto path = engine.resources().resolve(fmt::format("pictures/{}", name), extensions); !path) {
        report_bad_data(fmt::format("picture {}", name),
                        fmt::format("no file content/pictures/{}.png", name));
    } else if (auto texture = load_texture(engine.image_codec(), *path)) {
        const Rect whole{0, 0, float(texture->width()), float(texture->height())};
        result = sprite_from_texture(texture, whole, {0.5f, 0.5f}, std::string(name));
    }
    if (!result) result = make_sprite(std::string(name), 0, 0);
    // Fallback sprites are stored as well, so a bad name is neither resolved nor reported again.
    cache.emplace(std::string(name), result);
    return result;
}

} // namespace tf
