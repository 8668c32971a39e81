/*
 * Tests a scrolling list that shows many entries with a small ring of reused item objects.
 * InitItems lays out a position for every entry in allItemPos, creates objects for those near the
 * view, and calls a show function to fill them. Scrolling or jumping then moves objects from one
 * end of the ring to the other and refills them, with FirstIndex and LastIndex naming the entries
 * shown and FirstItemIndex and LastItemIndex the ring slots holding them. The fixture's show
 * function counts fills per entry, which lets the tests tell a needed refill from a wasted one.
 * Jumps, smooth moves, clicks and load-more reach the caller through callbacks, some at once and
 * some on arrival.
 */
#include "ui/widgets/LoopScroll.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MemoryBundles.h"
#include "ui/EventTriggerListener.h"
#include "ui/widgets/WidgetFixture.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec4;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;

// The fixture keeps the content of the latest list and one fill counter. A test with two lists
// sees both counted together, and its content pointer moves to the second.
class LoopScrollTest : public farsail::testing::WidgetFixture {
protected:
    // A view of the given size and pivot in the middle of the canvas, its content and a
    // 100 x 100 template.
    LoopScroll& Build(BeginDir dir, Vec2 viewSize = {500, 300}, Vec2 pivot = {0.5f, 0.5f},
                      Vec2 tplSize = {100, 100}) {
        RectTransform& view = Element("list", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, viewSize);
        // The template has to exist under the content before InitItems runs, because the list
        // takes its item object and default size from there.
        content = &Element("content", Obj(view), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
        Element("tpl", Obj(*content), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, tplSize);
        LoopScroll* list = Obj(view)->AddComponent<LoopScroll>();
        list->beginDir = dir;
        return *list;
    }
    // The show function: names the item and counts fills per entry.
    LoopScroll::ShowItems Show(LoopScroll& list) {
        // The list also calls this just to learn an entry's size, with onlySize set or without an
        // item. Such calls must neither rename anything nor count as a fill. The list is captured
        // by reference, so it has to outlive the function.
        return [this, &list](Transform* item, int32_t index, bool onlySize) {
            if (!onlySize && item != nullptr) {
                // Refills and the checks below identify an entry by the object's name, so a show
                // function that skips this would leave a stale number on a reused object.
                LoopScroll::NameWithIndex(*item, index);
                ++fills[index];
            }
            return list.ItemDefaultSize();
        };
    }
    static Vec2 PosOf(const LoopScroll& list, int32_t entry) {
        RectTransform* item = list.FindItem(entry);
        // An entry without an object gives a position far outside any layout, so a comparison
        // fails clearly instead of dereferencing null.
        return item != nullptr ? item->AnchoredPosition() : Vec2{-1e6f, -1e6f};
    }
    // Names come in ring order, which matches entry order only while the front of the ring is slot
    // 0. Hidden objects are left out.
    static std::vector<std::string> ShownNames(const LoopScroll& list) {
        std::vector<std::string> names;
        for (const auto& ref : list.items) {
            if (ref->Owner()->ActiveSelf()) {
                names.push_back(ref->Owner()->Name());
            }
        }
        return names;
    }
    // The ring in order from its front object shows FirstIndex, FirstIndex + 1, ... at their positions.
    static void ExpectRingInOrder(const LoopScroll& list) {
        const auto n = static_cast<int32_t>(list.items.size());
        // The back slot sits just before the front one, wrapping at the end: with 7 objects and
        // the front at slot 2, the back is (2 + 6) % 7 = 1.
        ASSERT_EQ(list.LastItemIndex, (list.FirstItemIndex + n - 1) % n);
        for (int32_t j = 0; j < n; ++j) {
            RectTransform* item = list.items[static_cast<size_t>((list.FirstItemIndex + j) % n)].Get();
            const int32_t entry = list.FirstIndex + j;
            EXPECT_EQ(item->Owner()->Name(), std::to_string(entry));
            ExpectNear(item->AnchoredPosition(), list.allItemPos[static_cast<size_t>(entry)]);
        }
    }
    static int Shown(const LoopScroll& list) { return static_cast<int>(ShownNames(list).size()); }
    // Runs the item's click handler directly, so a tap needs neither a pointer event nor a frame.
    static void Tap(RectTransform* item) {
        EventTriggerListener* l = item->Owner()->GetComponent<EventTriggerListener>();
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->onClick);
        l->onClick(item->Owner());
    }
    int TotalFills() const {
        int n = 0;
        for (const auto& [entry, count] : fills) {
            n += count;
        }
        return n;
    }

