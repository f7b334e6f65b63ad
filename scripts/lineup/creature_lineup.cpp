// The creature line-up: every species at its prefab's size, standing side by side in the real
// window and renderer, photographed from the side. Run it through scripts/creature-lineup, which
// starts it under a virtual display when there is none.
//
//   creature_lineup OUT.png [--pose Idle|Walk|Run|Eat|Attack] [--vehicle] [--only 2,7,3]
//
// The creatures stand in their rest pose unless --pose asks for one of their clips; --vehicle adds
// the safari vehicle at the end of the front row; --only lines up just those species (species
// table numbers, 0 Ankylosaurus .. 13 Carnotaurus) in one row, for a closer look.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "creatures/anky_cs_dino.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "creatures/vehicle_movent.hpp"
#include "engine/anim/animator.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "prefabs/ride_prefabs.hpp"

namespace {

struct Options {
    std::string out;
    std::string pose;
    bool vehicle = false;
    std::vector<int> only;
};

int pose_number(const std::string& pose) {
    const char* names[] = {"Idle", "Walk", "Run", "Hurt", "Attack", "HeadShot_Dead", "Normal_Dead", "Eat"};
    for (int i = 0; i < 8; ++i)
        if (pose == names[i]) return i;
    return -1;
}

/// The size of the biggest drawn mesh of the object (its skin, or the vehicle's body).
tf::Vector3 extent(tf::GameObject& object) {
    tf::Vector3 size{1, 1, 1};
    float biggest = 0;
    for (auto* r : object.get_components_in_children<tf::RendererComponent>()) {
        if (!r->mesh || !r->enabled()) continue;
        const tf::Vector3 s = r->transform().lossy_scale();
        const tf::Vector3 e = r->mesh->bounds.size();
        const tf::Vector3 scaled{e.x * s.x, e.y * s.y, e.z * s.z};
        if (scaled.z > biggest) {
            biggest = scaled.z;
            size = scaled;
        }
    }
    return size;
}

/// Stops everything that would walk, fly or animate the creature away from its place; with a pose
/// the animator stays on and plays that clip.
void hold(tf::GameObject& creature, int pose) {
    if (auto* d = creature.get_component<Dinos_Controller>()) d->set_enabled(false);
    if (auto* p = creature.get_component<Ptera_Controller>()) p->set_enabled(false);
    if (auto* s = creature.get_component<tf::SplineController>()) s->set_enabled(false);
    if (auto* a = creature.get_component<anky_csDino>()) a->set_enabled(false);
    if (auto* v = creature.get_component<VehicleMovent>()) v->set_enabled(false);
    if (auto* rb = creature.get_component<tf::Rigidbody>()) rb->set_is_kinematic(true);
    auto* anim = creature.get_component<tf::Animator>();
    if (!anim) return;
    if (pose < 0)
        anim->set_enabled(false);
    else
        anim->set_integer("AnimCount", pose);
}

void build_lineup(const Options& o) {
    auto& cam = tf::GameObject::create("Main Camera");
    cam.set_tag("MainCamera");
    auto* camera = cam.add_component<tf::Camera>();
    camera->clear_flags = tf::CameraClearFlags::SolidColor;
    camera->background_color = tf::Color(0.62f, 0.74f, 0.86f, 1);
    camera->field_of_view = 30;
    camera->far_clip_plane = 400;

    auto& sun = tf::GameObject::create("Directional Light");
    auto* light = sun.add_component<tf::Light>();
    light->type = tf::LightType::Directional;
    light->color = tf::Color(1, 0.96f, 0.9f, 1);
    sun.transform().set_rotation(tf::Quaternion::euler(45, -35, 0));

    auto& ground = tf::GameObject::create("Ground");
    auto* ground_mesh = ground.add_component<tf::MeshRenderer>();
    ground_mesh->mesh = tf::make_plane(400, 400);
    ground_mesh->material.color = tf::Color(0.55f, 0.6f, 0.42f, 1);

    // Two rows facing +x, small species in front, the big ones behind; 1.5 units between bodies.
    const int pose = pose_number(o.pose);
    const std::vector<int> front = o.only.empty() ? std::vector<int>{6, 2, 5, 7, 3, 4, 13, 0} : o.only;
    const std::vector<int> back = o.only.empty() ? std::vector<int>{11, 10, 12, 8, 9, 1} : std::vector<int>{};
    auto place_row = [&](const std::vector<int>& species, float z, bool with_vehicle) {
        std::vector<tf::GameObject*> row;
        for (const int s : species) {
            const tf::Prefab& p = s == 0   ? prefabs::anky_prefab()
                                  : s == 6 ? prefabs::ptera_prefab()
                                           : prefabs::dinosaur_prefab(s);
            row.push_back(&p.build(nullptr));
        }
        if (with_vehicle) row.push_back(&prefabs::safari_vehicle_prefab().build(nullptr));
        float x = 0;
        for (tf::GameObject* c : row) {
            hold(*c, pose);
            for (tf::Camera* own : c->get_components_in_children<tf::Camera>())
                own->game_object().set_active(false);
            const float len = extent(*c).z;
            const bool flyer = c->get_component<Ptera_Controller>() != nullptr;
            c->transform().set_position({x + len / 2, flyer ? 4.5f : 0.0f, z});
            c->transform().set_rotation(tf::Quaternion::euler(0, 90, 0));
            x += len + 1.5f;
        }
        // Centre the row on x = 0.
        for (tf::GameObject* c : row)
            c->transform().set_position(c->transform().position() - tf::Vector3{(x - 1.5f) / 2, 0, 0});
        return std::max(0.0f, x - 1.5f);
    };
    const float wide = std::max(place_row(front, 0, o.vehicle), place_row(back, 10, false));
    // Far enough back that the wider row fills the picture's width (30 degrees tall at 16:9).
    const float half_width_angle = std::atan(std::tan(15.0f * 3.14159265f / 180) * 16.0f / 9.0f);
    const float distance = (wide * 0.55f + 0.5f) / std::tan(half_width_angle);
    cam.transform().set_position({0, 0.5f + distance * 0.2f, -distance});
    cam.transform().look_at(tf::Vector3{0, back.empty() ? 0.6f : 1.6f, back.empty() ? 0.0f : 5.0f});
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pose") && i + 1 < argc)
            o.pose = argv[++i];
        else if (!std::strcmp(argv[i], "--vehicle"))
            o.vehicle = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            for (const char* p = argv[++i]; *p;) {
                char* end = nullptr;
                const long s = std::strtol(p, &end, 10);
                if (end == p || s < 0 || s > 13) return false;
                o.only.push_back(static_cast<int>(s));
                p = *end == ',' ? end + 1 : end;
                if (*end && *end != ',') return false;
            }
        } else if (argv[i][0] != '-' && o.out.empty())
            o.out = argv[i];
        else
            return false;
    }
    return !o.out.empty() && (o.pose.empty() || pose_number(o.pose) >= 0);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: creature_lineup OUT.png [--pose Idle|Walk|Run|Eat|Attack] [--vehicle] [--only 2,7,3]\n");
        return 2;
    }
    tf::app::AppOptions app_options;
    app_options.offline = true;
    app_options.services = "scripted";
    app_options.seed = 1;
    app_options.data_dir = (std::filesystem::temp_directory_path() / "tuskfallow-lineup").string();
    tf::app::GameApp app(app_options);
    if (!app.windowed()) {
        std::fprintf(stderr, "creature_lineup: no window (run it through scripts/creature-lineup)\n");
        return 1;
    }
    app.engine().scenes().register_scene("Creature_Lineup", [&o](tf::Scene&) { build_lineup(o); });
    // The start-up scene moves on to the menu by itself; the line-up replaces the menu.
    for (int i = 0; i < 600 && app.engine().scenes().active_scene().name() != "Menu"; ++i)
        app.frame();
    app.engine().scenes().load_scene("Creature_Lineup");
    for (int i = 0; i < 40; ++i)
        app.frame();
    if (!tf::render_scene(app.engine()).screenshot(o.out)) {
        std::fprintf(stderr, "creature_lineup: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("creature_lineup: %s\n", o.out.c_str());
    return 0;
}
