/*
 * Runs a dinosaur's behaviour as a set of named, scheduled calls. MoveTo_Point walks the route,
 * and an alert or a surviving hit replaces it with CheckforNextBehaviour, which flees, charges the
 * player or idles. The two loops both move the same transform, so each switch cancels the one
 * before. ApplyDamage leads through Check_Health either back to the reaction loop or to death,
 * which updates the level's targets and hides the body. update only passes the resulting state to
 * the animator.
 */
#include "creatures/dinos_controller.hpp"

#include "audio/sound_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/kit/grayscale.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/level_info.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/raycastfire.hpp"
#include "hunt/ui_handler.hpp"
#include "state/my_game_prefs.hpp"

TF_ENUM_NAMES(Dinos_Controller::Dino_State, "Idle", "Walk", "Run", "Hurt", "Attack", "HeadShot_Dead",
              "Normal_Dead", "Eat");

tf::Ref<Dinos_Controller> Dinos_Controller::_instance;

namespace {

Sound_Manager* sounds() {
    return Sound_Manager::_instance.get();
}

// Turns `self` to face `face` (a full look-at with world up; a point on the creature keeps its
// rotation) and moves it at most `step` toward `toward`, never past it: one transform change, so
// the skeleton below is marked once per step.
void face_and_step(tf::Transform& self, tf::Vector3 face, tf::Vector3 toward, float step) {
    const tf::Vector3 pos = self.position();
    const tf::Vector3 dir = face - pos;
    // Below a distance of about 0.000001 there is no usable direction to look along.
    const tf::Quaternion rot = dir.sqr_magnitude() < 1e-12f
                                   ? self.rotation()
                                   : tf::Quaternion::look_rotation(dir, tf::Vector3::up());
    self.set_position_and_rotation(tf::Vector3::move_towards(pos, toward, step), rot);
}

} // namespace

bool Dinos_Controller::attacks_at_route_end() {
    // Either preference is enough alone, and the two lists differ: 8 counts only for the second, 2
    // and 7 only for the first.
    const int level1 = tf::prefs().get_int(MyGamePrefs::Selected_Level);
    const int level2 = tf::prefs().get_int(MyGamePrefs::Selected_Level2);
    return level1 == 2 || level1 == 7 || level1 == 15 || level2 == 8 || level2 == 15;
}

int Dinos_Controller::draw_coin() {
    // Callers test for 1 and treat any other result as the other side.
    return tf::Engine::current().random().range(0, 2);
}

void Dinos_Controller::awake() {
    _instance = this;
}

void Dinos_Controller::start() {
    Dino_Animator = get_component<tf::Animator>();
    Player = tf::GameObject::find_with_tag("Player");
    // Other starting states get no route; they wait for an alert or a hit.
    if (m_CurrentDinoState == Dino_State::Idle || m_CurrentDinoState == Dino_State::Run)
        invoke_repeating("MoveTo_Point", mf_StartDelay, LoopPeriod);
}

void Dinos_Controller::update() {
    tf::Animator* animator = Dino_Animator.get();
    if (!animator) return;
    // The parameter index belongs to one controller, so it is looked up again only when the
    // animator's controller changes.
    if (animator->controller().get() != indexed_controller_) {
        indexed_controller_ = animator->controller().get();
        anim_count_index_ = animator->parameter_index("AnimCount");
    }
    if (anim_count_index_ >= 0)
        animator->set_integer(anim_count_index_, static_cast<int>(m_CurrentDinoState));
    else
        animator->set_integer("AnimCount", static_cast<int>(m_CurrentDinoState)); // reports it
    // Drawn anew each frame, which makes the attack clip play unevenly.
    if (m_CurrentDinoState == Dino_State::Attack)
        animator->speed = tf::Engine::current().random().range(0.2f, 1.0f);
}

// One step of the route per call, repeated until arrival. It needs _target to be set.
void Dinos_Controller::MoveTo_Point() {
    tf::Transform& self = transform();
    const tf::Vector3 target = _target->transform().position();
    Distance = tf::Vector3::distance(self.position(), target);
    if (Sound_Manager* s = sounds())
        if (!s->Sound_DinoWalkGrass->isPlaying()) s->Sound_DinoWalkGrass->Play();
    if (Distance <= EndDistance) {
        self.look_at(target);
        cancel_invoke("MoveTo_Point");
        // Drawn before the branch, so the random sequence advances even when the level forces an
        // attack.
        const int r = draw_coin();
        if (attacks_at_route_end()) {
            m_CurrentDinoState = Dino_State::Attack;
            if (Sound_Manager* s = sounds()) {
                s->Sound_DinoAttack->Play();
                s->Sound_DinoAttack->set_volume(0.15f);
            }
        } else {
            m_CurrentDinoState = r == 1 ? Dino_State::Eat : Dino_State::Idle;
        }
        return;
    }
    // A creature that began in Run keeps that state, though it still covers the route at
    // mf_WalkSpeed.
    if (m_CurrentDinoState != Dino_State::Run) m_CurrentDinoState = Dino_State::Walk;
    face_and_step(self, target, target, mf_WalkSpeed * tf::game_time().delta_time());
}