    RectTransform* content = nullptr;
    std::map<int32_t, int> fills;
};

// A width of 500 holds five cells of 100, so 30 entries make six rows, 600 deep. Positions are
// cell centres measured from the top left corner, hence 50 and -50 for the first.
TEST_F(LoopScrollTest, TopLeftGridRowsAndObjectCount) {
    LoopScroll& list = Build(BeginDir::TopLeft);
    list.InitItems(30, Show(list));
    EXPECT_EQ(list.movement, Movement::Vertical);
    ASSERT_EQ(list.allItemPos.size(), 30u);
    const float xs[] = {50, 150, 250, 350, 450};
    for (int i = 0; i < 5; ++i) {
        ExpectNear(list.allItemPos[static_cast<size_t>(i)], {xs[i], -50});
    }
    ExpectNear(list.allItemPos[5], {50, -150});
    EXPECT_EQ(list.OneLen, 5);
    EXPECT_EQ(list.OutLen, 10);
    // Three rows fit the 300-high view; entry 15 is the first to stick out, and OutLen + 1
    // entries after it still get objects.
    EXPECT_EQ(list.items.size(), 27u);
    // 15 + 11 = 26 is the last entry with an object, which makes 27 objects counted from 0.
    EXPECT_EQ(list.LastIndex, 26);
    EXPECT_EQ(list.LastItemIndex, 26);
    EXPECT_TRUE(list.IsOut);
    ExpectNear(PosOf(list, 26), list.allItemPos[26]);
    EXPECT_EQ(fills.size(), 27u);
    // Content: the view's width by the rows' depth; the range spans the overflow.
    ExpectNear(content->SizeDelta(), {500, 600});
    const Vec4 range = list.RectRange();
    // The content is 600 deep and the view 300, so it can travel 300.
    EXPECT_FLOAT_EQ(range.z, -300);
    EXPECT_FLOAT_EQ(range.w, 0);
}

