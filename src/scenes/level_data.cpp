/*
 * Turns the level and gun JSON files into ThemeDef and GunData values, putting a default or a
 * corrected value in place of what it cannot use and reporting it through tf::report_bad_data.
 * load_theme and guns read their file on first use and keep the result for the rest of the run.
 * The text goes through parse_theme or parse_guns, which walk the list entry by entry and hand
 * each JSON object to a small parser built on Reader. Terrain comes before the levels, because its
 * size bounds every position in them. Within a level, creatures come before targets and the player
 * before the vehicle route, since the later step uses the earlier result.
 */
#include "scenes/level_data.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/resources.hpp"
#include "hunt/hunt_texts.hpp"

namespace scenes {

// The position in this table is the species number used throughout: LevelDef::targets is indexed
// by it, and the parsers test it directly, as with 0 for "Anky", 6 for "Ptera" and 8 for "Rex".
// Reordering the names would silently change what those tests mean.
const std::array<const char*, kSpeciesCount> kSpeciesKeys = {"Anky", "Brach", "Comp", "Dilo",       "Dime",
                                                             "Ovi",  "Ptera", "Rap",  "Rex",        "Spino",
                                                             "Steg", "Tric",  "Para", "Carnotaurus"};

// The match is exact and case-sensitive, so "Rex" gives 8 while "rex" gives -1. Callers must test
// for -1 before using the result as an index.
int species_index(std::string_view key) {
    for (int i = 0; i < kSpeciesCount; ++i)
        if (key == kSpeciesKeys[static_cast<size_t>(i)]) return i;
    return -1;
}

namespace {

using json = nlohmann::json;

// The index in this table is the number stored in CreaturePlacement::state, and
// start_state_allowed tests those same numbers, so the two must change together.
constexpr std::array<const char*, 8> kStates = {"Idle",   "Walk",          "Run",         "Hurt",
                                                "Attack", "HeadShot_Dead", "Normal_Dead", "Eat"};
// Creatures may start standing, walking, running or eating; the hurt, attack and dead states are
// entered by play only.
bool start_state_allowed(int s) {
    // These are the indices of Idle, Walk, Run and Eat in kStates.
    return s == 0 || s == 1 || s == 2 || s == 7;
}

// Reads fields of one JSON object, reporting each bad one under "FILE: WHERE: FIELD" and leaving
// the default in place.
class Reader {
public:
    // Keeps only a pointer to the JSON object, so the document must outlive the Reader. A nested
    // Reader extends the parent's where() text, which is how a report gets its full path, as in
    // "level 3: creature 2".
    Reader(std::string_view file, std::string where, const json* obj)
        : file_(file), where_(std::move(where)), obj_(obj) {}

