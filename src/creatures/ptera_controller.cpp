/*
 * Flies a reptile until its health is used up, then hands its body from the spline components to
 * physics and settles the level's target count and the minimap marker. Damage enters through
 * Check_Health, which calls die, and update passes the resulting state to the animator on the next
 * frame it runs.
 */
#include "creatures/ptera_controller.hpp"

#include "engine/kit/mini_map_marker.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/kit/spline_interpolator.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/level_info.hpp"
#include "hunt/raycastfire.hpp"

TF_ENUM_NAMES(Ptera_Controller::PteraState, "Fly", "Dead");

void Ptera_Controller::start() {
    Ptera_Animator = get_component<tf::Animator>();
}

void Ptera_Controller::update() {
    // The enumerator's number goes straight to the animator, so reordering the states would change
    // which clip plays.
    if (Ptera_Animator) Ptera_Animator->set_integer("PteraCount", static_cast<int>(m_CurrentPteraState));
}

void Ptera_Controller::Check_Health(int _val) {
    // A fallen reptile still lies in the level: a hit on it neither counts nor adds a second body.
    if (is_dead()) return;
    // Reaching exactly zero kills: with 30 left, a hit of 30 is fatal and one of 29 leaves 1.
    mf_PteraHeath -= _val;
    if (mf_PteraHeath > 0) return;
    die();
}

void Ptera_Controller::die() {
    m_CurrentPteraState = PteraState::Dead;
    // The route may be driven from this object or from one above it, so the whole parent chain is
    // searched; a spline left enabled would go on setting the position against the fall.
    for (tf::Transform* t = &transform(); t; t = t->parent()) {
        for (auto* route : t->game_object().get_components<tf::SplineController>())
            route->set_enabled(false);
        for (auto* mover : t->game_object().get_components<tf::SplineInterpolator>())
            mover->set_enabled(false);
    }
    if (!get_component<tf::Rigidbody>()) game_object().add_component<tf::Rigidbody>();
    if (raycastfire::myscript && raycastfire::myscript->Is_Target)
        if (Level_Info* level = Level_Info::_instance.get()) {
            // Lowered before CheckTargets so that the check sees this kill, and only when the
            // rifle has flagged its shot as a target hit.
            --level->mi_TotalTargets;
            level->CheckTargets();
        }
    if (auto* marker = get_component<tf::MiniMapMarker>()) {
        marker->active = false;
        marker->set_enabled(false);
    }
}

TF_REGISTER(Ptera_Controller) {
    r.op("Check_Health", &Ptera_Controller::Check_Health);
    r.field("m_CurrentPteraState", &Ptera_Controller::m_CurrentPteraState);
    r.field("Ptera_Animator", &Ptera_Controller::Ptera_Animator);
    r.field("mf_PteraHeath", &Ptera_Controller::mf_PteraHeath);
}