// Corner directions fill a row of five and then wrap, so entry 5 starts the second row. The middle
// directions keep a single line, where entry 5 just continues it. With a gap of 10 the pitch is
// 110 and the first centre lies at 45, half a gap closer to the edge than 50.
TEST_F(LoopScrollTest, PlacementPerDirection) {
    struct Case {
        BeginDir dir;
        Vec2 pivot;  // the view's, at the direction's anchor corner
        Vec2 space;
        std::vector<Vec2> first;  // entries 0, 1, 4 and 5
    };
    const std::vector<Case> cases = {
        {BeginDir::TopLeft, {0, 1}, {}, {{50, -50}, {150, -50}, {450, -50}, {50, -150}}},
        {BeginDir::TopRight, {1, 1}, {}, {{-50, -50}, {-150, -50}, {-450, -50}, {-50, -150}}},
        {BeginDir::DownLeft, {0, 0}, {}, {{50, 50}, {150, 50}, {450, 50}, {50, 150}}},
        {BeginDir::DownRight, {1, 0}, {}, {{-50, 50}, {-150, 50}, {-450, 50}, {-50, 150}}},
        {BeginDir::TopMiddle, {0.5f, 1}, {0, 10}, {{0, -45}, {0, -155}, {0, -485}, {0, -595}}},
        {BeginDir::DownMiddle, {0.5f, 0}, {0, 10}, {{0, 45}, {0, 155}, {0, 485}, {0, 595}}},
        {BeginDir::MiddleLeft, {0, 0.5f}, {}, {{50, 0}, {150, 0}, {450, 0}, {550, 0}}},
        {BeginDir::MiddleRight, {1, 0.5f}, {}, {{-50, 0}, {-150, 0}, {-450, 0}, {-550, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        LoopScroll& list = Build(c.dir, {500, 300}, c.pivot);
        list.space = c.space;
        list.InitItems(12, Show(list));
        ASSERT_EQ(list.allItemPos.size(), 12u);
        const size_t at[] = {0, 1, 4, 5};
        for (size_t k = 0; k < 4; ++k) {
            ExpectNear(list.allItemPos[at[k]], c.first[k]);
        }
        // Each case builds its own list; removing it here keeps the lists from piling up on the
        // shared canvas.
        engine.DestroyImmediate(list.Owner());
    }
}

// Five columns rarely fill the width exactly, and the two flags choose how the remainder r is
// spread. The widened gap is written back into the list's own space field, so that field is
// checked along with the first column.
TEST_F(LoopScrollTest, GridCentringVariants) {
    struct Case {
        bool modify;
        bool bag;
        float width;
        float space;
        float spaceAfter;
        float firstX;  // entry 0
    };
    const std::vector<Case> cases = {
        // r = 30 of a pitch of 100: the first column moves by r / 2.
        {true, false, 530, 0, 0, 65},
        // r = 77 of 103 with four gaps: the gap grows by 17, the rest of 71 / 4 halves to 1.
        {true, false, 592, 3, 20, 51},
        {false, true, 592, 3, 20, 68.5f},
        {false, true, 530, 0, 0, 65},
        // r = 2 is not above the gap of 3: the bag variant begins at 0.
        {false, true, 517, 3, 3, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        LoopScroll& list = Build(BeginDir::TopLeft, {c.width, 300}, {0, 1});
        list.isModify = c.modify;
        list.isModifyBag = c.bag;
        list.space = {c.space, 0};
        list.InitItems(3, Show(list));
        EXPECT_FLOAT_EQ(list.space.x, c.spaceAfter);
        EXPECT_FLOAT_EQ(list.allItemPos[0].x, c.firstX);
        engine.DestroyImmediate(list.Owner());
    }
}

// Objects beyond the new count are deactivated, not destroyed. A later large fill can therefore
// take them back without creating new ones, and the count stays at 27 throughout.
TEST_F(LoopScrollTest, SmallerRefillHidesObjectsThatStayInTheRing) {
    LoopScroll& list = Build(BeginDir::TopLeft);
    list.InitItems(30, Show(list));
    ASSERT_EQ(list.items.size(), 27u);
    list.InitItems(3, Show(list));
    EXPECT_EQ(list.items.size(), 27u);
    EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(list.IsOut);
    EXPECT_EQ(list.LastItemIndex, 26) << "the ring keeps every object";
    list.InitItems(30, Show(list));
    EXPECT_EQ(list.items.size(), 27u) << "the hidden objects are reused";
    EXPECT_EQ(Shown(list), 27);
}

// An empty list still has a defined range, built from BeginPos, the centre of the first cell at
// {50, -50}. A negative count is treated as zero and logged with its value.
TEST_F(LoopScrollTest, EmptyAndNegativeCounts) {
    LoopScroll& list = Build(BeginDir::TopLeft);
    list.InitItems(0, Show(list));
    EXPECT_EQ(list.items.size(), 0u);
    const Vec4 r = list.RectRange();
    EXPECT_EQ(r, (Vec4{0, list.BeginPos.x, -list.BeginPos.y, 0}));
    EXPECT_FLOAT_EQ(r.y, 50);
    EXPECT_FLOAT_EQ(r.z, 50);
    ExpectNear(content->SizeDelta(), {500, 0});

    list.InitItems(4, Show(list));
    EXPECT_EQ(Shown(list), 4);
    // Starts from an empty log so that the error found below belongs to the negative count.
    log.Clear();
    list.InitItems(-2, Show(list));
    EXPECT_EQ(list.MaxLen, 0);
    EXPECT_EQ(Shown(list), 0);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "-2"));
}

// A slow fill places its first entry at once and one more in each following frame. Starting
// another fill has to cancel the pending one, or both would add entries and both finish callbacks
// would run.
TEST_F(LoopScrollTest, SecondSlowFillInTheSameFrameReplacesTheFirst) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    list.isSlow = true;
    int first = 0;
    int second = 0;
    // The last argument is the callback run when the fill has finished.
    list.InitItems(6, Show(list), nullptr, {}, nullptr, nullptr, [&] { ++first; });
    EXPECT_EQ(list.allItemPos.size(), 1u) << "one entry per frame";
    list.InitItems(6, Show(list), nullptr, {}, nullptr, nullptr, [&] { ++second; });
    RunFrames(2);
    // One entry from the call itself and two from the two frames. A surviving first fill would
    // have pushed the count higher.
    EXPECT_EQ(list.allItemPos.size(), 3u);
    RunFrames(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(list.allItemPos.size(), 6u);
    // A pending continuation does nothing once the list is gone.
    list.InitItems(6, Show(list));
    engine.DestroyImmediate(list.Owner());
    // Nothing is compared here: the check is that running the frames after the list is destroyed
    // does no harm.
    RunFrames(2);
}

// Three entries fit the view, entry 3 sticks out and three more follow it, so seven objects serve
// 20 entries. A move takes the object at the front, fills it for the entry after the last and puts
// it at the back, or does the reverse on the way back.
TEST_F(LoopScrollTest, RingRecyclesOneRowPerFrameBothWays) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    list.InitItems(20, Show(list));
    ASSERT_EQ(list.items.size(), 7u);
    // Drops the fills of the first layout so that the counts below are those of recycled objects.
    fills.clear();
    // The content moved 260 up: entries 0 and 1 lie wholly above the view.
    content->SetAnchoredPosition({0, 260});
    // The content was placed by hand, so the list is given the same target and the two agree.
    list.TargetPos({0, 260});
    list.moveState(MoveDir::downToUp);
    RunFrames(1);
    EXPECT_EQ(list.FirstIndex, 1) << "one move per frame (OneLen 1)";
    EXPECT_EQ(list.LastIndex, 7);
    EXPECT_EQ(list.LastItemIndex, 0) << "the back index wrapped";
    for (int i = 0; i < 3; ++i) {
        list.moveState(MoveDir::downToUp);
        RunFrames(1);
    }
    // Four requests were made but only two objects moved: entry 2 spans 200 to 300 and is still
    // partly visible at 260, so it must keep its object.
    EXPECT_EQ(list.FirstIndex, 2);
    EXPECT_EQ(list.LastIndex, 8);
    EXPECT_EQ(fills, (std::map<int32_t, int>{{7, 1}, {8, 1}}));
    for (int32_t e = 2; e <= 8; ++e) {
        ExpectNear(PosOf(list, e), list.allItemPos[static_cast<size_t>(e)]);
    }

    // Back near the start (at 0 the content rests on its edge, where the move back
    // stops every motion).
    content->SetAnchoredPosition({0, 1});
    list.TargetPos({0, 1});
    for (int i = 0; i < 3; ++i) {
        list.moveState(MoveDir::upToDown);
        RunFrames(1);
    }
    // Two of the three requests moved an object; the front is then at entry 0 and has nothing
    // before it to show.
    EXPECT_EQ(list.FirstIndex, 0);
    EXPECT_EQ(list.LastIndex, 6);
    EXPECT_EQ(list.FirstItemIndex, 0);
    EXPECT_EQ(list.LastItemIndex, 6) << "the back index wrapped below 0";
    EXPECT_EQ(fills[1], 1);
    EXPECT_EQ(fills[0], 1);
}

TEST_F(LoopScrollTest, LoadMoreRunsOnceAfterTheSpringBack) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    int loads = 0;
    bool springing = false;
    list.InitItems(20, Show(list), nullptr, {}, [&] {
        ++loads;
        // Records whether the list was already springing back when the callback ran.
        springing = list.isForceMoving;
    });
    PointerEventData e;
    list.OnPointerDown(e);
    list.OnBeginDrag(e);
    e.delta = {0, -20};
    for (int i = 0; i < 8; ++i) {
        list.OnDrag(e);
        RunFrames(1);
    }
    ASSERT_LT(content->AnchoredPosition().y, 0) << "dragged beyond the top";
    list.OnEndDrag(e);
    // The callback runs on release, while the content is still on its way back. It does not wait
    // for the spring to finish, and the second it takes must not trigger another load.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(springing);
    RunFor(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    EXPECT_EQ(loads, 1);

    list.OnBeginDrag(e);
    e.delta = {0, 20};
    for (int i = 0; i < 5; ++i) {
        list.OnDrag(e);
        RunFrames(1);
    }
    // This drag goes the other way and is released within the range, so there is no overshoot to
    // load for.
    list.OnEndDrag(e);
    EXPECT_EQ(loads, 1) << "ended inside the range";
}

// Item objects are reused between fills, so their click handlers must look up the list's current
// callback and not keep the one from the fill that created them.
TEST_F(LoopScrollTest, TapsCallTheCallbacksHeldAtTapTime) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    std::vector<std::string> taps;
    list.InitItems(5, Show(list), [&](SceneObject* go) { taps.push_back("a" + go->Name()); });
    Tap(list.FindItem(1));
    list.InitItems(5, Show(list), [&](SceneObject* go) { taps.push_back("b" + go->Name()); });
    Tap(list.FindItem(2));
    list.InitItems(5, Show(list));
    Tap(list.FindItem(3));  // the current fill left the callback unset
    // The third tap adds nothing, since the last fill passed no callback and the earlier one is
    // not kept.
    EXPECT_EQ(taps, (std::vector<std::string>{"a1", "b2"}));

    // With both callbacks only the change handler runs, told the previous selection.
    LoopScroll& both = Build(BeginDir::TopMiddle);
    std::vector<std::string> changes;
    both.InitItems(
        5, Show(both), [&](SceneObject*) { changes.push_back("click"); }, {}, nullptr,
        [&](SceneObject* go, SceneObject* last) {
            changes.push_back(go->Name() + "<" + (last ? last->Name() : "-"));
        });
    Tap(both.FindItem(0));
    Tap(both.FindItem(4));
    // A first selection has no previous object, so the handler gets null and the test writes a
    // dash. The click callback stays silent because a change handler is present.
    EXPECT_EQ(changes, (std::vector<std::string>{"0<-", "4<0"}));
    both.InitItems(5, Show(both));
    EXPECT_EQ(both.LastClickItem.Get(), nullptr) << "a refill clears the selection";
}

