// The level and gun data loaders: any text gives a playable set (15 levels, 10 guns) whose values
// keep the loaders' own rules.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quiet.hpp"
#include "scenes/level_data.hpp"

// Gives the same text to the theme loader, as theme 1 and as theme 2, then to the gun loader, and
// aborts as soon as a result breaks one of the checked rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::fuzz::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int theme : {1, 2}) {
        const scenes::ThemeDef t = scenes::parse_theme("fuzz.json", text, theme);
        if (t.levels.size() != scenes::kLevelsPerTheme) std::abort();
        // The heights form a square grid, so 3 samples a side need exactly 9 values.
        if (t.terrain.samples < 2 ||
            t.terrain.heights.size() != static_cast<std::size_t>(t.terrain.samples) * t.terrain.samples)
            std::abort();
        if (!std::isfinite(t.terrain.height_at(1.5f, -2.5f))) std::abort();
        for (const scenes::LevelDef& l : t.levels)
            if (l.player.pitch_limits.x == l.player.pitch_limits.y) std::abort();
    }
    const auto guns = scenes::parse_guns("guns.json", text);
    if (guns.size() != scenes::kGunCount) std::abort();
    // The negated comparison also catches a NaN interval, which `<= 0` would let through.
    for (const scenes::GunData& g : guns)
        if (g.magazine < 1 || !(g.fire_interval > 0)) std::abort();
    return 0;
}
