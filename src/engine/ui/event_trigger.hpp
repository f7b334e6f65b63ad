#pragma once
// EventTrigger: bound calls for pointer events on an object (a fire button that reports its press
// and release, a touch area that anchors a swipe).
//
//   triggers   entries of an event type and the calls it runs
//   add(type)  a new entry; returns its event to bind calls to (valid until the next add)
//   events     PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag
//
// It takes every pointer event that reaches its object (so nothing behind it gets them) and runs
// the entries of that type in order. Under a CanvasGroup that is not interactable it runs nothing.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/ui_event.hpp"

namespace tf {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag };

class EventTrigger : public Component, public PointerHandler {
    TF_COMPONENT(EventTrigger, Component)
public:
    struct Entry {
        EventTriggerType event_id = EventTriggerType::PointerClick;
        UiEvent<> callback;
    };
    std::vector<Entry> triggers;

    UiEvent<>& add(EventTriggerType type);

    bool handles(PointerEventKind) const override { return true; }
    void on_pointer_event(PointerEventKind kind, const PointerEventData& data) override;
    void awake() override;
};

} // namespace tf
