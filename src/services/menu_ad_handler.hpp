#pragma once
// MenuAdHandler: the full-screen menu ad of the start-up. Hidden from creation until Enable; its
// close (button or tap on the picture) hands the start-up on to the ads manager's delayed
// game-document step, as a start-up without a menu ad does.

#include <memory>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"

class MenuAdHandler : public tf::Component {
    TF_COMPONENT(MenuAdHandler, tf::Component)
public:
    static MenuAdHandler* Instance();
    static tf::Ref<MenuAdHandler> _instance;

    void awake() override;
    void on_destroy() override;

    /// Shows the panel with the whole picture (pivot at its lower-left corner).
    void Enable(std::shared_ptr<tf::Texture> tex);
    void Disable();
    void Close();
    void ClickOnAd();

    tf::Ref<tf::Image> menuAdBg;
    tf::Ref<tf::GameObject> menuAdParent;
};
