/*
 * Drives the TranTool helpers that fill a grid with item elements, and those that clone, move,
 * clear and walk scene elements. A grid call reuses the children present, clones the first one or
 * a loaded template for the rest, and hides the surplus instead of destroying it. The tests
 * therefore call it repeatedly on one grid and compare child names, with `-` marking hidden ones.
 * Builds that yield go on over later frames on the GameMono host, so those tests advance the
 * engine clock and count how often the end callback ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "common/UiFixture.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/GameTools.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

// Gives the tests short ways to build a grid and to print its state as one string. Names are
// printed in child order, so a single comparison covers order, renaming, visibility and count.
class TranToolChildren : public farsail::testing::UiFixture {
protected:
    // A grid element holding interface children with these names.
    Transform* Grid(const std::vector<std::string>& names) {
        SceneObject* grid = Obj(Element("grid", nullptr));
        for (const std::string& n : names) {
            Element(n, grid);
        }
        return &grid->GetTransform();
    }
    static std::string Names(const Transform* grid) {
        std::string s;
        for (int i = 0; i < grid->ChildCount(); ++i) {
            const SceneObject& c = grid->Child(i)->Owner();
            s += (s.empty() ? "" : " ") + c.Name() + (c.ActiveSelf() ? "" : "-");
        }
        return s;
    }
    static std::string Names(const std::vector<Transform*>& items) {
        std::string s;
        for (const Transform* t : items) {
            s += (s.empty() ? "" : " ") + t->Owner().Name();
        }
        return s;
    }
    // The item template "BaseUIPrefab/Cell": an element with a child "label".
    void CellTemplate() {
        // Has to run before a call that names the template `Cell`; without an open bundle the load
        // fails and the grid falls back on its own children.
        farsail::testing::OpenBundle("res/prefab/baseuiprefab/cell",
                                     {farsail::testing::TemplateAsset(
                                         "Cell", R"({"name": "Cell", "children": [{"name": "label"}]})")});
    }
    static Vec2 Anchored(Transform* t) { return RectTransform::Of(t)->AnchoredPosition(); }
};

// Naming depends on whether clones are needed. With enough children the used ones are all named by
// index, so x, y, z asked for 2 gives `0 1 z-`. When the grid has to grow, the first child and the
// clones get their index, but the other reused children keep their names: x, y asked for 4 gives
// `0 y 2 3`.
TEST_F(TranToolChildren, ReuseAndCloneNamesItems) {
    struct Case {
        std::vector<std::string> children;
        int32_t num;
        const char* items;  // names of the returned items
        const char* grid;   // names of the grid's children, "-" for hidden
    } cases[] = {
        {{"0", "1", "2", "3", "4"}, 3, "0 1 2", "0 1 2 3- 4-"},
        {{"x", "y"}, 4, "0 y 2 3", "0 y 2 3"},
        {{"x", "y", "z"}, 2, "0 1", "0 1 z-"},
        {{"x", "y"}, 0, "", "x- y-"},
    };
    for (const Case& c : cases) {
        Transform* grid = Grid(c.children);
        std::vector<Transform*> items = TranTool::AddChilds(grid, c.num, "");
        EXPECT_EQ(Names(items), c.items);
        EXPECT_EQ(Names(grid), c.grid);
        // In the growing case the items from index 2 on are clones, and these must come out at
        // scale one.
        for (size_t i = 2; i < items.size(); ++i) {
            farsail::testing::ExpectNear(items[i]->LocalScale(), Vec3::One());
        }
    }
}

// The loaded template takes the place of the old first child, which is destroyed within the call.
// Its scale of 0.8 is handed to the new items, so a grid scaled in its layout keeps its look.
TEST_F(TranToolChildren, TemplateReplacementCarriesTheScale) {
    CellTemplate();
    Transform* grid = Grid({"old"});
    grid->Child(0)->SetLocalScale({0.8f, 0.8f, 0.8f});
    Ref<SceneObject> old(&grid->Child(0)->Owner());
    std::vector<Transform*> items = TranTool::AddChilds(grid, 3, "Cell");
    // The reference turns null when its object is destroyed, which shows the old child is gone and
    // not merely hidden.
    EXPECT_EQ(old, nullptr);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Names(grid), "0 1 2");
    for (Transform* item : items) {
        farsail::testing::ExpectNear(item->LocalScale(), {0.8f, 0.8f, 0.8f});
        EXPECT_NE(item->Find("label"), nullptr);
    }

    // An empty grid simply receives the template.
    Transform* empty = Grid({});
    EXPECT_EQ(Names(TranTool::AddChilds(empty, 2, "Cell")), "0 1");
    farsail::testing::ExpectNear(empty->Child(1)->LocalScale(), Vec3::One());
}

// A template put in on each refresh would make the grid grow by one child per call. The count must
// stay at 4 through three equal calls, and asking for fewer afterwards hides the last two.
TEST_F(TranToolChildren, RefreshingAFilledGridAddsNoTemplateChild) {
    CellTemplate();
    Transform* grid = Grid({});
    for (int call = 0; call < 3; ++call) {
        std::vector<Transform*> items = TranTool::AddChilds(grid, 4, "Cell");
        EXPECT_EQ(items.size(), 4u);
        EXPECT_EQ(grid->ChildCount(), 4) << "call " << call;
        EXPECT_EQ(Names(grid), "0 1 2 3");
    }
    TranTool::AddChilds(grid, 2, "Cell");
    EXPECT_EQ(Names(grid), "0 1 2- 3-");
}

TEST_F(TranToolChildren, BadGridCallsAreLoggedAndChangeNothing) {
    // A template that cannot be loaded adds nothing; the children there are reused.
    Transform* two = Grid({"x", "y"});
    // The failed load is no reason to stop here: the first child serves as the source, and the
    // third item is its clone.
    EXPECT_EQ(Names(TranTool::AddChilds(two, 3, "Missing")), "0 y 2");
    // An empty grid without template cannot grow: logged, nothing returned.
    Transform* empty = Grid({});
    log.Clear();
    EXPECT_TRUE(TranTool::AddChilds(empty, 2, "Missing").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no child"));
    // The same refusal has to hold for the overload with the count first and for the one with a
    // callback, since an empty grid gives them nothing to clone.
    EXPECT_TRUE(TranTool::AddChilds(2, empty).empty());
    EXPECT_TRUE(TranTool::AddChilds(empty, 2, [](int32_t, Transform*) {}).empty());
    EXPECT_EQ(empty->ChildCount(), 0);
    // Counts outside 0..cap.
    Transform* grid = Grid({"a", "b"});
    // The count is checked before anything is touched, so the names stay `a b`. The upper bound
    // itself is not tried here, only the value just above it.
    for (int32_t bad : {-1, GameTools::kMaxGridCells + 1}) {
        log.Clear();
        EXPECT_TRUE(TranTool::AddChilds(grid, bad, "").empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "outside")) << bad;
        EXPECT_EQ(Names(grid), "a b");
    }
    TranTool::AddChilds(nullptr, 2, "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
}

// The one-size form copies x and y of the first child to the items and sets z to 0, so 0.7 is
// lost. The explicit size works the same way and overwrites the scale of items reused from the
// call before.
TEST_F(TranToolChildren, ScaledForms) {
    Transform* grid = Grid({"a"});
    grid->Child(0)->SetLocalScale({0.5f, 0.6f, 0.7f});
    for (Transform* item : TranTool::AddChildsUseOneSize(grid, 3, "")) {
        farsail::testing::ExpectNear(item->LocalScale(), {0.5f, 0.6f, 0});
    }
    for (Transform* item : TranTool::AddChilds(grid, 2, Vec2{2, 3}, "")) {
        farsail::testing::ExpectNear(item->LocalScale(), {2, 3, 0});
    }
}

// The first child turns into a hidden source named `default` and is never handed out, so 3 items
// need 4 children. The second pass checks that a source already set aside is recognised and not
// counted as an item.
TEST_F(TranToolChildren, HiddenDefaultStaysFirst) {
    Transform* grid = Grid({"tpl"});
    for (int call = 0; call < 2; ++call) {
        std::vector<Transform*> items = TranTool::AddChildsNoUseDefault(grid, 3, "");
        ASSERT_EQ(items.size(), 3u);
        const SceneObject& first = grid->Child(0)->Owner();
        EXPECT_EQ(first.Name(), "default") << call;
        EXPECT_FALSE(first.ActiveSelf()) << call;
        for (Transform* item : items) {
            EXPECT_TRUE(item->Owner().ActiveSelf());
            EXPECT_NE(item->Owner().Name(), "default");
        }
    }
    // With a count of 0 the source and the earlier items are all hidden; none may be left showing.
    TranTool::AddChildsNoUseDefault(grid, 0, "");
    for (int i = 0; i < grid->ChildCount(); ++i) {
        EXPECT_FALSE(grid->Child(i)->Owner().ActiveSelf());
    }
}

TEST_F(TranToolChildren, CallbackForms) {
    Transform* grid = Grid({"a"});
    // Starts hidden to show that the item is already active and renamed by the time the callback
    // sees it: the first entry is `0:0+`.
    grid->Child(0)->Owner().SetActive(false);
    std::vector<std::string> seen;
    auto items = TranTool::AddChilds(grid, 3, [&](int32_t i, Transform* item) {
        seen.push_back(std::to_string(i) + ":" + item->Owner().Name() +
                       (item->Owner().ActiveSelf() ? "+" : "-"));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0:0+", "1:1+", "2:2+"}));
    seen.clear();
    std::vector<std::string> datas{"p", "q"};
    // The list sets the count and supplies the matching entry to each callback. It is one shorter
    // than the grid, so the third child is hidden.
    TranTool::AddChilds(grid, datas, [&](int32_t i, Transform* item, const std::string& d) {
        seen.push_back(std::to_string(i) + d + item->Owner().Name());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0p0", "1q1"}));
    EXPECT_EQ(Names(grid), "0 1 2-");
}

// With a positive width the item goes to column `i % width` and row `i / width`, times the
// spacing: item 4 at width 3 is column 1, row 1, hence (100, -80). Width 0 keeps one row, so item
// 4 lies at 4 * 100. Width -1 stacks downwards and turns the sign of the vertical spacing: item 2
// at 80 lands at -160.
TEST_F(TranToolChildren, LaidOutPositions) {
    struct Case {
        int32_t widthNum;
        Vec2 space;
        int32_t item;
        Vec2 expected;
    } cases[] = {
        {3, {100, -80}, 4, {100, -80}}, {3, {100, -80}, 2, {200, 0}}, {0, {100, -80}, 4, {400, 0}},
        {-1, {0, 80}, 2, {0, -160}},    {2, {10, 10}, 5, {10, 20}},
    };
    for (const Case& c : cases) {
        Transform* grid = Grid({"t"});
        int ends = 0;
        std::vector<int32_t> order;
        // Without yielding, the placing and the end callback are finished when the call returns,
        // so the checks need no frames.
        TranTool::AddChilds(
            grid, c.item + 1, c.widthNum, false, c.space, [&](int32_t i, Transform*) { order.push_back(i); },
            [&] { ++ends; });
        ASSERT_EQ(grid->ChildCount(), c.item + 1);
        farsail::testing::ExpectNear(Anchored(grid->Child(c.item)), c.expected);
        EXPECT_EQ(static_cast<int32_t>(order.size()), c.item + 1);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(grid->Child(c.item)->Owner().ActiveSelf());
    }
}

// With nothing to build there is no last item to trigger the end, whether yielding or not. Callers
// that wait for the end callback must treat a count of 0 themselves.
TEST_F(TranToolChildren, ZeroItemsNeverRunTheEnd) {
    for (bool yield : {false, true}) {
        Transform* grid = Grid({"a", "b"});
        int ends = 0;
        farsail::engine::RoutineHandle h = TranTool::AddChildsCanDestory(
            grid, 0, 2, yield, {1, 1}, [](int32_t, Transform*) {}, [&] { ++ends; });
        // Gives a routine started by mistake the time to call the end before the count is checked.
        RunFrames(3);
        EXPECT_TRUE(h.Empty());
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(Names(grid), "a- b-");
    }
}

TEST_F(TranToolChildren, YieldingBuildPlacesOneItemPerWait) {
    Transform* grid = Grid({"t"});
    int ends = 0;
    std::vector<float> shownAt;
    const float start = engine.Time().time;
    farsail::engine::RoutineHandle h = TranTool::AddChildsCanDestory(
        grid, 3, 0, true, {10, 0},
        [&](int32_t, Transform*) { shownAt.push_back(engine.Time().time - start); }, [&] { ++ends; }, 0.5f);
    EXPECT_FALSE(h.Empty());
    EXPECT_EQ(shownAt.size(), 1u);  // the first item at once
    // The clones exist at once but stay hidden until their turn, so the grid has its full child
    // count from the first frame.
    EXPECT_EQ(Names(grid), "0 1- 2-");
    // With waits of 0.5 s the second item appears at about 0.5 s and the third at about 1.0 s. At
    // 0.9 s two are visible; at 1.1 s the build is complete, and the end has run along with it.
    RunFor(0.9f);
    EXPECT_EQ(shownAt.size(), 2u);
    EXPECT_EQ(ends, 0);
    RunFor(0.2f);  // (3 - 1) waits of 0.5 s have passed
    ASSERT_EQ(shownAt.size(), 3u);
    // Frame times add up in floats, so the third item may appear to come a hair before the full
    // second.
    EXPECT_GE(shownAt[2], 1.0f - 1e-4f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Names(grid), "0 1 2");

    // A single item: placed and ended inside the call.
    Transform* one = Grid({"t"});
    int oneEnds = 0;
    TranTool::AddChilds(
        one, 1, 0, true, {1, 1}, [](int32_t, Transform*) {}, [&] { ++oneEnds; }, 0.5f);
    EXPECT_EQ(oneEnds, 1);
}

// The three ways to cut a build short differ in the end callback: stopping the routine and
// clearing the host skip it, while destroying the grid still runs it.
TEST_F(TranToolChildren, StoppedOrGoneYieldingBuilds) {
    Transform* grid = Grid({"t"});
    int ends = 0;
    farsail::engine::RoutineHandle h = TranTool::AddChildsCanDestory(
        grid, 4, 2, true, {1, 1}, [](int32_t, Transform*) {}, [&] { ++ends; }, 0.1f);
    // At 0.15 s one wait of 0.1 s has passed, so items 0 and 1 are visible. Stopping must freeze
    // exactly that state.
    RunFor(0.15f);
    GameMono::Instance().StopRoutineOwn(h);
    RunFor(1.0f);
    EXPECT_EQ(Names(grid), "0 1 2- 3-");
    EXPECT_EQ(ends, 0);

    // A grid destroyed while building ends the build, with its end.
    Transform* doomed = Grid({"t"});
    TranTool::AddChildsCanDestory(
        doomed, 4, 2, true, {1, 1}, [](int32_t, Transform*) {}, [&] { ++ends; }, 0.1f);
    engine.DestroyImmediate(&doomed->Owner());
    RunFor(0.2f);
    EXPECT_EQ(ends, 1);

    // Clearing the host ends every build without its end.
    Transform* cleared = Grid({"t"});
    TranTool::AddChildsCanDestory(
        cleared, 4, 2, true, {1, 1}, [](int32_t, Transform*) {}, [&] { ++ends; }, 0.1f);
    GameMono::Instance().Clear();
    RunFor(1.0f);
    // Still 1 from the destroyed grid; the cleared build has added nothing.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Names(cleared), "0 1- 2- 3-");
}

// Passing the count before the grid selects this variant. The reused child `y` is shown again but
// not renamed, clones get scale one although the first child has 2, and item 3 sits at 3 * (0,
// -10).
TEST_F(TranToolChildren, SeparateVariantAttachesFreeClones) {
    Transform* grid = Grid({"x", "y"});
    grid->Child(0)->SetLocalScale({2, 2, 2});
    grid->Child(1)->Owner().SetActive(false);
    std::vector<Transform*> items = TranTool::AddChilds(4, grid, Vec2{0, -10});
    EXPECT_EQ(Names(items), "0 y 2 3");
    EXPECT_EQ(Names(grid), "0 y 2 3");
    farsail::testing::ExpectNear(items[3]->LocalScale(), Vec3::One());
    farsail::testing::ExpectNear(Anchored(items[3]), {0, -30});
    // Without clones the reused children keep their names.
    EXPECT_EQ(Names(TranTool::AddChilds(2, grid)), "0 y");
    EXPECT_EQ(Names(grid), "0 y 2- 3-");
}

// The clone helpers differ in where the copy ends up. AddChildOne resets position and scale under
// the grid, CopyOne puts the copy beside its source at the same local position, and AddOneItem
// moves it to the world origin even under a parent at (7, 7, 7).
TEST_F(TranToolChildren, SingleClones) {
    Transform* grid = Grid({"cell"});
    grid->Child(0)->SetLocalPosition({5, 6, 0});
    grid->Child(0)->SetLocalScale({3, 3, 3});
    Transform* one = TranTool::AddChildOne(grid);
    EXPECT_EQ(one->Owner().Name(), "cell(Clone)");
    EXPECT_EQ(one->Parent(), grid);
    farsail::testing::ExpectNear(one->LocalPosition(), {0, 0, 0});
    farsail::testing::ExpectNear(one->LocalScale(), Vec3::One());

    Transform* copy = TranTool::CopyOne(grid->Child(0));
    EXPECT_EQ(copy->Parent(), grid);
    farsail::testing::ExpectNear(copy->LocalPosition(), {5, 6, 0});
    EXPECT_EQ(TranTool::CopyOne(grid), nullptr);  // no parent
    // The name carries a single `(Clone)`, so the source is the first child and not one of the
    // clones added above.
    EXPECT_EQ(TranTool::CopyOneChild(grid)->Owner().Name(), "cell(Clone)");
    EXPECT_EQ(TranTool::CopyOneChild(Grid({})), nullptr);

    Transform& father = Make("father")->GetTransform();
    father.SetPosition({7, 7, 7});
    Transform* item = TranTool::AddOneItem(&father, grid->Child(0));
    EXPECT_EQ(item->Parent(), &father);
    farsail::testing::ExpectNear(item->Position(), {0, 0, 0});

    // The count includes the original, which comes back as element 0. Only two copies are made,
    // and they hang under no parent.
    std::vector<SceneObject*> objs = TranTool::CopyEngineObject(&grid->Child(0)->Owner(), 3);
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0], &grid->Child(0)->Owner());
    EXPECT_EQ(objs[2]->GetTransform().Parent(), nullptr);
}

// The parent has scale 2, which separates the two results: without `setScale` the local scale
// stays 1 and the child looks twice as large, with it the local scale becomes 0.5 and the size on
// screen is kept. The old position is dropped either way.
TEST_F(TranToolChildren, Reparenting) {
    Transform& father = Obj(Element("father", nullptr))->GetTransform();
    father.SetLocalScale({2, 2, 2});
    father.SetPosition({100, 0, 0});
    struct Case {
        bool setScale;
        Vec3 scale;  // local scale after the move
    } cases[] = {{false, {1, 1, 1}}, {true, {0.5f, 0.5f, 0.5f}}};
    for (const Case& c : cases) {
        Transform& child = Obj(Element("child", nullptr))->GetTransform();
        child.SetPosition({30, 40, 0});
        TranTool::SetParentOverride(&child, &father, c.setScale);
        EXPECT_EQ(child.Parent(), &father);
        farsail::testing::ExpectNear(RectTransform::Of(&child)->AnchoredPosition3D(), {0, 0, 0});
        farsail::testing::ExpectNear(child.LocalScale(), c.scale);
    }
    Transform& free = Make("free")->GetTransform();
    TranTool::SetParentOverride(&free, &father, Vec3{1, 2, 3});
    farsail::testing::ExpectNear(free.LocalPosition(), {1, 2, 3});
    TranTool::SetParentOverrideWorld(&free, &father, {9, 8, 7});
    farsail::testing::ExpectNear(free.Position(), {9, 8, 7});
    Transform& kept = Make("kept")->GetTransform();
    // Despite the name this changes the local scale, to 0.5, so that the world scale stays what it
    // was.
    TranTool::SetParentOverrideNoScale(&kept, &father);
    farsail::testing::ExpectNear(kept.LocalScale(), {0.5f, 0.5f, 0.5f});
}

// The underline is a second text laid over the label. Colour tags are removed first, the text
// around the link is kept but made fully transparent so that it takes up the same room, and both
// occurrences of the two-character link become four underscores. The empty piece after the last
// link still gets its colour tags.
TEST_F(TranToolChildren, UnderlinedLinkShowsOnlyUnderscores) {
    SceneObject* label = Obj(Element("label", nullptr));
    auto* text = label->AddComponent<farsail::engine::ui::Text>();
    text->SetText("<color=#ff0000>去港口</color>，再去港口");
    TranTool::CreateLink(text, "港口");
    Transform* line = label->GetTransform().Find("Underline");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Owner().GetComponent<farsail::engine::ui::Text>()->GetText(),
              "<color=#00000000>去</color>____<color=#00000000>，再去</color>____<color=#00000000></color>");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "____"));
    RectTransform* rt = RectTransform::Of(line);
    // Anchors from 0 to 1 with zero offsets stretch the line over the label's whole rectangle, so
    // the two texts wrap alike.
    farsail::testing::ExpectNear(rt->AnchorMin(), {0, 0});
    farsail::testing::ExpectNear(rt->AnchorMax(), {1, 1});
    farsail::testing::ExpectNear(rt->OffsetMin(), {0, 0});
    farsail::testing::ExpectNear(rt->OffsetMax(), {0, 0});
    EXPECT_EQ(text->GetText(), "<color=#ff0000>去港口</color>，再去港口");
    TranTool::CreateLink(nullptr, "港口");
}

// Names are read straight after the call, so children that were merely queued for destruction
// would still be listed. The last form keeps children named exactly `other`; `Other` with a
// capital goes. A null grid is ignored by all three.
TEST_F(TranToolChildren, ClearingDestroysAtOnce) {
    struct Case {
        void (*clear)(Transform*);
        std::vector<std::string> children;
        const char* left;
    } cases[] = {
        {TranTool::ClearChild, {"a", "b", "c"}, ""},
        {TranTool::ClearChildLeftOne, {"a", "b", "c"}, "a"},
        {TranTool::ClearChildNoHaveOther, {"other", "Other", "x", "other"}, "other other"},
    };
    for (const Case& c : cases) {
        Transform* grid = Grid(c.children);
        c.clear(grid);
        EXPECT_EQ(Names(grid), c.left);
        c.clear(nullptr);
    }
}

// Both walks go depth first, a parent before its children. GetAllChild leaves out the start
// itself, while LoopChild reports it first with an empty path and joins names below it with `/`,
// without a leading one.
TEST_F(TranToolChildren, Walks) {
    Transform* root = Grid({"a", "c"});
    Element("b", &root->Child(0)->Owner());
    std::vector<std::string> all;
    TranTool::GetAllChild(root, [&](Transform* t) { all.push_back(t->Owner().Name()); });
    EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "c"}));
    std::vector<std::string> paths;
    TranTool::LoopChild(root, [&](Transform* t, const std::string& path) {
        paths.push_back(t->Owner().Name() + "=" + path);
    });
    EXPECT_EQ(paths, (std::vector<std::string>{"grid=", "a=a", "b=a/b", "c=c"}));
    paths.clear();
    // A given start path stands in for the name of the start element and prefixes what lies below
    // it.
    TranTool::LoopChild(
        root->Child(0), [&](Transform*, const std::string& path) { paths.push_back(path); }, "top");
    EXPECT_EQ(paths, (std::vector<std::string>{"top", "top/b"}));
}

}  // namespace