    // With an empty where_ the text starts at the field, as in "levels: not a list"; otherwise it
    // reads like "level 3: creature 2: species: not a species".
    void bad(std::string_view field, std::string_view why) const {
        std::string what = where_.empty() ? std::string() : where_ + ": ";
        what += std::string(field) + ": " + std::string(why);
        tf::report_bad_data(file_, what);
    }
    // The shared entry for the field readers: null means there is nothing to read, and a missing
    // required field has already been reported here, so callers just return on null. When the
    // value is not an object at all, null comes back without a report.
    const json* get(const char* field, bool required = true) const {
        if (!obj_ || !obj_->is_object()) return nullptr;
        auto it = obj_->find(field);
        if (it == obj_->end()) {
            if (required) bad(field, "missing");
            return nullptr;
        }
        return &*it;
    }
    // The value is read as a double and checked against lo..hi, both ends included, before the
    // cast, so the bounds passed in must fit T.
    template <class T>
    void number(const char* field, T& out, double lo, double hi, bool required = true) const {
        const json* v = get(field, required);
        if (!v) return;
        if (!v->is_number()) return bad(field, "not a number");
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return bad(field, "outside " + range(lo, hi));
        if constexpr (std::is_integral_v<T>) {
            // Whole-number fields accept 30.0 but refuse 30.5 rather than rounding it.
            if (d != std::floor(d)) return bad(field, "not a whole number");
        }
        out = static_cast<T>(d);
    }
    void flag(const char* field, bool& out, bool required = false) const {
        const json* v = get(field, required);
        if (!v) return;
        if (!v->is_boolean()) return bad(field, "not true or false");
        out = v->get<bool>();
    }
    void text(const char* field, std::string& out, bool required = true) const {
        const json* v = get(field, required);
        if (!v) return;
        // An empty string counts as bad too, so the default text survives it.
        if (!v->is_string() || v->get<std::string>().empty()) return bad(field, "not a text");
        out = v->get<std::string>();
    }
    /// x, z on the ground, within `limit` of the centre.
    bool point(const json* v, const char* field, tf::Vector2& out, float limit) const {
        // A null value stays silent here, because get has already reported the field if it was
        // required.
        if (!v) return false;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            bad(field, "not a pair of numbers");
            return false;
        }
        const float x = (*v)[0].get<float>(), z = (*v)[1].get<float>();
        // Both coordinates are checked before out is written, so a bad point never leaves one new
        // and one old coordinate.
        if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > limit || std::abs(z) > limit) {
            bad(field, "off the terrain");
            return false;
        }
        out = {x, z};
        return true;
    }
    void point(const char* field, tf::Vector2& out, float limit, bool required = true) const {
        point(get(field, required), field, out, limit);
    }
    /// An ascending pair within lo..hi whose ends differ.
    void limits(const char* field, tf::Vector2& out, float lo, float hi) const {
        // The pair is optional, so its absence leaves the default limits without a report.
        const json* v = get(field, false);
        if (!v) return;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return bad(field, "not a pair of numbers");
        const float a = (*v)[0].get<float>(), b = (*v)[1].get<float>();
        // Written as a negated condition so that a NaN, for which every comparison is false, is
        // refused as well.
        if (!(a >= lo && b <= hi)) return bad(field, "outside " + range(lo, hi));
        if (!(a < b)) return bad(field, "the lower limit must be below the upper one");
        out = {a, b};
    }
    const std::string& where() const { return where_; }
    const std::string& file() const { return file_; }

private:
    // std::to_string prints six decimals, so the trailing zeros and then a bare point are cut: 0.5
    // goes from "0.500000" to "0.5", and 20 from "20.000000" to "20." to "20". The decimal point
    // stops the trimming, so the zero in 20 itself is kept.
    static std::string range(double lo, double hi) {
        auto f = [](double d) {
            std::string s = std::to_string(d);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        return f(lo) + ".." + f(hi);
    }

    std::string file_;
    std::string where_;
    // Not owned, and may be null; get checks for that.
    const json* obj_;
};

// A playable level with one creature and a target count of one for species 8. parse_level starts
// from it and overwrites what the file supplies, and parse_theme fills missing levels with it.
LevelDef default_level() {
    LevelDef l;
    l.objective = std::string(hunt::kObjectiveKey);
    l.targets[8] = 1;
    CreaturePlacement rex;
    rex.position = {0, 40};
    rex.route_point = {5, 45};
    rex.refuge = {0, 120};
    l.creatures.push_back(rex);
    return l;
}

// Fields are read into a second TerrainDef that is returned only when the whole height grid is
// good. A bad grid therefore gives back the untouched default, never a new sample count paired
// with old heights.
TerrainDef parse_terrain(const Reader& top) {
    TerrainDef t;
    const json* v = top.get("terrain");
    if (!v) return t;
    Reader r(top.file(), "terrain", v);
    TerrainDef read;
    r.number("size", read.size, 50, 5000);
    r.number("samples", read.samples, 2, 1025);
    r.number("water_level", read.water_level, -1000, 1000, false);
    const json* h = r.get("heights");
    if (!h) return t;
    // The grid is square: samples of 65 needs 65 x 65 = 4225 heights. The factors are widened to
    // size_t before multiplying, and height_at depends on this exact count.
    const size_t n = static_cast<size_t>(read.samples) * static_cast<size_t>(read.samples);
    if (!h->is_array() || h->size() != n) {
        r.bad("heights", "needs samples x samples numbers");
        return t;
    }
    // The default heights have to go first, or the new ones would be appended behind them and the
    // count would no longer match samples.
    read.heights.clear();
    for (const json& e : *h) {
        // A non-number becomes NAN, so the finite check below catches wrong types and wrong values
        // in one place.
        const float f = e.is_number() ? e.get<float>() : NAN;
        if (!std::isfinite(f) || std::abs(f) > 1000) {
            r.bad("heights", "a height is not a number within -1000..1000");
            return t;
        }
        read.heights.push_back(f);
    }
    return read;
}

// A bad field is reported and keeps its default, but the creature itself is still returned, so the
// list keeps its length and the numbers in the reports match the order in the file.
CreaturePlacement parse_creature(const Reader& r, const json& v, size_t index, float limit) {
    CreaturePlacement c;
    Reader cr(r.file(), r.where() + ": creature " + std::to_string(index + 1), &v);
    if (const json* s = cr.get("species")) {
        // A value that is not a string is treated like an unknown name, which gives both the same
        // report.
        const int i = s->is_string() ? species_index(s->get<std::string>()) : -1;
        if (i < 0)
            cr.bad("species", "not a species");
        else
            c.species = i;
    }
    cr.point("position", c.position, limit);
    // Route point and refuge start out at the creature's own position, so a creature without them
    // has nowhere else to go. This must come after the position is read and before the two
    // optional reads below, which would otherwise be overwritten.
    c.route_point = c.position;
    c.refuge = c.position;
    cr.number("yaw", c.yaw, -360, 360, false);
    cr.flag("target", c.target);
    if (const json* s = cr.get("state", false)) {
        const auto* found =
            s->is_string() ? std::find(kStates.begin(), kStates.end(), s->get<std::string>()) : kStates.end();
        // The offset into kStates is the state number; -1 stands for a name that is not in the
        // table. "Hurt" is found as 3 but still refused by start_state_allowed.
        const int i = found == kStates.end() ? -1 : static_cast<int>(found - kStates.begin());
        if (i < 0 || !start_state_allowed(i))
            cr.bad("state", "not a start state (Idle, Walk, Run or Eat)");
        else
            c.state = i;
    }
    cr.number("walk_speed", c.walk_speed, 0.1, 20, false);
    cr.number("run_speed", c.run_speed, 0.1, 40, false);
    cr.number("start_delay", c.start_delay, 0, 60, false);
    cr.point("route_point", c.route_point, limit, false);
    cr.point("refuge", c.refuge, limit, false);
    cr.flag("flee", c.flee);
    cr.flag("charge", c.charge);
    // Species 6 is "Ptera". For other species the flight fields are not looked at, so they are
    // neither checked nor reported.
    if (c.species == 6) {
        cr.number("flight_radius", c.flight_radius, 5, 200, false);
        cr.number("flight_height", c.flight_height, 5, 200, false);
        cr.number("flight_time", c.flight_time, 2, 300, false);
    }
    return c;
}

BackgroundPlacement parse_background(const Reader& r, const json& v, size_t index, float limit) {
    BackgroundPlacement b;
    Reader br(r.file(), r.where() + ": background " + std::to_string(index + 1), &v);
    if (const json* s = br.get("species")) {
        const int i = s->is_string() ? species_index(s->get<std::string>()) : -1;
        // Background creatures use the dinosaur skeleton, which the Ankylosaurus and the flying
        // reptile do not have.
        if (i < 0 || i == 0 || i == 6)
            br.bad("species", "not a background species");
        else
            b.species = i;
    }
    br.point("position", b.position, limit);
    // Without a target of its own the creature's target is the place where it stands; the order
    // matters as it does for the route point in parse_creature.
    b.target = b.position;
    br.point("target", b.target, limit, false);
    br.flag("fighting", b.fighting);
    return b;
}

GroundEnemyPlacement parse_enemy(const Reader& r, const json& v, size_t index, float limit) {
    GroundEnemyPlacement e;
    Reader er(r.file(), r.where() + ": enemy " + std::to_string(index + 1), &v);
    er.point("position", e.position, limit);
    er.number("yaw", e.yaw, -360, 360, false);
    return e;
}

// Starts from the default level and replaces it field by field. The number is 1-based and names
// the level in reports; together with the theme it also selects the tutorial and the attack
// levels. limit is half the terrain's size.
LevelDef parse_level(std::string_view file, const json& v, int theme, int number, float limit) {
    LevelDef l = default_level();
    Reader r(file, "level " + std::to_string(number), &v);
    if (!v.is_object()) {
        r.bad("level", "not an object; the default level is used");
        return l;
    }
    // The tutorial level's sentence welcomes the player; every other level lists its targets.
    const std::string_view sentence =
        theme == 1 && number == 1 ? hunt::kTutorialObjectiveKey : hunt::kObjectiveKey;
    // The fallback sentence is set first, so a missing or empty objective keeps it, and an unknown
    // key is put back to it below.
    l.objective = std::string(sentence);
    r.text("objective", l.objective, false);
    if (!hunt::is_objective_key(l.objective)) {
        r.bad("objective",
              "\"" + l.objective + "\" is no objective sentence key; " + std::string(sentence) + " is used");
        l.objective = std::string(sentence);
    }
    r.number("time_limit", l.time_limit, 10, 3600);
    r.number("reward", l.reward, 0, 1000000);
    r.flag("intro", l.intro);
    r.flag("riding", l.riding);
    // Without its own creatures the level keeps the default level's creature and targets.
    bool own_creatures = false;
    if (const json* cs = r.get("creatures")) {
        if (!cs->is_array() || cs->empty()) {
            r.bad("creatures", "needs at least one creature; the default creature is used");
        } else {
            own_creatures = true;
            // The default creature has to be removed before the level's own are added, or it would
            // appear in the level beside them.
            l.creatures.clear();
            for (size_t i = 0; i < cs->size(); ++i)
                l.creatures.push_back(parse_creature(r, (*cs)[i], i, limit));
        }
    }
    // Targets are read only for a level with its own creatures; otherwise the file's counts would
    // be applied to the default creature, which they were not written for.
    const json* ts = own_creatures ? r.get("targets") : nullptr;
    if (ts) {
        // A bad table hunts every placed target creature.
        for (int s = 0; s < kSpeciesCount; ++s)
            l.targets[static_cast<size_t>(s)] =
                static_cast<int>(std::count_if(l.creatures.begin(), l.creatures.end(),
                                               [s](const auto& c) { return c.target && c.species == s; }));
        if (!ts->is_object()) {
            r.bad("targets", "not a table of species counts");
        } else {
            // Collected apart from l.targets so that the table is taken whole or not at all: one
            // bad entry sets ok to false and the counted values stay. In an accepted table,
            // species that are not named count 0.
            std::array<int, kSpeciesCount> read{};
            bool ok = true;
            for (auto it = ts->begin(); it != ts->end(); ++it) {
                const int s = species_index(it.key());
                if (s < 0) {
                    r.bad("targets." + it.key(), "not a species");
                    ok = false;
                } else if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 50) {
                    r.bad("targets." + it.key(), "not a whole number within 0..50");
                    ok = false;
                } else {
                    read[static_cast<size_t>(s)] = it->get<int>();
                }
            }
            if (ok) l.targets = read;
        }
    }
    // Every count needs its creatures, or the level could never be completed.
    for (int s = 0; s < kSpeciesCount; ++s) {
        // Only creatures marked as targets count. With 3 wanted and 2 placed, the count drops to
        // 2; with 1 wanted and 2 placed, it stays 1.
        const int placed =
            static_cast<int>(std::count_if(l.creatures.begin(), l.creatures.end(),
                                           [s](const auto& c) { return c.target && c.species == s; }));
        // A reference, so that lowering want changes the level's own count.
        int& want = l.targets[static_cast<size_t>(s)];
        if (want > placed) {
            r.bad(std::string("targets.") + kSpeciesKeys[static_cast<size_t>(s)],
                  std::to_string(want) + " wanted but " + std::to_string(placed) + " placed; " +
                      std::to_string(placed) + " used");
            want = placed;
        }
    }
    if (l.total_targets() == 0) {
        r.bad("targets", "the level has no target; the default level is used");
        return default_level();
    }
    // Both lists are optional and are walked the same way; the first letter of the name picks the
    // parser in the inner loop.
    for (const char* list : {"background", "enemies"}) {
        const json* bs = r.get(list, false);
        if (!bs) continue;
        if (!bs->is_array()) {
            r.bad(list, "not a list; left out");
            continue;
        }
        for (size_t i = 0; i < bs->size(); ++i) {
            if (list[0] == 'b')
                l.background.push_back(parse_background(r, (*bs)[i], i, limit));
            else
                l.enemies.push_back(parse_enemy(r, (*bs)[i], i, limit));
        }
    }
    // Must be read before the vehicle route, whose fallback ends at the player's position.
    if (const json* p = r.get("player")) {
        Reader pr(file, r.where() + ": player", p);
        pr.point("position", l.player.position, limit);
        pr.number("height", l.player.height, 0.5, 20, false);
        pr.number("yaw", l.player.yaw, -360, 360, false);
        pr.limits("yaw_limits", l.player.yaw_limits, -180, 180);
        pr.limits("pitch_limits", l.player.pitch_limits, -89, 89);
    }
    // The vehicle fields matter only to levels with a ride, so other levels may leave them out
    // without a report.
    if (l.intro || l.riding) {
        r.point("vehicle_start", l.vehicle_start, limit);
        if (const json* route = r.get("vehicle_route")) {
            tf::Vector2 p;
            std::vector<tf::Vector2> read;
            // Something other than a list is walked as an empty one and so ends in the "two points
            // or more" report. Bad points are reported and dropped one by one: a route of four
            // points with one bad keeps three and is still used.
            for (const json& e : route->is_array() ? *route : json::array())
                if (r.point(&e, "vehicle_route", p, limit)) read.push_back(p);
            if (read.size() < 2)
                r.bad("vehicle_route", "needs two points or more");
            else
                l.vehicle_route = read;
        }
        // Guarantees a ride of at least two points: without a usable route the vehicle goes
        // straight from its start to the player's position.
        if (l.vehicle_route.size() < 2) l.vehicle_route = {l.vehicle_start, l.player.position};
    }
    if (theme == 1 && number == 1 && (!l.intro || l.riding)) {
        // The tutorial canvas appears when the intro ride hands over the gun.
        r.bad("intro",
              "the tutorial level must be an intro level without riding, or its tutorial never shows; "
              "made one");
        l.intro = true;
        l.riding = false;
        // A level that was neither intro nor riding skipped the vehicle block above, so it may
        // still have no route when it is turned into an intro level here.
        if (l.vehicle_route.size() < 2) l.vehicle_route = {l.vehicle_start, l.player.position};
    }
    // attacks_at_route_end decides, not the file. The field is read only so that a disagreement
    // can be reported, and leaving it out of an attack level can count as one, because the default
    // value is then compared.
    const bool attack = attacks_at_route_end(theme, number);
    r.flag("attack_at_route_end", l.attack_at_route_end);
    if (l.attack_at_route_end != attack) {
        r.bad("attack_at_route_end", attack
                                         ? "this level's creatures attack at their route end; set"
                                         : "only the fixed attack levels attack at their route end; cleared");
        l.attack_at_route_end = attack;
    }
    return l;
}

