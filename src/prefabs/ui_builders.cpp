/*
 * Builds the menus' UI objects: each object builder creates a child under the given parent, adds
 * its UI component and returns a reference, so the caller can adjust or bind the result further.
 * Bigger pieces are made from smaller ones: a button is a panel with a text on it, and a slider's
 * bar and knob are panels too. Nothing is remembered between calls; later lookups such as label()
 * go through the object tree and rely on the child names set here.
 */
#include "prefabs/ui_builders.hpp"

#include "engine/render/picture.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "localization/set_language_text.hpp"

namespace prefabs::ui {
namespace {

// Leaves the anchors as they are, so the position counts from wherever they stand. slider_look
// moves the anchors afterwards and therefore sets the position again.
void place(tf::GameObject& go, tf::Vector2 pos, tf::Vector2 size) {
    auto& rt = tf::RectTransform::of(go);
    rt.set_size(size);
    rt.set_anchored_position(pos);
}

} // namespace

tf::GameObject& page(const std::string& name, int sort_order, bool shown, tf::Transform* parent) {
    auto& go = tf::GameObject::create(name, parent);
    auto* canvas = go.add_component<tf::Canvas>();
    canvas->sort_order = sort_order;
    // Only the Canvas component is switched off; the page's object stays active.
    canvas->set_enabled(shown);
    return go;
}

tf::Image& panel(tf::Transform& parent, const std::string& name, tf::Vector2 pos, tf::Vector2 size,
                 tf::Color color) {
    auto& go = tf::GameObject::create(name, &parent);
    auto* image = go.add_component<tf::Image>();
    image->color = color;
    place(go, pos, size);
    return *image;
}

tf::Text& text(tf::Transform& parent, const std::string& name, const std::string& value, tf::Vector2 pos,
               tf::Vector2 size, int font_size, tf::Color color) {
    auto& go = tf::GameObject::create(name, &parent);
    auto* t = go.add_component<tf::Text>();
    t->text = value;
    t->font_size = font_size;
    t->color = color;
    t->alignment = tf::TextAnchor::MiddleCenter;
    // Without this a label lying over a button's face could take the pointer from it.
    t->raycast_target = false;
    place(go, pos, size);
    return *t;
}

tf::Button& button(tf::Transform& parent, const std::string& name, const std::string& label, tf::Vector2 pos,
                   tf::Vector2 size, tf::Component* target, const std::string& operation,
                   const tf::Arg& argument) {
    tf::Image& face = panel(parent, name, pos, size, tf::Color(0.16f, 0.30f, 0.18f, 0.92f));
    auto* b = face.game_object().add_component<tf::Button>();
    if (target) b->on_click.add_call(target, operation, argument);
    // The name "Text" is what label() searches for, so the two must change together.
    text(face.transform(), "Text", label, {0, 0}, size, 28);
    return *b;
}

tf::Text& label(tf::Button& button) {
    // Works by child name, so the button must still have the "Text" child that button() gave it.
    return *tf::Ref<tf::Text>(button.transform().find("Text")->game_object().get_component<tf::Text>());
}

setLanguageText& keyed(tf::Text& text, const std::string& key) {
    auto* binding = text.game_object().add_component<setLanguageText>();
    binding->txtAttribute = key;
    binding->txtRef = &text;
    return *binding;
}

void picture(tf::Image& image, const std::string& name) {
    tf::Engine& engine = tf::Engine::current();
    // Checked before loading, so a run that draws nothing does not load the picture at all.
    if (!tf::render_scene(engine).renderer().draws()) return;
    tf::SpriteRef sprite = tf::load_picture(engine, name);
    // A missing picture keeps the image's own colour as its look.
    if (!sprite->texture) return;
    image.sprite = std::move(sprite);
    image.color = tf::Color::white();
}

void slider_look(tf::Slider& slider, float track_height, tf::Color fill) {
    // The slider moves the anchors' x from here on; until its value next changes they show the
    // value it holds now.
    const float at = slider.normalized_value();
    // The zero size is a placeholder, because the anchors below decide the bar's extent.
    tf::Image& bar = panel(slider.transform(), "Fill", {0, 0}, {0, 0}, fill);
    bar.raycast_target = false;
    auto& bar_rt = tf::RectTransform::of(bar.game_object());
    // The bar spans from the left edge to `at`: a value of 0.25 covers the left quarter.
    // size_delta is added to that span, so on a track 20 high it takes off 6, which is 3 at the
    // top and 3 at the bottom.
    bar_rt.anchor_min = {0, 0};
    bar_rt.anchor_max = {at, 1};
    // A little inside the track, top and bottom.
    bar_rt.size_delta = {0, -0.3f * track_height};
    bar_rt.set_anchored_position({0, 0});
    slider.fill_rect = &bar_rt;

    // The knob moves along an area half a knob narrower at each end, so it stays on the track.
    const tf::Vector2 knob_size{0.6f * track_height, 1.3f * track_height};
    // With a track 20 high and 200 wide the knob is 12 wide and the area 188, running from 6 to
    // 194. At full value the knob's centre is at 194 and its right edge at 200, just on the
    // track's end.
    auto& area = tf::GameObject::create("Handle_Area", &slider.transform());
    auto& area_rt = tf::RectTransform::of(area);
    area_rt.anchor_min = {0, 0};
    area_rt.anchor_max = {1, 1};
    area_rt.size_delta = {-knob_size.x, 0};
    area_rt.set_anchored_position({0, 0});
    tf::Image& knob = panel(area.transform(), "Handle", {0, 0}, knob_size, tf::Color(0.96f, 0.94f, 0.88f, 1));
    knob.raycast_target = false;
    auto& knob_rt = tf::RectTransform::of(knob.game_object());
    knob_rt.anchor_min = {at, 0.5f};
    knob_rt.anchor_max = {at, 0.5f};
    knob_rt.set_anchored_position({0, 0});
    slider.handle_rect = &knob_rt;
}

} // namespace prefabs::ui
