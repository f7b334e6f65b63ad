// The script runner against a fixture scene: conditions, calls, fields, texts and the dump.
#include "support/engine_fixture.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script_runner.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

#include <filesystem>
#include <random>

using namespace tf;
using tf::app::ScriptRunner;

namespace {

// Feeds script text to ScriptRunner and checks the code it returns, the report it prints and the
// state it leaves in a small scene named Yard. Scripts reach Door and Label through the names
// registered below, while the tests also read the objects directly, so the runner's reading is not
// its own proof. Code 0 means the steps passed, 1 that a step failed while running, and 2 that a
// line was refused before any step ran. The runner advances the engine through a callback to
// step(), so the difference in engine->frame() shows how many frames a script used.
class Label : public Component {
    TF_COMPONENT(Label, Component)
public:
    std::string text;
};

class Door : public Component {
    TF_COMPONENT(Door, Component)
public:
    // Static, so it outlives the scene and the test object; the fixture's constructor sets it back
    // to zero for each test.
    static inline int Opened = 0;
    int mi_Count = 0;
    float mf_Angle = 0;
    void Open() {
        ++Opened;
        // Swing is run by name half a second later, so mf_Angle is still 0 when Open returns. That
        // delay gives an `until` step something to wait for.
        invoke("Swing", 0.5f);
    }
    void Swing() { mf_Angle = 90; }
    void Add(int n) { mi_Count += n; }
    // Writes to another object found by path, so Canvas/Label must exist in the current scene
    // before a script calls it.
    void Say(std::string s) { GameObject::find("Canvas/Label")->get_component<Label>()->text = s; }
    void Creak() { log_warn("the gate creaks"); }
    // Counting the calls lets a test tell a change of `enabled` made through the setter from one
    // that only wrote the flag.
    void on_disable() override { ++disables; }
    int disables = 0;
};

} // namespace

TF_REGISTER(Label) {
    r.field("text", &Label::text);
}
// These strings are the names scripts use after "Door.", so renaming one breaks the scripts.
// `disables` is left out because only the C++ side reads it.
TF_REGISTER(Door) {
    r.op("Open", &Door::Open);
    r.op("Swing", &Door::Swing);
    r.op("Add", &Door::Add);
    r.op("Say", &Door::Say);
    r.field("mi_Count", &Door::mi_Count);
    r.field("mf_Angle", &Door::mf_Angle);
    // A static is registered in the same way as a member; the dump lists it apart, under
    // "statics", as Door.Opened.
    r.field("Opened", &Door::Opened);
    r.op("Creak", &Door::Creak);
}

class ScriptRunnerTest : public tf::test::EngineTest {
protected:
    ScriptRunnerTest() {
        load("Yard", [](Scene&) {
            GameObject::create("Gate").add_component<Door>();
            auto& canvas = GameObject::create("Canvas");
            // Passing the canvas transform as parent is what makes the path Canvas/Label resolve.
            GameObject::create("Label", &canvas.transform()).add_component<Label>();
            GameObject::create("Hidden", &canvas.transform()).set_active(false);
        });
        Door::Opened = 0;
    }
    // Clears the stream first, so `out` holds the report of the latest run alone. The runner is
    // new for each call but the engine and scene are not: a second run in the same test sees the
    // fields, prefs and date the first one left.
    int run(const std::string& script) {
        out.str("");
        ScriptRunner runner(
            *engine, dt, [this] { step(); }, out);
        return runner.run(script);
    }
    std::ostringstream out;
};

TEST_F(ScriptRunnerTest, CallsWaitsAndExpectations) {
    // Open counts at once but the angle needs 0.5 s of frames, so the `until` with its limit of 1
    // s comes before the rest. Add is called with 5 and then 2, which gives 7. The empty first
    // line of the literal is not a step: 13 commands, 13 steps.
    int code = run(R"(
call Door.Open
expect field Door.Opened 1
until field Door.mf_Angle >= 90 within 1
call Door.Add 5
call Door.Add 2
expect field Gate:Door.mi_Count 7
call Door.Say "Loading 45%"
expect text Canvas/Label "Loading 45%"
expect active Canvas/Hidden false
set pref Volume float 0.5
expect pref Volume 0.5
wait 0.5
expect scene Yard
)");
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_EQ(out.str(), "script: 13 steps passed\n");
}

