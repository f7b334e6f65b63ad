#pragma once
// UI test support: a recording component with named operations, and builders for canvases and
// boxes laid out in screen pixels (1280 x 720 screen, scale factor 1).
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {

/// Records each call of its operations as "Op arg".
class Recorder : public Component {
    TF_COMPONENT(Recorder, Component)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetInt(int v) { calls.push_back("SetInt " + std::to_string(v)); }
    void SetFloat(float v) { calls.push_back("SetFloat " + format_number(v)); }
    void SetText(std::string s) { calls.push_back("SetText " + s); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
    Routine Later();
};

class UiTest : public EngineTest {
protected:
    UiTest();

    /// A root canvas object.
    GameObject& make_canvas(const char* name, int sort_order = 0);
    /// A box with its bottom-left corner at (x, y) from its parent's bottom-left corner, and an Image.
    GameObject& make_box(const char* name, GameObject& parent, float x, float y, float w, float h);
    /// make_box with a Button whose click calls Recorder.Ping on `rec`.
    Button& make_button(const char* name, GameObject& parent, Rect r);
    /// Presses and releases the mouse at a point over two frames.
    void click_at(Vector2 p);
    /// The path of what is hit at p, "" for nothing.
    std::string hit_path(Vector2 p);

    Input& in;
    SyntheticInput& src;
    EventSystem& events;
    Recorder* rec = nullptr;
};

} // namespace tf::test
