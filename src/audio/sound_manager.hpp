#pragma once
// Sound_Manager: the persistent registry of named sound sources through which every screen plays
// and stops music and effects. (Not to be confused with SoundManager in soundmanager.hpp, the
// persisted sound settings.)
//
//   _instance         the newest registry (set when it starts; null once that object is gone)
//   Sound_*           one audio source per named sound, each on its own child object
//   Stop_AllSounds()  stops the 22 music and effect sources; the button click plays on
//
// Play a sound with `Sound_Manager::_instance->Sound_Win->Play();`. The object tree with its
// placeholder clips is built by prefabs/sound_registry_prefab.hpp.

#include "engine/audio/audio_engine.hpp"
#include "engine/scene/component.hpp"

class Sound_Manager : public tf::Component {
    TF_COMPONENT(Sound_Manager, tf::Component)
public:
    /// _instance := this; the registry's object survives scene loads.
    void start() override;
    /// Stops every source but Sound_Button, in the order of the fields below (Sound_Menu first,
    /// Sound_DinoHurt last), so a click played just before is heard in full.
    void Stop_AllSounds();

    static tf::Ref<Sound_Manager> _instance;

    tf::Ref<tf::AudioSource> Sound_Menu;          ///< menu music
    tf::Ref<tf::AudioSource> Sound_LevelSel;      ///< level-page music
    tf::Ref<tf::AudioSource> Sound_LeveFail;      ///< level failed
    tf::Ref<tf::AudioSource> Sound_Levelcomplete; ///< level complete
    tf::Ref<tf::AudioSource> Sound_Button;        ///< every button click; never stopped here
    tf::Ref<tf::AudioSource> Sound_Win;           ///< all targets down
    tf::Ref<tf::AudioSource> Sound_GunUpgrade;    ///< gun paging
    tf::Ref<tf::AudioSource> Sound_Forest;        ///< forest theme ambience
    tf::Ref<tf::AudioSource> Sound_Desert;        ///< desert theme ambience
    tf::Ref<tf::AudioSource> Sound_BeforeFire;
    tf::Ref<tf::AudioSource> Sound_AfterFire;
    tf::Ref<tf::AudioSource> Sound_DinoAttack;
    tf::Ref<tf::AudioSource> Sound_DinoWalkGrass;
    tf::Ref<tf::AudioSource> Sound_DinoWalkMud;
    tf::Ref<tf::AudioSource> Sound_VehicleMovement;
    tf::Ref<tf::AudioSource> Sound_Brake;
    tf::Ref<tf::AudioSource> Sound_Carnotaurus; ///< a shot that kills a dinosaur
    tf::Ref<tf::AudioSource> Sound_Para;
    tf::Ref<tf::AudioSource> Sound_Steg;
    tf::Ref<tf::AudioSource> Sound_Tric;
    tf::Ref<tf::AudioSource> Sound_tirano;
    tf::Ref<tf::AudioSource> Sound_Zoom;
    tf::Ref<tf::AudioSource> Sound_DinoHurt;
};
