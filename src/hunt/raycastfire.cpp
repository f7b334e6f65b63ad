/*
 * Turns the main camera's forward ray into HUD readouts and resolved shots. update and firebullet
 * both go through cast(), which overwrites the shared hit, and find_tag then maps the struck
 * collider's tag to a row giving species, damage and kind of kill. Later steps read hit as the
 * last cast left it, so its contents hold only until the next cast. A kill flows on to the level's
 * counts, the HUD popup, the shot counters and, if the rig and settings allow, the bullet view.
 */
#include "hunt/raycastfire.hpp"

#include "aiming/aiming_camera.hpp"
#include "audio/sound_manager.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/core/format.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/bullet_camera.hpp"
#include "hunt/bulletfollow.hpp"
#include "hunt/level_info.hpp"
#include "hunt/play_area_manager.hpp"
#include "state/desktop_settings.hpp"
#include "state/my_game_prefs.hpp"

tf::Ref<raycastfire> raycastfire::myscript;

// The second column is the index handed to Level_Info::species_count, so head and body rows of one
// creature must share it. Keep the array size equal to the number of rows: a spare element would
// hold a null tag, which find_tag cannot compare.
const std::array<raycastfire::TagEntry, 26> raycastfire::kTagTable = {{
    {"Anky_Body", 0, "[Ankylosaurus]", 51, false, false},
    {"Anky_Head", 0, "[Ankylosaurus]", 101, true, false},
    {"Brach_Body", 1, "[Brachiosaurus]", 51, false, true},
    {"Brach_Head", 1, "[Brachiosaurus]", 101, true, true},
    {"Comp_Body", 2, "[Compsognathus]", 101, false, false},
    {"Comp_Head", 2, "[Compsognathus]", 101, true, false},
    {"Dilo_Body", 3, "[Dilophosaurus]", 51, false, true},
    {"Dilo_Head", 3, "[Dilophosaurus]", 101, true, true},
    {"Dime_Body", 4, "[Dimetrodon]", 51, false, false},
    {"Ovi_Body", 5, "[Oviraptor]", 51, false, false},
    {"Ovi_Head", 5, "[Oviraptor]", 101, true, false},
    {"Ptera", 6, "[Pterosaur]", 101, false, false},
    {"Rap_Body", 7, "[Raptors]", 50, false, true},
    {"Rap_Head", 7, "[Raptors]", 101, true, true},
    {"Rex_Body", 8, "[Tyrannosaurus Rex]", 51, false, true},
    {"Rex_Head", 8, "[Tyrannosaurus Rex]", 101, true, true},
    {"Spino_Body", 9, "[Spinosaurus]", 51, false, true},
    {"Spino_Head", 9, "[Spinosaurus]", 101, true, true},
    {"Steg_Body", 10, "[Stegosaurus]", 51, false, false},
    {"Steg_Head", 10, "[Stegosaurus]", 101, true, false},
    {"Tric_Body", 11, "[Triceratops]", 51, false, false},
    {"Tric_Head", 11, "[Triceratops]", 101, true, false},
    {"Para_Body", 12, "[Parasaurolophus]", 51, false, false},
    {"Para_Head", 12, "[Parasaurolophus]", 51, true, false},
    {"Carnotaurus_Body", 13, "[Carnotaurus]", 51, false, true},
    {"Carnotaurus_Head", 13, "[Carnotaurus]", 101, true, true},
}};

namespace {

// Must match the index in the "Ptera" row. It decides which controller type is searched for, since
// this species keeps its health in Ptera_Controller and the others in Dinos_Controller.
constexpr int kPteraSpecies = 6;

} // namespace

// Matches the whole tag, case included. The pointer refers to the static table, so callers may
// keep it.
const raycastfire::TagEntry* raycastfire::find_tag(std::string_view tag) {
    for (const TagEntry& e : kTagTable)
        if (tag == e.tag) return &e;
    return nullptr;
}

void raycastfire::start() {
    myscript = this;
    MyGamePrefs::Count_BodyShot = 0;
    MyGamePrefs::Count_HeadShot = 0;
}

bool raycastfire::cast() {
    tf::Camera* cam = tf::Camera::main();
    if (!cam) {
        // Clearing hit keeps DisableGun and Call_BulletFollow from using the point of an older
        // ray.
        hit.reset();
        return false;
    }
    const tf::Transform& t = cam->transform();
    hit = tf::Physics::raycast(t.position(), t.forward(), Range);
    return hit.has_value();
}

