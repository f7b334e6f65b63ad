#pragma once
// Help_Handler: the tutorial of theme 1 level 1, one step at a time, while the HUD's buttons wait
// for the matching step.
//
//   start             _instance; Is_FireDone off; the zoom, task, fire and map pointers hidden;
//                     the swipe step
//   every frame       a horizontal drag of 10 pixels or more completes the swipe (the target step);
//                     Is_MapDone (the sheet opened) shows the map step and the zoom step 3 s later;
//                     Is_FireDone (the zoom slider at its top) shows the fire step
//   Show_*State()     one step: its state, its pointer (pulsing on the task, map and fire steps),
//                     the other pointers hidden (not by the swipe step), its instruction
//   Show_FireState()  also Is_ShowingShootHelp, and the aiming camera stops facing straight ahead
//
// Is_SwipeDone, Is_FireDone and Is_MapDone are run-wide: the HUD and the weapon read and set them
// through the class (they stay set across a retry; only Is_FireDone is cleared at start).

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class Help_Handler : public tf::Component {
    TF_COMPONENT(Help_Handler, tf::Component)
public:
    enum class HelpState { Swipe, Zoom, Target, Map, Shoot };

    /// Horizontal pixels a drag needs to count as the swipe.
    static constexpr float SwipePixels = 10;
    /// Seconds from the map step to the zoom step.
    static constexpr float ZoomStepDelay = 3;

    void start() override;
    void update() override;

    void Show_SwipeState();
    void Show_ZoomState();
    void Show_TargetState();
    void Show_FireState();
    void Show_MapState();

    static tf::Ref<Help_Handler> _instance;
    static bool Is_SwipeDone;
    static bool Is_FireDone; ///< the zoom step is done: firing is allowed
    static bool Is_MapDone;  ///< the target sheet has been opened

    HelpState m_CurrentHelpState = HelpState::Swipe;
    tf::Ref<tf::GameObject> _camera; ///< carries the aiming camera
    bool Is_ZoomDone = false;        ///< not set by any step
    bool Is_TaskDone = false;        ///< not set by any step
    tf::Ref<tf::Image> im_Swipe;
    tf::Ref<tf::Image> im_Zoom;
    tf::Ref<tf::Image> im_Task;
    tf::Ref<tf::Image> im_Fire;
    tf::Ref<tf::Image> im_Map;
    tf::Ref<tf::Text> Text_Help;
    bool Is_ShowingShootHelp = false;
    bool Fire = false; ///< the fire step has been shown
    bool Map = false;  ///< the map step has been shown
    tf::Vector3 startpos{};
    tf::Vector3 endpos{};

private:
    /// Shows `shown` and hides the other pointers.
    void only(const tf::Ref<tf::Image>& shown);
    void step(HelpState state, const char* instruction);
};
