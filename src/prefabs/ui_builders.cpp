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
#include "engine/ui/text.hpp"
#include "localization/set_language_text.hpp"

namespace prefabs::ui {
namespace {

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
    text(face.transform(), "Text", label, {0, 0}, size, 28);
    return *b;
}

tf::Text& label(tf::Button& button) {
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
    if (!tf::render_scene(engine).renderer().draws()) return;
    tf::SpriteRef sprite = tf::load_picture(engine, name);
    // A missing picture keeps the image's own colour as its look.
    if (!sprite->texture) return;
    image.sprite = std::move(sprite);
    image.color = tf::Color::white();
}

} // namespace prefabs::ui
