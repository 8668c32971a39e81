/*
 * Builds the hero selection panel from a small JSON prefab, opens it with different arguments, and
 * checks the resulting hero list, cells, buttons and slide-in. Hero rows and owned heroes are put
 * in place before a panel opens; ShowHeroChoose then selects and sorts the ids and reports filled
 * cells and closing through callbacks that the fixture records. The sorting and filtering tests
 * call SetHeroDatas directly and open no panel. The animated and delayed effects are observed by
 * running frames by hand.
 */
#include "features/bag/HeroChoose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "features/guides/GuideManager.h"
#include "features/heroes/HeroFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"
#include "ui/widgets/DragSkel.h"
#include "ui/widgets/LoopScroll.h"
#include "ui/widgets/NewText.h"

namespace farsail::bag::testing {
namespace {

using engine::SceneObject;
using engine::Transform;
using farsail::tables::testing::RowOf;
using Ids = std::vector<int32_t>;
using farsail::testing::OpenBundle;
using farsail::testing::TemplateAsset;

// The panel template: backgrounds, buttons, count and page texts, a recycling list of
// 100 x 100 cells (child 1 of a cell is the hero cell), six team tabs and the spine canvas.
const char* kPanel =
    R"({"name": "HeroChoose", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}],
  "children": [
    {"name": "bg", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}], "children": [
      {"name": "fliter", "components": [{"type": "RectTransform"}]},
      {"name": "chooseclose", "components": [{"type": "RectTransform"}]},
      {"name": "heronum", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "herogrid", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "LoopScroll"}],
       "children": [
        {"name": "gird", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}], "children": [
          {"name": "0", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}], "children": [
            {"name": "item", "children": [{"name": "otheron", "children": [
              {"name": "text", "components": [{"type": "Text", "text": "别处上阵"}]}]}]},
            {"name": "hero", "children": [
              {"name": "box", "components": [{"type": "Image"}, {"type": "DragSkel"}]},
              {"name": "name", "components": [{"type": "NewText"}]},
              {"name": "lv", "components": [{"type": "NewText"}]},
              {"name": "power", "components": [{"type": "NewText"}]}]}]}]}]},
      {"name": "prev"}, {"name": "next"},
      {"name": "page", "components": [{"type": "Text"}]},
      {"name": "bg"},
      {"name": "noclosebg", "active": false, "children": [
        {"name": "zhenrong", "components": [{"type": "Text", "text": "阵容"}]},
        {"name": "fake", "children": [
          {"name": "2", "children": [{"name": "lockpvp", "active": false}]},
          {"name": "3", "children": [{"name": "lockmpvp", "active": false}]}]}]}]},
    {"name": "menugrid", "components": [{"type": "MenuGrid"}], "children": [
      {"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"}, {"name": "4"}, {"name": "5"}]},
    {"name": "default", "children": [{"name": "spine", "components": [{"type": "Canvas"}]}]}]})";

