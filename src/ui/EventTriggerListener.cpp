#include "ui/EventTriggerListener.h"

#include "platform/engine/Log.h"

using farsail::engine::Log;

bool EventTriggerListener::isFree() {
    const bool free = !IsFollowing && !IsLock && !IsCallingServer && !IsUIChanging && !isGuideLock &&
                      !IsSceneChanging;
    if (!free) {
        const std::pair<bool, const char*> flags[] = {
            {IsFollowing, "IsFollowing:true"},   {IsLock, "IsLock:true"},
            {IsCallingServer, "IsCallingServer:true"}, {IsUIChanging, "IsUIChanging:true"},
            {isGuideLock, "isGuideLock:true"},   {IsSceneChanging, "IsSceneChanging:true"},
        };
        for (const auto& [set, line] : flags) {
            if (set) {
                Log::Info(line);
            }
        }
    }
    return free;
}

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
    return go != nullptr ? go->GetOrAddComponent<EventTriggerListener>() : nullptr;
}

EventTriggerListener* EventTriggerListener::Get(farsail::engine::Transform* tran) {
    return tran != nullptr ? Get(&tran->Owner()) : nullptr;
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

void EventTriggerListener::OnPointerEnter(farsail::engine::ui::PointerEventData&) {
    if (onEnter) {
        onEnter(Owner());
    }
}

void EventTriggerListener::OnPointerExit(farsail::engine::ui::PointerEventData&) {
    if (onExit) {
        onExit(Owner());
    }
}
