#pragma once
// Observer: the base of the components that show one entry of the multi-language table.
//
//   key                     the table key
//   on_enable               registers with LanguageHandler and, unless a scene is loading, shows
//                           the current text at once; on_disable unregisters
//   OnLanguageChanged(v)    each subclass shows `v` (or its own per-language picture)

#include <string>

#include "engine/scene/component.hpp"

class Observer : public tf::Component {
    TF_COMPONENT(Observer, tf::Component)
public:
    void on_enable() override;
    void on_disable() override;

    virtual void OnLanguageChanged(std::string value) = 0;

    std::string key;
};
