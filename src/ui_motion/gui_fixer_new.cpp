/*
 * Records a page size, the screen width and the images below GUIObj, once at start. The registered
 * fields make these values readable by name.
 */
#include "ui_motion/gui_fixer_new.hpp"

#include "engine/render/screen.hpp"
#include "engine/scene/game_object.hpp"

void GUIFixerNew::start() {
    // Assigned here, so page sizes set in the scene are replaced.
    GUIPageWidth = 1280;
    GUIPageHeight = 800;
    // Taken once; a later change of the screen's width is not followed.
    TextValue = tf::screen(game_object().engine()).width();
    GUIObjs.clear();
    // GUIObj has to be set before start runs, as its images are gathered here.
    for (tf::Image* image : GUIObj->get_components_in_children<tf::Image>())
        GUIObjs.emplace_back(image);
}

TF_REGISTER(GUIFixerNew) {
    r.field("GUIPageWidth", &GUIFixerNew::GUIPageWidth);
    r.field("GUIPageHeight", &GUIFixerNew::GUIPageHeight);
    r.field("TextValue", &GUIFixerNew::TextValue);
    r.field("GUIObj", &GUIFixerNew::GUIObj);
    r.field("GUIObjs", &GUIFixerNew::GUIObjs);
    r.field("MyGUITextures", &GUIFixerNew::MyGUITextures);
    r.field("Texts", &GUIFixerNew::Texts);
    r.field("FullScreenTex", &GUIFixerNew::FullScreenTex);
    r.field("GUITextureHeight", &GUIFixerNew::GUITextureHeight);
    r.field("GUITextureWidth", &GUIFixerNew::GUITextureWidth);
}
