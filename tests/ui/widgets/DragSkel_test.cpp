/*
 * Checks the widgets that pick up an entry, or a copy of it, carry it with the pointer and drop it
 * on a slot or a target area. Slot positions and the callbacks that hear of hovers and drops are
 * static members of SceneMainData, so the fixture installs recorders there, and tests place slots
 * relative to where the figure has been dragged. A drag runs begin, moves, end, and the checks
 * read the records between those stages. Inside a scroll list, the direction of each move decides
 * whether the list or the entry reacts.
 */
#include "ui/widgets/DragSkel.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIDepth.h"
#include "ui/widgets/LoopScroll.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;

using Told = std::tuple<int32_t, int32_t, bool, bool>;

class SlotDragTest : public farsail::testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // A drop is recorded as the entry's id, the slot, whether a clone was dragged and whether
        // a slot was near enough. Hero and ship skill drops share this recorder, so a test reads
        // one list for either widget.
        SceneMainData::NealyIndexFun = [this](int32_t id, int32_t slot, bool clone, bool found) {
            told.emplace_back(id, slot, clone, found);
        };
        SceneMainData::ShipSkillNealyIndexFun = SceneMainData::NealyIndexFun;
        SceneMainData::OnEnter = [this](int32_t slot) { entered.push_back(slot); };
    }
    // The recorders capture this fixture, and the slot lists and scene type are static as well.
    // They are reset before the fixture goes, because a later drag would otherwise call into a
    // destroyed object or find old slots.
    void TearDown() override {
        SceneMainData::NealyIndexFun = nullptr;
        SceneMainData::ShipSkillNealyIndexFun = nullptr;
        SceneMainData::OnEnter = nullptr;
        SceneMainData::ItemPoses.clear();
        SceneMainData::ShipSkillItemPoses.clear();
        SceneMainData::sceneType = {};
        WidgetFixture::TearDown();
    }
    // An item named with its id holding the entry that carries the drag widget.
    template <class W>
    W& Entry(const std::string& id = "12") {
        // The widget takes its id from the parent's name, so an entry under "12" reports 12. The
        // member is replaced on every call, and ItemPos() then follows the newest item.
        item = &Element(id, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
        SceneObject* entry = Obj(Element("entry", Obj(*item)));
        return *entry->AddComponent<W>();
    }
    LoopScroll& List() {
        RectTransform& view = Element("list", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
        RectTransform& content = Element("content", Obj(view));
        Element("tpl", Obj(content));
        LoopScroll* list = Obj(view)->AddComponent<LoopScroll>();
        list->beginDir = BeginDir::TopMiddle;
        list->InitItems(20, [list](Transform* t, int32_t i, bool onlySize) {
            // The list may ask for a size without having an item, and t is null then; the size is
            // returned either way.
            if (t != nullptr) {
                LoopScroll::NameWithIndex(*t, i);
            }
            return list->ItemDefaultSize();
        });
        return *list;
    }
    // A drag from the item's centre through the given pointer offsets, then released.
    template <class W>
    void Drag(W& w, const std::vector<Vec2>& moves, bool release = true) {
        // Offsets count from the item's centre, not from the previous move, so {15, 0}, {30, 0}
        // yields two deltas of 15. The event is a member and keeps its last position, which lets a
        // test pass release = false, add further moves and end the drag itself.
        const Vec3 c = item->Owner()->GetTransform().Position();
        e.position = {c.x, c.y};
        w.OnBeginDrag(e);
        for (Vec2 m : moves) {
            Move(w, Vec2{c.x, c.y} + m - e.position);
        }
        if (release) {
            w.OnEndDrag(e);
        }
    }
    template <class W>
    void Move(W& w, Vec2 delta) {
        e.position += delta;
        e.delta = delta;
        w.OnDrag(e);
    }
    Vec3 ItemPos() const { return item->Owner()->GetTransform().Position(); }

    RectTransform* item = nullptr;
    PointerEventData e;
    std::vector<Told> told;
    std::vector<int32_t> entered;
};

TEST_F(SlotDragTest, DirectionDecidesAtEveryEvent) {
    LoopScroll& list = List();
    DragSkel& drag = Entry<DragSkel>();
    drag.loop = &list;

    // Equal |dx| and |dy| picks the entry up.
    Drag(drag, {{10, 10}}, false);
    EXPECT_FALSE(list.isDraging);
    EXPECT_FLOAT_EQ(item->Owner()->GetTransform().LocalScale().x, 1.2f);
    drag.OnEndDrag(e);
    EXPECT_FLOAT_EQ(item->Owner()->GetTransform().LocalScale().x, 1);
    told.clear();

    // Slightly more vertical scrolls the list; the entry stays.
    const Vec3 before = ItemPos();
    Drag(drag, {{10, 11}}, false);
    EXPECT_TRUE(list.isDraging);
    const Vec2 target = list.TargetPos();
    EXPECT_NE(target.y, 0);
    // Turning horizontal stops reaching the list, turning vertical again reaches it.
    Move(drag, {40, 0});
    // Once the list has taken the drag, a horizontal move is simply dropped: it does not scroll,
    // and it does not pick the entry up either, as the position checks below show.
    EXPECT_EQ(list.TargetPos(), target);
    Move(drag, {0, 60});
    EXPECT_NE(list.TargetPos(), target);
    drag.OnEndDrag(e);
    EXPECT_FALSE(list.isDraging);
    EXPECT_EQ(ItemPos().x, before.x);
    EXPECT_EQ(ItemPos().y, before.y);
    EXPECT_TRUE(told.empty()) << "a drag the list took drops nothing";
}

TEST_F(SlotDragTest, HeroSlotsAndTheirLimits) {
    struct Case {
        bool isUseUI;
        float offset;  // of the first slot from the drop point, on x and y
        int32_t slots;
        Told expected;
        int32_t hover;
    };
    // A miss still names a slot, the last one but at most 9: 2 slots give 1, 12 slots give 9, both
    // with found false. Hovering reports -100 in that case. An offset of 60 is near and 80 is not;
    // with isUseUI the limit is far tighter, between 0.5 and 2.
    const std::vector<Case> cases = {
        {false, 60, 2, {12, 0, false, true}, 0},      {false, 80, 2, {12, 1, false, false}, -100},
        {false, 80, 12, {12, 9, false, false}, -100}, {true, 0.5f, 2, {12, 0, false, true}, 0},
        {true, 2, 2, {12, 1, false, false}, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        told.clear();
        entered.clear();
        DragSkel& drag = Entry<DragSkel>();
        drag.isUseUI = c.isUseUI;
        // Parked far away so that no slot is near during the first two moves.
        SceneMainData::ItemPoses.assign(static_cast<size_t>(c.slots), Vec3{-9999, -9999, 0});
        Drag(drag, {{15, 0}, {30, 0}}, false);
        EXPECT_EQ(entered, (std::vector<int32_t>{-100, -100})) << "no slot near: told at every drag event";
        // Slot 0 near the figure, where it will be dropped.
        SceneMainData::ItemPoses[0] = ItemPos() + Vec3{c.offset, c.offset, 0};
        // A zero move leaves the figure where it is but makes the widget search again, now that
        // slot 0 lies beside it. Its equal dx and dy also keep the entry, not a list, in charge.
        Move(drag, {0, 0});
        EXPECT_EQ(entered.back(), c.hover);
        drag.OnEndDrag(e);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.expected);
        EXPECT_NE(item->Owner()->GetComponent<UIDepth>(), nullptr) << "added when the item had none";
        // Every case builds a new item, so the old one is removed at once to keep cases from
        // sharing the canvas.
        engine.DestroyImmediate(item->Owner());
    }
}

TEST_F(SlotDragTest, EarlierSlotWinsAndShipSkillLimits) {
    struct Case {
        bool battle;
        float offset;
        Told expected;
    };
    // Slot 2 is really the closer one, yet slot 1 is reported: the search takes the first slot
    // within the limit, not the nearest. In battle (40, -40) hits while (54, 0) misses, although
    // their straight-line distances are 56.6 and 54, so the limit is not a straight-line distance.
    // A miss names the last slot, 2.
    const std::vector<Case> cases = {
        {false, 0.5f, {7, 1, false, true}},
        {false, 2, {7, 2, false, false}},
        {true, 40, {7, 1, false, true}},
        {true, 60, {7, 2, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        told.clear();
        SceneMainData::sceneType = c.battle ? tableMenu::scene_type::Battle : tableMenu::scene_type::Sea;
        DragShipSkill& drag = Entry<DragShipSkill>("7");
        RectTransform* entry = RectTransform::Of(drag.Owner());
        Drag(drag, {{20, 0}}, false);
        // Read after the move and before the release, because the slots have to surround the place
        // where the entry will be dropped.
        const Vec3 drop = entry->Owner()->GetTransform().Position();
        // Slot 0 is far; slots 1 and 2 lie about as near: the earlier one wins.
        SceneMainData::ShipSkillItemPoses = {Vec3{-9999, 0, 0}, drop + Vec3{c.offset, -c.offset, 0},
                                             drop + Vec3{c.offset * 0.9f, 0, 0}};
        drag.OnEndDrag(e);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.expected);
        engine.DestroyImmediate(item->Owner());
    }
}

TEST_F(SlotDragTest, EntriesUnderNonDecimalNamesAreNotPickedUp) {
    DragSkel& drag = Entry<DragSkel>("hero");
    const Vec3 before = ItemPos();
    // With no number in the parent's name there is no id to report, so the drag is refused from
    // its start: nothing moves, nothing is told, and the error names the item.
    Drag(drag, {{20, 0}, {40, 0}});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(ItemPos().x, before.x);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "hero"));
}

