#pragma once
// raycastfire: the rifle's ray. Every frame it shows the aimed creature's name and health on the
// HUD; on every shot it resolves the hit from the struck collider's tag (species, head or body,
// damage), keeps the level's target accounting, and leaves blood or an impact mark.
//
//   the ray           from the main camera along its forward axis, 1000 units, first collider
//   kTagTable         the creature tags: species index, readout name, damage (101 heads, 51
//                     bodies, with Raptor body 50, Parasaurolophus head 51, Compsognathus body
//                     101), head or body kill, kill sound
//   fire()            firebullet() projectilecount times
//   firebullet()      a miss or an untagged surface alerts the level (an untagged one also gets a
//                     mark "BulletShot" scaled 10, parented to it); a creature hit spawns blood,
//                     sets Is_Target (the species still has targets), applies the damage, and on
//                     the killing hit counts the kill (species count, Shot_Name, the HUD popup,
//                     the head / body counters, the kill sound). A corpse hit only bleeds.
//                     A killing hit starts the bullet view (Call_BulletFollow) when the rig has a
//                     bullet (m_Bullet, m_Pos), no view is running and the bullet camera setting
//                     is on (DesktopSettings::bullet_camera)
//   Call_BulletFollow the bullet at m_Pos, Temp := the hit point; a bullet without its ends
//                     starts at m_Pos and looks at the struck collider
//   start             myscript; the level's head and body shot counters reset

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/scene/component.hpp"

class raycastfire : public tf::Component {
    TF_COMPONENT(raycastfire, tf::Component)
public:
    struct TagEntry {
        const char* tag;
        int species;
        const char* readout;
        int damage;
        bool head;
        bool sound;
    };
    static const std::array<TagEntry, 26> kTagTable;
    /// The entry of a collider tag, or null for anything that is not a creature.
    static const TagEntry* find_tag(std::string_view tag);
    static constexpr float Range = 1000;

    void start() override;
    void update() override;

    void fire();
    void firebullet();
    void Disable_GunControll();
    void Enable_GunControll();
    void Call_BulletFollow();
    void DisableGun();

    static tf::Ref<raycastfire> myscript;

    float force = 500;
    float damage = 50;
    float range = 100;
    int projectilecount = 1;
    float inaccuracy = 0.1f;
    tf::Ref<tf::GameObject> _bullet;
    tf::Ref<tf::GameObject> Bullet_Pos;
    const tf::Prefab* impactnormal = nullptr;
    const tf::Prefab* BloodPart = nullptr;
    std::vector<tf::Ref<tf::GameObject>> Disable_Obj;
    std::string Shot_Name;
    tf::Ref<tf::GameObject> decal;
    tf::Ref<tf::GameObject> Bullet;
    tf::Ref<tf::GameObject> BloodEffect;
    std::optional<tf::RaycastInfo> hit;
    bool Is_Target = false;
    bool Is_BulletFollow = false;
    const tf::Prefab* m_Bullet = nullptr;
    tf::Ref<tf::GameObject> m_Pos;
    tf::Vector3 Temp;

private:
    bool cast();
    void alert_level();
    void set_aiming_enabled(bool on);
    tf::GameObject* spawn_on_surface(const tf::Prefab* prefab);
};
