// Script commands that act through input, the UI and the camera, on a fixture scene.
#include "support/engine_fixture.hpp"

#include <sstream>

#include "app/script_runner.hpp"
#include "app/world_commands.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace tf;

namespace {

// Checks script commands that click, tap, press keys and aim, by what reaches the scene and not by
// the report alone. Menu_Probe stands at the receiving end: buttons call its registered operations
// and update() watches a key, and both append to `calls`, so the list shows what arrived and in
// which order. The fixture builds the canvas and binds the buttons, then runs one frame before any
// script starts.
class Menu_Probe : public Component {
    TF_COMPONENT(Menu_Probe, Component)
public:
    std::vector<std::string> calls;
    void Btn_PlayClick() { calls.push_back("play"); }
    void OnBtn_Click(std::string which) { calls.push_back(which); }
    void update() override {
        if (input().get_key_down("escape")) calls.push_back("escape down");
    }
};

// With anchors and pivot at zero, x, y, width and height are used directly as the rectangle on the
// canvas. The Image is what lets a box without a button, such as Cover, lie in the way of another.
GameObject& box(const char* name, GameObject& parent, Rect r) {
    GameObject& go = GameObject::create(name, &parent.transform());
    RectTransform& rt = RectTransform::of(go);
    rt.anchor_min = rt.anchor_max = rt.pivot = {0, 0};
    rt.size_delta = {r.width, r.height};
    rt.set_anchored_position({r.x, r.y});
    go.add_component<Image>();
    return go;
}

} // namespace

// Buttons are bound by these strings and `click` looks controls up by them, so both depend on the
// registered spelling.
TF_REGISTER(Menu_Probe) {
    r.op("Btn_PlayClick", &Menu_Probe::Btn_PlayClick);
    r.op("OnBtn_Click", &Menu_Probe::OnBtn_Click);
}

class WorldCommandsTest : public tf::test::EngineTest {
protected:
    WorldCommandsTest() {
        probe = GameObject::create("Menu_Handler").add_component<Menu_Probe>();
        auto& canvas = GameObject::create("Canvas");
        canvas.add_component<Canvas>();
        box("Play", canvas, {100, 100, 200, 80})
            .add_component<Button>()
            ->on_click.add_call(probe, "Btn_PlayClick");
        auto& cont = box("Continue", canvas, {400, 100, 200, 80});
        // The bound argument is part of the lookup: Continue, Close and Hidden share one
        // operation, and only the text in brackets tells them apart.
        cont.add_component<Button>()->on_click.add_call(probe, "OnBtn_Click", Arg{std::string("Continue")});
        auto& close = box("Close", canvas, {700, 100, 200, 80});
        close.add_component<Button>()->on_click.add_call(probe, "OnBtn_Click", Arg{std::string("Close")});
        box("Cover", canvas, {650, 50, 300, 200}); // drawn after Close: covers it
        auto& hidden = box("Hidden", canvas, {100, 400, 100, 50});
        hidden.add_component<Button>()->on_click.add_call(probe, "OnBtn_Click", Arg{std::string("Hidden")});
        // The button keeps its binding while inactive, so `click` can report it as hidden instead
        // of not finding it.
        hidden.set_active(false);
        step();
    }
    int run(const std::string& script) {
        out.str("");
        app::ScriptRunner runner(
            *engine, dt, [this] { step(); }, out);
        app::add_world_commands(runner);
        return runner.run(script);
    }
    Menu_Probe* probe = nullptr;
    std::ostringstream out;
};

TEST_F(WorldCommandsTest, ClickFindsTheControlByItsBoundOperation) {
    ASSERT_EQ(run("click Menu_Probe.Btn_PlayClick\nclick Menu_Probe.OnBtn_Click(Continue)\nkey escape"), 0)
        << out.str();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"play", "Continue", "escape down"}));
}

TEST_F(WorldCommandsTest, ClickFailsSayingWhyTheControlCannotBeClicked) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // Cover spans 650 to 950 by 50 to 250 and so encloses Close, at 700 to 900 by 100 to 180. Each
    // of the three reasons is a failure at run time, with code 1.
    const Case cases[] = {
        {"click Menu_Probe.OnBtn_Click(Close)", "covered by Canvas/Cover"},
        {"click Menu_Probe.OnBtn_Click(Hidden)", "is hidden"},
        {"click Menu_Probe.Nothing", "no control is bound to Menu_Probe.Nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(out.str().find(c.reason), std::string::npos) << out.str();
    }
    EXPECT_TRUE(probe->calls.empty());
    // Without a dot the text names no operation, so the line itself is malformed.
    EXPECT_EQ(run("click nonsense"), 2);
}