TEST_F(SlotDragTest, DragUICopyLandsOnTheTargetOrGoes) {
    SceneObject* area =
        Obj(Element("area", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {300, 0}));
    RectTransform& card = Element("card", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50});
    DragUI* drag = Obj(card)->AddComponent<DragUI>();
    // The area is 100 wide and centred 300 to the right, so it spans 250 to 350. A pointer at 150
    // misses it; one at 290 and 10 up lies inside.
    drag->target = area;
    std::vector<Transform*> handed;
    drag->callback = [&](Transform* t) { handed.push_back(t); };
    const int children = canvas->GetTransform().ChildCount();
    const Vec3 c = card.Owner()->GetTransform().Position();

    e.position = {c.x, c.y};
    drag->OnBeginDrag(e);
    EXPECT_EQ(canvas->GetTransform().ChildCount(), children + 1);
    e.position = {c.x + 150, c.y};
    drag->OnDrag(e);
    drag->OnEndDrag(e);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(canvas->GetTransform().ChildCount(), children) << "dropped beside the target: no copy left";

    e.position = {c.x, c.y};
    drag->OnBeginDrag(e);
    e.position = {c.x + 290, c.y + 10};
    drag->OnDrag(e);
    drag->OnEndDrag(e);
    // On a hit the widget leaves the copy alive and passes it on, so its further life is up to the
    // callback. The copy sits at the pointer, since it was taken by its centre.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0]->Owner().Alive());
    EXPECT_NEAR(handed[0]->Position().x, c.x + 290, 1e-3f);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "haveIn"));
    farsail::testing::ExpectNear(card.Owner()->GetTransform().Position(), c);  // the original stays
}