TEST_F(LoopScrollTest, ARefillClearsTheSelection) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    std::vector<std::string> changes;
    auto change = [&](SceneObject* go, SceneObject* last) {
        changes.push_back(go->Name() + "<" + (last ? last->Name() : "-"));
    };
    list.InitItems(5, Show(list), nullptr, {}, nullptr, change);
    Tap(list.FindItem(3));
    // A new fill may put another entry on the selected object: the selection goes.
    list.InitItems(5, Show(list), nullptr, {}, nullptr, change);
    Tap(list.FindItem(1));
    // The second change reports no previous item, although entry 3 was tapped before the refill.
    EXPECT_EQ(changes, (std::vector<std::string>{"3<-", "1<-"}));
    EXPECT_EQ(list.LastClickItem.Get(), list.FindItem(1));
}

// ReSetItems learns which entry an object shows from its name. One that is not a number is logged
// and skipped while the others are still refilled: seven objects, six fills.
TEST_F(LoopScrollTest, ReSetItemsRefillsByNameAndSkipsOthers) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    list.InitItems(20, Show(list));
    fills.clear();
    list.items[2]->Owner()->SetName("x2");
    list.ReSetItems();
    EXPECT_EQ(fills.size(), 6u);
    EXPECT_EQ(fills.count(2), 0u);
    EXPECT_EQ(fills[6], 1);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "x2"));
}

