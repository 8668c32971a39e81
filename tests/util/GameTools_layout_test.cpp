/*
 * Builds small object trees and checks how GameTools fills grids, places cells, walks children and
 * derives screen factors. The grid helpers share one pattern: reuse the children that exist, clone
 * the first one for the rest, hide the surplus and return the cells asked for. Names, active flags
 * and anchored positions are compared afterwards, as they show which children were reused, cloned
 * or hidden. Several helpers read static state (the skeleton table, the object list, the root and
 * the asset source), which TearDown resets after each test.
 */
#include <memory>
#include "platform/base/PlatformService.h"

#include <gtest/gtest.h>

#include "boot/GameRuningData.h"
#include "common/UiFixture.h"
#include "platform/base/AssetSource.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;

class GameToolsLayout : public farsail::testing::UiFixture {
protected:
    // The order of the names is the order of the children, and the first child is the one the grid
    // helpers clone.
    SceneObject* Grid(std::initializer_list<const char*> names) {
        SceneObject* grid = Make("grid");
        for (const char* n : names) {
            Make(n, grid);
        }
        return grid;
    }
    static std::vector<std::string> Names(SceneObject* grid) {
        std::vector<std::string> out;
        for (int i = 0; i < grid->GetTransform().ChildCount(); ++i) {
            out.push_back(grid->GetTransform().Child(i)->Owner().Name());
        }
        return out;
    }
    static std::vector<bool> Shown(SceneObject* grid) {
        std::vector<bool> out;
        for (int i = 0; i < grid->GetTransform().ChildCount(); ++i) {
            // ActiveSelf is the object's own flag, so a hidden parent would not change what is
            // reported here.
            out.push_back(grid->GetTransform().Child(i)->Owner().ActiveSelf());
        }
        return out;
    }
    // These statics outlive the fixture. A leftover skelPos would keep the next AddSkelPos from
    // loading, and Root would still refer to an object of the finished test.
    void TearDown() override {
        GameTools::skelPos.reset();
        GameTools::allobjs.clear();
        GameTools::Root = nullptr;
        farsail::PlatformService<farsail::AssetSource>::Reset();
    }
};

TEST_F(GameToolsLayout, GrowingGridClonesTheTemplate) {
    SceneObject* grid = Grid({"a", "b", "c"});
    // A scale other than one on the template shows further down that clones get scale one instead
    // of inheriting it.
    grid->GetTransform().Child(0)->SetLocalScale({2, 2, 2});
    grid->GetTransform().Child(1)->Owner().SetActive(false);
    auto cells = GameTools::AddChilds(5, &grid->GetTransform());
    ASSERT_EQ(cells.size(), 5u);
    // Growing from 3 to 5 renames the template and numbers the two clones by their index; b and c
    // are reused under their old names. The hidden b is shown again.
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"0", "b", "c", "3", "4"}));
    EXPECT_EQ(Shown(grid), std::vector<bool>(5, true));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cells[static_cast<size_t>(k)], grid->GetTransform().Child(k));
    }
    EXPECT_EQ(cells[3]->LocalScale(), Vec3::One());

    auto two = GameTools::AddChilds(2, &grid->GetTransform());
    ASSERT_EQ(two.size(), 2u);
    // With enough children present the used ones are numbered, so b now becomes 1. The three
    // surplus cells are hidden, not destroyed, and keep their names for the next growth.
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"0", "1", "c", "3", "4"}));
    EXPECT_EQ(Shown(grid), (std::vector<bool>{true, true, false, false, false}));

    // Zero is a valid count: it hides the whole grid. A count out of range leaves the grid as it
    // is.
    EXPECT_TRUE(GameTools::AddChilds(0, &grid->GetTransform()).empty());
    EXPECT_EQ(Shown(grid), std::vector<bool>(5, false));
}

