/*
 * Drives the UI event system with simulated pointer, touch and key input and checks who receives
 * which events, in what order. Targets built by the fixture carry a recording component that
 * appends to one shared log, so the order across several objects can be compared as a single list.
 * Other cases watch a scroll view, a slider and the polled input state instead. Tests feed input
 * first and then run a frame before checking results that depend on the frame step.
 */
#include "platform/engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using namespace engine::ui;

// Records every pointer event it gets, with the pointer's state at the time.
class Recorder : public engine::Copyable<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The handlers just pass a short tag to Note, so log entries read as object name, colon, tag,
    // such as "button:down".
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override {
        Note("end", e);
        // Copied here because the event data changes as the pointer goes on; a later look could
        // not tell what the value was when the drag ended.
        lastPressAtEnd = e.LastPress();
    }
    // Appends to the shared log and to this object's own list of deltas. The log pointer is used
    // without a check, so it must be set before the first event arrives. The deltas follow this
    // object's events alone, so their index matches the log only while no other object has logged
    // in between.
    void Note(const std::string& what, PointerEventData& e) {
        (*log).push_back(Owner()->Name() + ":" + what);
        deltas.push_back(e.delta);
    }
    std::vector<std::string>* log = nullptr;
    std::vector<Vec2> deltas;
    SceneObject* lastPressAtEnd = nullptr;
};

// Only handles clicks.
class ClickOnly : public engine::Copyable<ClickOnly>, public IPointerClickHandler {
public:
    // Having no drag handler is the point: a drag that starts on such an object has to be taken by
    // an ancestor.
    void OnPointerClick(PointerEventData& e) override { ++clicks; }
    int clicks = 0;
};

class EventSystemTest : public UiFixture {
protected:
    // Targets are placed in screen pixels, which works because the canvas is set up with one unit
    // per pixel.
    void SetUp() override {
        canvas = ScreenCanvas(800, 600);  // canvas units are pixels
        events = &Events();
    }
    // A raycast target whose rectangle covers screen pixels (x0, y0) - (x1, y1).
    SceneObject* Target(const std::string& name, SceneObject* parent, Vec2 min, Vec2 max) {
        // The anchored position is relative to the parent, so the parent's corner is subtracted
        // from the wanted screen position. For min (100, 100) and max (200, 150) under a canvas
        // with its corner at the origin, the offset is (100, 100) and the size 100 by 50.
        RectTransform& parentRect = *RectTransform::Of(parent);
        RectTransform& rt = Element(name, parent, {0, 0}, {0, 0}, {0, 0}, max - min);
        Vec3 corner = parentRect.GetWorldCorners()[0];
        rt.SetAnchoredPosition(min - Vec2{corner.x, corner.y} - Vec2{0, 0});
        // The graphic is what the raycast hits; the recorder only listens.
        rt.Owner()->AddComponent<Graphic>();
        auto* r = rt.Owner()->AddComponent<Recorder>();
        r->log = &log;
        return rt.Owner();
    }
    using Vec3 = engine::Vec3;

    SceneObject* canvas = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, ClickRoutesDownUpClickAndTouchExit) {
    SceneObject* button = Target("button", canvas, {100, 100}, {200, 150});
    events->Click({150, 120});
    RunFrames(1);
    // One click gives the full sequence. The exit comes last although the pointer did not move,
    // because a lifted touch no longer hovers over anything.
    EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click",
                                             "button:exit"}));
    EXPECT_EQ(events->Pointer().LastPress(), button);
    // The log keeps growing across clicks, so it is emptied to make the miss visible as an empty
    // list.
    log.clear();
    events->Click({10, 10});  // misses
    RunFrames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, TopmostTargetWinsBySortingThenDrawingOrder) {
    Target("back", canvas, {0, 0}, {400, 400});
    Target("front", canvas, {0, 0}, {400, 400});  // later sibling draws on top
    auto hits = events->RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "front");

    SceneObject* popupObj = Make("popup", canvas);
    // Anchors from (0, 0) to (1, 1) with a zero size delta make the popup fill its parent, so the
    // pixel coordinates used for its child stay the same.
    AddRect(*popupObj).SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(popupObj)->SetSizeDelta({0, 0});
    auto* popup = popupObj->AddComponent<Canvas>();
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(5);
    Target("sheet", popupObj, {0, 0}, {400, 400});
    hits = events->RaycastAll({50, 50});
    EXPECT_EQ(hits.size(), 2u);  // the nested canvas has no raycaster yet
    popupObj->AddComponent<GraphicRaycaster>();
    hits = events->RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->Name(), "sheet");
    // The group turns off hits for everything below it, which leaves the two targets of the outer
    // canvas.
    popupObj->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(events->RaycastAll({50, 50}).size(), 2u);
}