TEST_F(ScriptRunnerTest, FailuresSayWhatWasFound) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // These lines are well formed and fail only when run, hence code 1. An argument of `call` is
    // converted at that point, so "many" gives 1 here, while `set pref K int one` is refused with
    // 2.
    const Case cases[] = {
        {"expect field Door.mi_Count 3", "script: failed at line 1: Door.mi_Count is 0\n"},
        {"expect text Canvas/Label hi", "script: failed at line 1: Canvas/Label shows \"\"\n"},
        {"expect text Canvas/Nope hi", "script: failed at line 1: no object at Canvas/Nope\n"},
        {"expect active Canvas/Hidden true", "script: failed at line 1: Canvas/Hidden is inactive\n"},
        {"call Door.Add many", "script: failed at line 1: argument \"many\" is not an int\n"},
        {"expect pref Missing 1", "script: failed at line 1: pref Missing is absent\n"},
        {"until pref Missing == 1 within 0.05",
         "script: failed at line 1: not within 0.05 s: pref Missing is absent\n"},
        {"expect field Door.nothing 1", "script: failed at line 1: Door has no field nothing\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST_F(ScriptRunnerTest, MalformedLinesStopBeforeAnythingRuns) {
    EXPECT_EQ(run("call Door.Open\nexpect pref\n"), 2);
    EXPECT_EQ(out.str(), "script: failed at line 2: expected: expect pref KEY VALUE|absent\n");
    EXPECT_EQ(Door::Opened, 0);
    EXPECT_EQ(run("until field Door.x ~ 3 within 1"), 2);
    EXPECT_EQ(run("set pref K double 1"), 2);
    EXPECT_EQ(run("set pref K int one"), 2);
}

TEST_F(ScriptRunnerTest, DumpListsObjectsFieldsAndPrefs) {
    engine->prefs().set_int("TotalScoreF", 40);
    std::string file = ::testing::TempDir() + "/tf_dump.json";
    // The path goes into the line unquoted and `dump` takes one argument, so the temporary
    // directory must have no space in its name.
    ASSERT_EQ(run("call Door.Add 3\ndump " + file), 0) << out.str();
    std::ifstream f(file);
    auto j = nlohmann::json::parse(f);
    EXPECT_EQ(j["scene"], "Yard");
    // Prefs keep their type in the JSON, here a number, whereas statics and fields are written as
    // text: "0" and "3" below.
    EXPECT_EQ(j["prefs"]["TotalScoreF"], 40);
    EXPECT_EQ(j["statics"]["Door.Opened"], "0");
    // The object list is searched by path, so its order does not matter; without this flag the
    // loop would pass when Gate is absent.
    bool found = false;
    for (auto& o : j["objects"])
        if (o["path"] == "Gate") {
            EXPECT_EQ(o["components"][0]["class"], "Door");
            EXPECT_EQ(o["components"][0]["fields"]["mi_Count"], "3");
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(ScriptRunnerTest, EveryComparisonHoldsOnlyWhereItShould) {
    // Door.mi_Count set to 5; each row: the expected value, then whether == != < <= > >= hold.
    struct Case {
        const char* value;
        bool eq, ne, lt, le, gt, ge;
    };
    // The last row differs from 5 by 0.00001 and counts as equal, so <= and >= hold while < and >
    // do not, though 5 is strictly the smaller number.
    const Case cases[] = {
        {"4", false, true, false, false, true, true},
        {"5", true, false, false, true, false, true},
        {"6", false, true, true, true, false, false},
        {"5.00001", true, false, false, true, false, true}, // equal within the tolerance
    };
    // The order must match holds[] below, because one index picks both the operator and its
    // expected result.
    const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    for (const Case& c : cases) {
        const bool holds[] = {c.eq, c.ne, c.lt, c.le, c.gt, c.ge};
        for (int i = 0; i < 6; ++i) {
            // The field is set again in each script, so no run depends on the one before. The
            // limit of 0.01 s comes to one frame, which keeps the failing rows quick.
            std::string script = "set field Door.mi_Count 5\nuntil field Door.mi_Count " +
                                 std::string(ops[i]) + " " + c.value + " within 0.01";
            EXPECT_EQ(run(script), holds[i] ? 0 : 1) << script << "\n" << out.str();
        }
    }
    // Texts: equality only; an order on a text is a malformed line.
    struct TextCase {
        const char* cond;
        int code;
    };
    // "gat" is a prefix of "gate" and must still be unequal, so whole texts are compared.
    const TextCase texts[] = {
        {"== gate", 0}, {"== gat", 1},  {"!= gate", 1}, {"!= gat", 0},
        {"< gate", 2},  {"<= gate", 2}, {"> gate", 2},  {">= gate", 2},
    };
    for (const TextCase& t : texts) {
        std::string script =
            "call Door.Say gate\nuntil field Canvas/Label:Label.text " + std::string(t.cond) + " within 0.01";
        EXPECT_EQ(run(script), t.code) << script << "\n" << out.str();
    }
}

TEST_F(ScriptRunnerTest, UntilGivesUpAfterCeilOfTheLimitOverTheStep) {
    // At dt = 1/60: ceil(S * 60) frames, counted by hand.
    struct Case {
        const char* seconds;
        long long frames;
    };
    // 0.01 × 60 = 0.6 gives 1 frame and 0.11 × 60 = 6.6 gives 7. Whole products such as 0.05 × 60
    // = 3 must stay whole: a rounding error just above 3 would make the ceiling 4.
    const Case cases[] = {{"0.01", 1}, {"0.05", 3}, {"0.1", 6}, {"0.11", 7}, {"1", 60}};
    for (const Case& c : cases) {
        long long before = engine->frame();
        // Nothing here changes mi_Count from 0, so the condition stays false and the step uses up
        // its whole limit.
        EXPECT_EQ(run(std::string("until field Door.mi_Count == 1 within ") + c.seconds), 1) << out.str();
        EXPECT_EQ(engine->frame() - before, c.frames) << c.seconds;
    }
    // A condition that holds at once runs no frame; `wait` runs the same count.
    long long before = engine->frame();
    EXPECT_EQ(run("until scene Yard within 1"), 0);
    EXPECT_EQ(engine->frame(), before);
    // `before` can be used again because the `until` above took no frame; 0.05 s is then 3 frames,
    // as in the table.
    EXPECT_EQ(run("wait 0.05"), 0);
    EXPECT_EQ(engine->frame() - before, 3);
}

TEST_F(ScriptRunnerTest, DurationsOutOfRangeAreMalformed) {
    // Zero, negative, not a number, infinite, or above the longest allowed duration of 86400 s:
    // each must be refused by the check, before a frame count is worked out from it and run.
    const char* lines[] = {
        "wait 1e300",
        "wait -1",
        "wait 0",
        "wait nan",
        "wait inf",
        "wait 86401",
        "until scene Yard within 1e300",
        "until scene Yard within -0.5",
        "until scene Yard within nan",
    };
    for (const char* line : lines) {
        long long before = engine->frame();
        EXPECT_EQ(run(line), 2) << line;
        EXPECT_NE(out.str().find("script: failed at line 1: "), std::string::npos) << out.str();
        EXPECT_EQ(engine->frame(), before) << line;
    }
    // The longest allowed passes the check (the next line stops the run before it runs).
    EXPECT_EQ(run("wait 86400\nfly"), 2);
    EXPECT_EQ(out.str(), "script: failed at line 2: unknown command \"fly\"\n");
}

TEST_F(ScriptRunnerTest, MalformedLinesGiveExitTwoAndTheirLine) {
    // Some lines have the right shape and a bad value: 30 February, a scene that is not
    // registered, a frame count too large for a 32-bit int. These too are refused before the run.
    // "FRAMES 1" shows that commands are case-sensitive.
    const char* lines[] = {
        "frames",
        "frames -1",
        "frames 1.5",
        "frames 99999999999",
        "frames 1 2",
        "wait",
        "wait x",
        "wait 1 2",
        "until",
        "until scene",
        "until scene Yard within",
        "until scene Yard within x",
        "until bogus X within 1",
        "until field nodot == 1 within 1",
        "until field Door.mi_Count ~ 1 within 1",
        "until field Door.mi_Count == within 1",
        "until pref K < abc within 1",
        "until active within 1",
        "call",
        "call Door",
        "call Gate:Door.Open",
        "call .Open",
        "set",
        "set pref",
        "set pref K",
        "set pref K int",
        "set pref K bool 1",
        "set pref K int 1.5",
        "set pref K float x",
        "set field",
        "set field Door.mi_Count",
        "set field nodot 1",
        "set field :Door.x 1",
        "set now",
        "set now yesterday",
        "set now 2026-02-30",
        "set time 10",
        "advance",
        "advance days",
        "advance days x",
        "advance weeks 1",
        "advance days 99999999",
        "advance days 1.5",
        "load",
        "load scene",
        "load scene Nowhere",
        "load level Yard",
        "load scene Yard extra",
        "expect",
        "expect pref",
        "expect pref K",
        "expect scene",
        "expect scene A B",
        "expect field Door.mi_Count",
        "expect field nodot 1",
        "expect active Gate maybe",
        "expect active Gate",
        "expect text",
        "expect log",
        "expect log \"\"",
        "expect bogus 1",
        "dump",
        "dump a b",
        "\"",
        "\x01\x02\x03",
        "FRAMES 1",
        "frames\t1\tx",
        "until scene Yard within 1 within",
    };
    for (const char* line : lines) {
        long long before = engine->frame();
        int code = run(std::string("frames 1\n") + line + "\nframes 1");
        EXPECT_EQ(code, 2) << line << "\n" << out.str();
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(out.str().rfind("script: failed at line 2: ", 0), 0u) << line << "\n" << out.str();
        EXPECT_EQ(engine->frame(), before) << line; // nothing ran
    }
}

TEST_F(ScriptRunnerTest, TokenSoupNeverCrashesTheRunner) {
    // Lines put together from the script's own words: each run ends with a result line.
    const char* tokens[] = {"frames",
                            "wait",
                            "until",
                            "within",
                            "call",
                            "set",
                            "pref",
                            "field",
                            "expect",
                            "scene",
                            "active",
                            "text",
                            "log",
                            "now",
                            "advance",
                            "days",
                            "load",
                            "Yard",
                            "Door.Add",
                            "Door.mi_Count",
                            "Gate:Door.mf_Angle",
                            "==",
                            "<",
                            ">=",
                            "!=",
                            "1",
                            "-1",
                            "0.02",
                            "1e300",
                            "nan",
                            "x",
                            "\"",
                            "#",
                            ":",
                            ".",
                            "int",
                            "string",
                            "absent"};
    // A fixed seed repeats the same lines on every run with the same standard library; the
    // distribution's algorithm is left to the library, so another one may give other lines.
    std::mt19937 rng(8);
    // Both bounds are inclusive, hence size - 1; a line has 1 to 7 tokens.
    std::uniform_int_distribution<size_t> pick(0, std::size(tokens) - 1), len(1, 7);
    // The runs share one engine, so a line may act on what earlier ones changed. The valid
    // durations among the tokens are 1 and 0.02, so a wait takes at most 60 frames.
    for (int i = 0; i < 300; ++i) {
        std::string line;
        for (size_t n = len(rng); n > 0; --n)
            line += std::string(tokens[pick(rng)]) + " ";
        int code = run(line);
        // Which code comes back is left open; what counts is that run() returns one of the three
        // and prints a result line.
        EXPECT_TRUE(code == 0 || code == 1 || code == 2) << line;
        EXPECT_EQ(out.str().rfind("script: ", 0), 0u) << line << "\n" << out.str();
    }
}

TEST_F(ScriptRunnerTest, SetFieldWritesMembersStaticsAndTransforms) {
    // The delimiter S is needed because the script contains )" after the quoted vector, which
    // would end a plain R"( literal. A vector may be given as three bare numbers or as one
    // bracketed text, and reads back in the bracketed form.
    int code = run(R"S(
set field Door.mi_Count 7
set field Gate:Door.mf_Angle 12.5
set field Door.Opened 3
set field Gate:Transform.position 1 2 3
expect field Gate:Transform.position (1, 2, 3)
set field Gate:Transform.local_scale "(2, 2, 2)"
set field Gate:Door.enabled false
expect field Gate:Door.enabled false
)S");
    ASSERT_EQ(code, 0) << out.str();
    GameObject* gate = GameObject::find("Gate");
    // From here the values are read from the objects themselves, which catches a write and a read
    // in the runner that are wrong in the same way.
    Door* door = gate->get_component<Door>();
    EXPECT_EQ(door->mi_Count, 7);
    EXPECT_EQ(door->mf_Angle, 12.5f);
    EXPECT_EQ(Door::Opened, 3);
    EXPECT_EQ(gate->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(gate->transform().local_scale(), Vector3(2, 2, 2));
    EXPECT_FALSE(door->enabled());
    EXPECT_EQ(door->disables, 1); // through set_enabled

    struct Case {
        const char* line;
        const char* reason;
    };
    // The shape of these lines is right, so they fail only when the class, object or field is
    // looked up, with code 1; `set field nodot 1` is refused earlier with 2.
    const Case cases[] = {
        {"set field Door.mi_Count many", "\"many\" is not a int for Door.mi_Count"},
        {"set field Transform.position 1 2 3", "Transform fields need an object"},
        {"set field Nowhere:Transform.position 1 2 3", "no object at Nowhere"},
        {"set field Door.nothing 1", "Door has no field nothing"},
        {"set field Nobody.x 1", "no class named Nobody"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), 1) << c.line;
        EXPECT_NE(out.str().find(c.reason), std::string::npos) << out.str();
    }
}

TEST_F(ScriptRunnerTest, UiValuesAreSetThroughTheirSettersSoListenersHear) {
    auto& canvas = *GameObject::find("Canvas");
    Slider* slider = GameObject::create("Volume", &canvas.transform()).add_component<Slider>();
    Toggle* toggle = GameObject::create("Music", &canvas.transform()).add_component<Toggle>();
    Dropdown* drop = GameObject::create("Language", &canvas.transform()).add_component<Dropdown>();
    // The options must exist before the script selects index 1, the last of the two.
    drop->add_options({"English", "Deutsch"});
    InputField* code_box = GameObject::create("Promo", &canvas.transform()).add_component<InputField>();
    // SUMMER2024X has 11 characters, so the limit of 8 leaves SUMMER20.
    code_box->character_limit = 8;
    std::vector<std::string> heard;
    // Listeners are added after the controls are set up, so `heard` records only what the script
    // changes. It is captured by reference and must live as long as the script runs.
    code_box->on_value_changed.add_listener([&](std::string t) { heard.push_back("text " + t); });
    // format_number writes 1 as "1", where std::to_string on a float would write "1.000000".
    slider->on_value_changed.add_listener([&](float v) { heard.push_back("slider " + format_number(v)); });
    toggle->on_value_changed.add_listener([&](bool on) { heard.push_back(on ? "on" : "off"); });
    drop->on_value_changed.add_listener([&](int i) { heard.push_back("drop " + std::to_string(i)); });
    int code = run(R"(
set field Canvas/Volume:Slider.value 2
expect field Canvas/Volume:Slider.value 1
set field Canvas/Music:Toggle.is_on false
set field Canvas/Language:Dropdown.value 1
expect field Canvas/Language:Dropdown.options [English, Deutsch]
set field Canvas/Promo:InputField.text SUMMER2024X
expect field Canvas/Promo:InputField.text SUMMER20
)");
    ASSERT_EQ(code, 0) << out.str();
    // Clamped to the range and the length, each heard once.
    EXPECT_EQ(heard, (std::vector<std::string>{"slider 1", "off", "drop 1", "text SUMMER20"}));
}

TEST_F(ScriptRunnerTest, LoadSceneGoesStraightThere) {
    // Registered after the fixture's Yard, which fixes the order "Yard, Field" in the message
    // below.
    engine->scenes().register_scene("Field", [](Scene&) { GameObject::create("Rock"); });
    // No wait stands between the load and the checks, so the new scene must be current and built
    // when the `load` step ends.
    ASSERT_EQ(run("load scene Field\nexpect scene Field\nexpect active Rock true"), 0) << out.str();
    // Scene names are checked with the rest of the line before the run, hence 2 and not 1.
    EXPECT_EQ(run("load scene Swamp"), 2);
    EXPECT_EQ(out.str(), "script: failed at line 1: no scene named Swamp; scenes: Yard, Field\n");
}

TEST_F(ScriptRunnerTest, ExpectLogSeesLinesSinceTheRunStarted) {
    log_warn("logged before the run");
    // `expect log` takes the rest of the line as one text, quoted or not, and looks for it
    // anywhere within a log line.
    ASSERT_EQ(run("call Door.Creak\nexpect log gate creaks\nexpect log \"the gate\""), 0) << out.str();
    // Both the warning from before the runs and the one Creak logged in the previous run are gone:
    // each run counts its own lines, here 0.
    EXPECT_EQ(run("expect log logged before the run"), 1);
    EXPECT_EQ(out.str(),
              "script: failed at line 1: no log line contains \"logged before the run\" (0 lines)\n");
    // Lines below the configured level still count, and the level is put back afterwards.
    auto level = spdlog::default_logger()->level();
    ASSERT_EQ(run("call Door.Creak\nexpect log creaks"), 0);
    EXPECT_EQ(spdlog::default_logger()->level(), level);
}

TEST_F(ScriptRunnerTest, TheDateServiceMovesWithTheScript) {
    ASSERT_EQ(run("set now 2026-12-23 10:00:00\nadvance days 2"), 0) << out.str();
    // date() drops the time of day, so the 10:00 set by the script does not take part in the
    // comparison.
    EXPECT_EQ(engine->dates().now().date(), *DateTime::make(2026, 12, 25));
    // The date carries over from the previous run: 25 December less 30 days is 25 November, since
    // November has 30 days.
    ASSERT_EQ(run("advance days -30"), 0) << out.str();
    EXPECT_EQ(engine->dates().now().date(), *DateTime::make(2026, 11, 25));
    // The lines are valid in themselves, but the day after 9999-12-31 cannot be represented, so
    // the step fails when it runs, with 1.
    ASSERT_EQ(run("set now 9999-12-31\nadvance days 1"), 1);
}

TEST_F(ScriptRunnerTest, LoadScriptRefusesWhatIsNotAScriptFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "tf_script_load";
    fs::create_directories(dir);
    std::string text;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir / "ok.tfs") << "frames 1\n";
    // An empty result means success, with the contents in `text`; otherwise the result holds the
    // message to print.
    EXPECT_EQ(app::load_script((dir / "ok.tfs").string(), text), std::nullopt);
    EXPECT_EQ(text, "frames 1\n");
    {
        std::ofstream big(dir / "big.tfs", std::ios::binary);
        // One byte over the limit must be refused, while the file of exactly kMaxScriptBytes below
        // is accepted. The enclosing block closes this stream before the file is loaded.
        big << std::string(app::kMaxScriptBytes + 1, '#');
    }
    std::ofstream(dir / "edge.tfs", std::ios::binary) << std::string(app::kMaxScriptBytes, '#');
    EXPECT_EQ(app::load_script((dir / "edge.tfs").string(), text), std::nullopt);
    struct Case {
        std::string path;
        std::string why;
    };
    // /dev/zero never ends and has no useful file size, so the limit has to hold on the bytes
    // actually read; a check of the size alone would let it through.
    const Case cases[] = {
        {(dir / "missing.tfs").string(), "no such file"},
        {dir.string(), "it is a directory"},
        {(dir / "big.tfs").string(), "larger than 1048576 bytes"},
        {"/dev/zero", "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        auto why = app::load_script(c.path, text);
        ASSERT_TRUE(why) << c.path;
        EXPECT_EQ(*why, "script: cannot read " + c.path + ": " + c.why);
    }
}
