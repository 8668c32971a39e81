#pragma once
// Pointer events and polled input.
//
// Tests (and the host) drive one pointer through the event system: Press, MoveTo and
// Release queue input events that run in the engine's input phase, in order. Each
// event hit-tests the graphics of canvases that carry an enabled GraphicRaycaster
// (topmost first: higher sorting layer, then higher sorting order, then later in
// drawing order) and routes:
//   press    enter/exit for the new hover chain; pointer-down to the first object at
//            or above the hit that handles it (else the click handler there becomes
//            the pressed object); the drag handler at or above the hit is remembered
//            and gets initialize-potential-drag
//   move     enter/exit; while pressed, a begin-drag once the pointer has moved
//            dragThreshold pixels from the press (the pressed object, when it is not
//            the dragged one, gets its pointer-up then and loses the click), then a
//            drag with the move's delta, all to the remembered drag handler
//   release  pointer-up to the pressed object; a click when the click handler under
//            the pointer is the pressed object and no drag took it; a drop on the
//            hit when dragging; end-drag to the drag handler; then (touch) exit
// lastPress of the event record keeps the pressed object after the release.
// Handlers are interfaces on behaviours; only active, enabled ones receive events.
// Listeners may call another object's handlers directly with the same record.
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"

namespace farsail::engine::ui {

class Graphic;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    Camera* eventCamera = nullptr;  // valid within the event
    Vec2 screenPosition;
    Vec3 worldPosition;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;
    bool IsValid() const { return gameObject != nullptr; }
};

class PointerEventData {
public:
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    std::vector<Ref<SceneObject>> hovered;

    SceneObject* PointerPress() const { return m_press.Get(); }
    // Setting a different object moves the previous one (or none) to LastPress.
    void SetPointerPress(SceneObject* object);
    SceneObject* LastPress() const { return m_lastPress.Get(); }
    Camera* EnterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    Camera* PressEventCamera() const { return pointerPressRaycast.eventCamera; }

private:
    Ref<SceneObject> m_press;
    Ref<SceneObject> m_lastPress;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

namespace execute_events {

// Calls the handler on every active, enabled component of the object that has it;
// false when none has it.
template <class Handler>
bool Execute(SceneObject* object, PointerEventData& e, void (Handler::*fn)(PointerEventData&)) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    std::vector<Ref<Component>> components(object->Components().begin(), object->Components().end());
    bool handled = false;
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        auto* h = dynamic_cast<Handler*>(c);
        auto* b = dynamic_cast<Behaviour*>(c);
        if (h != nullptr && (b == nullptr || b->IsActiveAndEnabled())) {
            (h->*fn)(e);
            handled = true;
        }
    }
    return handled;
}

template <class Handler>
bool CanHandle(const SceneObject* object) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    for (Component* c : object->Components()) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (dynamic_cast<Handler*>(c) != nullptr && (b == nullptr || b->IsActiveAndEnabled())) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor that handles the event, or null.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* object) {
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (CanHandle<Handler>(&t->Owner())) {
            return &t->Owner();
        }
    }
    return nullptr;
}

// Executes on the first handler at or above the object; returns it (or null).
template <class Handler>
SceneObject* ExecuteHierarchy(SceneObject* object, PointerEventData& e,
                              void (Handler::*fn)(PointerEventData&)) {
    SceneObject* target = GetEventHandler<Handler>(object);
    if (target != nullptr) {
        Execute<Handler>(target, e, fn);
    }
    return target;
}

}  // namespace execute_events

class EventSystem : public Copyable<EventSystem> {
public:
    // The enabled event system added first, or null.
    static EventSystem* Current();

    float dragThreshold = 10;  // pixels
    // Touch screens send exit events when the finger lifts.
    bool touchExitOnRelease = true;

    // Queued for the input phase of the next frame.
    void Press(Vec2 screen);
    void MoveTo(Vec2 screen);
    void Release(Vec2 screen);
    // Press and release at one point.
    void Click(Vec2 screen);
    // Press at `from`, move in `steps` equal steps to `to`, release there.
    void Drag(Vec2 from, Vec2 to, int steps);

    // Every hit at the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // The pointer's state after the last input phase.
    const PointerEventData& Pointer() const { return m_pointer; }
    // The pointer has entered an element a raycast hits.
    bool IsPointerOverGameObject() const { return m_pointer.pointerEnter != nullptr; }
    SceneObject* CurrentSelected() const { return m_selected.Get(); }
    void SetSelected(SceneObject* object) { m_selected = object; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void DoPress(Vec2 screen);
    void DoMove(Vec2 screen);
    void DoRelease(Vec2 screen);
    void UpdatePosition(Vec2 screen);
    void EnterAndExit(SceneObject* target);

    PointerEventData m_pointer;
    bool m_pressed = false;
    Ref<SceneObject> m_selected;
};

// ---------------------------------------------------------------- polled input

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The device's polled input as the game reads it during a frame. Changes are queued
// through the Queue* calls (and by the event system's pointer) and take effect in
// the input phase; "down" and "up" read true during the frame of the change.
// Key names are lower-case ("escape" is the back key, "space", "a", "return", ...).
namespace input {

// Button 0 is the primary one; true while it is held.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 MousePosition();
// Fingers down this frame.
int TouchCount();
// Precondition: 0 <= index < TouchCount().
Touch GetTouch(int index);
bool GetKey(const std::string& name);
bool GetKeyDown(const std::string& name);
bool GetKeyUp(const std::string& name);
// A pointer axis ("Mouse X", "Mouse Y"): the value queued for this frame, else 0.
float GetAxis(const std::string& name);
// Any key or mouse button held this frame.
bool AnyKey();

// The change takes effect in the next input phase.
void QueueMouseButton(int button, bool down);
void QueueMousePosition(Vec2 screen);
void QueueKey(const std::string& name, bool down);
// The axis reads `value` during the frame of the next input phase only.
void QueueAxis(const std::string& name, float value);
// The touches present from the next input phase on (empty: no finger down). With
// multi-touch off only the first finger is seen.
void QueueTouches(std::vector<Touch> touches);
void SetMultiTouchEnabled(bool enabled);
bool MultiTouchEnabled();

}  // namespace input
}  // namespace farsail::engine::ui