// Adds five hero rows, the panel bundle and a canvas to the hero fixture. Owning heroes is left to
// each test; the empty list test relies on starting with none.
class HeroChooseTest : public farsail::heroes::testing::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        // The prefab names components such as LoopScroll and DragSkel as text, so their types are
        // registered before a panel is built from it.
        ui::RegisterUIComponentTypes();
        OpenBundle("res/prefab/uiprefab/herochoose", {TemplateAsset("HeroChoose", kPanel)});
        engine.App().screenWidth = 800;
        engine.App().screenHeight = 600;
        canvas = Make("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        // A running guide suppresses the slide-in. The manager is shared between tests, so
        // TearDown puts the flag back as well.
        GuideManager::Instance().Start = false;
        // id, race, profession, Special
        Table("hero", {HeroRow(100001, 1, 1, 0), HeroRow(100002, 2, 1, 1), HeroRow(100003, 1, 2, 0),
                       HeroRow(100004, 2, 2, 2), HeroRow(100005, 1, 1, 1)});
        Table("unlock", {RowOf<Table::unlock>({{"id", "18"}}), RowOf<Table::unlock>({{"id", "22"}})});
    }
    void TearDown() override {
        GuideManager::Instance().Start = false;
        HeroFixture::TearDown();
    }
    // The name comes from the last two digits of the id: 100005 becomes "H5", which the text
    // checks look for.
    static std::string HeroRow(int32_t id, int32_t race, int32_t profession, int32_t special) {
        return RowOf<Table::hero>({{"id", std::to_string(id)},
                                   {"name", "H" + std::to_string(id % 100)},
                                   {"race", std::to_string(race)},
                                   {"profession", std::to_string(profession)},
                                   {"Special", std::to_string(special)}});
    }
    // The defaults let a test state only the power, which decides the usual order.
    void Own(int32_t id, int64_t power, int32_t star = 1, int32_t qua = 2, int32_t lv = 1) {
        auto hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(id);
        hero->Power(power);
        hero->Star(star);
        hero->Qua(qua);
        hero->Lv(lv);
        Tree().Our()->Hero()->HaveHeroDic()->Put(std::to_string(id), hero);
    }
    // Opens the panel with the most used arguments.
    void Open(HeroChoose& panel, const std::vector<int32_t>* battle = nullptr, int32_t teamMax = 1,
              bool canClose = true, HeroChoose::FilterFunc filter = {}, int64_t powerLimit = 0,
              int32_t quaLimit = 0, bool showAll = false) {
        // The callbacks capture the fixture, so filled and closed collect the events of all panels
        // that a test opens here. The ninth argument, empty here, would take over writing the
        // count text.
        panel.ShowHeroChoose(
            &canvas->GetTransform(), [this](Transform* cell, int32_t id) { filled.emplace_back(cell, id); },
            std::move(filter), [this] { ++closed; }, canClose, battle, teamMax, {}, {}, showAll, powerLimit,
            quaLimit);
    }
    // Gives null once the panel object is gone, so a path may also be tried after a close.
    static Transform* PartOf(HeroChoose& panel, const std::string& path) {
        SceneObject* root = panel.heroChoose.Get();
        return root ? root->GetTransform().Find(path) : nullptr;
    }
    static std::string TextAt(Transform* t, std::string_view path = {}) {
        Transform* at = t && !path.empty() ? t->Find(path) : t;
        auto* text = at ? at->Owner().GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Reads only the object's own flag; an inactive parent goes unnoticed.
    static bool Active(Transform* t) { return t != nullptr && t->Owner().ActiveSelf(); }

    SceneObject* canvas = nullptr;
    // Appended to and not reset when another panel opens, so the indexes from 0 belong to the
    // first opening.
    std::vector<std::pair<Transform*, int32_t>> filled;
    int closed = 0;
};

TEST_F(HeroChooseTest, BattleListIsTheSourceAndTheCountShowsAllOwned) {
    Own(100001, 10);
    Own(100002, 50);
    Own(100003, 30);
    Own(100005, 40);
    HeroChoose panel;
    // 100099 is not owned, so it is logged and left out, which makes two listed heroes out of four
    // owned. The two appear by power, 50 before 40, and not in the order given here.
    Ids battle{100005, 100099, 100002};
    Open(panel, &battle);
    EXPECT_EQ(panel.heroDatas, (Ids{100002, 100005}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "100099"));
    EXPECT_EQ(TextAt(PartOf(panel, "bg/heronum")), "英雄数量: 2/4");
    EXPECT_EQ(TextAt(PartOf(panel, "bg/page")), "英雄数量:2");
    // Each filled cell: named by its index, its hero cell by the hero, the power text.
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0].second, 100002);
    EXPECT_EQ(filled[1].second, 100005);
    EXPECT_EQ(filled[0].first->Owner().Name(), "0");
    EXPECT_EQ(filled[0].first->Child(1)->Owner().Name(), "100002");
    EXPECT_EQ(TextAt(filled[0].first->Child(1), "power"), "战力:50");
    EXPECT_EQ(TextAt(filled[1].first->Child(1), "name"), "<color=#0F5733>H5</color>");
    EXPECT_EQ(panel.moveTra.size(), 2u);

    // Without a battle list every owned hero is listed.
    HeroChoose all;
    Open(all);
    EXPECT_EQ(all.heroDatas, (Ids{100002, 100005, 100003, 100001}));
    EXPECT_EQ(TextAt(PartOf(all, "bg/heronum")), "英雄数量: 4/4");
}

