/*
 * Checks how a scene portal gets its target from the tables, shows and registers itself, and
 * answers a click. The fixture fills a text source with small tables, builds two floors and a
 * portal view, and sets static scene state that the portal code reads. Most tests go through
 * Bound, which builds a portal over layout values and calls Init with a receiver that appends
 * event ids to a vector. They then look at the view, at the per-floor list or the map of
 * non-clickable entrances, at the input lock and at the vector. Since much of that state is
 * static, set-up and tear-down must both put it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/PlatformService.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneRecords.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using tables::testing::RowOf;
using tables::testing::Rows;

// A portal whose target scene is closed to the player.
class ClosedPortal : public ScenePortalData {
public:
    // Replaces the table-driven answer, so the closed state can be tested without setting up a
    // scene that is really closed.
    bool GetIsLock() const override { return true; }
};

// Two floors of 60 degrees (angles 5..40 and 65..100), the portal tables, the player on
// floor 0 at (0, 20).
class PortalTest : public SceneTest {
protected:
    // The base set-up runs first; the static flags, table source and floors are then laid over it.
    // They outlive a test, so each one that matters here is given a known value.
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::IsUseEditorTool = false;
        SceneMainData::isEditorTool = false;
        SceneMainData::isInSceneStory = false;
        SceneMainData::NoClickPortalPos =
            std::make_shared<farsail::OrderedMap<std::int32_t, std::shared_ptr<NoClickPortalData>>>();
        EventTriggerListener::IsLock = false;
        PlatformService<tables::TableTextSource>::Install(texts);
        // The cache is one shared instance. Without this call, rows read from another test's texts
        // could answer the lookups made here.
        TableCache::Instance().clear();
        // The gotoScene column leads to the target in steps: portal 3 gives event 20, whose param
        // 1002 is the scene named "Bay". Portal 4 points at event 21, which is left out of
        // fun_event on purpose, and the negative values of portals 1 and 2 name no event row at
        // all.
        texts->Set("portal",
                   Rows({RowOf<Table::portal>({{"id", "1"}, {"gotoScene", "-1"}, {"use_need_lv", "30"}}),
                         RowOf<Table::portal>({{"id", "2"}, {"gotoScene", "-2"}, {"use_need_lv", "30"}}),
                         RowOf<Table::portal>({{"id", "3"}, {"gotoScene", "20"}, {"use_need_lv", "15"}}),
                         RowOf<Table::portal>({{"id", "4"}, {"gotoScene", "21"}, {"use_need_lv", "15"}}),
                         RowOf<Table::portal>({{"id", "86"}, {"gotoScene", "20"}, {"use_need_lv", "1"}})}));
        texts->Set("fun_event", Rows({RowOf<Table::fun_event>({{"id", "20"}, {"param", "1002"}})}));
        texts->Set("scene", Rows({RowOf<Table::scene>({{"id", "1002"}, {"name", "Bay"}})}));
        texts->Set("npc", Rows({RowOf<Table::npc>({{"id", "31"}, {"name", "Harbour master"}})}));
        // A portal's angle picks its floor: 20 lies in 5..40 and gives floor 0, while 80 lies in
        // 65..100 and gives floor 1.
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 5, 40}, 60), MakeFloor({-100, 100, 65, 100}, 60)});
        SceneMainData::SetOnFloorData(0);
        SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    }
    // Undoes the set-up in reverse, with the base class last. The cache is emptied and the table
    // source withdrawn, so neither stays behind for the next test.
    void TearDown() override {
        EventTriggerListener::IsLock = false;
        SceneMainData::NoClickPortalPos =
            std::make_shared<farsail::OrderedMap<std::int32_t, std::shared_ptr<NoClickPortalData>>>();
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        SceneTest::TearDown();
    }
    // A portal view: "scale" with "pic/icon/{effect, sceneicon}" (effect hidden),
    // "fontscale/namebg/name" and "click".
    SceneObject* View() {
        // The node names matter, because both the portal code and the Child helper reach these
        // objects by path. The effect starts hidden so that a test can see a click turn it on.
        SceneObject* node = Make("portal");
        SceneObject* scale = Make("scale", node);
        SceneObject* icon = Make("icon", Make("pic", scale));
        Make("effect", icon)->SetActive(false);
        Make("sceneicon", icon);
        Make("name", Make("namebg", Make("fontscale", scale)))->AddComponent<engine::TextMesh>();
        Make("click", scale);
        return node;
    }
    template <class P = ScenePortalData>
    std::shared_ptr<P> Portal(std::int32_t id, Vec2 at = {0, 20}) {
        // The name, level 9 and event 77 match nothing in the tables. A test can therefore tell a
        // field filled from a row from one left as the layout had it.
        auto portal = std::make_shared<P>();
        portal->Id = id;
        portal->gotoName = "layout name";
        portal->needRoleLv = 9;
        portal->funEvent = 77;
        *portal->pos = Vector3Asset{at.x, 0, 1};
        *portal->rota = Vector3Asset{at.y, 0, 0};
        portal->tran = View();
        return portal;
    }
    // Goes one step further than Portal by calling Init, so the result is already shown or hidden.
    // The receiver captures the fixture and must not run after the test has ended.
    template <class P = ScenePortalData>
    std::shared_ptr<P> Bound(std::int32_t id, const std::string& kind, Vec2 at = {0, 20}) {
        std::shared_ptr<P> portal = Portal<P>(id, at);
        portal->Init([this](std::int32_t e) { used.push_back(e); }, kind);
        return portal;
    }
    // Gives null when the path does not exist, so callers that dereference the result rely on the
    // full path being present in the view.
    static SceneObject* Child(const ScenePortalData& p, const char* path) {
        engine::Transform* t = p.tran->GetTransform().Find(path);
        return t != nullptr ? &t->Owner() : nullptr;
    }
    // Searches the list of the portal's own floor and wants exactly one entry for its view. A
    // second entry for the same view makes this false, just as a missing one does.
    static bool Registered(const ScenePortalData& p) {
        auto list = SceneMainData::OnSceneTrans.find(p.floorIndex);
        if (list == SceneMainData::OnSceneTrans.end())
            return false;
        return std::count_if(list->second.begin(), list->second.end(),
                             [&](const auto& item) { return item && item->Tran == p.tran; }) == 1;
    }

    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    std::vector<std::int32_t> used;
};

TEST_F(PortalTest, TheTargetComesFromTheTables) {
    struct Case {
        std::int32_t id;
        std::int32_t funEvent;
        std::string gotoName;
        std::int32_t level, sceneId;
        bool logged;
    };
    // Portals 1 and 2 ignore the 30 in their rows and end with level 1. Portal 4 takes over event
    // 21, but with no event row it keeps the layout name and level 9. Id 999 changes nothing, so
    // even event 77 stays.
    const Case cases[] = {
        {1, -1, "起点", 1, 0, false},          {2, -2, "Harbour master", 1, 0, false},
        {3, 20, "Bay", 15, 1002, false},       {4, 21, "layout name", 9, 0, true},  // no event row
        {999, 77, "layout name", 9, 0, false},                                      // no portal row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The log gathers lines over the loop; without clearing it, the error of portal 4 would
        // still be found when 999 is checked.
        log.Clear();
        std::shared_ptr<ScenePortalData> portal = Portal(c.id);
        portal->SetById(c.id);
        EXPECT_EQ(portal->funEvent, c.funEvent);
        EXPECT_EQ(portal->gotoName, c.gotoName);
        EXPECT_EQ(portal->needRoleLv, c.level);
        EXPECT_EQ(portal->gotoSceneId, c.sceneId);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "找不到事件Id:21"), c.logged);
    }
}

TEST_F(PortalTest, ASceneDoorIsShownNamedRegisteredAndClickable) {
    // The point {12, 80} is split up: 12 becomes the local x, and 80 the rotation about x as well
    // as the angle that selects floor 1.
    std::shared_ptr<ScenePortalData> portal = Bound(3, "scene", Vec2{12, 80});
    EXPECT_TRUE(portal->needArrow);
    EXPECT_EQ(portal->ProtalName, "scene");
    EXPECT_EQ(portal->floorIndex, 1);
    EXPECT_EQ(portal->tran->GetTransform().LocalPosition(), (Vec3{12, 0, 1}));
    EXPECT_NEAR(portal->tran->GetTransform().LocalEulerAngles().x, 80, 1e-3);
    EXPECT_EQ(portal->scaleTran.Get(), Child(*portal, "scale"));
    EXPECT_EQ(portal->skelEffect.Get(), Child(*portal, "scale/pic/icon/effect"));
    EXPECT_EQ(portal->skelPic.Get(), Child(*portal, "scale/pic/icon/sceneicon"));
    EXPECT_EQ(Child(*portal, "scale/fontscale/namebg/name")->GetComponent<engine::TextMesh>()->text, "Bay");
    EXPECT_NE(Child(*portal, "scale/click")->GetComponent<EventTriggerListener>(), nullptr);
    EXPECT_FALSE(portal->GetIsLock()) << "every scene is open";
    EXPECT_TRUE(portal->isShowing);
    EXPECT_TRUE(portal->tran->ActiveSelf());
    EXPECT_TRUE(Registered(*portal));
    // The return value is the lock state, false here. The call also shows the portal again, which
    // must not add a second entry to the floor list.
    EXPECT_FALSE(portal->SetIsLock());
    EXPECT_TRUE(Registered(*portal)) << "showing it again registers it once";
    EXPECT_TRUE(SceneMainData::NoClickPortalPos->empty());

    // No portal row exists for 999, so the emptied name stays empty and the name plate has to be
    // hidden. Init also has to cope with an empty receiver.
    std::shared_ptr<ScenePortalData> unnamed = Portal(999);
    unnamed->gotoName.clear();
    unnamed->Init(nullptr, "scene");
    EXPECT_FALSE(Child(*unnamed, "scale/fontscale/namebg")->ActiveSelf());
}

TEST_F(PortalTest, AnIndoorEntranceIsRecordedOnceAndNotClickable) {
    struct Case {
        float playerX;
        bool beginIn;
    };
    // Player and portal share the angle -10, so only the x distance from 0 decides: 5.9 and 3
    // count as inside, while 6.0 is already outside.
    const Case cases[] = {{5.9f, true}, {6.0f, false}, {-3, true}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        // Entries are keyed by portal id and an existing one is kept. Left in place, the entry
        // from the previous case would be found again instead of a new one.
        SceneMainData::NoClickPortalPos->clear();
        SceneMainData::OurItemPos->currentPos = Vec2{c.playerX, -10};
        // An angle of 350 is stored as 350 - 360 = -10, which puts it on the same scale as the
        // player's position.
        std::shared_ptr<ScenePortalData> portal = Bound(3, "Indoorscene", Vec2{0, 350});
        EXPECT_FALSE(portal->needArrow);
        EXPECT_EQ(Child(*portal, "scale/click")->GetComponent<EventTriggerListener>(), nullptr);
        EXPECT_FALSE(Registered(*portal)) << "not a floor registration";
        auto found = SceneMainData::NoClickPortalPos->find(3);
        ASSERT_NE(found, SceneMainData::NoClickPortalPos->end());
        std::shared_ptr<NoClickPortalData> entry = found->second;
        EXPECT_EQ(entry->isbeginIn, c.beginIn);
        EXPECT_EQ(entry->pos, (Vec2{0, -10})) << "the angle below 300";
        EXPECT_EQ(entry->FunEventId, 20);
        EXPECT_EQ(entry->floor, portal->floorIndex);
        EXPECT_EQ(entry->tran.Get(), portal->tran.Get());
        EXPECT_TRUE(Child(*portal, "scale")->ActiveSelf());
        // Moves the player to the opposite side of the 6 unit limit. If showing the portal again
        // rebuilt the entry, isbeginIn would flip.
        SceneMainData::OurItemPos->currentPos = Vec2{c.beginIn ? 100.0f : 0.0f, -10};
        portal->SetPortalTrue();
        EXPECT_EQ(SceneMainData::NoClickPortalPos->find(3)->second, entry) << "the first entry stays";
        EXPECT_EQ(entry->isbeginIn, c.beginIn);
    }
    std::shared_ptr<ScenePortalData> hall = Bound(86, "Indoorscene");
    EXPECT_FALSE(Child(*hall, "scale")->ActiveSelf()) << "portal 86 shows without its scale";
    EXPECT_TRUE(hall->tran->ActiveSelf());
}

TEST_F(PortalTest, OnTheWayToTheUnionWarIslandPortalsHideButStayRegistered) {
    // Set before the portals are bound, because Init already decides whether they show.
    SceneMainData::isGoToUnionWarIsland = true;
    std::shared_ptr<ScenePortalData> door = Bound(3, "scene");
    std::shared_ptr<ScenePortalData> hall = Bound(86, "Indoorscene");
    for (const auto& portal : {door, hall}) {
        EXPECT_FALSE(portal->isShowing);
        EXPECT_FALSE(portal->tran->ActiveSelf());
    }
    // Being hidden on this trip differs from being closed: the door keeps its place in the floor
    // list and the hall its entry in the map, whereas a closed portal is not registered.
    EXPECT_TRUE(Registered(*door));
    EXPECT_NE(SceneMainData::NoClickPortalPos->find(86), SceneMainData::NoClickPortalPos->end());
}

TEST_F(PortalTest, AClosedTargetHidesThePortalOutsideTheEditor) {
    std::shared_ptr<ClosedPortal> closed = Bound<ClosedPortal>(3, "scene");
    EXPECT_FALSE(closed->isShowing);
    EXPECT_FALSE(closed->tran->ActiveSelf());
    EXPECT_FALSE(Registered(*closed));
    EXPECT_TRUE(closed->SetIsLock());
    EXPECT_FALSE(closed->tran->ActiveSelf());
    // The flag is raised only after the first portal has been checked. The same closed class then
    // comes out shown and registered, so the editor flag outranks the lock.
    SceneMainData::IsUseEditorTool = true;
    std::shared_ptr<ClosedPortal> editing = Bound<ClosedPortal>(3, "scene");
    EXPECT_TRUE(editing->isShowing) << "the editor shows every portal";
    EXPECT_TRUE(Registered(*editing));
}

TEST_F(PortalTest, AClickFromAnotherFloorOnlyLogs) {
    // Angle 80 puts the portal on floor 1 while the player stands on floor 0. The click is logged,
    // but neither the effect, the input lock nor the receiver starts.
    std::shared_ptr<ScenePortalData> portal = Bound(3, "scene", Vec2{0, 80});
    portal->ClickItem(Child(*portal, "scale/click"));
    EXPECT_TRUE(log.Contains("clickProtal:3"));
    EXPECT_TRUE(used.empty());
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_FALSE(Child(*portal, "scale/pic/icon/effect")->ActiveSelf());
}

TEST_F(PortalTest, TheUseEffectLocksInputForOneAndAHalfSeconds) {
    std::shared_ptr<ScenePortalData> portal = Bound(3, "scene");
    portal->ClickItem(nullptr);
    EXPECT_TRUE(EventTriggerListener::IsLock);
    EXPECT_TRUE(Child(*portal, "scale/pic/icon/effect")->ActiveSelf());
    EXPECT_FALSE(Child(*portal, "scale/pic/icon/sceneicon")->ActiveSelf());
    // The two runs bracket the 1.5 second wait: at 1.4 nothing has been handed over, and at 1.6
    // the receiver has run and the lock is off.
    RunFor(1.4f);
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(EventTriggerListener::IsLock);
    RunFor(0.2f);
    // The receiver gets the event id 20, not the portal id 3 or the scene id 1002.
    EXPECT_EQ(used, (std::vector<std::int32_t>{20}));
    EXPECT_FALSE(EventTriggerListener::IsLock);
}

TEST_F(PortalTest, WithoutAUseEffectTheReceiverRunsAtOnce) {
    // With the kind "other" no effect object is bound. There is nothing to wait for, so the click
    // hands over the event id in the same call.
    std::shared_ptr<ScenePortalData> portal = Bound(4, "other");  // no event row
    EXPECT_TRUE(portal->isShowing) << "still shown";
    EXPECT_EQ(portal->skelEffect.Get(), nullptr);
    portal->ClickItem(nullptr);
    EXPECT_EQ(used, (std::vector<std::int32_t>{21})) << "the event id is handed over all the same";
    EXPECT_FALSE(EventTriggerListener::IsLock);
    std::shared_ptr<ScenePortalData> deaf = Portal(3);
    deaf->Init(nullptr, "other");
    // A portal without a receiver must survive a click. The count stays at the one id from the
    // portal before it.
    deaf->ClickItem(nullptr);
    EXPECT_EQ(used.size(), 1u);
}

TEST_F(PortalTest, TheLockIsReleasedWhenThePortalGoesDuringItsEffect) {
    std::shared_ptr<ScenePortalData> portal = Bound(3, "scene");
    portal->ClickItem(nullptr);
    // Drops the test's reference while the effect is still running. The input lock is static and
    // would block the whole interface if it went unreleased, so it must clear even though the
    // receiver no longer runs.
    portal.reset();
    RunFor(1.6f);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_TRUE(used.empty());
}

}  // namespace
}  // namespace farsail::testing
