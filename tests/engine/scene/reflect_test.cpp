// Name binding: operations with arguments, fields as text, messages, static fields.
#include "support/engine_fixture.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// Exercises the lookup of operations and fields by name through ClassInfo, with component classes,
// a struct of statics and Transform as subjects. Registration blocks bind strings to members; the
// tests then find an Operation or Field by its string, hand it text or a typed value, and check
// what reached the object. Panel logs its operations in a list of strings, so a check covers both
// the dispatch and the converted arguments. Table rows share one object and run in order, so a row
// can see state left by the rows before it.
enum class Mood { Calm, Alert, Angry };

// The members are inline statics, so a value written through a field outlives the test that wrote
// it.
struct Globals {
    static inline int Count_HeadShot = 0;
    static inline std::string SceneName;
    // Being const, this one can be read by name but refuses a write: set returns false and the
    // text stays "fixed".
    static inline const std::string Fixed = "fixed";
};

class Panel : public Component {
    TF_COMPONENT(Panel, Component)
public:
    // Operations that act append one line here with their arguments turned back into text, so a
    // wrong conversion shows up as a wrong string.
    std::vector<std::string> calls;
    int mi_Count = 3;
    float mf_Speed = 2.5f;
    bool Is_Open = false;
    std::string m_Title = "Menu";
    Vector3 offset{1, 2, 3};
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    std::vector<int> levels{1, 2};

    void Btn_Click() { calls.push_back("click"); }
    void OnBtn_Click(std::string which) { calls.push_back("btn " + which); }
    void SetLevel(int n) { calls.push_back("level " + std::to_string(n)); }
    void SetVolume(float v) { calls.push_back("volume " + format_number(v)); }
    std::string Describe() const { return m_Title + ":" + std::to_string(mi_Count); }
    void PushTargets(int slot, int species) {
        calls.push_back("push " + std::to_string(slot) + " " + std::to_string(species));
    }
    void Switch(bool cam, bool scope) {
        calls.push_back(std::string("switch ") + (cam ? "1" : "0") + (scope ? "1" : "0"));
    }
    // A single parameter, yet its text holds three numbers, so the binding treats it as packed
    // just like an operation with several parameters.
    void Press(Vector3 at) { calls.push_back("press " + FieldCodec<Vector3>::to_text(at)); }
    void Report(Mood m, float delay, int level) {
        calls.push_back("report " + FieldCodec<Mood>::to_text(m) + " " + format_number(delay) + " " +
                        std::to_string(level));
    }
};

class FancyPanel : public Panel {
    TF_COMPONENT(FancyPanel, Panel)
public:
    void Sparkle() { calls.push_back("sparkle"); }
};

} // namespace

// Names pair with enumerators by position, so keep both lists in the same order. Text may give the
// name or the index: "2" becomes Angry.
TF_ENUM_NAMES(Mood, "Calm", "Alert", "Angry");
// These fields point at static storage, so their get and set take a null object.
TF_REGISTER_STATICS(Globals) {
    r.field("Count_HeadShot", &Globals::Count_HeadShot);
    r.field("SceneName", &Globals::SceneName);
    r.field("Fixed", &Globals::Fixed);
}
// The tests find members by these strings, so a string changed here must change in the tables
// below too.
TF_REGISTER(Panel) {
    r.op("Btn_Click", &Panel::Btn_Click);
    r.op("OnBtn_Click", &Panel::OnBtn_Click);
    r.op("SetLevel", &Panel::SetLevel);
    r.op("SetVolume", &Panel::SetVolume);
    r.op("Describe", &Panel::Describe);
    r.op("PushTargets", &Panel::PushTargets);
    r.op("Switch", &Panel::Switch);
    r.op("Press", &Panel::Press);
    r.op("Report", &Panel::Report);
    r.field("mi_Count", &Panel::mi_Count);
    r.field("mf_Speed", &Panel::mf_Speed);
    r.field("Is_Open", &Panel::Is_Open);
    r.field("m_Title", &Panel::m_Title);
    r.field("offset", &Panel::offset);
    r.field("mood", &Panel::mood);
    r.field("target", &Panel::target);
    r.field("levels", &Panel::levels);
}
// Only the added operation is listed; those of Panel are found through the base named in
// TF_COMPONENT.
TF_REGISTER(FancyPanel) {
    r.op("Sparkle", &FancyPanel::Sparkle);
}

class ReflectTest : public EngineTest {};