TEST_F(HeroChooseTest, GreyAndInUseHeroesComeAfterTheFreeOnes) {
    Own(100001, 90, 1, 5);  // in use elsewhere, strongest
    Own(100002, 10, 1, 5);  // below the power limit
    Own(100003, 50, 1, 2);  // below the quality limit
    Own(100004, 5, 1, 2);   // below both: listed once
    Own(100005, 60, 1, 5);  // free
    HeroChoose panel;
    // The filter returns false for 100001, which marks that hero as in use elsewhere. The limits
    // are power 20 and quality 3: 100002 fails the first with 10, 100003 the second with 2.
    Open(
        panel, nullptr, 1, true, [](int32_t id, const HeroChoose::HeroRecord&) { return id != 100001; }, 20,
        3);
    // There are three groups, and power decides only within a group: the free hero, the grey ones
    // with 50, 10 and 5, then the one in use, which comes last despite its 90.
    EXPECT_EQ(panel.heroDatas, (Ids{100005, 100003, 100002, 100004, 100001}));
    // Unlike heroDatas, this list has the grey heroes by id and not by power.
    EXPECT_EQ(panel.greyHero, (Ids{100002, 100003, 100004}));
    EXPECT_EQ(panel.ohterOnHero, (Ids{100001}));
    ASSERT_EQ(filled.size(), 5u);
    Transform* free = filled[0].first->Child(1);
    Transform* grey = filled[1].first->Child(1);
    EXPECT_EQ(TextAt(grey, "name"), "H3") << "colour tags stripped from a grey hero's name";
    EXPECT_EQ(TextAt(free, "name"), "<color=#4E2C87>H5</color>");
    auto greyOf = [](Transform* hero, const char* path) {
        return hero->Find(path)->Owner().GetComponent<NewText>()->isGrey;
    };
    EXPECT_TRUE(greyOf(grey, "lv"));
    EXPECT_FALSE(greyOf(grey, "power")) << "the power text is never grey";
    EXPECT_FALSE(greyOf(free, "lv"));
}

TEST_F(HeroChooseTest, SevenOrdersAndTheDefault) {
    // id, power, star, quality, level; 100002 and 100004 tie on power, 100004 more Special.
    Own(100001, 30, 3, 4, 7);
    Own(100002, 50, 5, 2, 1);
    Own(100003, 10, 3, 4, 9);
    Own(100004, 50, 1, 4, 9);
    Own(100005, 20, 5, 5, 2);
    struct Case {
        int32_t typ;
        bool upAndDown;
        Ids order;
    };
    // Types 1 and 2 order by power, 3 and 4 by star, 5 and 6 by quality, falling for the odd
    // number and rising for the even one. Ties do not flip with the direction: 100005 stays ahead
    // of 100002 in both star orders, and 100003, 100004, 100001 keep their sequence in both
    // quality orders.
    const Case cases[] = {
        {1, true, {100002, 100004, 100001, 100005, 100003}},
        {2, true, {100003, 100005, 100001, 100002, 100004}},
        {3, true, {100005, 100002, 100001, 100003, 100004}},
        {4, true, {100004, 100001, 100003, 100005, 100002}},
        {5, true, {100005, 100003, 100004, 100001, 100002}},
        {6, true, {100002, 100003, 100004, 100001, 100005}},
        {-2, true, {100004, 100002, 100001, 100005, 100003}},
        {-2, false, {100003, 100005, 100001, 100004, 100002}},
        {0, true, {100004, 100002, 100001, 100005, 100003}},
    };
    for (const Case& c : cases) {
        HeroChoose panel;
        // The flag turns the default order, -2, from falling to rising power. At equal power the
        // hero with the higher Special still comes first, 100004 before 100002, in both
        // directions.
        panel.SortUpAndDown = c.upAndDown;
        // The list holds race, profession and order; -2 in the first two places lets all heroes
        // through.
        panel.SetHeroDatas({-2, -2, c.typ}, nullptr);
        EXPECT_EQ(panel.heroDatas, c.order) << "typ " << c.typ << " up " << c.upAndDown;
    }
}