// Starts from a default GunData and replaces the fields that read well; a bad field costs only
// that field, not the gun.
GunData parse_gun(std::string_view file, const json& v, int number) {
    GunData g;
    Reader r(file, "gun " + std::to_string(number), &v);
    if (!v.is_object()) {
        r.bad("gun", "not an object; the default gun is used");
        return g;
    }
    r.text("name", g.name);
    r.number("price", g.price, 0, 10000000);
    r.text("unlock", g.unlock);
    // An unknown way to unlock becomes "coins", so later code meets one of these three words.
    if (g.unlock != "free" && g.unlock != "videos" && g.unlock != "coins") {
        r.bad("unlock", "not free, videos or coins");
        g.unlock = "coins";
    }
    if (const json* b = r.get("bars")) {
        Reader br(file, r.where() + ": bars", b);
        br.number("fire_rate", g.fire_rate, 0, 1);
        br.number("reload_speed", g.reload_speed, 0, 1);
        br.number("stability", g.stability, 0, 1);
        br.number("suppression", g.suppression, 0, 1);
    }
    r.number("fire_interval", g.fire_interval, 0.01, 10);
    r.number("magazine", g.magazine, 1, 200);
    r.number("reserve", g.reserve, 0, 10000);
    r.number("aim_fov", g.aim_fov, 1, 120);
    r.number("normal_fov", g.normal_fov, 1, 120, false);
    r.number("weapon_fov", g.weapon_fov, 1, 120, false);
    r.number("weapon_aim_fov", g.weapon_aim_fov, 1, 120, false);
    // The zoom strip reads the multiplier x 10 and needs it below 45.
    r.number("zoom_multiplier", g.zoom_multiplier, 0.1, 4.49);
    r.text("scope", g.scope);
    std::string kind = "sniper";
    r.text("kind", kind, false);
    // An unknown kind is reported and then handled as a sniper, because only the exact word
    // "assault" sets the flag below.
    if (kind != "sniper" && kind != "assault") r.bad("kind", "not sniper or assault");
    g.assault = kind == "assault";
    return g;
}