TEST_F(ReflectTest, OperationsTakeTheirArgumentFromTextOrValues) {
    auto* p = GameObject::create("panel").add_component<Panel>();
    const ClassInfo& info = p->class_info();
    struct Case {
        const char* op;
        Arg arg;
        const char* expected;
    };
    // Text and numbers both convert to the declared kind: "7" and 4 suit an int, and the int 1
    // given to a float prints as "volume 1". An operation without parameters drops the text it is
    // given.
    const Case cases[] = {
        {"Btn_Click", Arg{}, "click"},
        {"Btn_Click", Arg{std::string("ignored")}, "click"},
        {"OnBtn_Click", Arg{std::string("Continue")}, "btn Continue"},
        {"SetLevel", Arg{std::string("7")}, "level 7"},
        {"SetLevel", Arg{4}, "level 4"},
        {"SetVolume", Arg{std::string("0.25")}, "volume 0.25"},
        {"SetVolume", Arg{1}, "volume 1"},
    };
    for (const Case& c : cases) {
        const Operation* op = info.find_operation(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        // Conversion comes before the call because the argument must match the kind the operation
        // declares. The result is empty on failure, so it is checked before it is dereferenced.
        auto arg = convert_arg(c.arg, op->arg);
        ASSERT_TRUE(arg) << c.op;
        op->call(p, *arg);
        // The log grows from row to row, so only its last entry belongs to this call.
        EXPECT_EQ(p->calls.back(), c.expected);
    }
    EXPECT_FALSE(convert_arg(Arg{std::string("seven")}, ArgKind::Int));
    // A return value comes back as text in the call's result. The count is still the initial 3,
    // since no row wrote a field.
    EXPECT_EQ(*info.find_operation("Describe")->call(p, {}).text, "Menu:3");
}

// An operation needing several values takes one string and splits it itself during the call, so
// convert_arg plays no part here.
TEST_F(ReflectTest, SeveralArgumentsArePackedInOneText) {
    auto* p = GameObject::create("panel").add_component<Panel>();
    const ClassInfo& info = p->class_info();
    struct Case {
        const char* op;
        const char* text;
        const char* expected; ///< null: the text does not fit
    };
    // Values are split at commas and spaces around them are ignored. "2,1,0" gives mood index 2
    // (Angry), delay 1 and level 0. Too few values, too many, or one of the wrong type make the
    // whole text unfit.
    const Case cases[] = {
        {"PushTargets", "1,0", "push 1 0"},
        {"PushTargets", " 2 , 13 ", "push 2 13"},
        {"Switch", "true,false", "switch 10"},
        {"Press", "0,0,0", "press (0, 0, 0)"},
        {"Press", "(1.5, -2, 3)", "press (1.5, -2, 3)"},
        {"Report", "Alert,0.5,3", "report Alert 0.5 3"},
        {"Report", "2,1,0", "report Angry 1 0"},
        {"PushTargets", "1", nullptr},
        {"PushTargets", "1,2,3", nullptr},
        {"PushTargets", "one,two", nullptr},
        {"Press", "0,0", nullptr},
        {"Switch", "", nullptr},
    };
    for (const Case& c : cases) {
        const Operation* op = info.find_operation(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        EXPECT_EQ(op->arg, ArgKind::String) << c.op;
        EXPECT_FALSE(op->packed.empty()) << c.op;
        // Starting from an empty log lets the checks below prove exactly one call on success and
        // none on failure.
        p->calls.clear();
        if (c.expected) {
            op->call(p, Arg{std::string(c.text)});
            ASSERT_EQ(p->calls.size(), 1u) << c.text;
            EXPECT_EQ(p->calls[0], c.expected);
        } else {
            // A misfit is reported by an exception, not a return value, and it is thrown before
            // the method runs, so the log stays empty.
            EXPECT_THROW(op->call(p, Arg{std::string(c.text)}), std::invalid_argument)
                << c.op << " " << c.text;
            EXPECT_TRUE(p->calls.empty());
        }
    }
    // An operation with one plain parameter leaves `packed` empty, which tells the two kinds
    // apart.
    EXPECT_TRUE(info.find_operation("SetLevel")->packed.empty());
}

TEST_F(ReflectTest, FieldsReadAndWriteAsText) {
    auto& other = GameObject::create("Canvas");
    // Gives the path "Canvas/Title" an object to resolve to.
    auto& child = GameObject::create("Title", &other.transform());
    auto* p = GameObject::create("panel").add_component<Panel>();
    const ClassInfo& info = p->class_info();
    struct Case {
        const char* field;
        const char* write;
        const char* read_back;
    };
    // Reading gives one standard form whatever form was written: "1 2 3" comes back as "(1, 2, 3)"
    // and mood "1" as "Alert". A reference reads as the path of its object, or "null".
    const Case cases[] = {
        {"mi_Count", "42", "42"},
        {"mf_Speed", "0.1", "0.1"},
        {"Is_Open", "true", "true"},
        {"m_Title", "Gun shop", "Gun shop"},
        {"offset", "(0.5, -1, 2)", "(0.5, -1, 2)"},
        {"offset", "1 2 3", "(1, 2, 3)"},
        {"mood", "Angry", "Angry"},
        {"mood", "1", "Alert"},
        {"target", "Canvas/Title", "Canvas/Title"},
        {"target", "null", "null"},
        {"levels", "[3, 4, 5]", "[3, 4, 5]"},
    };
    for (const Case& c : cases) {
        const Field* f = info.find_field(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_TRUE(f->set(p, c.write)) << c.field << " = " << c.write;
        EXPECT_EQ(f->get(p), c.read_back) << c.field;
    }
    (void)child;
    // Text that is not a value of the type leaves the field alone.
    const char* bad[][2] = {{"mi_Count", "4x"},
                            {"Is_Open", "yes"},
                            {"offset", "(1, 2)"},
                            {"mood", "Sleepy"},
                            {"target", "Nowhere/Else"}};
    for (auto& b : bad) {
        const Field* f = info.find_field(b[0]);
        // Taken just before the bad write, because the rows above have already changed the fields;
        // mi_Count, for one, now holds 42.
        std::string before = f->get(p);
        EXPECT_FALSE(f->set(p, b[1])) << b[0];
        EXPECT_EQ(f->get(p), before);
    }
}

TEST_F(ReflectTest, DerivedClassesSeeBaseOperationsAndRegistryFindsByName) {
    auto* f = GameObject::create("fancy").add_component<FancyPanel>();
    EXPECT_NE(f->class_info().find_operation("Sparkle"), nullptr);
    EXPECT_NE(f->class_info().find_operation("Btn_Click"), nullptr);
    EXPECT_NE(f->class_info().find_field("mi_Count"), nullptr);
    // Asking for the base name also finds a component of a derived class.
    EXPECT_EQ(f->game_object().get_component("Panel"), f);
    // Compares addresses: the registry hands out the class's one ClassInfo, not a copy.
    EXPECT_EQ(ClassRegistry::find("FancyPanel"), &FancyPanel::static_class_info());
    Component* made = GameObject::create("made").add_component("Panel");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->class_info(), &Panel::static_class_info());
}

TEST_F(ReflectTest, StaticFieldsAreReachableByClassName) {
    const ClassInfo* g = ClassRegistry::find("Globals");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->find_field("Count_HeadShot")->set(nullptr, "5"));
    EXPECT_EQ(Globals::Count_HeadShot, 5);
    EXPECT_TRUE(g->find_field("SceneName")->set(nullptr, "Menu"));
    EXPECT_EQ(Globals::SceneName, "Menu");
    // The refusal is a false return, and the next line shows that the text did not change.
    EXPECT_FALSE(g->find_field("Fixed")->set(nullptr, "other"));
    EXPECT_EQ(g->find_field("Fixed")->get(nullptr), "fixed");
}

TEST_F(ReflectTest, SendMessageReachesEveryReceiverOnTheObject) {
    auto& go = GameObject::create("both");
    auto* a = go.add_component<Panel>();
    auto* b = go.add_component<FancyPanel>();
    go.send_message("OnBtn_Click", Arg{std::string("Close")});
    // Comparing the whole log also proves that the message arrived only once.
    EXPECT_EQ(a->calls, std::vector<std::string>{"btn Close"});
    EXPECT_EQ(b->calls, std::vector<std::string>{"btn Close"});
    go.send_message("Sparkle");
    EXPECT_EQ(b->calls.back(), "sparkle");
    // Only FancyPanel has Sparkle, so the plain Panel still holds its single earlier entry.
    EXPECT_EQ(a->calls.size(), 1u);
    // No receiver: fine when not required; an inactive object receives nothing.
    go.send_message("Missing", {}, SendMessageOptions::DontRequireReceiver);
    go.set_active(false);
    go.send_message("Btn_Click", {}, SendMessageOptions::DontRequireReceiver);
    // Btn_Click exists on both components, so the unchanged count is due to the inactive object
    // and not to a missing receiver.
    EXPECT_EQ(a->calls.size(), 1u);
}

namespace {
/// Counts its enables and disables, so a write of `enabled` shows it went through set_enabled.
class Lamp : public Component {
    TF_COMPONENT(Lamp, Component)
public:
    int enables = 0, disables = 0;
    float level = 0;
    float Level() const { return level; }
    void SetLevel(float v) { level = v < 0 ? 0 : v; } // the setter clamps
    std::vector<Ref<Lamp>> chain;
    void on_enable() override { ++enables; }
    void on_disable() override { ++disables; }
};
} // namespace

TF_REGISTER(Lamp) {
    // Bound to the getter and setter instead of the member, so a write by name is clamped like a
    // direct call.
    r.property("level", &Lamp::Level, &Lamp::SetLevel);
    r.field("chain", &Lamp::chain);
}

TEST_F(ReflectTest, PropertiesWriteThroughTheirSetters) {
    auto& go = GameObject::create("Lamp");
    Lamp* lamp = go.add_component<Lamp>();
    const ClassInfo& info = lamp->class_info();
    ASSERT_TRUE(info.find_field("level")->set(lamp, "-3"));
    EXPECT_EQ(lamp->level, 0); // clamped by the setter, not stored raw
    EXPECT_FALSE(info.find_field("level")->set(lamp, "dim"));

    // Every component carries `enabled`, and writing it runs on_disable / on_enable.
    const Field* enabled = info.find_field("enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->get(lamp), "true");
    ASSERT_TRUE(enabled->set(lamp, "false"));
    EXPECT_FALSE(lamp->enabled());
    // Exactly one disable, so the write took effect once and at once, with no frame step needed.
    EXPECT_EQ(lamp->disables, 1);
    ASSERT_TRUE(enabled->set(lamp, "true"));
    EXPECT_EQ(lamp->enables, 2); // the first on creation
}

TEST_F(ReflectTest, ListsOfReferencesReadAsPathsInBrackets) {
    auto& a = GameObject::create("A");
    auto& b = GameObject::create("B", &a.transform());
    Lamp* first = a.add_component<Lamp>();
    Lamp* second = b.add_component<Lamp>();
    const Field* chain = first->class_info().find_field("chain");
    EXPECT_EQ(chain->get(first), "[]");
    // A path names an object, and the list stores the Lamp found on it. "null" keeps its place as
    // an empty reference, hence three entries.
    ASSERT_TRUE(chain->set(first, "[A/B, null, A]"));
    EXPECT_EQ(first->chain.size(), 3u);
    EXPECT_EQ(first->chain[0].get(), second);
    EXPECT_EQ(chain->get(first), "[A/B, null, A]");
    // One path that cannot be resolved rejects the whole list.
    EXPECT_FALSE(chain->set(first, "[A/Nowhere]"));
    EXPECT_EQ(first->chain.size(), 3u); // a failed write changes nothing
}

TEST_F(ReflectTest, TransformFieldsAreReachedThroughTheObject) {
    auto& parent = GameObject::create("Rig");
    // Moves the parent off the origin so that local and world positions differ.
    parent.transform().set_position({10, 0, 0});
    auto& child = GameObject::create("Gun", &parent.transform());
    const ClassInfo* info = ClassRegistry::find("Transform");
    ASSERT_NE(info, nullptr);
    // Marks a class whose fields are reached through the GameObject, which is why set and get
    // below receive &child.
    EXPECT_TRUE(info->is_object_part);
    struct Case {
        const char* field;
        const char* write;
        const char* read_back;
        const char* position; ///< the world position after the write
    };
    // Each row starts from the pose the last one left. Local (1, 2, 3) under a parent at x = 10
    // gives world (11, 2, 3); after the world write, scaling and turning the child leave its
    // position at (4, 5, 6).
    const Case cases[] = {
        {"local_position", "1 2 3", "(1, 2, 3)", "(11, 2, 3)"},
        {"position", "(4, 5, 6)", "(4, 5, 6)", "(4, 5, 6)"},
        {"local_scale", "2,2,2", "(2, 2, 2)", "(4, 5, 6)"},
        {"local_euler_angles", "0 90 0", "(0, 90, 0)", "(4, 5, 6)"},
        {"euler_angles", "(0, 0, 0)", "(0, 0, 0)", "(4, 5, 6)"},
    };
    for (const Case& c : cases) {
        const Field* f = info->find_field(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        ASSERT_TRUE(f->set(&child, c.write)) << c.field;
        EXPECT_EQ(f->get(&child), c.read_back) << c.field;
        EXPECT_EQ(info->find_field("position")->get(&child), c.position) << c.field;
    }
    EXPECT_FALSE(info->find_field("position")->set(&child, "1 2"));
    // World x 4 minus the parent's 10 gives -6. It also shows that the rejected write moved
    // nothing.
    EXPECT_EQ(info->find_field("local_position")->get(&child), "(-6, 5, 6)");
}
