#pragma once
// PlayBtnAnim: the chasing arrows of the play button.
//
//   Arrows     three objects with an Image each, lit one at a time
//   myScript   the newest instance (set in awake)
//   Effct()    the routine, started when the component starts: after 0.15 s the first arrow is
//              bright (white, alpha 1) and the others dim (white, alpha 0.2); 0.15 s later the
//              second, 0.15 s later the third; then it starts itself again by name. Until the
//              first step the arrows keep their scene colour.

#include <vector>

#include "engine/scene/component.hpp"

class PlayBtnAnim : public tf::Component {
    TF_COMPONENT(PlayBtnAnim, tf::Component)
public:
    void awake() override;
    void start() override;

    /// One round of the arrows; restarts itself by name at the end.
    tf::Routine Effct();

    static tf::Ref<PlayBtnAnim> myScript;
    std::vector<tf::Ref<tf::GameObject>> Arrows;

private:
    /// Arrow alphas for arrows 0, 1, 2.
    void light(float a0, float a1, float a2);
};