// Returns the named list, or null when the document or the field is unusable, which callers treat
// as no entries. The pointer leads into doc, so doc must stay alive while the list is in use.
const json* parsed_list(std::string_view file, const json& doc, const char* field) {
    // A discarded value is what json::parse yields for broken text when its exceptions are turned
    // off, as both callers do.
    if (doc.is_discarded()) {
        tf::report_bad_data(file, "not valid JSON; the built-in defaults are used");
        return nullptr;
    }
    Reader r(file, std::string(), &doc);
    const json* list = r.get(field);
    if (list && !list->is_array()) {
        r.bad(field, "not a list");
        return nullptr;
    }
    return list;
}

} // namespace

// Sums the wanted counts, not the placed creatures; parse_level uses a zero here to detect a level
// that has nothing to hunt.
int LevelDef::total_targets() const {
    int n = 0;
    for (int c : targets)
        n += c;
    return n;
}

float TerrainDef::lowest() const {
    // min_element returns the end iterator for an empty range, which must not be dereferenced,
    // hence the separate case.
    return heights.empty() ? 0 : *std::min_element(heights.begin(), heights.end());
}

// Blends the four samples around the point, first along x in two rows and then along z between
// them. The ground is centred on the origin, so half the size is added first: with size 100 and a
// cell of 25, x = 10 gives fx = 60 / 25 = 2.4, which is column 2 and a blend of 0.4. Points off
// the terrain take the height at its edge. heights must hold samples x samples values.
float TerrainDef::height_at(float x, float z) const {
    const float c = cell();
    const float fx = std::clamp((x + size / 2) / c, 0.0f, static_cast<float>(samples - 1));
    const float fz = std::clamp((z + size / 2) / c, 0.0f, static_cast<float>(samples - 1));
    // Stopping at samples - 2 keeps the neighbour i + 1 inside the grid. With 5 samples, the far
    // edge has fx = 4, which becomes i = 3 with tx = 1 and so yields exactly the last sample.
    const int i = std::min(static_cast<int>(fx), samples - 2),
              k = std::min(static_cast<int>(fz), samples - 2);
    const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(k);
    // Heights are stored row by row, with x running fastest: column a of row b is at b * samples +
    // a.
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b * samples + a)]; };
    const float near_row = h(i, k) + (h(i + 1, k) - h(i, k)) * tx;
    const float far_row = h(i, k + 1) + (h(i + 1, k + 1) - h(i, k + 1)) * tx;
    return near_row + (far_row - near_row) * tz;
}

