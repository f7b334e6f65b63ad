/*
 * Builds small UI scenes and records the operations they call. The UiTest constructor makes the
 * Recorder first, so derived fixtures can bind controls to rec. A button is a box with a Button
 * added, and clicks pass through the synthetic input and stepped frames before they show in
 * rec->calls.
 */
#include "ui_fixture.hpp"

namespace tf::test {

TF_REGISTER(Recorder) {
    r.op("Ping", &Recorder::Ping);
    r.op("SetInt", &Recorder::SetInt);
    r.op("SetFloat", &Recorder::SetFloat);
    r.op("SetText", &Recorder::SetText);
    r.op("SetFlag", &Recorder::SetFlag);
    r.op("Later", &Recorder::Later);
}

// The entry appears only once the coroutine resumes on a later frame.
Routine Recorder::Later() {
    co_await NextFrame{};
    calls.push_back("Later");
}

UiTest::UiTest() : in(input(*engine)), src(in.synthetic()), events(event_system(*engine)) {
    rec = GameObject::create("handler").add_component<Recorder>();
}

GameObject& UiTest::make_canvas(const char* name, int sort_order) {
    GameObject& go = GameObject::create(name);
    go.add_component<Canvas>()->sort_order = sort_order;
    return go;
}

GameObject& UiTest::make_box(const char* name, GameObject& parent, float x, float y, float w, float h) {
    GameObject& go = GameObject::create(name, &parent.transform());
    RectTransform& rt = RectTransform::of(go);
    // Anchors joined at one corner make size_delta the plain width and height.
    rt.anchor_min = rt.anchor_max = rt.pivot = {0, 0};
    rt.size_delta = {w, h};
    rt.set_anchored_position({x, y});
    go.add_component<Image>();
    return go;
}

Button& UiTest::make_button(const char* name, GameObject& parent, Rect r) {
    GameObject& go = make_box(name, parent, r.x, r.y, r.width, r.height);
    Button* b = go.add_component<Button>();
    b->on_click.add_call(rec, "Ping");
    return *b;
}

void UiTest::click_at(Vector2 p) {
    src.click(p);
    step(2);
}

std::string UiTest::hit_path(Vector2 p) {
    GameObject* go = events.raycast(p);
    return go ? go->transform().path() : std::string();
}

} // namespace tf::test
