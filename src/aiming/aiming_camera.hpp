#pragma once
// AimingCamera: the look logic shared by the two aiming cameras on a level's main camera,
// CameraController (sniper rigs) and CameraControllesAssaults (assault rigs). Each keeps its own
// statics (myScript, _targetFieldOfView, speed); this class holds the fields and the frame.
//
//   start              the camera's local rotation from the scene angles; F := 60, speed := 20
//   every frame        nothing while the time scale is 0; the field of view moves toward F;
//                      the sniper camera stops there while a finger is on the zoom slider; Z
//                      toggles the zoom; look input (touch swipes in mode 3, mouse axes in mode 1);
//                      sway sin(t) / 100, cos(t) / 100 on scaled time since start; smoothing
//                      2 x frame time; local rotation (sway x - pitch, yaw + sway y, 0)
//   swipe              anchored where it began: angle = anchor + drag x 180 (x) or 90 (y) per screen
//                      size x F / 40, limits shifted by F / 20 (F the target, not the current view)
//   ZoomCamera()       toggle: on F := _targetZoomVal - ZoomScript.ZoomValue, off F := 40
//   ExtraZoom()        F := _targetZoomVal - ZoomScript.ZoomValue, the toggle unchanged
//   swipe_by(drag)     a swipe of `drag` pixels from the current aim, through the swipe's own gain
//                      and limits (the desktop's captured mouse and the gamepad look this way);
//                      while look_by_swipe is set the mode-1 mouse look stands aside
//   aim_at(point)      turns the aim so the centre ray goes through a world point now and stays
//                      there: the automation's `aim` sets the rotation state through it
//
// Field of view, one owner at a time: in hip view the aiming camera moves the main camera's view
// toward F at `speed` degrees per second (snapping the last degree); in scope view (the selected
// weapon's Is_ZoomMode with canaim) the weapon eases it toward its aimFOV and the aiming camera
// leaves it alone. The weapon updates before the aiming camera on a rig; with one owner per frame
// the order does not change the view.
//
// Tutorial guard (sniper camera only): in theme 1 level 1 look input is taken only while the
// tutorial exists and is not showing its shoot help.

#include "engine/core/vector.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"

class AimingCamera : public tf::Component {
    TF_COMPONENT(AimingCamera, tf::Component)
public:
    static constexpr float kRestFieldOfView = 60;
    static constexpr float kUnzoomedFieldOfView = 40;
    static constexpr float kFieldOfViewSpeed = 20;

    void start() override;
    void update() override;

    void ZoomCamera();
    void ExtraZoom();
    void SetTouchPosition();
    void SetFieldOfView();

    /// Sets rotationX / rotationY, FinalRotWithLerp, the swipe anchors (xTemp, yTemp) and the mouse
    /// accumulators (tempRotation*) so the camera looks at `world_point` from this frame on, and
    /// applies that rotation at once. The angles are not clamped to the limits; the next swipe is.
    void aim_at(tf::Vector3 world_point);
    /// Turns the aim as a swipe of `drag` screen pixels that began at the current aim would. The
    /// sniper camera takes none while the slider is held or the tutorial guard forbids looking.
    void swipe_by(tf::Vector2 drag);

    /// The target field of view F of this camera (its class's static).
    virtual float& target_field_of_view() = 0;
    /// The field-of-view rate of this camera (its class's static).
    virtual float& field_of_view_speed() = 0;

    /// The zoom strip's amount (ZoomScript.ZoomValue); 0 without a strip.
    static int zoom_amount();
    /// A finger is on the zoom slider (ZoomSlider.Is_AtSlider); false without a slider.
    static bool slider_held();
    /// The selected weapon is in scope view and owns the main camera's field of view.
    static bool weapon_owns_view();

    float _minXAngle = 0;
    float _maxXAngle = 0;
    float _minYAngle = 0;
    float _maxYAngle = 0;
    float sensitivityX = 0;
    float sensitivityY = 0;
    tf::Ref<tf::Camera> _targetCamera;
    float rotationY = 0; ///< target pitch value; larger looks further up
    float rotationX = 0; ///< target yaw; larger looks further right
    tf::Vector3 firstPoint;
    tf::Vector3 secondPoint;
    tf::Vector3 FinalRotWithLerp; ///< smoothed yaw (x) and pitch value (y)
    float extraXVal = 0;
    float extraYVal = 0;
    float xTemp = 0;
    float yTemp = 0;
    float fingerId = 0;
    float tempRotationY = 0;
    float tempRotationX = 0;
    bool zoomMode = false;
    int _targetZoomVal = 0;
    tf::Ref<tf::Image> Btn_Zoom;
    tf::SpriteRef Tex_Zoom1;
    tf::SpriteRef Tex_Zoom2;
    /// The desktop controls look through swipe_by: the mode-1 mouse look is skipped meanwhile.
    bool look_by_swipe = false;

protected:
    enum class Kind { Sniper, Assault };
    explicit AimingCamera(Kind kind) : kind_(kind) {}

private:
    bool tutorial_allows_look() const;
    void touch_look(bool guard_applies);
    /// rotationX / rotationY := the anchors (xTemp, yTemp) moved by a drag of `drag` pixels.
    void swipe_from_anchor(tf::Vector2 drag);
    void mouse_look();
    void apply_rotation();

    Kind kind_;
};
