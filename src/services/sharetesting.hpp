#pragma once
// Sharetesting: the social panel. ShareActions(n) runs Check 0.5 s later: 0 like, 1 subscribe,
// 2 follow, 3 Instagram (on SocialButtonEvents), 4 hides the panel, 5 shows it.

#include "engine/scene/component.hpp"

class Sharetesting : public tf::Component {
    TF_COMPONENT(Sharetesting, tf::Component)
public:
    void start() override;
    void ShareActions(int num1);
    void Check();

    tf::Ref<tf::GameObject> sharepanel;
    int num = 0;
};
