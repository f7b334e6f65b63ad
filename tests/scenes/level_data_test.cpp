// The level and gun data: the shipped files load clean, and bad values are named and replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.hpp"
#include "scenes/level_data.hpp"

namespace scenes {
namespace {

using json = nlohmann::json;

// Reads a file of the content directory in the source tree, whose path TF_SOURCE_DIR gives at
// compile time. A file that can't be opened leaves the text empty, and json::parse throws on that,
// so the test stops there instead of going on with an empty document.
json content(const char* name) {
    std::ifstream in(std::string(TF_SOURCE_DIR) + "/content/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// Collects the bad-data reports of one load.
class Reports {
public:
    // The hook captures this, so a Reports has to stay at its address and outlive the load it
    // watches. The hook that was in place before is kept for the destructor.
    Reports() {
        previous_ = tf::set_bad_data_hook([this](std::string_view where, std::string_view what) {
            lines.push_back(std::string(where) + ": " + std::string(what));
        });
    }
    // Putting the earlier hook back means that no hook is left pointing at a destroyed object, and
    // the table loops below can make a new Reports for each case.
    ~Reports() { tf::set_bad_data_hook(previous_); }
    std::vector<std::string> lines;

private:
    tf::ErrorHook previous_;
};

TEST(LevelDataTest, TheShippedFilesLoadWithoutAReport) {
    Reports reports;
    for (int theme : {1, 2}) {
        const ThemeDef t = load_theme(theme);
        // Fatal on purpose: the loop below indexes fifteen levels without a bounds check.
        ASSERT_EQ(t.levels.size(), 15u);
        for (int n = 1; n <= 15; ++n) {
            const LevelDef& l = t.levels[static_cast<size_t>(n - 1)];
            // The flag in the file has to agree with the rule in the code. Levels count from 1, so
            // level n is found at index n - 1.
            EXPECT_EQ(l.attack_at_route_end, attacks_at_route_end(theme, n)) << theme << " " << n;
            EXPECT_GT(l.total_targets(), 0);
        }
    }
    const ThemeDef forest = load_theme(1);
    EXPECT_TRUE(forest.levels[0].intro);
    EXPECT_FALSE(forest.levels[0].riding);
    const std::vector<GunData>& g = guns();
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0].unlock, "free");
    EXPECT_EQ(g[1].unlock, "free");
    EXPECT_EQ(g[2].unlock, "videos");
    // Starting at index 3 compares the fourth gun with the third as well, so the price stored for
    // the gun that videos unlock must also lie below the fourth's. Equal prices fail.
    for (size_t i = 3; i < g.size(); ++i)
        EXPECT_GT(g[i].price, g[i - 1].price);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
}

// The campaign hunts every species somewhere, and has scenery creatures, ground enemies, intro and
// riding levels in both themes.
TEST(LevelDataTest, TheCampaignUsesEverySpeciesAndEveryKindOfLevel) {
    // Summed over both themes, so a species that is hunted in just one of them is enough. The four
    // counters inside the loop start again for each theme and must be met by both.
    std::array<int, kSpeciesCount> hunted{};
    for (int theme : {1, 2}) {
        const ThemeDef t = load_theme(theme);
        int intro = 0, riding = 0, scenery = 0, enemies = 0;
        for (const LevelDef& l : t.levels) {
            for (int s = 0; s < kSpeciesCount; ++s)
                hunted[static_cast<size_t>(s)] += l.targets[static_cast<size_t>(s)];
            // A bool adds 0 or 1, so this counts the levels that have the flag.
            intro += l.intro;
            riding += l.riding;
            scenery += static_cast<int>(l.background.size());
            enemies += static_cast<int>(l.enemies.size());
        }
        EXPECT_GE(intro, 1) << theme;
        EXPECT_GE(riding, 1) << theme;
        EXPECT_GE(scenery, 1) << theme;
        EXPECT_GE(enemies, 1) << theme;
    }
    for (int s = 0; s < kSpeciesCount; ++s)
        EXPECT_GE(hunted[static_cast<size_t>(s)], 1) << kSpeciesKeys[static_cast<size_t>(s)];
}

// Writes the rule out as plain lists. The other tests take attacks_at_route_end() as their
// expected value, so a wrong rule with level files to match would pass there and fail here.
TEST(LevelDataTest, TheFixedAttackLevels) {
    std::vector<int> forest, desert;
    for (int n = 1; n <= 15; ++n) {
        if (attacks_at_route_end(1, n)) forest.push_back(n);
        if (attacks_at_route_end(2, n)) desert.push_back(n);
    }
    EXPECT_EQ(forest, (std::vector<int>{2, 7, 15}));
    EXPECT_EQ(desert, (std::vector<int>{8, 15}));
}

// A bad value in forest level `level` is reported with the file, the level and the field, and the
// loaded level holds the safe value.
TEST(LevelDataTest, ABadLevelValueIsNamedAndReplaced) {
    // One way to damage a level. spoil edits the level's JSON in place, field is the text that
    // must follow the level number in the report, and safe tests the loaded level for the
    // replacement value.
    struct Case {
        const char* name;
        int level;
        std::function<void(json&)> spoil;
        const char* field;
        std::function<bool(const LevelDef&)> safe;
    };
    // Each entry may break one thing only, because the loop accepts exactly one report. Entries of
    // a list are reported counting from 1, so creatures[0] appears as "creature 1". The
    // replacement can depend on the level: a bad objective becomes "HuntObjective" on level 3 and
    // "HuntObjectiveTutorial" on level 1.
    const Case cases[] = {
        {"negative time", 3, [](json& l) { l["time_limit"] = -5; }, "time_limit",
         [](const LevelDef& l) { return l.time_limit == 120; }},
        {"time as text", 3, [](json& l) { l["time_limit"] = "long"; }, "time_limit",
         [](const LevelDef& l) { return l.time_limit == 120; }},
        {"fractional reward", 3, [](json& l) { l["reward"] = 10.5; }, "reward",
         [](const LevelDef& l) { return l.reward == 500; }},
        {"unknown species", 3,
         [](json& l) {
             // A braced pair that starts with a string makes nlohmann build an object, here
             // {"Yeti": 1}. It replaces the whole target list, so no valid species remains and the
             // loader has to supply the two of species 8 that the check expects.
             l["targets"] = {{"Yeti", 1}};
         },
         "targets.Yeti", [](const LevelDef& l) { return l.targets[8] == 2; }},
        {"more targets than placed", 3, [](json& l) { l["targets"]["Rex"] = 5; }, "targets.Rex",
         [](const LevelDef& l) { return l.targets[8] == 2; }},
        {"creature off the terrain", 3,
         [](json& l) {
             // Two plain numbers in braces become a JSON array, unlike the string pair above.
             l["creatures"][0]["position"] = {9000, 0};
         },
         "creature 1: position", [](const LevelDef& l) { return l.creatures[0].position.x == 0; }},
        {"dead start state", 3, [](json& l) { l["creatures"][1]["state"] = "Normal_Dead"; },
         "creature 2: state", [](const LevelDef& l) { return l.creatures[1].state == 7; }},
        {"equal pitch limits", 3,
         [](json& l) {
             // Each 5 alone lies between the expected limits of -12 and 10. The range of zero
             // width is what gets refused, and both ends are replaced together.
             l["player"]["pitch_limits"] = {5, 5};
         },
         "player: pitch_limits",
         [](const LevelDef& l) { return l.player.pitch_limits.x == -12 && l.player.pitch_limits.y == 10; }},
        {"attack flag on a calm level", 3, [](json& l) { l["attack_at_route_end"] = true; },
         "attack_at_route_end", [](const LevelDef& l) { return !l.attack_at_route_end; }},
        {"attack flag off an attack level", 7, [](json& l) { l["attack_at_route_end"] = false; },
         "attack_at_route_end", [](const LevelDef& l) { return l.attack_at_route_end; }},
        {"tutorial without the intro", 1, [](json& l) { l["intro"] = false; }, "intro",
         [](const LevelDef& l) { return l.intro && !l.riding; }},
        {"tutorial while riding", 1, [](json& l) { l["riding"] = true; }, "intro",
         [](const LevelDef& l) { return l.intro && !l.riding; }},
        {"flying reptile too low", 11, [](json& l) { l["creatures"][2]["flight_height"] = 1; },
         "creature 3: flight_height", [](const LevelDef& l) { return l.creatures[2].flight_height == 25; }},
        {"Ankylosaurus in the scenery", 4, [](json& l) { l["background"][0]["species"] = "Anky"; },
         "background 1: species", [](const LevelDef& l) { return l.background[0].species == 11; }},
        {"scenery not a list", 4, [](json& l) { l["background"] = 3; }, "background",
         [](const LevelDef& l) { return l.background.empty(); }},
        {"ground enemy off the terrain", 8,
         [](json& l) {
             // Damages the second coordinate, where the creature case above damages the first, so
             // both axes are covered.
             l["enemies"][0]["position"] = {0, 9000};
         },
         "enemy 1: position", [](const LevelDef& l) { return l.enemies[0].position.y == 0; }},
        {"no creatures", 3, [](json& l) { l["creatures"] = json::array(); }, "creatures",
         [](const LevelDef& l) { return l.total_targets() >= 1; }},
        {"objective as a sentence", 3, [](json& l) { l["objective"] = "Hunt 2 Rex."; }, "objective",
         [](const LevelDef& l) { return l.objective == "HuntObjective"; }},
        {"objective as a number", 1, [](json& l) { l["objective"] = 4; }, "objective",
         [](const LevelDef& l) { return l.objective == "HuntObjectiveTutorial"; }},
        {"level not an object", 3, [](json& l) { l = 7; }, "level",
         [](const LevelDef& l) { return l.total_targets() == 1 && l.creatures.size() == 1; }},
    };
    const json good = content("levels/forest.json");
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage of one from reaching the next.
        json doc = good;
        // spoil gets a reference into doc, which is why even "l = 7" replaces the whole level
        // inside the document.
        c.spoil(doc["levels"][static_cast<size_t>(c.level - 1)]);
        // Made anew for each case, so that the count below belongs to a single load.
        Reports reports;
        const ThemeDef t = parse_theme("levels/forest.json", doc.dump(), 1);
        // Exactly one report also shows that the replacement value does not raise a complaint of
        // its own. The check is fatal because lines[0] is read next.
        ASSERT_EQ(reports.lines.size(), 1u)
            << c.name << (reports.lines.empty() ? "" : ": " + reports.lines[0]);
        // For the first case this gives "levels/forest.json: level 3: time_limit".
        const std::string want = "levels/forest.json: level " + std::to_string(c.level) + ": " + c.field;
        // rfind with position 0 can match at the very start only, so this is a test for a prefix.
        // The wording after the field name is left free.
        EXPECT_EQ(reports.lines[0].rfind(want, 0), 0u) << c.name << ": " << reports.lines[0];
        ASSERT_EQ(t.levels.size(), 15u);
        EXPECT_TRUE(c.safe(t.levels[static_cast<size_t>(c.level - 1)])) << c.name;
    }
}

// The forest's pond: its water stands above some of the ground and below the valley floor around
// the player's stands; the desert has none, and a water level that is not a number means no water.
TEST(LevelDataTest, WaterStandsOnlyWhereTheDataPutsIt) {
    const ThemeDef forest = load_theme(1);
    // A water level that is not finite stands for a theme without water, so this has to hold
    // before heights are compared with it.
    ASSERT_TRUE(std::isfinite(forest.terrain.water_level));
    int under = 0;
    // Counts the height samples below the surface. One is enough to show that the water is not
    // wholly buried under the ground.
    for (float h : forest.terrain.heights)
        under += h < forest.terrain.water_level;
    EXPECT_GT(under, 0) << "a hollow holds the water";
    // Strictly above: a stand exactly at the water level fails too.
    for (const LevelDef& l : forest.levels)
        EXPECT_GT(forest.terrain.height_at(l.player.position.x, l.player.position.y),
                  forest.terrain.water_level);
    EXPECT_FALSE(std::isfinite(load_theme(2).terrain.water_level));

    json doc = content("levels/forest.json");
    // Text in place of the number must give one report and the same result as a theme without
    // water, not a surface at some default height.
    doc["terrain"]["water_level"] = "high";
    Reports reports;
    const ThemeDef spoilt = parse_theme("levels/forest.json", doc.dump(), 1);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("water_level"), std::string::npos) << reports.lines[0];
    EXPECT_FALSE(std::isfinite(spoilt.terrain.water_level));
}