// The list shares the data and reads an entry when it fills an object, so a later edit appears on
// the next refill. The count is fixed at InitItems, so an appended entry is not shown.
TEST_F(LoopScrollTest, GenericFormReadsEntriesAtFillTime) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    auto data = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c"});
    std::map<std::string, std::string> shown;
    list.InitItems<std::string>(data, [&](Transform* item, int32_t, bool, const std::string& entry) {
        // This function does not name its item, so the names used as keys here were set by the
        // list before the call.
        shown[item->Owner().Name()] = entry;
    });
    EXPECT_EQ(list.MaxLen, 3);
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"0", "a"}, {"1", "b"}, {"2", "c"}}));
    (*data)[1] = "B";
    data->push_back("d");
    list.ReSetItems();
    EXPECT_EQ(shown["1"], "B");
    EXPECT_EQ(list.MaxLen, 3) << "the count was fixed by InitItems";
    // The typed function returns no size, so a size query without an item is answered with the
    // template's 100 x 100.
    ExpectNear(list.ShowItemEvent(nullptr, 0, true), {100, 100});
}

// A template found by name takes the place of the content's own child, while a name that cannot be
// loaded leaves that child in use.
TEST_F(LoopScrollTest, NamedTemplateReplacesTheContentsOwnUnlessMissing) {
    farsail::testing::OpenBundle(
        "res/prefab/baseuiprefab/cell",
        {farsail::testing::TemplateAsset(
            "Cell",
            R"({"name": "Cell", "components": [{"type": "RectTransform", "sizeDelta": [80, 40]}]})")});
    LoopScroll& list = Build(BeginDir::TopMiddle);
    list.InitItems(3, Show(list), nullptr, "Cell");
    Transform& held = content->Owner()->GetTransform();
    ASSERT_EQ(held.ChildCount(), 4) << "the loaded template and three objects";
    // rfind with position 0 matches at the start alone, so this tests for the prefix and allows a
    // suffix on the loaded object's name.
    EXPECT_EQ(held.Child(0)->Owner().Name().rfind("Cell", 0), 0u);
    EXPECT_FALSE(held.Child(0)->Owner().ActiveSelf());
    ExpectNear(list.ItemDefaultSize(), {80, 40});
    // Cells are now 40 high, so the second centre is at -20 - 40 = -60.
    ExpectNear(list.allItemPos[1], {0, -60});

    log.Clear();
    LoopScroll& other = Build(BeginDir::TopMiddle);
    other.InitItems(3, Show(other), nullptr, "Missing");
    // The second Build moved the content pointer, so this looks at the new list and finds its
    // original template.
    EXPECT_EQ(content->Owner()->GetTransform().Child(0)->Owner().Name(), "tpl");
    EXPECT_EQ(other.items.size(), 3u);
    ExpectNear(other.ItemDefaultSize(), {100, 100});
}