void raycastfire::update() {
    PlayAreaManager* hud = PlayAreaManager::_instance.get();
    if (!hud) return;
    // hit is dereferenced only after a successful cast. A miss and a tag outside the table both
    // end as a null entry, and both clear the readout.
    const TagEntry* entry = cast() ? find_tag(hit->collider->tag()) : nullptr;
    if (!entry) {
        hud->Disable_HitProps();
        return;
    }
    tf::GameObject& struck = hit->collider->game_object();
    // Stays 0 when no controller is found on the struck object or its parents, which shows the
    // name with an empty bar. Health counts out of 100, so 49 left fills 0.49.
    float fraction = 0;
    if (entry->species == kPteraSpecies) {
        if (auto* ptera = struck.get_component_in_parent<Ptera_Controller>())
            fraction = static_cast<float>(ptera->mf_PteraHeath) / 100.0f;
    } else if (auto* dino = struck.get_component_in_parent<Dinos_Controller>()) {
        fraction = dino->mf_Health / 100.0f;
    }
    hud->DisplayName->text = entry->readout;
    hud->Show_HealthBar(fraction);
}

void raycastfire::fire() {
    // Each round casts and applies damage by itself, so a later one meets the health and counts
    // the earlier ones left behind.
    for (int i = 0; i < projectilecount; ++i)
        firebullet();
}

void raycastfire::alert_level() {
    if (Level_Info::_instance) Level_Info::_instance->CheckBehaviour();
}

tf::GameObject* raycastfire::spawn_on_surface(const tf::Prefab* prefab) {
    if (!prefab) return nullptr;
    // Turns the prefab's up axis onto the surface normal, so the effect faces out of the surface.
    // Reading hit here requires a successful cast beforehand.
    const tf::Quaternion up_to_normal = tf::Quaternion::from_to_rotation(tf::Vector3::up(), hit->normal);
    return &tf::Engine::current().instantiate(*prefab, hit->point, up_to_normal);
}

void raycastfire::firebullet() {
    if (!cast()) {
        alert_level();
        return;
    }
    // A hit alerts the level here only if it is not alerted yet, whereas a miss or an untagged
    // surface calls alert_level regardless.
    if (Level_Info::_instance && !Level_Info::_instance->Is_AlertDinos) alert_level();
    tf::GameObject& struck = hit->collider->game_object();
    const std::string& tag = hit->collider->tag();
    if (tag == "Untagged") {
        alert_level();
        if (tf::GameObject* mark = spawn_on_surface(impactnormal)) {
            decal = mark;
            mark->transform().set_local_scale({10, 10, 10});
            // Parenting makes the mark move with the object it struck.
            mark->transform().set_parent(&struck.transform());
            mark->set_name("BulletShot");
        }
        return;
    }
    const TagEntry* entry = find_tag(tag);
    // A tagged surface that is no creature gets neither mark nor blood.
    if (!entry) return;
    if (tf::GameObject* blood = spawn_on_surface(BloodPart)) BloodEffect = blood;

    Dinos_Controller* dino = nullptr;
    Ptera_Controller* ptera = nullptr;
    // Health ahead of this shot. It stays 0 when no controller is found, so such a hit leaves at
    // the same check as a corpse.
    float before = 0;
    if (entry->species == kPteraSpecies) {
        ptera = struck.get_component_in_parent<Ptera_Controller>();
        before = ptera && !ptera->is_dead() ? static_cast<float>(ptera->mf_PteraHeath) : 0;
    } else {
        dino = struck.get_component_in_parent<Dinos_Controller>();
        before = dino ? dino->mf_Health : 0;
    }
    // A corpse still on the ground (or a fallen reptile) only bleeds: its death was counted.
    if (before <= 0) return;

    Level_Info* level = Level_Info::_instance.get();
    if (level) {
        // A reference into the level's own count, so the clamp below writes through. It is needed
        // because a kill beyond the goal takes the count from 0 to -1; the next hit on a live one
        // puts it back to 0.
        int& count = level->species_count(entry->species);
        if (count <= 0) {
            count = 0;
            Is_Target = false;
        } else {
            // Decided before the damage, since the kill lowers the count: with one target left,
            // the killing shot still reads 1 and counts as a target hit.
            Is_Target = true;
        }
    } else {
        Is_Target = false;
    }

    float after = 0;
    if (dino) {
        dino->ApplyDamage(entry->damage, 0);
        after = dino->mf_Health;
    } else if (ptera) {
        ptera->Check_Health(101);
        after = static_cast<float>(ptera->mf_PteraHeath);
    } else {
        return;
    }
    // Only a shot that takes health from above 0 to 0 or less gets past here, which is why one
    // death is counted once.
    if (after > 0) return;

    // The count and Shot_Name must both be updated before Show_ShotProp, which copies the name and
    // has the level check its counts.
    if (level) --level->species_count(entry->species);
    Shot_Name = entry->head ? "HeadShot" : "BodyShot";
    if (PlayAreaManager::_instance) PlayAreaManager::_instance->Show_ShotProp();
    if (entry->head)
        ++MyGamePrefs::Count_HeadShot;
    else
        ++MyGamePrefs::Count_BodyShot;
    if (entry->sound && Sound_Manager::_instance) Sound_Manager::_instance->Sound_Carnotaurus->Play();
    // A rig with a bullet shows its kill shots from the bullet's side, one view at a time, unless
    // the player switched the bullet camera off.
    if (m_Bullet && m_Pos && !Bulletfollow::running() && DesktopSettings::bullet_camera())
        Call_BulletFollow();
}