TEST(LevelDataTest, ABrokenFileStillGivesFifteenPlayableLevels) {
    struct Case {
        const char* name;
        std::string text;
        // The start of the first report. Further reports may follow it, unlike in the single-value
        // test above.
        const char* report;
    };
    json short_doc = content("levels/forest.json");
    // Erasing from index 3 to the end keeps levels 1 to 3, so twelve have to be filled in.
    short_doc["levels"].erase(short_doc["levels"].begin() + 3, short_doc["levels"].end());
    const Case cases[] = {
        {"not JSON", "{levels: [", "levels/forest.json: not valid JSON"},
        {"levels not a list", R"({"levels": 3})", "levels/forest.json: levels: not a list"},
        {"three levels", short_doc.dump(), "levels/forest.json: levels: 3 levels instead of 15"},
    };
    for (const Case& c : cases) {
        Reports reports;
        const ThemeDef t = parse_theme("levels/forest.json", c.text, 1);
        ASSERT_FALSE(reports.lines.empty()) << c.name;
        EXPECT_EQ(reports.lines[0].rfind(c.report, 0), 0u) << c.name << ": " << reports.lines[0];
        ASSERT_EQ(t.levels.size(), 15u) << c.name;
        EXPECT_TRUE(t.levels[0].intro) << c.name; // still the tutorial's intro
        // Filled-in levels must obey the same rules as loaded ones: something to hunt, and the
        // attack flag that belongs to their number.
        for (int n = 1; n <= 15; ++n) {
            EXPECT_GT(t.levels[static_cast<size_t>(n - 1)].total_targets(), 0) << c.name;
            EXPECT_EQ(t.levels[static_cast<size_t>(n - 1)].attack_at_route_end, attacks_at_route_end(1, n));
        }
    }
}

