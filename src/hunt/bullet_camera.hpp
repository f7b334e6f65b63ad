#pragma once
// BulletCamera: the follow camera of the bullet view, an object of its own (deactivating it never
// touches the rifle). After every frame's movement it frames `target` with one of eight effects:
//
//   Effect1   yaw eased toward the target's by `smooth`; behind it at `distance`, `yOffset` up,
//             `xlengthOffset` aside; looks at the target + (0, YlengthOffset, zlengthOffset)
//   Effect2   looks at the target while the view narrows 50 degrees per second down to 5
//   Effect3   turns toward the target by spherical interpolation, `speed` x frame time
//   Effect4   damped toward the target (smoothing smooth / 1000, one shared velocity), placed at
//             (x - 2 yOffset, y + yOffset, z - yOffset); looks at it
//   Effect5   roll damped toward the target's (smoothing `smooth`); behind it at `distance` turned
//             by that roll; looks at it
//   Effect6   manual look: a drag that did not start on the UI turns it (360 / screen width x 0.5
//             across, 90 / screen height x 0.5 x 0.85 up, clamped to _minYAngle + 1.._maxYAngle + 1),
//             smoothed by 2 x frame time
//   Effect7   roll as Effect5; in front of the target at (0, 2, distance); looks at it + (0, yOffset, 0)
//   Effect8   moves toward (x - distance / 2, y + yOffset, z - distance) by frame time x smooth
//   keys 1..4 pick Effect1..Effect4 (desktop testing)
//
//   start                 _pos, _effect, smoothStart, distanceStart saved
//   SetTheValues()        SetForFirstTIme when setFirstFrame; Effect6 and Effect8 slow the game to
//                         0.05; with normalEffect, After 2.5 s of game time later
//   SetForFirstTIme()     snaps behind the target (yaw damped by `smooth`)
//   After()               time scale 1, Effect1, smooth 10, distance 30
//   SetBackValues()       back to _pos and _effect, the object deactivated, smooth and distance
//                         as saved at start
//   SetRenderingLayerPropertiesForCameraInStart()   the main camera draws layers 20..24 only to
//                         15, 25, 50, 75, 100 units, every other layer to its far plane

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

class BulletCamera : public tf::Component {
    TF_COMPONENT(BulletCamera, tf::Component)
public:
    enum class CameraFollowEffects { Effect1, Effect2, Effect3, Effect4, Effect5, Effect6, Effect7, Effect8 };
    static constexpr float kSlowMotion = 0.05f;
    static constexpr float kNormalAfter = 2.5f;

    void start() override;
    void update() override;
    void late_update() override;

    void SetTheValues();
    void SetForFirstTIme();
    void After();
    void SetBackValues();
    void SetRenderingLayerPropertiesForCameraInStart();

    tf::Ref<tf::GameObject> target;
    float smooth = 0.01f;
    float distance = 25;
    float yVelocity = 0;
    float xVelocity = 0;
    float yOffset = 0;
    float speed = 0;
    float YlengthOffset = 0;
    float xlengthOffset = 0;
    float zlengthOffset = 0;
    tf::Vector3 _pos;
    CameraFollowEffects _effect = CameraFollowEffects::Effect1;
    CameraFollowEffects _cameraEffect = CameraFollowEffects::Effect1;
    bool setFirstFrame = false;
    bool normalEffect = false;
    bool _slowAtEnd = false;
    float _minXAngle = 0;
    float _maxXAngle = 0;
    float _minYAngle = 0;
    float _maxYAngle = 0;
    float smoothStart = 0;
    float distanceStart = 0;
    float sensitivityX = 0;
    float sensitivityY = 0;
    float tempRotationX = 0;
    float tempRotationY = 0;
    float extraXVal = 0;
    float extraYVal = 0;
    float fingerId = 0;
    float xTemp = 0;
    float yTemp = 0;
    int touchNumber = 0;
    tf::Vector3 firstPoint;
    tf::Vector3 secondPoint;
    float rotationX = 0;
    float rotationY = 0;
    tf::Vector3 FinalRotWithLerp;

private:
    void manual_look();
};

TF_ENUM_NAMES(BulletCamera::CameraFollowEffects, "Effect1", "Effect2", "Effect3", "Effect4", "Effect5",
              "Effect6", "Effect7", "Effect8");