void raycastfire::set_aiming_enabled(bool on) {
    tf::Camera* main = tf::Camera::main();
    if (!main) return;
    if (auto* aim = main->get_component<AimingCamera>()) aim->set_enabled(on);
}

void raycastfire::Disable_GunControll() {
    set_aiming_enabled(false);
}

void raycastfire::Enable_GunControll() {
    set_aiming_enabled(true);
}

void raycastfire::Call_BulletFollow() {
    if (!m_Bullet || !m_Pos) return;
    tf::GameObject& bullet = tf::Engine::current().instantiate(*m_Bullet);
    bullet.transform().set_position(m_Pos->transform().position());
    // Temp keeps its former value when the last ray struck nothing.
    if (hit) Temp = hit->point;
    // A bullet made without its ends flies from the muzzle and looks at what the shot struck.
    if (auto* flight = bullet.get_component<Bulletfollow>()) {
        // Only ends the prefab left unset are filled in, so a bullet with its own ends keeps them.
        if (!flight->_TStartPos) flight->_TStartPos = m_Pos;
        if (!flight->_TEndpos && hit) flight->_TEndpos = &hit->collider->game_object();
    }
}

void raycastfire::DisableGun() {
    for (const tf::Ref<tf::GameObject>& go : Disable_Obj)
        if (go) go->set_active(false);
    if (Bullet && Bullet_Pos && hit) {
        const tf::Vector3 from = Bullet_Pos->transform().position();
        // The bullet's place is measured from Bullet_Pos, not from where it was: 10 units per
        // second over a 0.02 s frame puts it 0.2 units along, and never beyond the hit point.
        Bullet->transform().set_position(
            tf::Vector3::move_towards(from, hit->point, 10 * tf::game_time().delta_time()));
    }
    // The follow camera is an object of its own below the rig's camera, inactive between views.
    if (auto* cam = game_object().get_component_in_children<BulletCamera>(true)) {
        cam->game_object().set_active(true);
        cam->set_enabled(true);
    }
}

TF_REGISTER(raycastfire) {
    r.op("fire", &raycastfire::fire);
    r.op("firebullet", &raycastfire::firebullet);
    r.op("Disable_GunControll", &raycastfire::Disable_GunControll);
    r.op("Enable_GunControll", &raycastfire::Enable_GunControll);
    r.op("Call_BulletFollow", &raycastfire::Call_BulletFollow);
    r.op("DisableGun", &raycastfire::DisableGun);
    r.field("myscript", &raycastfire::myscript);
    r.field("force", &raycastfire::force);
    r.field("damage", &raycastfire::damage);
    r.field("range", &raycastfire::range);
    r.field("projectilecount", &raycastfire::projectilecount);
    r.field("inaccuracy", &raycastfire::inaccuracy);
    r.field("Bullet_Pos", &raycastfire::Bullet_Pos);
    r.field("Disable_Obj", &raycastfire::Disable_Obj);
    r.field("Shot_Name", &raycastfire::Shot_Name);
    r.field("decal", &raycastfire::decal);
    r.field("Bullet", &raycastfire::Bullet);
    r.field("BloodEffect", &raycastfire::BloodEffect);
    r.field("Is_Target", &raycastfire::Is_Target);
    r.field("Is_BulletFollow", &raycastfire::Is_BulletFollow);
    r.field("m_Pos", &raycastfire::m_Pos);
    r.field("Temp", &raycastfire::Temp);
}
