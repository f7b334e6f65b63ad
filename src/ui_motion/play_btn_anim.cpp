/*
 * Runs a light along three arrows with a coroutine that waits, recolours all three and finally
 * starts a fresh copy of itself. Because it is started by name, Effct has to stay registered under
 * that name.
 */
#include "ui_motion/play_btn_anim.hpp"

#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"

tf::Ref<PlayBtnAnim> PlayBtnAnim::myScript;

namespace {
constexpr double step_seconds = 0.15;
} // namespace

void PlayBtnAnim::awake() {
    myScript = this;
}

void PlayBtnAnim::start() {
    start_coroutine("Effct");
}

// The steps fall at 0.15, 0.30 and 0.45 s. The next round opens with its own wait, so the third
// arrow stays lit until 0.60 s.
tf::Routine PlayBtnAnim::Effct() {
    co_await tf::Seconds{step_seconds};
    light(1, 0.2f, 0.2f);
    co_await tf::Seconds{step_seconds};
    light(0.2f, 1, 0.2f);
    co_await tf::Seconds{step_seconds};
    light(0.2f, 0.2f, 1);
    start_coroutine("Effct");
}

void PlayBtnAnim::light(float a0, float a1, float a2) {
    const float alphas[3] = {a0, a1, a2};
    for (size_t i = 0; i < 3; ++i) {
        // A missing arrow or image throws MissingObject, which ends the routine.
        if (i >= Arrows.size())
            tf::throw_missing_object(("PlayBtnAnim.Arrows[" + std::to_string(i) + "]").c_str());
        tf::Ref<tf::Image>(Arrows[i]->get_component<tf::Image>())->color = tf::Color(1, 1, 1, alphas[i]);
    }
}

TF_REGISTER(PlayBtnAnim) {
    r.op("Effct", &PlayBtnAnim::Effct);
    r.field("myScript", &PlayBtnAnim::myScript);
    r.field("Arrows", &PlayBtnAnim::Arrows);
}