// The shared token counts the stored callbacks: one reference here, one in the load-more callback
// and two in the slide callbacks make 4. Falling back to 1 shows that a destroyed list keeps none
// of them, nor anything they captured.
TEST_F(LoopScrollTest, DestroyingTheListDropsItsCallbacks) {
    auto token = std::make_shared<int>(0);
    LoopScroll& list = Build(BeginDir::TopMiddle);
    list.InitItems(3, Show(list), nullptr, {}, [token] {});
    list.SetOnSlideEvent([token] { ++*token; });
    list.SetOnSlideEvent([token] { *token += 10; });
    RunFrames(1);
    // Adding a second slide callback does not replace the first: one frame gives 1 + 10.
    EXPECT_EQ(*token, 11) << "every added slide callback runs in the late step";
    EXPECT_EQ(token.use_count(), 4);
    engine.DestroyImmediate(list.Owner());
    EXPECT_EQ(token.use_count(), 1);
}

// InitNoScroll works without a show function: the objects still get their entry numbers as names
// and still answer taps. Elastic movement is switched off.
TEST_F(LoopScrollTest, FixedRowWithoutRecycling) {
    LoopScroll& list = Build(BeginDir::TopMiddle);
    std::vector<std::string> taps;
    list.InitNoScroll(3, nullptr, [&](SceneObject* go) { taps.push_back(go->Name()); });
    EXPECT_FALSE(list.IsElastic);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(list.Owner()->GetTransform().ChildCount(), 3);
    Tap(list.items[2].Get());
    EXPECT_EQ(taps, (std::vector<std::string>{"2"}));
}