TEST_F(GameToolsLayout, GridFormsOutLastByIndexAndUseFalse) {
    SceneObject* grid = Grid({"a", "b", "last"});
    auto cells = GameTools::AddChildsOutLast(1, &grid->GetTransform());
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"a", "b", "last"}));
    // The child named last stands outside the count: asking for one cell shows a, hides b and
    // leaves last visible.
    EXPECT_EQ(Shown(grid), (std::vector<bool>{true, false, true}));
    cells = GameTools::AddChildsOutLast(3, &grid->GetTransform());
    // Two usable children exist, so the third cell is a clone appended behind last. It is named 2
    // after its place among the cells, although it is child 3; code that uses the returned list
    // must not mix up the two numbers.
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"0", "b", "last", "2"}));
    EXPECT_EQ(cells[2], grid->GetTransform().Child(3));

    SceneObject* g2 = Grid({"t0", "t1"});
    auto byIndex = GameTools::AddChildsByIndex(3, &g2->GetTransform(), 1);
    ASSERT_EQ(byIndex.size(), 3u);
    // Growing from two to three renames the first child and numbers the clone, while t1 keeps its
    // name.
    EXPECT_EQ(Names(g2), (std::vector<std::string>{"0", "t1", "2"}));
    ASSERT_EQ(byIndex[2]->ChildCount(), 0);

    auto hidden = GameTools::AddChildsUseFalse(2, &g2->GetTransform());
    ASSERT_EQ(hidden.size(), 2u);
    // Two cells are returned, but the whole grid is left hidden, so showing them is up to the
    // caller.
    EXPECT_EQ(Shown(g2), (std::vector<bool>{false, false, false}));
}

TEST_F(GameToolsLayout, AbsurdCellCountsChangeNothing) {
    SceneObject* grid = Grid({"a"});
    // One value just below the range and one just above it. Both are refused before a child is
    // touched, with one error line each, hence the count of 2.
    for (int32_t num : {-1, GameTools::kMaxGridCells + 1}) {
        EXPECT_TRUE(GameTools::AddChilds(num, &grid->GetTransform()).empty());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Shown(grid), (std::vector<bool>{true}));
}

TEST_F(GameToolsLayout, GetAllObjIsDepthFirst) {
    SceneObject* root = Make("root");
    SceneObject* a = Make("A", root);
    Make("A1", a);
    Make("B", root);
    GameTools::GetAllObj(&root->GetTransform(), true);
    std::vector<std::string> names;
    for (const auto& ref : GameTools::allobjs) {
        names.push_back(ref->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"root", "A", "A1", "B"}));
    // The second call starts the shared list anew: starting from A it holds A and A1, not six
    // entries.
    GameTools::GetAllObj(&a->GetTransform(), true);
    EXPECT_EQ(GameTools::allobjs.size(), 2u);
    // Direct children only, A and B; A1 lies one level deeper and is not counted.
    EXPECT_EQ(GameTools::GetChilds(&root->GetTransform()).size(), 2u);
}

TEST_F(GameToolsLayout, ButtonStates) {
    SceneObject* button = Make("button");
    SceneObject* click = Make("click", button);
    // Each call flips the child named click and returns its new state. The child starts active, so
    // the first call gives false and the second true.
    EXPECT_FALSE(GameTools::ClickButtonState(&button->GetTransform()));
    EXPECT_FALSE(click->ActiveSelf());
    EXPECT_TRUE(GameTools::ClickButtonState(&button->GetTransform()));
    GameTools::SetButtonState(&button->GetTransform(), false);
    EXPECT_FALSE(click->ActiveSelf());
}