TEST_F(SlotDragTest, OwnFigureScalesAndTellsItsHooks) {
    std::vector<std::string> calls;
    SceneMainData::UISkelDragStar = [&](farsail::engine::Ref<SceneObject> o) {
        calls.push_back("star " + o->Name());
    };
    SceneMainData::UISkelDragEnd = [&](farsail::engine::Ref<SceneObject> o) {
        calls.push_back("end " + o->Name());
    };
    // These two hooks take no argument and follow the ones that receive the object, both at the
    // start and at the end of a drag; the expected order below depends on that.
    SceneMainData::Begin = [&] { calls.push_back("begin"); };
    SceneMainData::End = [&] { calls.push_back("End"); };
    RectTransform& fig = Element("fig", canvas);
    DragUISkel* drag = Obj(fig)->AddComponent<DragUISkel>();
    drag->OnBeginDrag(e);
    EXPECT_FLOAT_EQ(fig.Owner()->GetTransform().LocalScale().x, 1.2f);
    drag->OnDrag(e);
    drag->OnEndDrag(e);
    EXPECT_NEAR(fig.Owner()->GetTransform().LocalScale().x, 1, 1e-6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"star fig", "begin", "end fig", "End"}));
    EXPECT_EQ(entered, (std::vector<int32_t>{-100}));
    // TearDown does not clear these four, and they refer to the local list of calls, so they must
    // be gone before the test returns.
    SceneMainData::UISkelDragStar = nullptr;
    SceneMainData::UISkelDragEnd = nullptr;
    SceneMainData::Begin = nullptr;
    SceneMainData::End = nullptr;
}

TEST_F(SlotDragTest, FigureCloneLivesOnlyDuringTheDrag) {
    DragSkel& drag = Entry<DragSkel>();
    SceneObject* figure = Obj(Element("figure", canvas));
    Element("spine", figure);
    // The figure is an inactive pattern; the clone has to be switched on by the widget, which is
    // checked below.
    figure->SetActive(false);
    drag.defaltSkel = figure;
    drag.isUseUI = true;
    const int children = item->Owner()->GetTransform().ChildCount();
    Drag(drag, {{20, 0}}, false);
    Transform& held = item->Owner()->GetTransform();
    ASSERT_EQ(held.ChildCount(), children + 1);
    // A new child is appended, so the clone sits at the former child count. OnEndDrag destroys it,
    // so this pointer may be read only before the release.
    SceneObject* clone = &held.Child(children)->Owner();
    EXPECT_TRUE(clone->ActiveSelf());
    EXPECT_FLOAT_EQ(clone->GetTransform().LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(held.LocalScale().x, 1) << "the entry itself stays";
    // Placed exactly on the clone: an offset of 0 passes even the tight isUseUI limit.
    SceneMainData::ItemPoses = {clone->GetTransform().Position()};
    drag.OnEndDrag(e);
    EXPECT_EQ(held.ChildCount(), children);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (Told{12, 0, true, true}));
}

}  // namespace
