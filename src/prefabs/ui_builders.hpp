#pragma once
// Small builders for the menus' UI objects: a page canvas, a panel, a text, a button bound to an
// operation, a text bound to a key of the language document, a content picture, the look of a
// slider. Positions are
// canvas units from the parent's centre (reference 1280 x 720).

#include <string>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {
class Button;
class Canvas;
class Image;
class Slider;
class Text;
} // namespace tf

class setLanguageText;

namespace prefabs::ui {

/// An object with a Canvas drawn at `sort_order`, disabled when `shown` is false.
tf::GameObject& page(const std::string& name, int sort_order, bool shown = false,
                     tf::Transform* parent = nullptr);
/// A plain coloured rectangle.
tf::Image& panel(tf::Transform& parent, const std::string& name, tf::Vector2 pos, tf::Vector2 size,
                 tf::Color color);
/// A text that takes no pointer input.
tf::Text& text(tf::Transform& parent, const std::string& name, const std::string& value, tf::Vector2 pos,
               tf::Vector2 size, int font_size, tf::Color color = tf::Color::white());
/// A button with a label, bound to `operation` on `target` (with `argument` when given; no binding
/// without a target).
tf::Button& button(tf::Transform& parent, const std::string& name, const std::string& label, tf::Vector2 pos,
                   tf::Vector2 size, tf::Component* target, const std::string& operation,
                   const tf::Arg& argument = {});
/// The label of a button made by button().
tf::Text& label(tf::Button& button);
/// Binds `text` to `key` of the language document: it shows the selected language's text and
/// follows every language change (the authored text stays where the key has none).
setLanguageText& keyed(tf::Text& text, const std::string& key);
/// Shows content/pictures/<name> on `image` where the engine draws; elsewhere (headless runs and
/// tests) the image keeps its colour, which is its look without the picture.
void picture(tf::Image& image, const std::string& name);
/// Gives a left-to-right `slider` on a track of height `track_height` its value's look: "Fill", a
/// bar in `fill` from the track's start to the value, and "Handle_Area/Handle", a knob at the value
/// that stays within the track, both following every later value. Neither takes the pointer, which stays the
/// slider's.
void slider_look(tf::Slider& slider, float track_height, tf::Color fill = tf::Color(0.95f, 0.7f, 0.2f, 1));

} // namespace prefabs::ui
