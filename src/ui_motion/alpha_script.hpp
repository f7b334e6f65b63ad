#pragma once
// AlphaScript: a stand-alone fade of its object's text or image (the HUD's shot-name text).
//
//   myScript           the newest instance (set in awake)
//   IsText             fade the Text (else the Image)
//   AlphaValue         opacity reached; TimeInSec seconds after Delay seconds, linear
//   IsOnStart          fade once when the component starts
//   IsNeedImageFalse   an image's object is made inactive when its fade ends
//   _textColor         white; kept for the scene, the fade keeps the graphic's own colour
//   AlphFade()         starts the fade from the graphic's opacity now
//   OnAlphaFade(v), OnAlphaFadeComplete()   the fade's steps and end, reached by name

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

class AlphaScript : public tf::Component {
    TF_COMPONENT(AlphaScript, tf::Component)
public:
    void awake() override;
    void start() override;

    /// Fades the text or image from its current opacity to AlphaValue.
    void AlphFade();
    /// A fade step: the graphic's opacity, colour kept.
    void OnAlphaFade(float value);
    /// The fade's end: opacity exactly AlphaValue (an image with IsNeedImageFalse is deactivated first).
    void OnAlphaFadeComplete();

    static tf::Ref<AlphaScript> myScript;
    bool IsText = false;
    tf::Color _textColor = tf::Color::white();
    float AlphaValue = 0;
    float TimeInSec = 0;
    float Delay = 0;
    bool IsOnStart = false;
    bool IsNeedImageFalse = false;

private:
    tf::Color& faded_color() const;
};
