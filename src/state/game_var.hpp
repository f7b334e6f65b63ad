#pragma once
// GameVar: picks the input mode of the aiming cameras when its scene starts.
//
//   myScript         the newest instance (set in awake; null once that object is gone)
//   GameControlles   run-wide input mode: 1 = mouse axes, 3 = touch swipes (0 until a GameVar starts)
//   Is_Test          set in the scene: forces touch swipes on any platform

#include "engine/scene/component.hpp"

class GameVar : public tf::Component {
    TF_COMPONENT(GameVar, tf::Component)
public:
    static constexpr int MouseAxes = 1;
    static constexpr int TouchSwipes = 3;

    void awake() override;
    /// GameControlles := 3 on Android, else 1; then 3 when Is_Test.
    void start() override;

    static tf::Ref<GameVar> myScript;
    static int GameControlles;
    bool Is_Test = false;
};