void Dinos_Controller::stop_reactions() {
    // A reaction already scheduled by an alert would restart the loop: it goes with it.
    cancel_invoke("GotoBehaviour");
    cancel_invoke("CheckforNextBehaviour");
}

// The reaction loop makes its first check about 0.8 s after the alert: 0.3 s here plus 0.5 s in
// GotoBehaviour. A repeated alert restarts that wait.
void Dinos_Controller::Next_Behaviour() {
    stop_reactions();
    if (is_dead()) return;
    m_CurrentDinoState = Dino_State::Idle;
    invoke("GotoBehaviour", 0.3f);
}

void Dinos_Controller::GotoBehaviour() {
    if (is_dead()) return;
    invoke_repeating("CheckforNextBehaviour", 0.5f, LoopPeriod);
}

void Dinos_Controller::CheckforNextBehaviour() {
    if (m_CurrentDinoState == Dino_State::HeadShot_Dead || m_CurrentDinoState == Dino_State::Normal_Dead ||
        is_dead())
        return;
    // Without this the route would keep pulling the creature back while it flees or charges.
    cancel_invoke("MoveTo_Point");
    const float dt = tf::game_time().delta_time();
    tf::Transform& self = transform();
    // Fleeing is tested first and wins if both flags are set.
    if (Is_RunAway) {
        m_CurrentDinoState = Dino_State::Run;
        const tf::Vector3 refuge = RunAway_Target->transform().position();
        // mf_RunSpeed is a multiplier on the walking speed: 3 with a walk of 2 at dt 0.02 gives a
        // step of 0.12.
        face_and_step(self, refuge, refuge, mf_RunSpeed * mf_WalkSpeed * dt);
        if (Sound_Manager* s = sounds())
            if (s->Sound_DinoAttack->isPlaying()) s->Sound_DinoAttack->Stop();
        // Exact comparison works because the last step lands on the refuge itself instead of
        // passing it.
        if (self.position() == refuge) {
            stop_reactions();
            m_CurrentDinoState = draw_coin() == 1 ? Dino_State::Eat : Dino_State::Idle;
        }
        return;
    }
    if (Is_Attack) {
        m_CurrentDinoState = Dino_State::Run;
        const tf::Vector3 player = Player->transform().position();
        // It looks at the player but heads for a point 2 units lower. The distance below is
        // measured to the player, so Attack_Dist has to be at least 2 for arrival at that point to
        // count.
        face_and_step(self, player, {player.x, player.y - 2, player.z}, mf_RunSpeed * mf_WalkSpeed * dt);
        DistBw_Player = tf::Vector3::distance(self.position(), player);
        if (DistBw_Player <= Attack_Dist) reached_player();
        return;
    }
    m_CurrentDinoState = Dino_State::Idle;
}

void Dinos_Controller::reached_player() {
    // The charge loop must end here, or its next tick would set the state back to Run.
    stop_reactions();
    if (Sound_Manager* s = sounds()) {
        s->Stop_AllSounds();
        s->Sound_DinoAttack->Play();
    }
    m_CurrentDinoState = Dino_State::Attack;
    GameManager* gm = GameManager::myScript.get();
    // The creature attacks in any case, but a level that has already ended is not failed again.
    if (!gm || gm->level_ended()) return;
    gm->m_CurrentGameState = GameManager::GameState::Level_Fail;
    tf::set_main_camera_grayscale(true);
    if (PlayAreaManager* hud = PlayAreaManager::_instance.get()) hud->Fail_Scratch->set_enabled(true);
    // ChangeVal fills the scratch image over 0.5 s. The fail call comes at 1.8 s, which leaves the
    // full image on screen for about 1.3 s.
    tf::TweenArgs fade;
    fade.time = 0.5f;
    fade.ease = tf::EaseType::Linear;
    fade.on_update = "ChangeVal";
    tf::tween::value_to(game_object(), 0, 1, fade);
    invoke("Call_LF", 1.8f);
}

void Dinos_Controller::ChangeVal(float _val) {
    if (PlayAreaManager* hud = PlayAreaManager::_instance.get()) hud->Fail_Scratch->set_fill_amount(_val);
}

void Dinos_Controller::Call_LF() {
    if (UI_Handler::_instance) UI_Handler::_instance->Call_LevelFail();
}

