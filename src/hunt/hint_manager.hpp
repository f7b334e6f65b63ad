#pragma once
// HintManager: a random gameplay tip on the text of its own object.
//
//   creation        myScript
//   start           Hints := the nine tips below (kHints), then AssaignHint
//   AssaignHint()   "Hint : " and a tip chosen uniformly at random, in yellow

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

class HintManager : public tf::Component {
    TF_COMPONENT(HintManager, tf::Component)
public:
    static const std::array<const char*, 9> kHints;

    void awake() override;
    void start() override;

    void AssaignHint();

    static tf::Ref<HintManager> myScript;

    std::vector<std::string> Hints;
};
