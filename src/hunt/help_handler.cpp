/*
 * Runs a tutorial by polling: update measures the drag itself and watches two static flags that
 * other classes raise. Each of those flags is paired with a member, Map or Fire, that lets its
 * step start once per object. The steps after the swipe go through only(), which leaves a single
 * pointer visible, and each step records its state and instruction through step(). The five
 * images, the text and the camera are dereferenced directly, so they must be assigned before their
 * step runs.
 */
#include "hunt/help_handler.hpp"

#include <cmath>

#include "aiming/aiming_camera.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"

TF_ENUM_NAMES(Help_Handler::HelpState, "Swipe", "Zoom", "Target", "Map", "Shoot");

tf::Ref<Help_Handler> Help_Handler::_instance;
bool Help_Handler::Is_SwipeDone = false;
bool Help_Handler::Is_FireDone = false;
bool Help_Handler::Is_MapDone = false;

namespace {

// Switches the image component, not its object, so the object and whatever else it carries stay
// active.
void set_shown(const tf::Ref<tf::Image>& image, bool on) {
    image->set_enabled(on);
}

// An endless pulse on the step's pointer.
void pulse(const tf::Ref<tf::Image>& image) {
    tf::TweenArgs a;
    a.time = 0.5f;
    a.ease = tf::EaseType::Linear;
    a.loop = tf::LoopType::PingPong;
    a.is_local = true;
    a.axes = tf::Axes::XY;
    tf::tween::scale_to(image->game_object(), {1.2f, 1.2f, 1}, a);
}

} // namespace

void Help_Handler::start() {
    _instance = this;
    Is_FireDone = false;
    set_shown(im_Zoom, false);
    set_shown(im_Task, false);
    set_shown(im_Fire, false);
    set_shown(im_Map, false);
    Show_SwipeState();
}

void Help_Handler::update() {
    const tf::PrimaryPointer& p = tf::input().primary_pointer();
    const tf::Vector3 at{p.position.x, p.position.y, 0};
    // The start is stored before the held test, so a frame that is both down and held measures a
    // distance of 0, not one from an earlier press.
    if (p.down) startpos = at;
    if (p.held) {
        // The distance is the net horizontal offset from the press, in either direction: pressed
        // at x = 200, a pointer at 209 is not enough, while 210 or 190 completes the swipe.
        // Vertical movement counts for nothing.
        endpos = at;
        if (std::abs(endpos.x - startpos.x) >= SwipePixels && !Is_SwipeDone) {
            Is_SwipeDone = true;
            Show_TargetState();
        }
    }
    if (p.up) {
        startpos = {};
        endpos = {};
    }
    // Is_MapDone stays true, so without the Map latch each frame would show the step again and
    // queue another zoom step. The zoom step is passed to invoke as a string, which is the name it
    // is registered under below.
    if (Is_MapDone && !Map) {
        Map = true;
        Show_MapState();
        invoke("Show_ZoomState", ZoomStepDelay);
    }
    if (Is_FireDone && !Fire) {
        Fire = true;
        Show_FireState();
    }
}

// Compares the addresses of the Ref members, not the images they refer to. The argument must
// therefore be one of the five members itself; a copied Ref would match none and hide every
// pointer.
void Help_Handler::only(const tf::Ref<tf::Image>& shown) {
    for (const tf::Ref<tf::Image>* im : {&im_Swipe, &im_Zoom, &im_Task, &im_Fire, &im_Map})
        set_shown(*im, im == &shown);
}

void Help_Handler::step(HelpState state, const char* instruction) {
    m_CurrentHelpState = state;
    Text_Help->text = instruction;
}

void Help_Handler::Show_SwipeState() {
    // Shows its own pointer without hiding the rest, so it relies on start having hidden the other
    // four first.
    set_shown(im_Swipe, true);
    step(HelpState::Swipe, "Swipe And Look Around For the Targets");
}

void Help_Handler::Show_TargetState() {
    only(im_Task);
    pulse(im_Task);
    step(HelpState::Target, "Check Your Mission Status Here");
}

void Help_Handler::Show_MapState() {
    only(im_Map);
    pulse(im_Map);
    step(HelpState::Map, "Helps You To Understand The Target Location");
}

void Help_Handler::Show_ZoomState() {
    only(im_Zoom);
    step(HelpState::Zoom, "Move Up And Down To Zoom-in and Zoom-out");
}

void Help_Handler::Show_FireState() {
    only(im_Fire);
    pulse(im_Fire);
    step(HelpState::Shoot, "Click To Shoot-Down all Targets");
    Is_ShowingShootHelp = true;
    // The player faces the tutorial's target straight ahead.
    if (auto* aim = _camera->get_component<AimingCamera>()) aim->set_enabled(false);
    // The rotation is local, so identity lines the camera up with its parent's axes, whichever way
    // the parent faces in the world.
    _camera->transform().set_local_rotation(tf::Quaternion::identity());
}

TF_REGISTER(Help_Handler) {
    r.op("Show_SwipeState", &Help_Handler::Show_SwipeState);
    r.op("Show_ZoomState", &Help_Handler::Show_ZoomState);
    r.op("Show_TargetState", &Help_Handler::Show_TargetState);
    r.op("Show_FireState", &Help_Handler::Show_FireState);
    r.op("Show_MapState", &Help_Handler::Show_MapState);
    r.field("_instance", &Help_Handler::_instance);
    r.field("m_CurrentHelpState", &Help_Handler::m_CurrentHelpState);
    r.field("_camera", &Help_Handler::_camera);
    r.field("Is_SwipeDone", &Help_Handler::Is_SwipeDone);
    r.field("Is_ZoomDone", &Help_Handler::Is_ZoomDone);
    r.field("Is_TaskDone", &Help_Handler::Is_TaskDone);
    r.field("Is_FireDone", &Help_Handler::Is_FireDone);
    r.field("Is_MapDone", &Help_Handler::Is_MapDone);
    r.field("im_Swipe", &Help_Handler::im_Swipe);
    r.field("im_Zoom", &Help_Handler::im_Zoom);
    r.field("im_Task", &Help_Handler::im_Task);
    r.field("im_Fire", &Help_Handler::im_Fire);
    r.field("im_Map", &Help_Handler::im_Map);
    r.field("Text_Help", &Help_Handler::Text_Help);
    r.field("Is_ShowingShootHelp", &Help_Handler::Is_ShowingShootHelp);
    r.field("Fire", &Help_Handler::Fire);
    r.field("Map", &Help_Handler::Map);
    r.field("startpos", &Help_Handler::startpos);
    r.field("endpos", &Help_Handler::endpos);
}