TEST_F(EventSystemTest, DragGoesToThePressedObjectWithDeltasAndNoClick) {
    SceneObject* item = Target("item", canvas, {100, 100}, {300, 300});
    Target("other", canvas, {400, 100}, {600, 300});
    events->Press({150, 150});
    events->MoveTo({155, 150});  // under the threshold: no drag yet
    events->MoveTo({170, 150});
    events->MoveTo({450, 150});  // over another object: still routed to the pressed one
    events->Release({450, 150});
    RunFrames(1);
    // Entering and leaving follow the object under the pointer, while begin, drag, up and end stay
    // with the pressed one. Within a single move, exit and enter come before the drag. No click is
    // logged, since the press turned into a drag.
    EXPECT_EQ(log,
              (std::vector<std::string>{"item:enter", "item:down", "item:begin", "item:drag", "item:exit",
                                        "other:enter", "item:drag", "item:up", "item:end", "other:exit"}));
    auto* rec = item->GetComponent<Recorder>();
    // The first four events of this object are enter, down, begin and drag, so index 3 is the
    // first drag. Its delta is measured from the previous move, 170 - 155 = 15, and not from the
    // press at 150.
    EXPECT_EQ(rec->deltas[3], (Vec2{15, 0}));   // the first drag's delta
    EXPECT_EQ(rec->deltas[4], (Vec2{280, 0}));  // exit is seen by the same record
    EXPECT_EQ(rec->lastPressAtEnd, item);
}

TEST_F(EventSystemTest, DragOnAChildWithoutDragHandlerMovesTheParentScrollView) {
    // A scroll view whose items only take clicks: the view gets the drag, the item loses its click.
    RectTransform& view = Element("view", canvas, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    view.SetAnchoredPosition({0, 0});
    Obj(view)->AddComponent<Graphic>();
    auto* scroll = Obj(view)->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Unrestricted movement and no inertia keep the content exactly where the pointer left it, so
    // the position can be compared without a spring back or further gliding.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    RectTransform& content = Element("content", Obj(view), {0, 1}, {0, 1}, {0, 1}, {200, 600});
    scroll->content = &content;
    RectTransform& cell = Element("cell", Obj(content), {0, 1}, {0, 1}, {0, 1}, {200, 100});
    Obj(cell)->AddComponent<Graphic>();
    auto* clicks = Obj(cell)->AddComponent<ClickOnly>();
    RunFrames(1);
    // The cell covers y from 100 to 200 here, the top of the 200 pixel high view, so the press
    // lands on it. The step to 170 starts the drag and the step to 210 moves the content by 210 -
    // 170 = 40.
    events->Press({100, 150});
    events->MoveTo({100, 170});
    events->MoveTo({100, 210});
    events->Release({100, 210});
    RunFrames(1);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 40);  // from where the drag began (past the threshold)
    EXPECT_EQ(clicks->clicks, 0);
    EXPECT_FALSE(scroll->Dragging());
    // The content now sits 40 higher, so the cell spans y from 140 to 240 and still lies under
    // this point. A click without movement reaches it again.
    events->Click({100, 150});
    RunFrames(1);
    EXPECT_EQ(clicks->clicks, 1);
}

