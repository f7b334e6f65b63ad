#pragma once
// Pointer events: what the event system tells the controls under the pointer.
//
//   PointerEventKind   Enter / Exit (the pointer comes over / leaves), Down / Up (press, release),
//                      Click (press and release on the same control), Drag (moves while pressed)
//   PointerEventData   which pointer (-1 the mouse, else the finger id), where it is and was pressed
//   PointerHandler     implemented by the components that take pointer events (Selectable and its
//                      controls, EventTrigger); an event goes to the nearest object, from the hit
//                      graphic upwards, that has a live handler for that kind

#include "engine/core/vector.hpp"

namespace tf {

class GameObject;

enum class PointerEventKind { Enter, Exit, Down, Up, Click, Drag };

struct PointerEventData {
    int pointer_id = -1;
    Vector2 position{};        ///< screen pixels, origin bottom left
    Vector2 press_position{};  ///< where this press began
    Vector2 delta{};           ///< movement since the previous frame
    GameObject* hit = nullptr; ///< the graphic's object under the pointer (may be a child)
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handles(PointerEventKind kind) const = 0;
    virtual void on_pointer_event(PointerEventKind kind, const PointerEventData& data) = 0;
};

} // namespace tf
