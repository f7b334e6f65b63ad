/*
 * Runs the calls bound to an object's trigger entries when a pointer event reaches it.
 * on_pointer_event turns the event kind into a trigger type and invokes the entries of that type
 * in list order; add appends entries.
 */
#include "engine/ui/event_trigger.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

TF_ENUM_NAMES(tf::EventTriggerType, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
              "Drag");

namespace tf {

TF_REGISTER(EventTrigger) {}

namespace {
EventTriggerType trigger_type_of(PointerEventKind kind) {
    switch (kind) {
    case PointerEventKind::Enter:
        return EventTriggerType::PointerEnter;
    case PointerEventKind::Exit:
        return EventTriggerType::PointerExit;
    case PointerEventKind::Down:
        return EventTriggerType::PointerDown;
    case PointerEventKind::Up:
        return EventTriggerType::PointerUp;
    case PointerEventKind::Click:
        return EventTriggerType::PointerClick;
    case PointerEventKind::Drag:
        return EventTriggerType::Drag;
    }
    // Reached only by a value outside the cases above.
    return EventTriggerType::PointerClick;
}
} // namespace

// The reference points into `triggers`, so bind the call before the next add, which may move the
// entries. Adding a type twice makes two entries, and both run.
UiEvent<>& EventTrigger::add(EventTriggerType type) {
    triggers.push_back({type, {}});
    return triggers.back().callback;
}

void EventTrigger::awake() {
    RectTransform::of(game_object());
}

void EventTrigger::on_pointer_event(PointerEventKind kind, const PointerEventData&) {
    if (!groups_allow_interaction(game_object())) return;
    const EventTriggerType type = trigger_type_of(kind);
    // Copied: a call may add or remove entries.
    std::vector<Entry> entries = triggers;
    for (const Entry& e : entries)
        if (e.event_id == type)
            e.callback.invoke("EventTrigger on " + transform().path() + ": " +
                              FieldCodec<EventTriggerType>::to_text(type));
}

} // namespace tf
