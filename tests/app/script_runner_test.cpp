// The script runner against a fixture scene: conditions, calls, fields, texts and the dump.
#include "support/engine_fixture.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script_runner.hpp"
#include "engine/platform/pref_store.hpp"

using namespace tf;
using tf::app::ScriptRunner;

namespace {

class Label : public Component {
    TF_COMPONENT(Label, Component)
public:
    std::string text;
};

class Door : public Component {
    TF_COMPONENT(Door, Component)
public:
    static inline int Opened = 0;
    int mi_Count = 0;
    float mf_Angle = 0;
    void Open() {
        ++Opened;
        invoke("Swing", 0.5f);
    }
    void Swing() { mf_Angle = 90; }
    void Add(int n) { mi_Count += n; }
    void Say(std::string s) { GameObject::find("Canvas/Label")->get_component<Label>()->text = s; }
};

} // namespace

TF_REGISTER(Label) {
    r.field("text", &Label::text);
}
TF_REGISTER(Door) {
    r.op("Open", &Door::Open);
    r.op("Swing", &Door::Swing);
    r.op("Add", &Door::Add);
    r.op("Say", &Door::Say);
    r.field("mi_Count", &Door::mi_Count);
    r.field("mf_Angle", &Door::mf_Angle);
    r.field("Opened", &Door::Opened);
}

class ScriptRunnerTest : public tf::test::EngineTest {
protected:
    ScriptRunnerTest() {
        load("Yard", [](Scene&) {
            GameObject::create("Gate").add_component<Door>();
            auto& canvas = GameObject::create("Canvas");
            GameObject::create("Label", &canvas.transform()).add_component<Label>();
            GameObject::create("Hidden", &canvas.transform()).set_active(false);
        });
        Door::Opened = 0;
    }
    int run(const std::string& script) {
        out.str("");
        ScriptRunner runner(
            *engine, dt, [this] { step(); }, out);
        return runner.run(script);
    }
    std::ostringstream out;
};

TEST_F(ScriptRunnerTest, CallsWaitsAndExpectations) {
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
    ASSERT_EQ(run("call Door.Add 3\ndump " + file), 0) << out.str();
    std::ifstream f(file);
    auto j = nlohmann::json::parse(f);
    EXPECT_EQ(j["scene"], "Yard");
    EXPECT_EQ(j["prefs"]["TotalScoreF"], 40);
    EXPECT_EQ(j["statics"]["Door.Opened"], "0");
    bool found = false;
    for (auto& o : j["objects"])
        if (o["path"] == "Gate") {
            EXPECT_EQ(o["components"][0]["class"], "Door");
            EXPECT_EQ(o["components"][0]["fields"]["mi_Count"], "3");
            found = true;
        }
    EXPECT_TRUE(found);
}
