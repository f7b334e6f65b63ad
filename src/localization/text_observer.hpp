#pragma once
// TextObserver: shows its key's text on a 3D text mesh.

#include <string>
#include <vector>

#include "engine/render/text_mesh.hpp"
#include "localization/observer.hpp"

class TextObserver : public Observer {
    TF_COMPONENT(TextObserver, Observer)
public:
    void OnLanguageChanged(std::string value) override;

    tf::Ref<tf::TextMesh> textHolder;
};
