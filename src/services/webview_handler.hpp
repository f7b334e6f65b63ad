#pragma once
// WebviewHandler: the back key and the exit page, on the bridge's object (the plug-in reports the
// page's choices to that object's webViewCallback).
//
//   back key        offline: the "exit?" alert (a "yes" quits); online: shows or hides the exit page
//   webViewCallback "close" quits, "no" hides, "rateit" opens the game's store page, a package id
//                   ("com." in it) opens that game's page; every report clears isShowingWebView

#include <string>

#include "engine/scene/component.hpp"

class WebviewHandler : public tf::Component {
    TF_COMPONENT(WebviewHandler, tf::Component)
public:
    void update() override;
    void webViewCallback(std::string url);

    bool isShowingWebView = false;
    std::string hideCallBackMessage;
};
