#pragma once
// EventTriggerListener: the pointer listener component of an interface element.
// One handler per kind (click, press, release), each called with the listener's own
// scene object; assigning a handler replaces the previous one, and destroying the
// component drops them. `keyIndexs` is a list of integer keys that window code
// stamps on the element and reads back in its handlers.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"

class EventTriggerListener : public farsail::engine::Copyable<EventTriggerListener>,
                             public farsail::engine::ui::IPointerClickHandler,
                             public farsail::engine::ui::IPointerDownHandler,
                             public farsail::engine::ui::IPointerUpHandler {
public:
    using SceneObject = farsail::engine::SceneObject;
    using VoidDelegate = std::function<void(SceneObject*)>;

    EventTriggerListener() = default;
    // A clone carries the keys, not the handlers (window code assigns those per object).
    EventTriggerListener(const EventTriggerListener& other)
        : farsail::engine::Copyable<EventTriggerListener>(other), keyIndexs(other.keyIndexs) {}

    // The listener of `obj` (of a transform's object), added when there is none.
    // Precondition: obj is not null.
    static EventTriggerListener* Get(SceneObject* obj);
    static EventTriggerListener* Get(farsail::engine::Transform* tran);

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onUp;
    std::vector<int32_t> keyIndexs;

    void OnPointerClick(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerDown(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerUp(farsail::engine::ui::PointerEventData& e) override;
};
