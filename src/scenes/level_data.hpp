#pragma once
// The hunting levels and the guns as content data (content/levels/forest.json, desert.json,
// content/guns.json), checked as they are read.
//
//   parse_theme(file, text, theme)   one theme's terrain and its 15 levels
//   parse_guns(file, text)           the ten guns in shop order
//   load_theme(theme), guns()        the same from the content folder, each read once
//
// Every bad value is reported on the bad-data channel as "FILE: level N: FIELD: why" (guns:
// "gun N") and replaced by a safe value, so a damaged file still gives a playable set: a missing
// level becomes a copy of the built-in default level, a missing gun the built-in default gun.
// Rules beyond types and ranges:
//   - forest level 1 is the tutorial: its tutorial canvas appears only after the intro ride, so it
//     must be an intro level and not a riding one (refused otherwise, then made one)
//   - creatures attack at their route end in forest levels 2, 7, 15 and desert levels 8, 15; the
//     level's attack_at_route_end flag must say so (a wrong flag is reported and set right)
//   - every target count needs that many placed target creatures of the species; a count above
//     them is lowered, so a level can always be completed
//   - the flying reptile ("Ptera") flies a ring and has no ground route; background creatures and
//     ground enemies are optional lists
//   - pitch limits must differ; a zoom multiplier x 10 must stay below 45; a gun needs at least one
//     round in its magazine and a fire interval above 0, or it could never fire

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.hpp"

namespace scenes {

inline constexpr int kLevelsPerTheme = 15;
inline constexpr int kGunCount = 10;
inline constexpr int kSpeciesCount = 14;

/// The species' short names as the data writes them, by species index ("Anky" ... "Carnotaurus").
extern const std::array<const char*, kSpeciesCount> kSpeciesKeys;
/// The species index of a short name, or -1.
int species_index(std::string_view key);

/// Dinos_Controller's start states by name: Idle, Walk, Run, Hurt, Attack, HeadShot_Dead,
/// Normal_Dead, Eat (stored as its number).
struct CreaturePlacement {
    int species = 8;
    tf::Vector2 position{};  ///< ground x, z
    float yaw = 0;           ///< degrees
    bool target = true;      ///< counts toward the level's targets
    int state = 7;           ///< start state (Eat)
    float walk_speed = 1.5f; ///< units per second
    float run_speed = 3.5f;
    float start_delay = 0; ///< seconds before a walking creature sets off
    tf::Vector2 route_point{};
    tf::Vector2 refuge{};
    bool flee = false;   ///< runs to its refuge when alerted
    bool charge = false; ///< charges the player when alerted
    /// The flying reptile: a closed ring of flight_radius around `position`, flight_height above
    /// the ground there, flown in flight_time seconds.
    float flight_radius = 30;
    float flight_height = 25;
    float flight_time = 20;
};

/// A creature of the scenery: walks to `target` and fights or eats there; never shot at.
struct BackgroundPlacement {
    int species = 11;
    tf::Vector2 position{};
    tf::Vector2 target{};
    bool fighting = false; ///< fights at its target (else eats)
};

/// An armed ground figure: its controller at `position` facing `yaw`; the prefab's patrol and
/// cover points keep their places around it.
struct GroundEnemyPlacement {
    tf::Vector2 position{};
    float yaw = 0;
};

struct PlayerPlacement {
    tf::Vector2 position{0, -20};
    float height = 1.6f; ///< eye height above the ground
    float yaw = 0;
    tf::Vector2 yaw_limits{-27, 33};
    tf::Vector2 pitch_limits{-12, 10};
};

struct LevelDef {
    /// The language key of the objective sentence ("HuntObjective", or "HuntObjectiveTutorial");
    /// the scene fills it with the level's target counts in the player's language.
    std::string objective = "HuntObjective";
    int time_limit = 120; ///< seconds
    int reward = 500;     ///< coins
    std::array<int, kSpeciesCount> targets{};
    std::vector<CreaturePlacement> creatures;
    std::vector<BackgroundPlacement> background;
    std::vector<GroundEnemyPlacement> enemies;
    bool intro = false;  ///< starts with the safari ride; the gun comes 10.5 s later
    bool riding = false; ///< the player hunts from the moving jeep
    bool attack_at_route_end = false;
    PlayerPlacement player;
    tf::Vector2 vehicle_start{0, -60};
    std::vector<tf::Vector2> vehicle_route;

    int total_targets() const;
};

/// A square height field centred on the origin: samples x samples heights, row by row along z.
struct TerrainDef {
    float size = 600;
    int samples = 2;
    std::vector<float> heights = std::vector<float>(4, 0.0f);
    /// The height of standing water in the field's hollows; NaN (the default) for none.
    float water_level = NAN;

    /// The ground height at x, z (bilinear; clamped to the field's edge).
    float height_at(float x, float z) const;
    float cell() const { return size / static_cast<float>(samples - 1); }
    /// The lowest sample.
    float lowest() const;
};

struct ThemeDef {
    int theme = 1;
    TerrainDef terrain;
    std::vector<LevelDef> levels; ///< always kLevelsPerTheme
};

struct GunData {
    std::string name = "Rifle";
    int price = 0;
    std::string unlock = "coins"; ///< "free", "videos" or "coins"
    float fire_rate = 0.5f, reload_speed = 0.5f, stability = 0.5f, suppression = 0.5f; ///< 0..1
    float fire_interval = 1;                                                           ///< seconds
    int magazine = 5;
    int reserve = 30;
    float aim_fov = 40, normal_fov = 65, weapon_fov = 32, weapon_aim_fov = 20;
    float zoom_multiplier = 2;
    std::string scope = "Scope_1";
    bool assault = false; ///< an assault rig (else a sniper rig)
};

/// Whether creatures of theme `theme` level `level` attack when they reach their route end.
bool attacks_at_route_end(int theme, int level);

ThemeDef parse_theme(std::string_view file, std::string_view text, int theme);
std::vector<GunData> parse_guns(std::string_view file, std::string_view text);

/// The theme's file from the content folder (the defaults when it is missing), read on first use:
/// the menu's backdrop and every hunt of the theme share it.
const ThemeDef& load_theme(int theme);
/// The guns from the content folder, read on first use.
const std::vector<GunData>& guns();

} // namespace scenes