TEST_F(EventSystemTest, SliderDragRaisesValueChangedAndListenersCanForwardHandlers) {
    RectTransform& area = Element("slider", canvas, {0, 0}, {0, 0}, {0, 0}, {200, 20});
    area.SetAnchoredPosition({100, 100});
    Obj(area)->AddComponent<Graphic>();
    auto* slider = Obj(area)->AddComponent<Slider>();
    slider->handleRect = &Element("handle", Obj(area), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0});
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    RunFrames(1);
    events->Press({150, 110});  // a quarter along
    events->MoveTo({250, 110});
    events->Release({250, 110});
    RunFrames(1);
    // The slider spans x from 100 to 300, so 150 gives 50 / 200 = 0.25 and 250 gives 150 / 200 =
    // 0.75. The release at the same place raises no further change.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f}));

    // Not interactable: the pointer moves nothing, code still does.
    slider->interactable = false;
    // This press would give 0.25 while the slider stands at 0.75, so a pointer that still worked
    // would show up in the list.
    events->Press({150, 110});
    events->MoveTo({200, 110});
    events->Release({200, 110});
    RunFrames(1);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f}));
    slider->SetValue(0.5f);
    // Checked without running a frame: the listener is called before SetValue returns.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 0.5f}));
    values.clear();

    // A listener hands a drag to another object's handlers directly.
    SceneObject* target = Target("target", canvas, {500, 500}, {520, 520});
    PointerEventData forwarded;
    forwarded.delta = {3, 4};
    // Both ways of forwarding bypass the raycast and the frame step, so the target needs neither a
    // press nor a pointer over it. The log holds just these two entries because the slider has no
    // recorder.
    execute_events::Execute<IDragHandler>(target, forwarded, &IDragHandler::OnDrag);
    target->GetComponent<Recorder>()->OnBeginDrag(forwarded);
    EXPECT_EQ(log, (std::vector<std::string>{"target:drag", "target:begin"}));
}

TEST_F(EventSystemTest, PolledPointerTouchesAndKeys) {
    Target("pad", canvas, {0, 0}, {800, 600});
    events->Press({10, 20});
    RunFrames(1);
    // The down flag holds for the frame that takes in the press, while the held flag stays set
    // until the release.
    EXPECT_TRUE(input::GetMouseButtonDown(0));
    EXPECT_TRUE(input::GetMouseButton(0));
    EXPECT_EQ(input::MousePosition(), (Vec2{10, 20}));
    ASSERT_EQ(input::TouchCount(), 1);
    EXPECT_EQ(input::GetTouch(0).phase, TouchPhase::Began);
    events->MoveTo({30, 25});
    RunFrames(1);
    EXPECT_FALSE(input::GetMouseButtonDown(0));
    // The touch delta is the movement since the last frame: (30 - 10, 25 - 20) = (20, 5). A frame
    // without movement then reports Stationary and a zero delta.
    EXPECT_EQ(input::GetTouch(0).deltaPosition, (Vec2{20, 5}));
    EXPECT_EQ(input::GetTouch(0).phase, TouchPhase::Moved);
    RunFrames(1);
    EXPECT_EQ(input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    events->Release({30, 25});
    RunFrames(1);
    EXPECT_TRUE(input::GetMouseButtonUp(0));
    EXPECT_EQ(input::TouchCount(), 1);  // the ending touch is seen for its frame
    RunFrames(1);
    EXPECT_EQ(input::TouchCount(), 0);

    input::QueueTouches(
        {Touch{0, {1, 1}, {0, 0}, TouchPhase::Began}, Touch{1, {5, 5}, {0, 0}, TouchPhase::Began}});
    RunFrames(1);
    EXPECT_EQ(input::TouchCount(), 2);
    input::SetMultiTouchEnabled(false);
    input::QueueTouches(
        {Touch{0, {1, 1}, {0, 0}, TouchPhase::Moved}, Touch{1, {5, 5}, {0, 0}, TouchPhase::Moved}});
    RunFrames(1);
    // Two touches are queued again, but with multi-touch off only one is reported.
    EXPECT_EQ(input::TouchCount(), 1);
    input::QueueKey("escape", true);
    EXPECT_FALSE(input::GetKey("escape"));  // queued for the next input phase
    RunFrames(1);
    EXPECT_TRUE(input::GetKeyDown("escape"));
    EXPECT_TRUE(input::AnyKey());
    RunFrames(1);
    // The down flag lasts one frame, though the key is still held.
    EXPECT_FALSE(input::GetKeyDown("escape"));
    EXPECT_TRUE(input::GetKey("escape"));
    input::QueueKey("escape", false);
    RunFrames(1);
    EXPECT_TRUE(input::GetKeyUp("escape"));
    EXPECT_FALSE(input::GetKey("escape"));
}

}  // namespace
}  // namespace farsail::testing