TEST_F(WorldCommandsTest, TapAndPressReleaseDriveThePointer) {
    // The point (500, 140) is the centre of Continue, which spans 400 to 600 and 100 to 180.
    ASSERT_EQ(run("tap 500 140"), 0) << out.str();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Continue"}));
    ASSERT_EQ(run("press Menu_Probe.Btn_PlayClick"), 0) << out.str();
    EXPECT_EQ(probe->calls.size(), 1u); // not yet: a click is press and release
    ASSERT_EQ(run("release Menu_Probe.Btn_PlayClick"), 0) << out.str();
    EXPECT_EQ(probe->calls.back(), "play");
}

TEST_F(WorldCommandsTest, AimTurnsTheMainCameraOntoTheNamedPart) {
    auto& cam = GameObject::create("Main Camera");
    cam.set_tag("MainCamera");
    cam.add_component<Camera>();
    auto& anky = GameObject::create("Anky");
    anky.transform().set_position({10, 0, 30});
    auto& body = GameObject::create("body", &anky.transform());
    body.set_tag("Anky_Body");
    body.add_component<BoxCollider>()->set_size({4, 2, 6});
    auto& head = GameObject::create("head", &anky.transform());
    head.set_tag("Anky_Head");
    // Seen from the origin, a line to the head's centre at (10, 1.5, 34) passes the body between z
    // = 27 and 33 at heights of about 1.19 to 1.46. The box's top is at 1, so the body does not
    // hide the head.
    head.transform().set_local_position({0, 1.5f, 4});
    head.add_component<SphereCollider>()->set_radius(0.6f);
    ASSERT_EQ(run("aim Anky head"), 0) << out.str();
    // The ray starts at the camera and follows its forward direction, so the first collider hit
    // shows where the turn really ended.
    auto hit = Physics::raycast(cam.transform().position(), cam.transform().forward(), 1000, all_layers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object()->tag(), "Anky_Head");
    ASSERT_EQ(run("aim Anky body"), 0) << out.str();
    EXPECT_EQ(Physics::raycast(cam.transform().position(), cam.transform().forward(), 1000, all_layers)
                  ->game_object()
                  ->tag(),
              "Anky_Body");
    // A part name that is not known is malformed (2); an object missing from the scene is noticed
    // only at run time (1).
    EXPECT_EQ(run("aim Anky tail"), 2);
    EXPECT_EQ(run("aim Nobody"), 1);
}

TEST_F(WorldCommandsTest, KeyNamesIgnoreCaseAndAnUnknownOneListsTheValid) {
    // "up" and "down" are both key names and actions: `page up` is one key, pressed and released,
    // while `up up` releases the key named up. The last word must not be taken for an action too
    // early.
    ASSERT_EQ(run("key ESCAPE\nkey Left Shift down\nkey left shift UP\nkey page up\nkey up down\nkey up up"),
              0)
        << out.str();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"escape down"}));
    EXPECT_EQ(run("key escpae"), 2);
    EXPECT_EQ(out.str().rfind("script: failed at line 1: unknown key \"escpae\"; keys: ", 0), 0u)
        << out.str();
    // The commas on both sides make this match a whole entry of the list, not part of a longer
    // name.
    EXPECT_NE(out.str().find(", escape, "), std::string::npos) << out.str();
}

TEST_F(WorldCommandsTest, MalformedPointerAndKeyLinesStopBeforeAnythingRuns) {
    // 1e39 is beyond the range of a float, which ends near 3.4e38, so it must be refused instead
    // of becoming infinity. The last number of `drag` must be present and positive, and 1e30 is
    // too large for it.
    const char* lines[] = {
        "tap",
        "tap 1",
        "tap x y",
        "tap 1e39 1",
        "tap nan 1",
        "drag 0 0 1 1",
        "drag 0 0 1 1 0",
        "drag 0 0 1 1 1e30",
        "drag 0 0 1 1 -1",
        "drag a 0 1 1 1",
        "key",
        "key nosuchkey",
        "key escape sideways",
        "click",
        "click nonsense",
        "press",
        "release x",
        "aim",
        "aim Anky leg",
        "aim a b c",
    };
    for (const char* line : lines) {
        long long before = engine->frame();
        // A valid first line shows that the check covers the whole script before a frame is run.
        EXPECT_EQ(run(std::string("frames 1\n") + line), 2) << line << "\n" << out.str();
        EXPECT_EQ(out.str().rfind("script: failed at line 2: ", 0), 0u) << line << "\n" << out.str();
        EXPECT_EQ(engine->frame(), before) << line;
    }
}
