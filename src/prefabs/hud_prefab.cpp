/*
 * Builds the three canvases of a hunt: the play area with its readouts and controls, the minimap,
 * and the tutorial with its pointers. Each builder creates widgets and stores pointers to them in
 * the component that runs them, and input travels back through buttons and event triggers that
 * name the method to call as a string. Positions are measured from the centre of a 1280 by 720
 * screen, so x runs from -640 to 640 and y from -360 to 360. The gun rig also relies on the play
 * area's layout, and the tutorial repeats positions that belong to the other two canvases.
 */
#include "prefabs/hud_prefab.hpp"

#include <string>

#include "aiming/show_zoom_value.hpp"
#include "aiming/slider_lines.hpp"
#include "aiming/zoom_slider.hpp"
#include "engine/kit/mini_map.hpp"
#include "engine/render/picture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "hunt/desktop_controls.hpp"
#include "hunt/help_handler.hpp"
#include "hunt/hint_manager.hpp"
#include "hunt/hunt_texts.hpp"
#include "hunt/level_info.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/timer_script.hpp"
#include "prefabs/ui_builders.hpp"

namespace prefabs {
namespace {

// White with zero alpha: a target slot stays invisible until its colour is changed.
const tf::Color kClear(1, 1, 1, 0);

// A panel over the whole 1280 by 720 screen. It must not be a raycast target, or it would catch
// the touches meant for the controls it covers.
tf::Image& overlay(tf::Transform& parent, const std::string& name, tf::Color color) {
    tf::Image& im = ui::panel(parent, name, {0, 0}, {1280, 720}, color);
    im.raycast_target = false;
    return im;
}

// The species' portrait picture is named after its model.
std::string portrait_name(const std::string& sheet_name) {
    // Only these two names differ from their picture: "Raptors" loads "portraits/Raptor", while a
    // name not listed here is used unchanged.
    if (sheet_name == "Raptors") return "Raptor";
    if (sheet_name == "Tyrannosaurus Rex") return "Tyrannosaurus";
    return sheet_name;
}

// Fills the manager's lists for the sheet: one picture and text for each slot, then one picture
// and count for each species. Both pairs of lists are matched by index, so their entries must be
// added together and in order.
void build_target_sheet(tf::Transform& hud, PlayAreaManager& m) {
    // Slid out at x 711; Btn_TargetClick slides it in to 512. Its position is its left edge, so
    // slid out it is wholly past the screen's right edge (640) and slid in it fills the last 128.
    tf::Image& sheet = ui::panel(hud, "Obj_ShowTargets", {711, 120}, {128, 300}, tf::Color(0, 0, 0, 0.55f));
    auto& sheet_rect = tf::RectTransform::of(sheet.game_object());
    // ui::panel places a panel by its centre, so the pivot moves to the left edge and the position
    // is written again after it. With a centred pivot, x 711 would cover 647 to 775, and x 512
    // would cover 448 to 576, short of the screen's edge.
    sheet_rect.pivot = {0, 0.5f};
    sheet_rect.set_anchored_position({711, 120});
    sheet.raycast_target = false;
    m.Obj_ShowTargets = &sheet.game_object();
    tf::Transform& s = sheet.transform();
    for (int i = 0; i < Level_Info::Slots; ++i) {
        // Rows step down by 70: slot 0 at 105, slot 1 at 35, slot 2 at -35. Pictures are 56 high,
        // which leaves 14 between rows. Across the 128 wide sheet the picture takes the left half
        // and the count the right.
        const float y = 105 - 70.0f * static_cast<float>(i);
        tf::Image& pic = ui::panel(s, "TargetImage_" + std::to_string(i + 1), {-28, y}, {56, 56}, kClear);
        pic.raycast_target = false;
        m.TargetImages.emplace_back(&pic);
        m.Target_Texts.emplace_back(
            &ui::text(s, "Target_Text_" + std::to_string(i + 1), "", {34, y}, {60, 60}, 28));
    }
    // Each species' picture and count wait off the sheet until the tracker moves them onto a slot.
    for (int sp = 0; sp < Level_Info::SpeciesCount; ++sp) {
        const std::string name = Level_Info::kSpeciesNames[static_cast<size_t>(sp)];
        // Index sp follows kSpeciesNames. The x of -2000 is relative to the sheet, whose middle is
        // at 775 or 576, so the picture waits near -1225 or -1424, beyond the screen's left edge
        // at -640 in both cases.
        tf::Image& pic =
            ui::panel(s, "Main_Image_" + name, {-2000, 0}, {56, 56}, tf::Color(0.9f, 0.8f, 0.5f, 1));
        pic.raycast_target = false;
        ui::picture(pic, "portraits/" + portrait_name(name));
        m.Main_Images.emplace_back(&pic);
        m.TotalTargetTexts.emplace_back(
            &ui::text(s, "TotalTargetText_" + name, "0", {-2000, 0}, {60, 60}, 28));
    }
    tf::Button& open = hunt::bind(
        ui::button(hud, "Btn_Target", "", {560, 300}, {160, 64}, &m, "Btn_TargetClick"), "HuntTargets");
    // The manager keeps the button's image, not the button itself.
    m.Btn_Target = open.get_component<tf::Image>();
}

// The track object carries the slider, its ZoomSlider and the event trigger together; the filled
// lines and the readout are separate objects.
void build_zoom_slider(tf::Transform& hud) {
    tf::Image& track = ui::panel(hud, "ZoomSlider", {560, -20}, {60, 320}, tf::Color(0, 0, 0, 0.4f));
    auto* slider = track.game_object().add_component<tf::Slider>();
    slider->set_max_value(10);
    auto* zoom = track.game_object().add_component<ZoomSlider>();
    zoom->MySlider = slider;
    // The slider's press and release tell the aiming camera that a finger rests on it.
    auto* trigger = track.game_object().add_component<tf::EventTrigger>();
    trigger->add(tf::EventTriggerType::PointerDown).add_call(zoom, "SliderState", tf::Arg{true});
    // The release has to be paired with the press, or the last state reported would stay true
    // after the finger lifts.
    trigger->add(tf::EventTriggerType::PointerUp).add_call(zoom, "SliderState", tf::Arg{false});
    tf::Image& fill =
        ui::panel(track.transform(), "SliderLines", {0, 0}, {40, 300}, tf::Color(0.95f, 0.7f, 0.2f, 0.8f));
    fill.type = tf::ImageType::Filled;
    fill.fill_method = tf::FillMethod::Vertical;
    fill.raycast_target = false;
    fill.game_object().add_component<SliderLines>();
    tf::Text& label = ui::text(hud, "ShowZoomValue", "x 0", {480, -20}, {100, 40}, 24);
    auto* show = label.game_object().add_component<ShowZoomValue>();
    // The readout follows the same slider that the player drags.
    show->Slider = slider;
    show->ZoomValue = 1;
}

} // namespace

// The full-screen overlays are created first, so the readouts and controls made after them lie on
// top.
PlayAreaManager& build_hud() {
    tf::GameObject& canvas = ui::page("Canvas_PlayArea", 2, true);
    tf::Transform& c = canvas.transform();
    auto* m = canvas.add_component<PlayAreaManager>();

    // The slot must sit directly on the canvas: build_gun_rig takes its parent as the canvas and
    // inserts the gun's own scope overlay at the next sibling index.
    tf::Image& scope = overlay(c, "Scope", tf::Color(0, 0, 0, 0.85f));
    scope.game_object().set_active(false);
    m->Scope = &scope.game_object();
    m->im_BloodEffect = &overlay(c, "im_BloodEffect", tf::Color(0.7f, 0, 0, 0.6f));
    // Only the image is switched off here; its object stays active, unlike the scope slot's.
    m->im_BloodEffect->set_enabled(false);
    m->m_InfImage = &overlay(c, "m_InfImage", tf::Color(0.2f, 1, 0.3f, 0.25f));
    m->m_InfImage->set_enabled(false);
    m->Fail_Scratch = &overlay(c, "Fail_Scratch", tf::Color(0.6f, 0, 0, 0.8f));
    m->Fail_Scratch->type = tf::ImageType::Filled;
    m->Fail_Scratch->fill_method = tf::FillMethod::Vertical;
    ui::picture(*m->Fail_Scratch, "ui/FailScratch");
    // The gun's scope overlay looks for "Crosshair" on this canvas by name and adds it to its
    // Hidden list. Under another name it would be left out of that list without an error.
    ui::panel(c, "Crosshair", {0, 0}, {24, 24}, tf::Color(1, 0.2f, 0.2f, 0.9f)).raycast_target = false;

    m->DisplayName = &ui::text(c, "DisplayName", "", {0, 250}, {500, 40}, 28);
    m->HealthBarBG = &ui::panel(c, "HealthBarBG", {0, 215}, {300, 20}, tf::Color(0, 0, 0, 0.6f));
    m->HealthBarBG->raycast_target = false;
    // The bar is 4 smaller than its background each way, which leaves a dark border of 2 all
    // round.
    m->Health_Bar = &ui::panel(c, "Health_Bar", {0, 215}, {296, 16}, tf::Color(0.85f, 0.1f, 0.1f, 1));
    m->Health_Bar->type = tf::ImageType::Filled;
    m->Health_Bar->fill_method = tf::FillMethod::Horizontal;
    m->Health_Bar->raycast_target = false;
    m->Shot_Name = &ui::text(c, "Shot_Name", "", {0, 52.2f}, {400, 50}, 36, tf::Color(1, 0.85f, 0.2f, 1));

    tf::Text& timer_text = ui::text(c, "Text_Timer", "00:00", {0, 320}, {200, 50}, 34);
    timer_text.game_object().add_component<TimerScript>()->TimerText = &timer_text;

    build_zoom_slider(c);
    build_target_sheet(c, *m);

    // This panel stays a raycast target because it has to receive the presses. A trigger is used
    // instead of a button so that the manager hears both the press (true) and the release (false).
    tf::Image& fire = ui::panel(c, "Btn_Fire", {520, -250}, {170, 170}, tf::Color(0.7f, 0.15f, 0.1f, 0.9f));
    auto* trigger = fire.game_object().add_component<tf::EventTrigger>();
    trigger->add(tf::EventTriggerType::PointerDown).add_call(m, "Btn_FireClick", tf::Arg{true});
    trigger->add(tf::EventTriggerType::PointerUp).add_call(m, "Btn_FireClick", tf::Arg{false});
    hunt::bind(ui::text(fire.transform(), "Text", "", {0, 0}, {170, 170}, 32), "HuntFire");
    hunt::bind(ui::button(c, "Btn_Zoom", "", {360, -280}, {130, 90}, m, "ZoomClick"), "HuntZoom");
    ui::button(c, "Btn_Pause", "II", {-580, 310}, {90, 90}, m, "Btn_PauseClick");
    // Beside the canvas, not on it: a paused hunt hides the canvas, and its keys still resume.
    tf::GameObject::create("DesktopControls").add_component<DesktopControls>()->Manager = m;
    return *m;
}

tf::GameObject& build_minimap() {
    tf::GameObject& canvas = ui::page("Canvas_Map", 3, true);
    tf::Image& frame =
        ui::panel(canvas.transform(), "MiniMap", {-540, -240}, {200, 200}, tf::Color(0, 0, 0, 0.45f));
    frame.raycast_target = false;
    auto* map = frame.game_object().add_component<tf::MiniMap>();
    map->view_radius = 150;
    map->circular = true;
    // The icon layer matches the frame's 200 by 200 and is made before the player's dot, so the
    // dot stays on top of the icons.
    auto& icons = tf::GameObject::create("Icons", &frame.transform());
    tf::RectTransform::of(icons).set_size({200, 200});
    map->icon_layer = &icons;
    // The player stands at the map's centre, heading up it.
    ui::panel(frame.transform(), "PlayerDot", {0, 0}, {14, 14}, tf::Color(1, 0.85f, 0.1f, 1)).raycast_target =
        false;
    ui::picture(frame, "ui/Minimap_Frame");
    return canvas;
}

Help_Handler& build_tutorial() {
    tf::GameObject& canvas = ui::page("Canvas_Tuto", 4, true);
    tf::Transform& c = canvas.transform();
    auto* h = canvas.add_component<Help_Handler>();
    // Pointers ignore raycasts, so a touch on one still reaches the control beneath it.
    auto pointer = [&](const char* name, tf::Vector2 at) {
        tf::Image& im = ui::panel(c, name, at, {90, 90}, tf::Color(1, 1, 1, 0.8f));
        im.raycast_target = false;
        return &im;
    };
    h->im_Swipe = pointer("im_Swipe", {0, -100});
    // The pointers are placed by hand beside controls of the other canvases, so moving a control
    // means moving its pointer. The zoom track's top is at -20 + 160 = 140 and this pointer spans
    // 105 to 195. The fire button's top is at -250 + 85 = -165, exactly where im_Fire's lower edge
    // lies.
    h->im_Zoom = pointer("im_Zoom", {560, 150});
    h->im_Task = pointer("im_Task", {560, 220});
    h->im_Fire = pointer("im_Fire", {520, -120});
    h->im_Map = pointer("im_Map", {-540, -100});
    h->Text_Help = &ui::text(c, "Text_Help", "", {0, 200}, {900, 60}, 30);
    tf::Text& hint = ui::text(c, "Text_Hint", "", {0, -320}, {1000, 40}, 22);
    hint.game_object().add_component<HintManager>();
    return *h;
}

} // namespace prefabs
