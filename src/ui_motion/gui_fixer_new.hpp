#pragma once
// GUIFixerNew: collects the UI images of a page at start; nothing acts on them afterwards.
//
//   GUIPageWidth, GUIPageHeight   the reference page, 1280 x 800 from start on
//   TextValue                     the screen width in pixels, taken at start
//   GUIObj                        root whose images are collected (active ones) into GUIObjs
//   MyGUITextures, Texts, FullScreenTex, GUITextureHeight, GUITextureWidth   scene values, unread

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class GUIFixerNew : public tf::Component {
    TF_COMPONENT(GUIFixerNew, tf::Component)
public:
    void start() override;

    float GUIPageWidth = 0;
    float GUIPageHeight = 0;
    int TextValue = 0;
    tf::Ref<tf::GameObject> GUIObj;
    std::vector<tf::Ref<tf::Image>> GUIObjs;
    std::vector<tf::Ref<tf::GameObject>> MyGUITextures;
    std::vector<tf::Ref<tf::Text>> Texts;
    std::vector<tf::Ref<tf::GameObject>> FullScreenTex;
    float GUITextureHeight = 0;
    float GUITextureWidth = 0;
};
