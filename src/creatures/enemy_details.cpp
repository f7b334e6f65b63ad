/*
 * Keeps a figure's health and its dead and wounded flags, which EnemyController_New reads before
 * moving, firing or choosing cover. A separate chain of delayed calls shortens the tween on the
 * object, working from a duration that is static and so shared by every figure.
 */
#include "creatures/enemy_details.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/schedule/routine.hpp"
#include "engine/tween/tween.hpp"

tf::Ref<EnemyDetails> EnemyDetails::myScript;
float EnemyDetails::SpeedOfEnmey = 0;

void EnemyDetails::start() {
    myScript = this;
    start_coroutine(copy_tween_duration());
}

tf::Routine EnemyDetails::copy_tween_duration() {
    co_await tf::Seconds{1};
    // Without a tween the shared value is left alone; otherwise the figure that copies last sets
    // it for all.
    if (std::optional<float> d = tf::tween::duration(game_object())) SpeedOfEnmey = *d;
}

// Each call queues the next, so a duration of 1 s is used up in about 50 calls, roughly half a
// second.
void EnemyDetails::SpeedUpEnemyRun() {
    if (SpeedOfEnmey <= 0) return;
    SpeedOfEnmey -= 0.02f;
    if (!tf::tween::set_duration(game_object(), SpeedOfEnmey)) return;
    invoke("SpeedUpEnemyRun", 0.01f);
}

void EnemyDetails::CheckDead() {
    if (Enemy_Helath > 0 || Is_Dead) return;
    if (EnemyAnim) EnemyAnim->set_integer("AnimationTo", 10);
    Is_Dead = true;
    if (Arrow) Arrow->set_active(false);
}

// Whichever of the two checks first finds no health settles the death, as Is_Dead turns the other
// into a no-op.
void EnemyDetails::CheckDead2() {
    if (Enemy_Helath > 0 || Is_Dead) return;
    Is_Dead = true;
}

TF_REGISTER(EnemyDetails) {
    r.op("SpeedUpEnemyRun", &EnemyDetails::SpeedUpEnemyRun);
    r.op("CheckDead", &EnemyDetails::CheckDead);
    r.op("CheckDead2", &EnemyDetails::CheckDead2);
    r.field("myScript", &EnemyDetails::myScript);
    r.field("SpeedOfEnmey", &EnemyDetails::SpeedOfEnmey);
    r.field("EnemyAnim", &EnemyDetails::EnemyAnim);
    r.field("Enemy_Helath", &EnemyDetails::Enemy_Helath);
    r.field("Is_Dead", &EnemyDetails::Is_Dead);
    r.field("Is_Hurted", &EnemyDetails::Is_Hurted);
    r.field("Arrow", &EnemyDetails::Arrow);
}
