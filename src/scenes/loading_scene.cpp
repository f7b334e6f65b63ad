/*
 * Assembles the loading screen entirely in code, from the language component down to the component
 * that runs the load. The two local helpers make images and texts that ignore raycasts, and the
 * builder then sizes, places and wires them. The progress bar, background switcher and manager
 * components receive pointers to the objects they drive, so those objects are created first. Text
 * bindings come last for the title and the bar prefix, and a counter kept outside the scene picks
 * the hint.
 */
#include "scenes/loading_scene.hpp"

#include <string>

#include "engine/scene/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_setup.hpp"
#include "prefabs/ui_builders.hpp"
#include "state/dummy_loading.hpp"
#include "state/loading_manager.hpp"
#include "state/loading_progress_bar.hpp"

namespace scenes {
namespace {

// The image becomes a child of the given object and keeps its default size, so each caller
// stretches or sizes it afterwards.
tf::Image& add_image(tf::GameObject& parent, const char* name, tf::SpriteRef sprite) {
    auto& go = tf::GameObject::create(name, &parent.transform());
    auto* image = go.add_component<tf::Image>();
    image->sprite = std::move(sprite);
    image->raycast_target = false;
    return *image;
}

// Size 32 in a 400 by 50 box is the starting point; the percentage and the hint shrink the font
// afterwards, and the hint also widens its box.
tf::Text& add_text(tf::GameObject& parent, const char* name, const char* text, tf::Vector2 pos) {
    auto& go = tf::GameObject::create(name, &parent.transform());
    auto* t = go.add_component<tf::Text>();
    t->text = text;
    t->font_size = 32;
    t->color = tf::Color::white();
    t->alignment = tf::TextAnchor::MiddleCenter;
    t->raycast_target = false;
    auto& rt = tf::RectTransform::of(go);
    rt.set_size({400, 50});
    rt.set_anchored_position(pos);
    return *t;
}

// The hints take turns, one per loading screen of the run.
constexpr int kHints = 5;
// Holds the number of the hint shown last, 0 before the first loading screen. It lives outside the
// scene, so the count goes on from one load to the next.
int next_hint = 0;

} // namespace

void build_loading_scene(tf::Scene&) {
    // The language first: its start loads the document before the texts below ask it.
    auto& language_go = tf::GameObject::create("Language");
    auto* language = language_go.add_component<languageSetup>();

    auto& canvas_go = tf::GameObject::create("Canvas_Loading");
    canvas_go.add_component<tf::Canvas>();

    // Backgrounds cover the screen; the splash is shown only by the first loading screen of a run.
    tf::Image& bg = add_image(canvas_go, "BG", tf::make_sprite("Loading_BG", 1280, 720));
    // Stretching replaces the 1280 by 720 size of the sprite with that of the canvas.
    bg.rect_transform().stretch_to_parent();
    tf::Image& splash = add_image(canvas_go, "BGSplash", tf::make_sprite("Loading_Splash", 1280, 720));
    splash.rect_transform().stretch_to_parent();
    // The splash starts hidden and is handed to DummyLoading below together with the normal
    // background.
    splash.game_object().set_active(false);

    tf::Text& loading_text = add_text(canvas_go, "Text_Loading", "Loading ", {0, -200});

    auto& bar_go = tf::GameObject::create("ProgressBar", &canvas_go.transform());
    auto& bar_rt = tf::RectTransform::of(bar_go);
    bar_rt.set_size({600, 24});
    bar_rt.set_anchored_position({0, -260});
    // The frame is 8 units larger than the 600 by 24 fill in both directions, which leaves a
    // border of 4 units on each side.
    tf::Image& frame = add_image(bar_go, "Bar_Frame", tf::make_sprite("Loading_BarFrame", 608, 32));
    frame.rect_transform().set_size({608, 32});
    tf::Image& fill = add_image(bar_go, "LoadingBar", tf::make_sprite("Loading_BarFill", 600, 24));
    fill.type = tf::ImageType::Filled;
    fill.fill_method = tf::FillMethod::Horizontal;
    fill.fill_origin = 0;
    fill.set_fill_amount(0);
    fill.rect_transform().set_size({600, 24});
    tf::Text& percent = add_text(bar_go, "LoadingPer", "Loading 0%", {0, -40});
    percent.font_size = 24;

    auto* bar = bar_go.add_component<LoadingProgressBar>();
    bar->LoadingBar = &fill;
    bar->LoadingPer = &percent;

    tf::Text& hint = add_text(canvas_go, "Text_Hint", "", {0, -320});
    hint.font_size = 24;
    tf::RectTransform::of(hint.game_object()).set_size({1100, 40});
    // Steps through 1 to 5 and wraps: 0 gives 1, 4 gives 5, and 5 gives 5 % 5 + 1 = 1. The result
    // is never 0, so the keys run from Hint1 to Hint5.
    next_hint = next_hint % kHints + 1;
    prefabs::ui::keyed(hint, "Hint" + std::to_string(next_hint));

    auto* dummy = canvas_go.add_component<DummyLoading>();
    dummy->BG = &bg.game_object();
    dummy->BGSplash = &splash.game_object();
    dummy->Bars = {&frame.game_object(), &fill.game_object()};

    auto& manager_go = tf::GameObject::create("LoadingManager");
    auto* manager = manager_go.add_component<LoadingManager>();
    manager->Text_Loading = &loading_text;
    manager->ProgressBar = bar;
    manager->BG = &bg.game_object();

    // Bound after the manager, whose start writes its own "Loading " first.
    prefabs::ui::keyed(loading_text, "Loading");
    // The bar composes its own text from a prefix, so it gets the translated word through this
    // listener instead of a key binding.
    languageSetup::languageSetupEvent.add(
        [bar = tf::Ref<LoadingProgressBar>(bar)] {
            if (!languageSetup::mee) return;
            // An empty translation leaves the prefix the bar already has.
            if (std::string words = languageSetup::mee->getTxtFromXml("Loading"); !words.empty())
                bar->Text_Prefix = words;
        },
        language);
}

} // namespace scenes