TEST_F(GameToolsLayout, SkeletonAnchorsFromTheCachedTable) {
    auto source = std::make_shared<farsail::MemoryAssetSource>();
    // An entry is id:top:middle:down, and entries are parted by a bar. The one for 9 is well
    // formed but stands behind the bad one, so it shows that reading stops there instead of
    // skipping on.
    source->tables["spineposcache"] = "7:120:60:0|8:1.5:2:-3|oops|9:1:1:1";
    farsail::PlatformService<farsail::AssetSource>::Install(source);
    SceneObject* item = Make("skel");
    SceneObject* top = Make("top", item);
    SceneObject* middle = Make("middle", item);
    SceneObject* down = Make("down", item);
    // Starting away from zero shows that x and z are written too, not only the height.
    down->GetTransform().SetLocalPosition({5, 5, 5});

    GameTools::SetSkelPos(7, &item->GetTransform());  // before the table: nothing
    EXPECT_EQ(top->GetTransform().LocalPosition(), Vec3());

    GameTools::AddSkelPos();
    ASSERT_TRUE(GameTools::skelPos);
    // 7 and 8 were read before the bad entry and are kept.
    EXPECT_EQ(GameTools::skelPos->size(), 2u);  // stopped at the bad entry
    EXPECT_TRUE(log.Contains(LogLevel::Error, "oops"));
    GameTools::SetSkelPos(7, &item->GetTransform());
    EXPECT_EQ(top->GetTransform().LocalPosition(), Vec3(0, 120, 0));
    EXPECT_EQ(middle->GetTransform().LocalPosition(), Vec3(0, 60, 0));
    EXPECT_EQ(down->GetTransform().LocalPosition(), Vec3(0, 0, 0));
    // The text had an entry for 9, but it was never reached, so the id is unknown and the earlier
    // positions stay.
    GameTools::SetSkelPos(9, &item->GetTransform());  // unknown id
    EXPECT_EQ(top->GetTransform().LocalPosition(), Vec3(0, 120, 0));

    // Emptied so that a request made by the second AddSkelPos would be noticed; with skelPos
    // already set it asks the source for nothing.
    source->requests.clear();
    GameTools::AddSkelPos();  // once only
    EXPECT_TRUE(source->requests.empty());

    GameTools::skelPos = std::make_shared<farsail::OrderedMap<int32_t, GameTools::SkelHeights>>();
    // Id 1 occurs twice in this text, which is an error, not an overwrite. An empty text is an
    // error as well.
    EXPECT_FALSE(GameTools::ParseSkelPos("1:0:0:0|1:2:2:2").ok());
    EXPECT_FALSE(GameTools::ParseSkelPos("").ok());
}

TEST_F(GameToolsLayout, ScreenFactorsAtFourShapes) {
    struct Case {
        int w, h;
        float terrain, field, phoneScan, bigScan;
    };
    // 1624 x 750 and 2436 x 1125 have the same ratio, about 2.165, and must give the same factors:
    // the shape counts, not the number of pixels. 1334 x 750, about 1.779, gives zero for both.
    const Case cases[] = {
        {1334, 750, 0.0f, 0.0f, 0, 0},
        {1624, 750, -2.0f, 5.0f, 0, 0},
        {2436, 1125, -2.0f, 5.0f, 0, 0},
        {750, 1334, 0, 0, 0.8f, 1.0f},
    };
    // The first two columns hold for the landscape shapes, PhoneScan and PhoneBigScan for
    // the portrait one; PhoneScan of 1125 x 2436 is 1.
    for (const Case& c : cases) {
        // The helpers read the screen size from the engine on each call, so changing these two
        // fields is enough to switch shape.
        engine.App().screenWidth = c.w;
        engine.App().screenHeight = c.h;
        if (c.w > c.h) {
            EXPECT_NEAR(GameTools::TerrainRota(), c.terrain, 1e-4f) << c.w << "x" << c.h;
            EXPECT_NEAR(GameTools::CameraFieldView(), c.field, 1e-4f) << c.w << "x" << c.h;
            EXPECT_EQ(GameTools::SceneDis(), GameTools::CameraFieldView());
        } else {
            EXPECT_NEAR(GameTools::PhoneScan(), c.phoneScan, 1e-6f);
            EXPECT_NEAR(GameTools::PhoneBigScan(), c.bigScan, 1e-6f);
        }
    }
    engine.App().screenWidth = 1125;
    engine.App().screenHeight = 2436;
    EXPECT_NEAR(GameTools::PhoneScan(), 1.0f, 1e-6f);
    EXPECT_NEAR(GameTools::PhoneScanJian(), 1.1f, 1e-6f);
    EXPECT_NEAR(GameTools::PhoneFeiScan(), 1.0f + 24.0f / 1330.0f, 1e-4f);
    EXPECT_EQ(GameTools::ScreenRealHigh(), 2436.0f);
    engine.App().screenWidth = 750;
    engine.App().screenHeight = 1334;
    EXPECT_NEAR(GameTools::PhoneScanAddDistance(), 0.0f, 1e-4f);
    // The squared ratio of width to height: 562500 / 1779556, about 0.316.
    EXPECT_NEAR(GameTools::GetScreenSclanX(), 750.0f * 750 / (1334.0f * 1334), 1e-6f);
}