TEST_F(HeroChooseTest, RaceAndProfessionChoice) {
    for (int32_t id : {100001, 100002, 100003, 100004, 100005}) {
        // The power equals the last digit, so a list by falling power starts with the highest id:
        // race 1 leaves 100005, 100003 and 100001.
        Own(id, id % 10);
    }
    struct Case {
        std::vector<int32_t> lst;
        Ids ids;
    };
    // The third case keeps only 100002, since 100004 has race 2 as well but profession 2.
    const Case cases[] = {
        {{1, -2, 1}, {100005, 100003, 100001}},
        {{-2, 2, 1}, {100004, 100003}},
        {{2, 1, 2}, {100002}},
        {{2}, {100004, 100002}},  // missing values read as all
        {{}, {100005, 100004, 100003, 100002, 100001}},
    };
    for (const Case& c : cases) {
        HeroChoose panel;
        panel.SetHeroDatas(c.lst, nullptr);
        EXPECT_EQ(panel.heroDatas, c.ids) << c.lst.size();
        // The choice is kept as it was passed; places that are missing are not filled in.
        EXPECT_EQ(panel.filterList, c.lst);
    }
}

TEST_F(HeroChooseTest, TeamTabsFollowTeamMax) {
    Own(100001, 10);
    for (int32_t teamMax : {1, 3}) {
        HeroChoose panel;
        Open(panel, nullptr, teamMax);
        EXPECT_EQ(Active(PartOf(panel, "menugrid")), teamMax > 1) << teamMax;
        for (int i = 0; i < 6; ++i) {
            // With teamMax 3, tabs 0 to 2 are on and 3 to 5 off. With 1, the tabs themselves must
            // be off, since Active would not notice that only the grid around them is hidden.
            EXPECT_EQ(Active(PartOf(panel, "menugrid/" + std::to_string(i))), teamMax == 3 && i < 3)
                << teamMax << " tab " << i;
        }
        panel.CloseChoose();
    }
}

TEST_F(HeroChooseTest, CloseOnlyWhenAllowed) {
    Own(100001, 10);
    HeroChoose panel;
    Open(panel, nullptr, 1, false);
    Transform* button = PartOf(panel, "bg/chooseclose");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(Active(button));
    // Calling the handler directly reaches it although the button is hidden, so the refusal to
    // close is tested in the handler and not only in what is shown.
    EventTriggerListener::Get(button)->onClick(&button->Owner());
    RunFrames(1);
    EXPECT_EQ(closed, 0);
    EXPECT_NE(panel.heroChoose.Get(), nullptr);

    Open(panel, nullptr, 1, true);
    button = PartOf(panel, "bg/chooseclose");
    EXPECT_TRUE(Active(button));
    EventTriggerListener::Get(button)->onClick(&button->Owner());
    RunFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(panel.heroChoose.Get(), nullptr);
    // The state stays; the next opening builds a new panel.
    panel.fitterList = {-2, -2, 2};
    Open(panel);
    EXPECT_NE(panel.heroChoose.Get(), nullptr);
    EXPECT_EQ(panel.filterList, (Ids{-2, -2, 2}));
}

