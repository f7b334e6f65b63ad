#pragma once
// MoveUIBase: the entry and exit animation of one UI element, configured by flags in the scene.
//
//   awake()            fills in the defaults (_val, addValue, alphaVal, time), pushes a sliding
//                      element off its home, plays the entry at once with directPlay, hides a faded
//                      text (or records the image's colour)
//   CallStart()        entry: popup, scale, alphaFade, LR_Move, UD_Move, moveToPos, Image_Fill, Call
//   Reverse()          exit: xDir, yDir, alphaFade, moveToPos, scale, LR_Move, UD_Move, Image_Fill
//   Call()             the x / y slides alone
//   CallWithReverse()  the slides, then Reverse after time + 1 s
//   tween callbacks    ChangeVal, TextFade, SpriteFade and the four fade completions, reached by
//                      name from the tweens this component makes on its own object
//
// Every tween uses the ease curve effectType (0..32) and the loop mode loopType (0 none, 1 loop,
// 2 ping-pong). Positions and scales move in the local frame, but a slide's home (_val) is taken
// from the WORLD position when the element wakes: the two agree only while the parent has no offset
// or scale on that axis, which is how the panels are laid out.
//
// Components the flags need are not checked for: an element that is not a faded text carries an
// Image, a faded text a Text, a fill element an Image. A missing one stops the step that needed it.

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/tween.hpp"

class MoveUIBase : public tf::Component {
    TF_COMPONENT(MoveUIBase, tf::Component)
public:
    void awake() override;

    /// The entry animation: each flagged step in the documented order.
    void CallStart();
    /// The exit animation. Pop-up has no exit step.
    void Reverse();
    /// Slides local x (xDir) and y (yDir) to _val over time after delay.
    void Call();
    /// Call(), then Reverse() after time + 1 s (for buttons bound in the scene).
    void CallWithReverse();

    /// Tween step of a fill: the image's fill amount.
    void ChangeVal(float value);
    /// Tween step of a text fade: the text's opacity, colour kept.
    void TextFade(float value);
    /// Tween step of an image fade: the image's opacity, colour kept.
    void SpriteFade(float value);
    /// End of the entry fades: opacity exactly alphaVal.
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    /// End of the exit fades: opacity 0.
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

    bool xDir = false;       ///< slide along x on entry and exit
    bool yDir = false;       ///< slide along y
    bool left = false;       ///< the x offset points to negative x
    bool up = false;         ///< the y offset points to positive y
    bool scale = false;      ///< pulse: +1 on scale x, y on entry, -1 on exit
    bool popup = false;      ///< entry grows from _val to the authored scale
    bool directPlay = false; ///< play the entry as soon as the element wakes
    float time = 0;          ///< seconds; 0 means 1
    float delay = 0;         ///< entry delay, seconds
    float revdelay = 0;      ///< exit delay, seconds
    float alphaVal = 0;      ///< opacity the entry fade reaches; 0 means 1
    float _val = 0;          ///< slide home, pop-up start scale or fill amount; 0 means local scale x - 0.5
    int effectType = 0;      ///< ease curve number
    int loopType = 0;        ///< loop mode number
    int addValue = 0;        ///< slide offset; 0 means 1
    tf::Vector3 _pos{};      ///< moveToPos: local position on entry
    tf::Vector3 startPos{};  ///< moveToPos: local position on exit
    bool alphaFade = false;  ///< fade the element's text or image
    bool moveToPos = false;  ///< move to _pos on entry, startPos on exit
    bool LR_Move = false;    ///< entry: local x to _val; exit: local x to addValue
    bool UD_Move = false;    ///< entry: local y to _val; exit: local y to addValue
    bool Image_Fill = false; ///< fill the image from 0 to _val
    bool IsText = false;     ///< the faded graphic is the Text (else the Image)
    /// A faded text's colour (its opacity is what fades); for other elements the image's colour at wake.
    tf::Color _textColor = tf::Color::white();

private:
    tf::TweenArgs tween_args(float duration, float wait) const;
    tf::EaseType ease() const;
    tf::LoopType loop() const;
    /// Opacity of the faded graphic (the Text with IsText, else the Image).
    float faded_alpha() const;
};
