#pragma once
// TypeText: mirrors one UI text into another, every frame.
//
//   MyGuiText   the source text
//   MyText      the mirror; its text becomes MyGuiText's each frame

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class TypeText : public tf::Component {
    TF_COMPONENT(TypeText, tf::Component)
public:
    void update() override;

    tf::Ref<tf::Text> MyGuiText;
    tf::Ref<tf::Text> MyText;
};