TEST_F(GameToolsLayout, MirroredRowsPlaceTheLastColumnFirst) {
    SceneObject* grid = Make("grid");
    Element("tpl", grid);
    auto result = GameTools::AddChildsDiffPos(6, 3, &grid->GetTransform(), {100, 0}, {0, -80});
    ASSERT_EQ(result.size(), 6u);
    // Child k stands in column 2 - k % 3 of row k / 3. Child 0 gets 2 * 100 = 200, child 2 gets 0,
    // and child 3 starts the second row at -80.
    const Vec2 expected[] = {{200, 0}, {100, 0}, {0, 0}, {200, -80}, {100, -80}, {0, -80}};
    for (int k = 0; k < 6; ++k) {
        ExpectNear(RectTransform::Of(grid->GetTransform().Child(k))->AnchoredPosition(), expected[k]);
    }
    // The returned list runs from left to right, against the child order: entry 0 is the cell at x
    // = 0, which is child 2, and entry 3 is child 5.
    EXPECT_EQ(result[0], grid->GetTransform().Child(2));
    EXPECT_EQ(result[3], grid->GetTransform().Child(5));

    // A partial last row is mirrored within its own length.
    result = GameTools::AddChildsDiffPos(5, 3, &grid->GetTransform(), {100, 0}, {0, -80});
    ASSERT_EQ(result.size(), 5u);
    // Reversing a short row by the full row length would leave a gap in the list, so each entry is
    // checked.
    for (Transform* cell : result) {
        ASSERT_NE(cell, nullptr);
    }
    // The last row holds two cells, so child 3 takes column 1 and child 4 column 0; with the full
    // length of 3 they would stand at 200 and 100.
    ExpectNear(RectTransform::Of(grid->GetTransform().Child(3))->AnchoredPosition(), {100, -80});
    ExpectNear(RectTransform::Of(grid->GetTransform().Child(4))->AnchoredPosition(), {0, -80});
    EXPECT_EQ(result[3], grid->GetTransform().Child(4));

    // A row length of zero can't be divided by, so the call is refused with an error and returns
    // no cells.
    EXPECT_TRUE(GameTools::AddChildsDiffPos(3, 0, &grid->GetTransform(), {1, 0}, {0, 1}).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AddChildsDiffPos"));
}

TEST_F(GameToolsLayout, PlacedGridForms) {
    SceneObject* grid = Make("grid");
    RectTransform& tpl = Element("tpl", grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {7, 7});
    tpl.GetTransform().SetLocalScale({0.5f, 2, 3});
    auto rts = GameTools::AddChildsDonChangeScan(3, &grid->GetTransform());
    ASSERT_EQ(rts.size(), 3u);
    for (RectTransform* rt : rts) {
        ExpectNear(rt->AnchoredPosition(), {0, 0});
        // x and y keep the template's scale, while z is set to 0. The anchored position goes from
        // (7, 7) to zero.
        EXPECT_EQ(rt->GetTransform().LocalScale(), Vec3(0.5f, 2, 0));
    }
    // Moved off zero again, so that the reset by AddChildsRT can be seen.
    tpl.SetAnchoredPosition({5, 5});
    rts = GameTools::AddChildsRT(2, &grid->GetTransform());
    ASSERT_EQ(rts.size(), 2u);
    ExpectNear(rts[0]->AnchoredPosition(), {0, 0});
    auto spaced = GameTools::AddChilds(3, &grid->GetTransform(), Vec2{30, -5});
    // Cell k stands at k times the step: 2 * (30, -5) = (60, -10).
    ExpectNear(RectTransform::Of(spaced[2])->AnchoredPosition(), {60, -10});
}

TEST_F(GameToolsLayout, AddChildAndSetParent) {
    SceneObject* father = Obj(Element("father", nullptr));
    RectTransform& child = Element("child", nullptr);
    child.GetTransform().SetLocalScale({3, 3, 3});
    SceneObject* clone = GameTools::AddChild(&father->GetTransform(), Obj(child), {12, 34, 56});
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTransform().Parent(), &father->GetTransform());
    // The clone gets scale one although its source has 3, and its anchored position takes x and y
    // from the vector passed in.
    EXPECT_EQ(clone->GetTransform().LocalScale(), Vec3::One());
    ExpectNear(RectTransform::Of(clone)->AnchoredPosition(), {12, 34});

    RectTransform& mover = Element("mover", nullptr);
    mover.GetTransform().SetLocalScale({2, 2, 2});
    mover.GetTransform().SetPosition({40, 40, 9});
    GameTools::SetParent(&mover.GetTransform(), &father->GetTransform());
    EXPECT_EQ(mover.GetTransform().Parent(), &father->GetTransform());
    ExpectNear(mover.AnchoredPosition3D(), {0, 0, 0});
    // Unlike AddChild, SetParent moves the object itself and keeps its local scale; its position
    // is reset to zero under the new parent.
    EXPECT_EQ(mover.GetTransform().LocalScale(), Vec3(2, 2, 2));
}