// The fixed attack levels by 1-based number. parse_level and the default levels in parse_theme
// both ask here, so a change reaches the two of them. Any theme other than 1 gets the second list.
bool attacks_at_route_end(int theme, int level) {
    if (theme == 1) return level == 2 || level == 7 || level == 15;
    return level == 8 || level == 15;
}

ThemeDef parse_theme(std::string_view file, std::string_view text, int theme) {
    ThemeDef t;
    t.theme = theme;
    // The last argument turns exceptions off, so broken text comes back as a discarded value for
    // parsed_list to report.
    const json doc = json::parse(text, nullptr, false);
    const json* list = parsed_list(file, doc, "levels");
    // Terrain is read only when the levels list is usable; otherwise the whole theme falls back to
    // defaults, so the default levels stand on the default ground.
    if (list) {
        Reader top(file, std::string(), &doc);
        t.terrain = parse_terrain(top);
        if (doc.is_object() && doc.contains("terrain") && t.terrain.samples == 2)
            tf::report_bad_data(file, "terrain: a flat ground is used");
    }
    // Coordinates run from minus half to plus half the size: a terrain of 500 allows -250..250 on
    // each axis.
    const float limit = t.terrain.size / 2;
    const size_t n = list ? list->size() : 0;
    if (list && n != kLevelsPerTheme)
        tf::report_bad_data(file, "levels: " + std::to_string(n) + " levels instead of " +
                                      std::to_string(kLevelsPerTheme) + "; the rest are default levels");
    // The result holds exactly kLevelsPerTheme levels whatever the file contains: a short list is
    // filled up, and entries beyond the count are ignored.
    for (int i = 1; i <= kLevelsPerTheme; ++i) {
        if (static_cast<size_t>(i) <= n) {
            t.levels.push_back(parse_level(file, (*list)[static_cast<size_t>(i - 1)], theme, i, limit));
        } else {
            // These levels do not pass through parse_level, so the attack flag and the tutorial's
            // intro ride have to be set here.
            LevelDef l = default_level();
            l.attack_at_route_end = attacks_at_route_end(theme, i);
            if (theme == 1 && i == 1) {
                l.intro = true;
                l.vehicle_route = {l.vehicle_start, l.player.position};
            }
            t.levels.push_back(l);
        }
    }
    return t;
}

