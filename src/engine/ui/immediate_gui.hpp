#pragma once
// Immediate-mode GUI for components that draw in on_gui().
//
//   gui::button(rect, text)   draws a button; true in the frame the primary pointer (the mouse, or
//                             the first touch) is released over it after going down over it. Only
//                             the first button in call order that a press and release fit is clicked.
//   gui::label, gui::box      draw a text, a framed box with an optional text
//   gui::color / set_color    tint of what follows (white at the start; kept across frames)
//   gui::matrix / set_matrix  applied to every rectangle (scale and translation), identity at the
//                             start of each frame
//   gui::skin()               font sizes and text colours per kind (font_size 0: the default size)
//   gui::draw_list()          this frame's commands in call order, rectangles after the matrix
//
// Coordinates: pixels from the top-left corner of the screen, y growing downward (input positions
// are flipped from the bottom-left convention). The per-frame state is reset at the input phase.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/rect.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

namespace gui {

enum class DrawKind { Box, Label, Button };

struct DrawCommand {
    DrawKind kind = DrawKind::Label;
    Rect rect{}; ///< screen pixels, top-left origin, after the matrix
    std::string text;
    Color color = Color::white();
    int font_size = 0;
};

struct Style {
    int font_size = 0;
    Color text_color = Color::white();
};

struct Skin {
    Style box;
    Style label;
    Style button;
};

bool button(Rect rect, std::string_view text);
void label(Rect rect, std::string_view text);
void box(Rect rect, std::string_view text = {});
Color color();
void set_color(Color c);
Matrix4x4 matrix();
void set_matrix(const Matrix4x4& m);
Skin& skin();
const std::vector<DrawCommand>& draw_list();

} // namespace gui

/// The state behind the gui:: calls of one engine.
class GuiSystem : public EngineSystem {
public:
    void run_phase(Phase phase, Engine& engine) override;

    Color color = Color::white();
    Matrix4x4 matrix = Matrix4x4::identity();
    gui::Skin skin;
    std::vector<gui::DrawCommand> commands;
    bool click_taken = false;
};

GuiSystem& gui_system(Engine& engine);

} // namespace tf