TEST_F(HeroChooseTest, BuiltPanelTextsBackgroundsAndLocks) {
    Own(100001, 10);
    HeroChoose panel;
    // The last argument is showAll, which swaps the plain background for noclosebg.
    Open(panel, nullptr, 1, true, {}, 0, 0, true);
    EXPECT_TRUE(Active(PartOf(panel, "bg/noclosebg")));
    EXPECT_TRUE(Active(PartOf(panel, "bg/noclosebg/fake")));
    EXPECT_FALSE(Active(PartOf(panel, "bg/bg")));
    // The template has both lock objects inactive, so finding them active means that the panel
    // switched them on.
    EXPECT_TRUE(Active(PartOf(panel, "bg/noclosebg/fake/2/lockpvp"))) << "unlock 18 is closed";
    EXPECT_TRUE(Active(PartOf(panel, "bg/noclosebg/fake/3/lockmpvp"))) << "unlock 22 is closed";
    auto* spine = PartOf(panel, "default/spine")->Owner().GetComponent<engine::ui::Canvas>();
    EXPECT_NE(spine->SortingLayerName(), "msg") << "set at the end of the frame";
    RunFrames(1);
    EXPECT_EQ(spine->SortingLayerName(), "msg");
    // 0.2 s lies past the 0.15 s delay, while the check above, made before any frame ran, covers
    // the time before it.
    RunFor(0.2f);
    EXPECT_FALSE(Active(PartOf(panel, "bg/noclosebg/fake"))) << "hidden 0.15 s later";

    HeroChoose plain;
    Open(plain);
    EXPECT_TRUE(Active(PartOf(plain, "bg/bg")));
    EXPECT_FALSE(Active(PartOf(plain, "bg/noclosebg")));
}

TEST_F(HeroChooseTest, CellsSlideInOneAfterAnother) {
    Own(100001, 30);
    Own(100002, 20);
    Own(100003, 10);
    HeroChoose panel;
    Open(panel);
    ASSERT_EQ(panel.moveTra.size(), 3u);
    std::vector<SceneObject*> cells;
    std::vector<engine::Vec3> homes;
    for (const auto& ref : panel.moveTra) {
        cells.push_back(ref.Get());
        // Read before the first frame, while the cell is hidden but already at its final place;
        // once the slide starts, its x no longer tells where home is.
        homes.push_back(ref->GetTransform().LocalPosition());
        EXPECT_FALSE(ref->ActiveSelf()) << "hidden until its turn";
    }
    // Each cell starts one frame after the one before it, from x 650 at its own height.
    std::vector<int> shownAt(3, -1);
    // -1 means not seen yet, so both arrays keep the first frame in which their condition held.
    std::vector<int> homeAt(3, -1);
    std::vector<float> firstX(3, 0);
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (shownAt[i] < 0 && cells[i]->ActiveSelf()) {
                shownAt[i] = frame;
                firstX[i] = cells[i]->GetTransform().LocalPosition().x;
            }
            // The comparison is exact, so the slide has to end on the home x itself; stopping a
            // fraction short would leave homeAt at -1.
            if (shownAt[i] >= 0 && homeAt[i] < 0 &&
                cells[i]->GetTransform().LocalPosition().x == homes[i].x) {
                homeAt[i] = frame;
            }
        }
    }
    ASSERT_GE(shownAt[0], 0);
    EXPECT_LT(shownAt[0], shownAt[1]);
    EXPECT_LT(shownAt[1], shownAt[2]);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(firstX[i], homes[i].x) << "comes from the right";
        EXPECT_LE(firstX[i], 650.0f);
        EXPECT_FLOAT_EQ(cells[i]->GetTransform().LocalPosition().x, homes[i].x) << "ends at home";
        EXPECT_FLOAT_EQ(cells[i]->GetTransform().LocalPosition().y, homes[i].y);
        // A step of (distance squared) / 8000 a frame: about 8000 / distance frames.
        const float distance = 650.0f - homes[i].x;
        // At a distance of 400 a step is 160000 / 8000 = 20, so the cell needs 400 / 20 = 20
        // frames, the same as 8000 / 400. A shorter way takes longer: 200 gives steps of 5 and 40
        // frames.
        const int frames = static_cast<int>(std::ceil(8000.0f / distance));
        // One frame of tolerance allows for the rounding and for the frame in which the cell is
        // first seen.
        EXPECT_NEAR(homeAt[i] - shownAt[i], frames, 1) << "cell " << i << " distance " << distance;
    }
}