// Works like the level table above: one spoilt field, one report that names it, one replacement
// value. Here the document is the gun list and the damage goes to the same gun in each case.
TEST(LevelDataTest, ABadGunValueIsNamedAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* field;
        std::function<bool(const GunData&)> safe;
    };
    const Case cases[] = {
        {"zoom multiplier 4.5", [](json& g) { g["zoom_multiplier"] = 4.5; }, "zoom_multiplier",
         [](const GunData& g) { return g.zoom_multiplier == 2; }},
        {"empty magazine", [](json& g) { g["magazine"] = 0; }, "magazine",
         [](const GunData& g) { return g.magazine == 5; }},
        {"no fire interval", [](json& g) { g["fire_interval"] = 0; }, "fire_interval",
         [](const GunData& g) { return g.fire_interval == 1; }},
        {"bar above full", [](json& g) { g["bars"]["stability"] = 1.5; }, "bars: stability",
         [](const GunData& g) { return g.stability == 0.5f; }},
        {"negative price", [](json& g) { g["price"] = -10; }, "price",
         [](const GunData& g) { return g.price == 0; }},
        {"unknown unlock", [](json& g) { g["unlock"] = "gift"; }, "unlock",
         [](const GunData& g) { return g.unlock == "coins"; }},
    };
    const json good = content("guns.json");
    for (const Case& c : cases) {
        json doc = good;
        // Index 4 is the fifth gun, hence "gun 5" in the expected report.
        c.spoil(doc["guns"][4]);
        Reports reports;
        const std::vector<GunData> g = parse_guns("guns.json", doc.dump());
        ASSERT_EQ(reports.lines.size(), 1u) << c.name;
        EXPECT_EQ(reports.lines[0].rfind(std::string("guns.json: gun 5: ") + c.field, 0), 0u)
            << c.name << ": " << reports.lines[0];
        ASSERT_EQ(g.size(), 10u);
        EXPECT_TRUE(c.safe(g[4])) << c.name;
        // The gun before the spoilt one keeps its name from the file, so one bad value does not
        // swap the whole list for defaults.
        EXPECT_EQ(g[3].name, good["guns"][3]["name"].get<std::string>());
    }
}

// The four heights are stored row by row with x running fastest: (-50, -50) is 0, (50, -50) is 10,
// (-50, 50) is 20 and (50, 50) is 30.
TEST(LevelDataTest, TerrainHeightIsBilinearBetweenSamples) {
    TerrainDef t;
    t.size = 100;
    t.samples = 2; // corners at -50 and +50
    t.heights = {0, 10, 20, 30};
    EXPECT_FLOAT_EQ(t.height_at(-50, -50), 0);
    EXPECT_FLOAT_EQ(t.height_at(50, -50), 10);
    EXPECT_FLOAT_EQ(t.height_at(-50, 50), 20);
    // The centre weighs all four corners equally: (0 + 10 + 20 + 30) / 4 = 15.
    EXPECT_FLOAT_EQ(t.height_at(0, 0), 15);
    EXPECT_FLOAT_EQ(t.height_at(500, 500), 30); // clamped to the edge
}

} // namespace
} // namespace scenes
