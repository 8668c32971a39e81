#pragma once
// EventTriggerListener: the pointer listener of interface elements, and the holder
// of the global input locks.
//
// The locks are static flags, all false at start, each with one owner of its
// meaning: IsLock (general lock), IsFollowing (an escort runs), IsCallingServer (a
// queued request is in flight), IsUIChanging (a window change runs), IsSceneChanging
// (a scene change runs), isGuideLock (set by the window logic), isBuyLock (a
// purchase runs; not a blocking flag: it keeps the senders' time-out away from the
// waiting indicator). isFree() tells whether none of the blocking flags is set.
//
// A listener holds one handler per kind (click, press, release, enter, exit), each called with the
// listener's own scene object; assigning a handler replaces the previous one, and
// destroying the component drops them. `keyIndexs` is a list of integer keys that
// window code stamps on the element and reads back in its handlers; a clone carries
// the keys, not the handlers. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"

class EventTriggerListener : public farsail::engine::Copyable<EventTriggerListener>,
                             public farsail::engine::ui::IPointerClickHandler,
                             public farsail::engine::ui::IPointerDownHandler,
                             public farsail::engine::ui::IPointerUpHandler,
                             public farsail::engine::ui::IPointerEnterHandler,
                             public farsail::engine::ui::IPointerExitHandler {
public:
    using GameObject = farsail::engine::SceneObject;
    using Action = std::function<void(GameObject*)>;

    static inline bool IsLock = false;
    static inline bool IsFollowing = false;
    static inline bool IsCallingServer = false;
    static inline bool IsUIChanging = false;
    static inline bool IsSceneChanging = false;
    static inline bool isGuideLock = false;
    static inline bool isBuyLock = false;
    static inline bool isPointerDown = false;

    // True when IsFollowing, IsLock, IsCallingServer, IsUIChanging, isGuideLock and
    // IsSceneChanging are all false; otherwise one log line per flag set, in that
    // order ("IsFollowing:true", ...).
    static bool isFree();

    // The listener of the object, added when missing; null for a missing object.
    static EventTriggerListener* Get(GameObject* go);
    static EventTriggerListener* Get(farsail::engine::Transform* tran);

    EventTriggerListener() = default;
    EventTriggerListener(const EventTriggerListener& other)
        : farsail::engine::Copyable<EventTriggerListener>(other), keyIndexs(other.keyIndexs) {}

    // The click action; setting it replaces the previous one.
    Action onClick;
    // The press and release actions.
    Action onDown;
    Action onUp;
    // The pointer entering and leaving the element.
    Action onEnter;
    Action onExit;
    std::vector<int32_t> keyIndexs;

    void OnPointerClick(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerDown(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerUp(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerEnter(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerExit(farsail::engine::ui::PointerEventData& e) override;
};