// Returns exactly kGunCount guns in file order, filling a short or unusable list with default guns
// and ignoring extra entries.
std::vector<GunData> parse_guns(std::string_view file, std::string_view text) {
    const json doc = json::parse(text, nullptr, false);
    const json* list = parsed_list(file, doc, "guns");
    const size_t n = list ? list->size() : 0;
    if (list && n != kGunCount)
        tf::report_bad_data(file, "guns: " + std::to_string(n) + " guns instead of " +
                                      std::to_string(kGunCount) + "; the rest are default guns");
    std::vector<GunData> out;
    for (int i = 1; i <= kGunCount; ++i)
        out.push_back(static_cast<size_t>(i) <= n ? parse_gun(file, (*list)[static_cast<size_t>(i - 1)], i)
                                                  : GunData{});
    return out;
}

namespace {
// A missing file is replaced by a document with an empty list, so the defaults come from the same
// path in parse_theme that fills up a short file.
ThemeDef read_theme(int theme) {
    const std::string name = theme == 1 ? "levels/forest.json" : "levels/desert.json";
    tf::Resources res(tf::default_content_root());
    const auto text = res.load_text(name);
    if (!text) {
        tf::report_bad_data(name, "missing; the default levels are used");
        return parse_theme(name, "{\"levels\": []}", theme);
    }
    return parse_theme(name, *text, theme);
}
} // namespace

// The returned reference stays valid for the rest of the run, and later calls return the same
// object, so a file changed after the first call is not read again. Any theme other than 1 gives
// the desert.
const ThemeDef& load_theme(int theme) {
    // Each theme on its own: the menu's backdrop needs the forest only.
    if (theme == 1) {
        static const ThemeDef forest = read_theme(1);
        return forest;
    }
    static const ThemeDef desert = read_theme(2);
    return desert;
}

const std::vector<GunData>& guns() {
    // The lambda runs once, on the first call; later calls return the same vector, so references
    // to its guns remain usable.
    static const std::vector<GunData> data = [] {
        tf::Resources res(tf::default_content_root());
        const auto text = res.load_text("guns.json");
        if (!text) {
            tf::report_bad_data("guns.json", "missing; the default guns are used");
            return parse_guns("guns.json", "{\"guns\": []}");
        }
        return parse_guns("guns.json", *text);
    }();
    return data;
}

} // namespace scenes