TEST_F(HeroChooseTest, NoSlideInWhileAForcedGuideRuns) {
    Own(100001, 30);
    Own(100002, 20);
    // Has to be on before Open, since the cells are already hidden for the slide when that call
    // returns.
    GuideManager::Instance().Start = true;
    HeroChoose panel;
    Open(panel);
    ASSERT_EQ(panel.moveTra.size(), 2u);
    std::vector<engine::Vec3> homes;
    for (const auto& ref : panel.moveTra) {
        homes.push_back(ref->GetTransform().LocalPosition());
    }
    // Looks at each of ten frames, so a slide that starts late, or a cell hidden for a single
    // frame, is noticed too.
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames(1);
        for (size_t i = 0; i < homes.size(); ++i) {
            ASSERT_TRUE(panel.moveTra[i]->ActiveSelf()) << "frame " << frame;
            ASSERT_FLOAT_EQ(panel.moveTra[i]->GetTransform().LocalPosition().x, homes[i].x)
                << "frame " << frame;
        }
    }
}

TEST_F(HeroChooseTest, EmptyListShowsNoCells) {
    HeroChoose panel;
    Open(panel, nullptr, 3);
    EXPECT_TRUE(panel.heroDatas.empty());
    EXPECT_TRUE(panel.moveTra.empty());
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(TextAt(PartOf(panel, "bg/heronum")), "英雄数量: 0/0");
    // Runs on for a few frames so that the slide-in also gets its chance with no cells to move;
    // the panel must still be there afterwards.
    RunFrames(5);
    EXPECT_NE(panel.heroChoose.Get(), nullptr);
}

TEST_F(HeroChooseTest, FilterButtonLogsItsPressAndCountTextCanBeReplaced) {
    Own(100001, 10);
    HeroChoose panel;
    Transform* countSeen = nullptr;
    // Apart from the count callback the functions are left empty, so the panel has to open and
    // list its one hero without a cell, filter or close callback.
    panel.ShowHeroChoose(
        &canvas->GetTransform(), {}, {}, {}, true, nullptr, 1, {}, [&](Transform* t) { countSeen = t; },
        false, 0, 0);
    Transform* count = PartOf(panel, "bg/heronum");
    EXPECT_EQ(countSeen, count);
    EXPECT_EQ(TextAt(count), "") << "the window writes the count itself";
    Transform* button = PartOf(panel, "bg/fliter");
    ASSERT_TRUE(EventTriggerListener::Get(button)->onClick);
    // Changed after the opening, so the pop-up receives 1, -2, 3 only if the handler reads the
    // choice at the moment of the press.
    panel.filterList = {1, -2, 3};
    EventTriggerListener::Get(button)->onClick(&button->Owner());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "clickfliter"));
    // The pop-up gets the three titles and the choice in force.
    std::vector<std::pair<std::string, std::string>> titles(UIManager::FliterTipUseDatas.begin(),
                                                            UIManager::FliterTipUseDatas.end());
    EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::string>>{
                          {"种族", "race"}, {"职业", "profession"}, {"排序", "sort"}}));
    EXPECT_EQ(UIManager::flitLst, (Ids{1, -2, 3}));
    // These static lists outlive the test, so they are emptied for the tests that follow.
    UIManager::FliterTipUseDatas.clear();
    UIManager::flitLst.clear();
}

}  // namespace
}  // namespace farsail::bag::testing