// ---------------------------------------------------------------- navigation

class LoopScrollNavigation : public LoopScrollTest {
protected:
    // A column of 100 entries in a view 600 high: objects for entries 0 to 9.
    LoopScroll& Column(int32_t entries = 100) {
        LoopScroll& list = Build(BeginDir::TopMiddle, {300, 600});
        list.InitItems(entries, Show(list));
        // Fills of the first layout are dropped, so a test counts just those its own jump causes.
        fills.clear();
        return list;
    }
};

// A target within one row of the front needs no recycling. The content moves by one entry, 100,
// and the callback receives the existing object before the call returns.
TEST_F(LoopScrollNavigation, JumpWithinOneLenMovesNothing) {
    LoopScroll& list = Column();
    ASSERT_EQ(list.items.size(), 10u);
    Transform* got = nullptr;
    list.MoveAndClickItemByIndex(1, [&](Transform* t) { got = t; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Owner().Name(), "1");
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(list.FirstIndex, 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100);
}

// Going forward the ring stops one row before the target, so entry 50 leaves FirstIndex at 49;
// going back it stops on the target itself.
TEST_F(LoopScrollNavigation, LongJumpsForwardAndBack) {
    LoopScroll& list = Column();
    Transform* got = nullptr;
    list.MoveAndClickItemByIndex(50, [&](Transform* t) { got = t; });
    EXPECT_EQ(list.FirstIndex, 49) << "49 steps: one row before the target";
    EXPECT_EQ(list.LastIndex, 58);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Owner().Name(), "50");
    // The ring turns 49 steps with 10 objects, yet each object is filled once. Entries that would
    // merely pass through on the way are not filled.
    EXPECT_EQ(fills.size(), 10u);
    for (const auto& [entry, count] : fills) {
        EXPECT_EQ(count, 1) << entry;
        EXPECT_GE(entry, 49);
        EXPECT_LE(entry, 58);
    }
    // The content moves to the target's row, 50 * 100, even though the ring starts one row
    // earlier.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 5000);
    ExpectRingInOrder(list);

    fills.clear();
    list.MoveAndClickItemByIndex(10, nullptr);
    EXPECT_EQ(list.FirstIndex, 10) << "39 steps back";
    EXPECT_EQ(fills.size(), 10u);
    EXPECT_EQ(fills.begin()->first, 10);
    ExpectRingInOrder(list);
    // Short jumps turn the ring by fewer steps than it has objects.
    for (int32_t target : {15, 12, 95, 99, 3}) {
        SCOPED_TRACE(target);
        list.MoveAndClickItemByIndex(target, nullptr);
        ExpectRingInOrder(list);
    }
    // The last target was 3, reached by going back, so the ring shows 3 to 12.
    EXPECT_EQ(list.LastIndex, 12);
}

