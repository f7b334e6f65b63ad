#pragma once
// The UI-heavy scene two benchmarks route pointers over: one canvas of 10 full-height panels, each
// with 19 buttons (200 graphics), in a headless engine; `points` holds every button's centre in
// screen pixels, `clicks` counts the clicks the buttons got. Built and stepped once.

#include <memory>
#include <string>
#include <vector>

#include "app/backends.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace tf::bench {

struct UiScene {
    std::unique_ptr<Engine> engine;
    std::vector<Vector2> points;
    long clicks = 0;

    UiScene() {
        spdlog::set_level(spdlog::level::off);
        engine = std::make_unique<Engine>(tf::app::headless_backends(true));
        GameObject& canvas = GameObject::create("Canvas");
        canvas.add_component<Canvas>();
        for (int p = 0; p < 10; ++p) {
            GameObject& panel = GameObject::create("Panel" + std::to_string(p), &canvas.transform());
            RectTransform& pr = RectTransform::of(panel);
            pr.anchor_min = pr.anchor_max = pr.pivot = {0, 0};
            pr.size_delta = {128, 720};
            pr.set_anchored_position({128.0f * p, 0});
            panel.add_component<Image>();
            for (int b = 0; b < 19; ++b) {
                GameObject& go = GameObject::create("Button" + std::to_string(b), &panel.transform());
                RectTransform& r = RectTransform::of(go);
                r.anchor_min = r.anchor_max = r.pivot = {0, 0};
                r.size_delta = {120, 34};
                r.set_anchored_position({4, 2 + 37.0f * b});
                go.add_component<Image>();
                go.add_component<Button>()->on_click.add_listener([this] { ++clicks; });
                points.push_back({128.0f * p + 60, 19 + 37.0f * b});
            }
        }
        event_system(*engine);
        engine->step(1.0 / 60);
    }
    UiScene(const UiScene&) = delete; // the buttons count into this one
    UiScene& operator=(const UiScene&) = delete;
};

} // namespace tf::bench