TEST_F(GameToolsLayout, ScreenFourPositionsOfTheRoot) {
    RectTransform& root = Element("UICanvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1334, 750});
    GameTools::Root = Obj(root);
    Vec4 local = GameTools::LocalScreenFourPos();
    // Left, top, right, bottom. With the pivot in the middle, 1334 x 750 reaches 667 to each side
    // and 375 up and down.
    EXPECT_EQ(local, Vec4(-667, 375, 667, -375));
    root.GetTransform().SetPosition({100, 10, 0});
    // The world form adds the root's position (100, 10): -667 becomes -567 and 375 becomes 385.
    // The local form is taken before the move.
    Vec4 world = GameTools::WorldScreenFourPos();
    EXPECT_NEAR(world.x, -567, 1e-3f);
    EXPECT_NEAR(world.y, 385, 1e-3f);
    EXPECT_NEAR(world.z, 767, 1e-3f);
    EXPECT_NEAR(world.w, -365, 1e-3f);
    auto corners = GameTools::GetLocalCorners(&root.GetTransform());
    // Corner 1 is the top left one.
    ExpectNear(corners[1], {-667, 375, 0});
}
TEST_F(GameToolsLayout, SetAnchorGivesTheChosenCanvasSize) {
    SceneObject* root = Make("root");
    RectTransform& window = Element("window", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    const Vec2 before = window.Size();
    // With no canvas size chosen yet, the call must leave the window alone.
    GameTools::SetAnchor(&window.GetTransform());
    EXPECT_EQ(window.Size(), before);
    GameRuningData::Instance().CanvasSize = {1624, 750};
    // The size takes effect together with this flag; the window then gets exactly 1624 x 750 in
    // spite of its stretched anchors.
    GameRuningData::Instance().isSetCanvasSize = true;
    GameTools::SetAnchor(&window.GetTransform());
    EXPECT_EQ(window.Size(), Vec2(1624, 750));
    GameTools::SetAnchor(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "error: myTran is null"));
    // The singleton outlives the test and TearDown doesn't touch it, so the chosen size is dropped
    // here.
    GameRuningData::Instance().clear();
}

// The script assembly's effect and background entry points make nothing and never call back.
TEST_F(GameToolsLayout, KeptEffectEntryPointsMakeNothingAndNeverCallBack) {
    SceneObject* father = Grid({"a"});
    int called = 0;
    auto callback = [&] { ++called; };
    EXPECT_EQ(GameTools::PlayEffect("fx/boom", &father->GetTransform(), 0.5f, 1, true, callback), nullptr);
    EXPECT_EQ(GameTools::PlayEffectByOpenUI("fx/boom", &father->GetTransform(), 0, 2, false, callback),
              nullptr);
    EXPECT_EQ(GameTools::PlayEffect("", nullptr, 0, 0, false, nullptr), nullptr);
    GameTools::SetMinBgSpite(3, callback);
    // Lets some frames pass, so that a callback put off to a later frame would be counted too.
    RunFrames(3);
    EXPECT_EQ(called, 0);
    // No effect object was hung under the father either.
    EXPECT_EQ(Names(father), (std::vector<std::string>{"a"}));
}

}  // namespace