void Dinos_Controller::ApplyDamage(int _val, int /*FromVal*/) {
    // A corpse (still shown for its 3 s) takes no more damage: its death ran once.
    if (is_dead()) return;
    // Both loops stop before the health changes, and Check_Health then decides whether one
    // resumes.
    cancel_invoke("MoveTo_Point");
    stop_reactions();
    mf_Health -= static_cast<float>(_val);
    Check_Health();
    if (Sound_Manager* s = sounds()) s->Sound_DinoHurt->Play();
}

void Dinos_Controller::Check_Health() {
    // A survivor stands idle for 0.3 s before reacting: health 100 with damage 40 leaves 60 and
    // takes this path.
    if (mf_Health > 0) {
        m_CurrentDinoState = Dino_State::Idle;
        invoke_repeating("CheckforNextBehaviour", 0.3f, LoopPeriod);
        return;
    }
    // Clamped so that an overkill does not leave a negative value.
    mf_Health = 0;
    stop_reactions();
    cancel_invoke("MoveTo_Point");
    // Without Is_BodyShot the death state is set at once; with it, while the bullet is being
    // followed, Call_Dead sets it 1 s later.
    if (Is_BodyShot) {
        if (raycastfire::myscript && raycastfire::myscript->Is_BulletFollow) invoke("Call_Dead", 1.0f);
    } else {
        m_CurrentDinoState = Dino_State::HeadShot_Dead;
    }
    // The marker goes at once, although the body stays visible for 3 s more.
    if (auto* marker = get_component<tf::MiniMapMarker>()) {
        marker->active = false;
        marker->picture = nullptr;
        marker->set_enabled(false);
    }
    invoke("Disable_Obj", 3.0f);
    if (raycastfire::myscript && raycastfire::myscript->Is_Target)
        if (Level_Info* level = Level_Info::_instance.get()) {
            // The count drops before CheckTargets, so the check sees the kill.
            --level->mi_TotalTargets;
            level->CheckTargets();
        }
    stop_reactions();
    cancel_invoke("MoveTo_Point");
}

void Dinos_Controller::AfterHurtBehaviour() {
    cancel_invoke("MoveTo_Point");
}

void Dinos_Controller::Call_Dead() {
    m_CurrentDinoState = Dino_State::Normal_Dead;
}

void Dinos_Controller::Disable_Obj() {
    // The object is deactivated, not destroyed.
    game_object().set_active(false);
}

// The strings given to invoke, invoke_repeating, cancel_invoke and fade.on_update match the names
// registered here, so a rename has to change both.
TF_REGISTER(Dinos_Controller) {
    r.op("ApplyDamage", &Dinos_Controller::ApplyDamage);
    r.op("Next_Behaviour", &Dinos_Controller::Next_Behaviour);
    r.op("Check_Health", &Dinos_Controller::Check_Health);
    r.op("MoveTo_Point", &Dinos_Controller::MoveTo_Point);
    r.op("CheckforNextBehaviour", &Dinos_Controller::CheckforNextBehaviour);
    r.op("GotoBehaviour", &Dinos_Controller::GotoBehaviour);
    r.op("AfterHurtBehaviour", &Dinos_Controller::AfterHurtBehaviour);
    r.op("Call_Dead", &Dinos_Controller::Call_Dead);
    r.op("Disable_Obj", &Dinos_Controller::Disable_Obj);
    r.op("Call_LF", &Dinos_Controller::Call_LF);
    r.op("ChangeVal", &Dinos_Controller::ChangeVal);
    r.field("_instance", &Dinos_Controller::_instance);
    r.field("m_CurrentDinoState", &Dinos_Controller::m_CurrentDinoState);
    r.field("Player", &Dinos_Controller::Player);
    r.field("Dino_Animator", &Dinos_Controller::Dino_Animator);
    r.field("_target", &Dinos_Controller::_target);
    r.field("RunAway_Target", &Dinos_Controller::RunAway_Target);
    r.field("mf_Health", &Dinos_Controller::mf_Health);
    r.field("mf_WalkSpeed", &Dinos_Controller::mf_WalkSpeed);
    r.field("mf_RunSpeed", &Dinos_Controller::mf_RunSpeed);
    r.field("mf_StartDelay", &Dinos_Controller::mf_StartDelay);
    r.field("Is_RunAway", &Dinos_Controller::Is_RunAway);
    r.field("Is_Attack", &Dinos_Controller::Is_Attack);
    r.field("Is_BodyShot", &Dinos_Controller::Is_BodyShot);
    r.field("DistBw_Player", &Dinos_Controller::DistBw_Player);
    r.field("Attack_Dist", &Dinos_Controller::Attack_Dist);
    r.field("Distance", &Dinos_Controller::Distance);
}