TEST_F(LoopScrollNavigation, OutOfRangeIndexesAreRefused) {
    LoopScroll& list = Column();
    // 100 is the first index past the end, since the entries run from 0 to 99.
    for (int32_t bad : {-1, 100, 250}) {
        SCOPED_TRACE(bad);
        log.Clear();
        bool called = false;
        list.MoveAndClickItemByIndex(bad, [&](Transform*) { called = true; });
        list.MoveToIndex(bad, {}, [&](Transform*) { called = true; });
        list.ClickMoveTo(bad, true, [&](Transform*) { called = true; });
        // Two of the three calls could act later through a smooth move, so a few frames pass
        // before the checks.
        RunFrames(3);
        EXPECT_FALSE(called);
        EXPECT_FALSE(list.isForceMoving);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
        // One error for each of the three calls; a refusal logs once and leaves the callback
        // alone.
        EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), 3u);
    }
}

// A click by index runs both callbacks, click first and change second, unlike a tap, where the
// change handler runs alone. Index -1 ends up on entry 0.
TEST_F(LoopScrollNavigation, ClicksByIndexAndInView) {
    LoopScroll& list = Build(BeginDir::TopMiddle, {300, 600});
    std::vector<std::string> calls;
    list.InitItems(
        100, Show(list), [&](SceneObject* go) { calls.push_back("click" + go->Name()); }, {}, nullptr,
        [&](SceneObject* go, SceneObject* last) {
            calls.push_back(go->Name() + "<" + (last ? last->Name() : "-"));
        });
    list.ClickItemByIndex(-1);
    list.ClickItemByIndex(3);
    list.ClickItemByIndex(60);  // no object shows it: nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"click0", "0<-", "click3", "3<0"}));
    EXPECT_TRUE(log.Contains("click"));

    Transform* got = nullptr;
    list.ClickLeftOrRight(-1, true, [&](Transform* t) { got = t; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Owner().Name(), "0");
    // Entry 0 is already visible, so the callback has run before the call returns and no movement
    // was started.
    EXPECT_FALSE(list.isForceMoving) << "in view: no move";
}

TEST_F(LoopScrollNavigation, SmoothMoveAndClickMoveToCallBackOnArrival) {
    LoopScroll& list = Column();
    Transform* got = nullptr;
    list.MoveAndClickItemByIndexSmooth(4, {}, [&](Transform* t) { got = t; });
    // The callback is still pending right after the call, as a smooth move reports on arrival.
    EXPECT_EQ(got, nullptr);
    RunFrames(10);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Owner().Name(), "4");
    EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3f);

    LoopScroll& one = Build(BeginDir::TopMiddle, {300, 600});
    one.InitItems(1, Show(one));
    got = nullptr;
    // A list with one entry has nowhere to scroll, but the callback must still come.
    one.ClickMoveTo(0, false, [&](Transform* t) { got = t; });
    RunFrames(30);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Owner().Name(), "0");
}

// Filling and jumping are combined here. Done one after the other, they would fill objects for the
// start of the list and then again for the target; the counts show that each shown entry is filled
// once, for the start as well as for entry 50.
TEST_F(LoopScrollNavigation, InitItemByMoveToFillsEveryShownObjectOnce) {
    LoopScroll& list = Build(BeginDir::TopMiddle, {300, 600});
    list.InitItemByMoveTo(0, 100, Show(list));
    EXPECT_FALSE(list.isFirstMoveTo);
    EXPECT_EQ(fills.size(), 10u);
    for (const auto& [entry, count] : fills) {
        EXPECT_EQ(count, 1) << entry;
    }
    // The same list is filled a second time, now reusing its ten objects.
    fills.clear();
    list.InitItemByMoveTo(50, 100, Show(list));
    EXPECT_EQ(list.FirstIndex, 49);
    EXPECT_EQ(fills.size(), 10u);
    for (const auto& [entry, count] : fills) {
        EXPECT_EQ(count, 1) << entry;
        EXPECT_GE(entry, 49);
    }
}

TEST_F(LoopScrollNavigation, ItemPositionInTheView) {
    LoopScroll& list = Column();
    list.MoveAndClickItemByIndex(20, nullptr);
    // Entry 20 lies at -2050 in the content, which has moved up by 2000. In the view that leaves
    // -50, half an item below the top edge.
    ExpectNear(list.GetItemInScrollPos(list.FindItem(20)), {0, -50});
}

}  // namespace
