#include "ui/EventTriggerListener.h"

#include <cassert>

EventTriggerListener* EventTriggerListener::Get(SceneObject* obj) {
    assert(obj != nullptr && "EventTriggerListener::Get needs an object");
    return obj->GetOrAddComponent<EventTriggerListener>();
}

EventTriggerListener* EventTriggerListener::Get(farsail::engine::Transform* tran) {
    assert(tran != nullptr && "EventTriggerListener::Get needs a transform");
    return Get(&tran->Owner());
}

void EventTriggerListener::OnPointerClick(farsail::engine::ui::PointerEventData&) {
    if (onClick) {
        onClick(Owner());
    }
}

void EventTriggerListener::OnPointerDown(farsail::engine::ui::PointerEventData&) {
    if (onDown) {
        onDown(Owner());
    }
}

void EventTriggerListener::OnPointerUp(farsail::engine::ui::PointerEventData&) {
    if (onUp) {
        onUp(Owner());
    }
}
