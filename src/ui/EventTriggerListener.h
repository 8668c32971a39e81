#pragma once
// EventTriggerListener: the pointer listener of interface elements and world objects,
// and the holder of the global input locks.
//
// The locks are static flags, all false at start, each with one owner of its
// meaning: IsLock (general lock), IsFollowing (an escort runs), IsCallingServer (a
// queued request is in flight), IsUIChanging (a window change runs), IsSceneChanging
// (a scene change runs), isGuideLock (set by the window logic), isBuyLock (a
// purchase runs; not a blocking flag: it keeps the senders' time-out away from the
// waiting indicator). isFree() tells whether none of the blocking flags is set.
//
// A listener filters its object's pointer events: with more than one finger on the
// screen nothing runs; while the locks are held nothing runs unless the element's click
// effect (UIClickEffect) has isLockByEventListen cleared. A press plays the effect's
// press animation and click sound 1 (sound 2 for the names in ActiveBtnName); with a
// press action, holding fires onPress after 0.4 s and then about every 0.3 s, and such a
// release is no click. A click released after the pointer left the object and more than
// UIClickEffect::validTime after the press only plays the release animation. After an
// accepted click the same listener refuses clicks for the next nine frame updates.
//
// Handlers are called with the listener's own scene object; assigning one replaces the
// previous one, and destroying the component drops them. `keyIndexs` is a list of
// integer keys that window code stamps on the element and reads back in its handlers; a
// clone carries the keys, not the handlers. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"

class EventTriggerListener : public farsail::engine::Copyable<EventTriggerListener>,
                             public farsail::engine::ui::IPointerClickHandler,
                             public farsail::engine::ui::IPointerDownHandler,
                             public farsail::engine::ui::IPointerExitHandler,
                             public farsail::engine::ui::IPointerUpHandler,
                             public farsail::engine::ui::IPointerEnterHandler {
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
    // As Get, for a world object: is3D set and a box collider added when it has none.
    static EventTriggerListener* Get3D(GameObject* go);
    // As Get3D for a skeleton character: its box collider centred at (19, 84, -1), size
    // (210, 171, 1).
    static EventTriggerListener* GetNoSkel3D(GameObject* go);
    static EventTriggerListener* GetNoSkel3D(farsail::engine::Transform* tran);
    // As Get3D for a level marker: centre (19, -50, 0), size (300, 600, 1).
    static EventTriggerListener* GetLevelSkel3D(GameObject* go);
    static EventTriggerListener* GetLevelSkel3D(farsail::engine::Transform* tran);

    EventTriggerListener() = default;
    EventTriggerListener(const EventTriggerListener& other)
        : farsail::engine::Copyable<EventTriggerListener>(other),
          keyIndexs(other.keyIndexs),
          is3D(other.is3D),
          speed(other.speed) {}

    // The click action; setting it replaces the previous one.
    Action onClick;
    // Extra actions run after onClick on an accepted click, and on a press when a press
    // action is set.
    std::vector<Action> oldClick;
    Action onDown;
    Action onUp;
    Action onEnter;
    Action onExit;
    // The long-press action, repeated while held.
    Action onPress;
    std::vector<int32_t> keyIndexs;
    // A world object with a collider: its press does not mark a scroll drag.
    bool is3D = false;
    // Scale step of the shrink animation.
    float speed = 0.02f;

    void OnPointerClick(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerDown(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerExit(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerUp(farsail::engine::ui::PointerEventData& e) override;
    void OnPointerEnter(farsail::engine::ui::PointerEventData& e) override;

    // The shrink animation the window logic may start on the listener: the object shrinks
    // by `speed` a frame around its centre until 0.85, then gets its placement back.
    farsail::engine::Routine ChangeImageBlack();

protected:
    // Advances the click repeat guard.
    void OnUpdate() override;

private:
    static EventTriggerListener* WithBox(GameObject* go, farsail::engine::Vec3 center,
                                         farsail::engine::Vec3 size);
    farsail::engine::Routine PressRoutine();
    // The lock test of a press or click: false when the locks hold the element.
    bool PassesLocks() const;

    float oldTime = 0;
    bool isExit = false;
    bool longPressTriggered = false;
    int32_t sum = 0;
    bool start = false;
    std::vector<std::string> ActiveBtnName{"_recharge", "_active", "_bonu"};
    farsail::engine::Vec3 oldSize;
    farsail::engine::Vec3 oldPos;
    farsail::engine::Vec2 oldanchorMin;
    farsail::engine::Vec2 oldanchorMax;
    farsail::engine::Vec2 oldpivot;
};
