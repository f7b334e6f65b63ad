/*
 * Records draw commands as components call the gui functions and answers button clicks on the
 * spot. Each call reaches the current engine's GuiSystem, maps its rectangle through the matrix
 * and appends one command. The Input phase empties the list, so GUI calls belong after it in the
 * frame.
 */
#include "engine/ui/immediate_gui.hpp"

#include <algorithm>

#include "engine/input/input.hpp"

namespace tf {

GuiSystem& gui_system(Engine& engine) {
    if (GuiSystem* g = engine.system<GuiSystem>()) return *g;
    input(engine);
    return engine.add_system(std::make_unique<GuiSystem>());
}

void GuiSystem::run_phase(Phase phase, Engine&) {
    if (phase != Phase::Input) return;
    commands.clear();
    matrix = Matrix4x4::identity();
    click_taken = false;
}

namespace gui {
namespace {

GuiSystem& state() {
    return gui_system(Engine::current());
}

// Maps two opposite corners and sorts them, so a negative scale still gives a positive size: x 10,
// width 20 under scale -1 becomes x -30, width 20.
Rect transformed(const GuiSystem& g, Rect r) {
    Vector3 a = g.matrix.multiply_point3x4({r.x, r.y, 0});
    Vector3 b = g.matrix.multiply_point3x4({r.x + r.width, r.y + r.height, 0});
    return Rect::min_max_rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The tint is stored with the command, so a later set_color affects only later commands. The text
// is copied too.
void record(GuiSystem& g, DrawKind kind, Rect screen, std::string_view text, const Style& style) {
    g.commands.push_back({kind, screen, std::string(text), g.color, style.font_size});
}

} // namespace

bool button(Rect rect, std::string_view text) {
    GuiSystem& g = state();
    Rect screen = transformed(g, rect);
    // Recorded before the click test, so the button is in the draw list whatever the result.
    record(g, DrawKind::Button, screen, text, g.skin.button);
    const Input& in = input();
    const PrimaryPointer& p = in.primary_pointer();
    // Once one button has taken the release, later ones return false until the next Input phase.
    if (!p.up || g.click_taken) return false;
    // Flips y to the top-left origin: on a 1080 pixel high screen, 1000 from the bottom becomes
    // 80.
    const float h = static_cast<float>(in.screen_height());
    Vector2 release{p.position.x, h - p.position.y};
    Vector2 press{p.press_position.x, h - p.press_position.y};
    if (!screen.contains(press) || !screen.contains(release)) return false;
    g.click_taken = true;
    return true;
}

void label(Rect rect, std::string_view text) {
    GuiSystem& g = state();
    record(g, DrawKind::Label, transformed(g, rect), text, g.skin.label);
}

void box(Rect rect, std::string_view text) {
    GuiSystem& g = state();
    record(g, DrawKind::Box, transformed(g, rect), text, g.skin.box);
}

Color color() {
    return state().color;
}
void set_color(Color c) {
    state().color = c;
}
Matrix4x4 matrix() {
    return state().matrix;
}
void set_matrix(const Matrix4x4& m) {
    state().matrix = m;
}
Skin& skin() {
    return state().skin;
}
const std::vector<DrawCommand>& draw_list() {
    return state().commands;
}

} // namespace gui
} // namespace tf
