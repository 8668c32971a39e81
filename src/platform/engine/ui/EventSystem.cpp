/*
 * Keeps polled input state and turns pointer presses, moves and releases into hover, click, drag
 * and drop events on scene objects. Public calls hand closures to the engine's input queue; when
 * these run, they update the polled state or enter DoPress, DoMove or DoRelease. Each of those
 * three first raycasts at the new position, then sends handler events from the topmost hit. One
 * PointerEventData carries the gesture between them, so the order in which its fields are set and
 * cleared decides which events follow.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::engine::ui {

// The previous press object becomes the last press. After pressing and releasing A, the current
// press is null and the last press is A, which DoPress uses to count repeated clicks. Setting the
// same value again returns early, so a second null does not wipe out A.
void PointerEventData::SetPointerPress(SceneObject* object) {
    if (m_press.Get() == object) {
        return;
    }
    m_lastPress = m_press;
    m_press = object;
}

// ---------------------------------------------------------------- polled input state

namespace {

// Presses and releases are stored as frame numbers instead of flags, so nothing has to be cleared
// at the end of a frame. If a button goes down and up within frame 10, both edge queries answer
// true during that frame although held is already false.
struct InputState {
    struct Button {
        bool held = false;
        int downFrame = -1;
        int upFrame = -1;
    };
    Button mouse[3];
    Vec2 mousePosition;
    std::unordered_map<std::string, Button> keys;
    struct Axis {
        float value = 0;
        int frame = -1;
    };
    std::unordered_map<std::string, Axis> axes;
    std::vector<Touch> touches;
    int touchFrame = -1;
    bool multiTouch = true;
};

InputState& State() {
    return Engine::Get().Extension<InputState>();
}
int Frame() {
    return Engine::Get().Time().frameCount;
}

void SetButton(InputState::Button& b, bool down) {
    // A repeated report of the same state is ignored, so a key that keeps reporting down gives one
    // down edge only.
    if (down == b.held) {
        return;
    }
    b.held = down;
    (down ? b.downFrame : b.upFrame) = Frame();
}

void SetTouches(std::vector<Touch> touches) {
    InputState& s = State();
    // With multi-touch off only the first touch in the list is kept.
    if (!s.multiTouch && touches.size() > 1) {
        touches.resize(1);
    }
    s.touches = std::move(touches);
    s.touchFrame = Frame();
}

// Derives the touches valid for the current frame from the last report. In the frame of the report
// they are returned as given; in later frames ended and cancelled ones vanish and the others read
// as stationary with no movement. It works on copies, so the stored report stays unchanged.
std::vector<Touch> LiveTouches() {
    InputState& s = State();
    std::vector<Touch> out;
    bool fresh = s.touchFrame == Frame();
    for (Touch t : s.touches) {
        if (!fresh) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                continue;
            }
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace

namespace input {

bool GetMouseButton(int button) {
    return button >= 0 && button < 3 && State().mouse[button].held;
}
bool GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && State().mouse[button].downFrame == Frame();
}
bool GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && State().mouse[button].upFrame == Frame();
}
Vec2 MousePosition() {
    return State().mousePosition;
}
int TouchCount() {
    return static_cast<int>(LiveTouches().size());
}

Touch GetTouch(int index) {
    std::vector<Touch> touches = LiveTouches();
    // The index refers to the filtered list that TouchCount measures, not to the stored one. With
    // asserts compiled out, at() still throws on a bad index.
    assert(index >= 0 && index < static_cast<int>(touches.size()) && "touch index out of range");
    return touches.at(static_cast<size_t>(index));
}

bool GetKey(const std::string& name) {
    auto& keys = State().keys;
    // Uses find rather than operator[], so asking about an unknown key does not add an entry.
    auto it = keys.find(name);
    return it != keys.end() && it->second.held;
}

bool GetKeyDown(const std::string& name) {
    auto& keys = State().keys;
    auto it = keys.find(name);
    return it != keys.end() && it->second.downFrame == Frame();
}

bool GetKeyUp(const std::string& name) {
    auto& keys = State().keys;
    auto it = keys.find(name);
    return it != keys.end() && it->second.upFrame == Frame();
}

float GetAxis(const std::string& name) {
    auto& axes = State().axes;
    auto it = axes.find(name);
    // An axis value counts only in the frame in which it was applied. Without a new QueueAxis the
    // axis reads 0 again in the next frame.
    return it != axes.end() && it->second.frame == Frame() ? it->second.value : 0.0f;
}

void QueueAxis(const std::string& name, float value) {
    // Frame() is read when the closure runs, not when it is queued, so the value is stamped with
    // the frame that sees it.
    Engine::Get().QueueInput([name, value] { State().axes[name] = {value, Frame()}; });
}

bool AnyKey() {
    InputState& s = State();
    for (const auto& b : s.mouse) {
        if (b.held) {
            return true;
        }
    }
    for (const auto& [name, b] : s.keys) {
        if (b.held) {
            return true;
        }
    }
    return false;
}

void QueueMouseButton(int button, bool down) {
    if (button < 0 || button >= 3) {
        return;
    }
    Engine::Get().QueueInput([button, down] { SetButton(State().mouse[button], down); });
}

void QueueMousePosition(Vec2 screen) {
    Engine::Get().QueueInput([screen] { State().mousePosition = screen; });
}

void QueueKey(const std::string& name, bool down) {
    Engine::Get().QueueInput([name, down] { SetButton(State().keys[name], down); });
}

// Takes effect at once rather than through the queue, and applies to later touch reports; touches
// already stored are not trimmed.
void SetMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
}
bool MultiTouchEnabled() {
    return State().multiTouch;
}

void QueueTouches(std::vector<Touch> touches) {
    // The closure is mutable so that it can move its captured list out, which means it can deliver
    // the touches only once.
    Engine::Get().QueueInput([touches = std::move(touches)]() mutable { SetTouches(std::move(touches)); });
}

}  // namespace input

// ---------------------------------------------------------------- event system

namespace {
struct EventSystems {
    std::vector<Ref<EventSystem>> list;
};
std::vector<Ref<EventSystem>>& Systems() {
    return Engine::Get().Extension<EventSystems>().list;
}
}  // namespace

void EventSystem::OnCreate() {
    Systems().emplace_back(this);
}

void EventSystem::OnDestroyed() {
    std::erase_if(Systems(),
                  [this](const Ref<EventSystem>& r) { return r.Get() == nullptr || r.Get() == this; });
}

// With several event systems, the one created first among those active and enabled wins.
EventSystem* EventSystem::Current() {
    for (const Ref<EventSystem>& ref : Systems()) {
        if (EventSystem* es = ref.Get(); es != nullptr && es->IsActiveAndEnabled()) {
            return es;
        }
    }
    return nullptr;
}

void EventSystem::Press(Vec2 screen) {
    // The closure holds a handle instead of the raw pointer, so an event system destroyed before
    // the closure runs is skipped. MoveTo and Release do the same.
    Ref<EventSystem> self(this);
    Engine::Get().QueueInput([self, screen] {
        if (EventSystem* es = self.Get()) {
            es->DoPress(screen);
        }
    });
}

void EventSystem::MoveTo(Vec2 screen) {
    Ref<EventSystem> self(this);
    Engine::Get().QueueInput([self, screen] {
        if (EventSystem* es = self.Get()) {
            es->DoMove(screen);
        }
    });
}

void EventSystem::Release(Vec2 screen) {
    Ref<EventSystem> self(this);
    Engine::Get().QueueInput([self, screen] {
        if (EventSystem* es = self.Get()) {
            es->DoRelease(screen);
        }
    });
}

void EventSystem::Click(Vec2 screen) {
    Press(screen);
    Release(screen);
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    // At least one move is sent, and the last one lands on the end point. From x = 0 to x = 100 in
    // 4 steps the moves go to 25, 50, 75 and 100.
    int n = std::max(1, steps);
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        MoveTo(from + (to - from) * t);
    }
    Release(to);
}

// Collects the graphics under a screen point, topmost first. Each active canvas with an enabled
// raycaster walks its own part of the tree, and the combined hits are sorted afterwards.
std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> hits;
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (!canvas->IsActiveAndEnabled()) {
            continue;
        }
        GraphicRaycaster* raycaster = canvas->Owner()->GetComponent<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->IsActiveAndEnabled()) {
            continue;
        }
        Camera* cam = canvas->EventCamera();
        Canvas* sorting = canvas->SortingCanvas();
        int layer = sorting_layers::Value(sorting->SortingLayerName());
        int order = sorting->SortingOrder();
        int depth = 0;
        // Graphics whose nearest canvas is this one, in drawing order.
        struct Walk {
            static void Run(SceneObject& o, bool top, Canvas* canvas, Camera* cam, Vec2 screen, int layer,
                            int order, int& depth, std::vector<RaycastResult>& hits) {
                if (!o.ActiveInHierarchy()) {
                    return;
                }
                // A nested active canvas is left to its own pass of the outer loop; entering it
                // here would report its graphics twice. It follows that a nested canvas needs its
                // own GraphicRaycaster to be hit. The top object is exempt, as it carries the
                // canvas being walked.
                if (!top) {
                    if (auto* nested = o.GetComponent<Canvas>();
                        nested != nullptr && nested->IsActiveAndEnabled()) {
                        return;
                    }
                }
                for (Graphic* g : o.GetComponents<Graphic>()) {
                    // Counted before the filters, so depth is the position in drawing order even
                    // when earlier graphics are disabled or not raycast targets. Parents come
                    // before children and earlier siblings before later ones.
                    ++depth;
                    if (!g->IsActiveAndEnabled() || !g->raycastTarget) {
                        continue;
                    }
                    RectTransform& rt = g->GetRectTransform();
                    if (!rect_util::RectangleContainsScreenPoint(rt, screen, cam) ||
                        !CanvasGroup::BlocksRaycasts(&o) || !g->IsRaycastLocationValid(screen, cam)) {
                        continue;
                    }
                    RaycastResult r;
                    r.gameObject = &o;
                    r.graphic = g;
                    r.eventCamera = cam;
                    r.screenPosition = screen;
                    r.worldPosition = rect_util::ScreenPointToWorldPointInRectangle(rt, screen, cam)
                                          .value_or(rt.GetTransform().Position());
                    r.sortingLayer = layer;
                    r.sortingOrder = order;
                    r.depth = depth;
                    hits.push_back(r);
                }
                Transform& t = o.GetTransform();
                for (int i = 0; i < t.ChildCount(); ++i) {
                    Run(t.Child(i)->Owner(), false, canvas, cam, screen, layer, order, depth, hits);
                }
            }
        };
        Walk::Run(*canvas->Owner(), true, canvas, cam, screen, layer, order, depth, hits);
    }
    // Higher layer, then higher order, then greater depth comes first, so the front entry is what
    // the user sees on top. The stable sort keeps full ties in canvas order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingLayer != b.sortingLayer) {
            return a.sortingLayer > b.sortingLayer;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        return a.depth > b.depth;
    });
    return hits;
}

void EventSystem::UpdatePosition(Vec2 screen) {
    // The delta has to be taken before the position is overwritten: moving from (10, 10) to (15,
    // 10) gives (5, 0).
    m_pointer.delta = screen - m_pointer.position;
    m_pointer.position = screen;
    std::vector<RaycastResult> hits = RaycastAll(screen);
    m_pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Set again because an empty result has no screen position of its own.
    m_pointer.pointerCurrentRaycast.screenPosition = screen;
    InputState& s = State();
    // Keeps input::MousePosition in step with the simulated pointer.
    s.mousePosition = screen;
}

// Moves the hover from the object last entered to the target, sending exit and enter events only
// to objects whose state changes. With C under B under A, and D also under A, going from C to D
// exits C and B and enters D, while A hears nothing.
void EventSystem::EnterAndExit(SceneObject* target) {
    PointerEventData& e = m_pointer;
    SceneObject* current = e.pointerEnter.Get();
    // Without a target, or when the last entered object is gone, everything still in the hovered
    // list is exited. With a target, its whole ancestor chain is then entered afresh.
    if (target == nullptr || current == nullptr) {
        // Iterates over a copy, since a handler may cause the list itself to change.
        std::vector<Ref<SceneObject>> hovered = e.hovered;
        for (const Ref<SceneObject>& h : hovered) {
            execute_events::Execute<IPointerExitHandler>(h.Get(), e, &IPointerExitHandler::OnPointerExit);
        }
        e.hovered.clear();
        e.pointerEnter = nullptr;
        if (target == nullptr) {
            return;
        }
        current = nullptr;
    }
    if (current == target) {
        return;
    }
    // The nearest object that is an ancestor (or self) of both.
    SceneObject* common = nullptr;
    if (current != nullptr) {
        for (Transform* t = &target->GetTransform(); t != nullptr && common == nullptr; t = t->Parent()) {
            for (Transform* u = &current->GetTransform(); u != nullptr; u = u->Parent()) {
                if (u == t) {
                    common = &t->Owner();
                    break;
                }
            }
        }
        // Exits run from the innermost object outwards and stop below the common ancestor. Without
        // one, the walk goes up to the top of the tree.
        for (Transform* t = &current->GetTransform(); t != nullptr && &t->Owner() != common;
             t = t->Parent()) {
            SceneObject* o = &t->Owner();
            execute_events::Execute<IPointerExitHandler>(o, e, &IPointerExitHandler::OnPointerExit);
            std::erase_if(e.hovered, [o](const Ref<SceneObject>& h) { return h.Get() == o || h == nullptr; });
        }
    }
    e.pointerEnter = target;
    // The chain is gathered before any enter handler runs, so a handler that reparents objects
    // does not change who gets the event.
    std::vector<SceneObject*> chain;
    for (Transform* t = &target->GetTransform(); t != nullptr && &t->Owner() != common; t = t->Parent()) {
        chain.push_back(&t->Owner());
    }
    for (SceneObject* o : chain) {
        execute_events::Execute<IPointerEnterHandler>(o, e, &IPointerEnterHandler::OnPointerEnter);
        e.hovered.emplace_back(o);
    }
}

void EventSystem::DoPress(Vec2 screen) {
    using namespace execute_events;
    PointerEventData& e = m_pointer;
    if (!m_pressed) {
        e.position = screen;
    }
    UpdatePosition(screen);
    // A press carries no movement, whatever position came before it.
    e.delta = {};
    m_pressed = true;
    SetButton(State().mouse[0], true);
    SetTouches({Touch{0, screen, {}, TouchPhase::Began}});
    SceneObject* hit = e.pointerCurrentRaycast.gameObject.Get();
    e.eligibleForClick = true;
    e.dragging = false;
    // Restored for each press, so a change made during one gesture does not carry over to the
    // next.
    e.useDragThreshold = true;
    e.pressPosition = screen;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    EnterAndExit(hit);
    SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, e, &IPointerDownHandler::OnPointerDown);
    // When nothing handled the pointer-down, the click handler takes the press instead. DoRelease
    // compares the pressed object with the click handler, so an object that handles only clicks
    // could not be clicked without this.
    if (pressed == nullptr) {
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    }
    float now = static_cast<float>(Engine::Get().RealtimeSinceStartup());
    // Must run before SetPointerPress, which replaces the last press. The time is measured from
    // the previous press: presses on one object at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3, and
    // another at 1.8 starts again at 1.
    if (pressed != nullptr && pressed == e.LastPress() && now - e.clickTime < 0.3f) {
        ++e.clickCount;
    } else {
        e.clickCount = 1;
    }
    e.clickTime = now;
    e.SetPointerPress(pressed);
    e.rawPointerPress = hit;
    // The drag handler is looked up now but gets no drag events until DoMove sees enough movement.
    e.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (SceneObject* drag = e.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(drag, e,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void EventSystem::DoMove(Vec2 screen) {
    using namespace execute_events;
    PointerEventData& e = m_pointer;
    UpdatePosition(screen);
    if (m_pressed) {
        SetTouches({Touch{0, screen, e.delta, TouchPhase::Moved}});
    }
    // Hover follows the pointer even when no button is pressed; the drag logic below needs a
    // press.
    EnterAndExit(e.pointerCurrentRaycast.gameObject.Get());
    SceneObject* drag = e.pointerDrag.Get();
    if (!m_pressed || drag == nullptr) {
        return;
    }
    if (!e.dragging) {
        Vec2 moved = e.position - e.pressPosition;
        // Compares squares to avoid a square root. With dragThreshold 10, a move of (6, 8) from
        // the press point gives 100 and starts the drag. Distance is taken from the press point,
        // so several small moves add up.
        if (!e.useDragThreshold || moved.SqrMagnitude() >= dragThreshold * dragThreshold) {
            Execute<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
            e.dragging = true;
        }
    }
    if (e.dragging) {
        // The drag belongs to another object than the press, as with a button inside a scrolling
        // list. The pressed object gets its pointer-up and loses the click; the event must go out
        // before the press is cleared. If one object holds both, it keeps the press.
        if (e.PointerPress() != nullptr && e.PointerPress() != e.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(e.PointerPress(), e, &IPointerUpHandler::OnPointerUp);
            e.eligibleForClick = false;
            e.SetPointerPress(nullptr);
            e.rawPointerPress = nullptr;
        }
        // Read again because the handlers above may have destroyed the dragged object.
        if (SceneObject* target = e.pointerDrag.Get()) {
            Execute<IDragHandler>(target, e, &IDragHandler::OnDrag);
        }
    }
}

void EventSystem::DoRelease(Vec2 screen) {
    using namespace execute_events;
    PointerEventData& e = m_pointer;
    UpdatePosition(screen);
    SetButton(State().mouse[0], false);
    SetTouches({Touch{0, screen, e.delta, TouchPhase::Ended}});
    SceneObject* hit = e.pointerCurrentRaycast.gameObject.Get();
    // Pointer-up goes to the object that took the press, even if the pointer has since left it.
    if (e.PointerPress() != nullptr) {
        Execute<IPointerUpHandler>(e.PointerPress(), e, &IPointerUpHandler::OnPointerUp);
    }
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the pressed object to be the click handler under the release point too, so
    // sliding off to another button gives none. A drop is tried only when there was no click.
    if (e.PointerPress() != nullptr && e.PointerPress() == clickHandler && e.eligibleForClick) {
        Execute<IPointerClickHandler>(e.PointerPress(), e, &IPointerClickHandler::OnPointerClick);
    } else if (e.pointerDrag.Get() != nullptr && e.dragging) {
        ExecuteHierarchy<IDropHandler>(hit, e, &IDropHandler::OnDrop);
    }
    e.eligibleForClick = false;
    // Clearing the press also records it as the last press for the next click count.
    e.SetPointerPress(nullptr);
    e.rawPointerPress = nullptr;
    // End-drag comes after the drop, and pointerDrag and dragging are cleared only afterwards, so
    // both handlers run while the event still describes the drag.
    if (SceneObject* drag = e.pointerDrag.Get(); drag != nullptr && e.dragging) {
        Execute<IEndDragHandler>(drag, e, &IEndDragHandler::OnEndDrag);
    }
    e.dragging = false;
    e.pointerDrag = nullptr;
    m_pressed = false;
    // A finger leaves nothing hovering once it is lifted, while a mouse pointer stays over what it
    // hit.
    if (touchExitOnRelease) {
        EnterAndExit(nullptr);
    } else {
        EnterAndExit(hit);
    }
}

}  // namespace farsail::engine::ui
