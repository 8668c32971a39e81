// Interaction functions: lock marks, the filter test, the fly-in, the cross-server list,
// one-time guide steps, player and union records, and skill-book positions.
#include <gtest/gtest.h>

#include "boot/Config.h"
#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "common/QueuedRequests.h"
#include "data/CacheData.h"
#include "data/generated/TreeData.gen.h"
#include "features/guides/GuideManager.h"
#include "features/world/UnionData.h"
#include "net/GameServerNetwork.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/ui/Text.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "ui/UIToolMain.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

// Most of these functions finish later than their call: after some frames, on a click or on a
// server reply. The tests therefore drive time and input by hand, with RunFrames() for motions,
// direct calls of the click handlers, and Answer() for queued requests. Static state such as the
// network queue, the caches, the guide manager and the open window's name outlives a single test,
// so it is emptied before and after each one. Table rows and the player's data tree are reached
// through `tables`.
class Interaction : public EngineFixture {
protected:
    void SetUp() override {
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue; the test answers them
        UnionData::Instance().clear();
        CacheData::Instance().clear();
        GuideManager::Instance().clear();
        // Guide texts come from memory, and the source also records what was asked for, which lets
        // a test prove that no guide was read.
        farsail::PlatformService<farsail::AssetSource>::Install(guides);
        UIManager::OpenUIName.clear();
    }
    void TearDown() override {
        GameServerNetwork::Init();
        UnionData::Instance().clear();
        CacheData::Instance().clear();
        GuideManager::Instance().clear();
        farsail::PlatformService<farsail::AssetSource>::Reset();
        UIManager::OpenUIName.clear();
        // The hook set by SetCrossLst works on objects of the finished test, so it must not stay
        // behind for the next one.
        SceneMainData::EmptyClose = nullptr;
    }
    // The oldest queued request of `route`, answered with state 1.
    std::string Answer(const std::string& route) {
        // The reply's callbacks run inside this call, so the data they look up has to be in the
        // tree beforehand.
        std::optional<CallServerData> call = AnswerOldestRequest();
        if (!call)
            return "nothing queued";
        // The route is compared after the request has been answered, so tests must call Answer()
        // in the order in which the requests were sent.
        EXPECT_EQ(call->messageName, route);
        return call->data;
    }

    LookupsScope tables;
    std::shared_ptr<farsail::MemoryAssetSource> guides = std::make_shared<farsail::MemoryAssetSource>();
    SceneStateScope sceneState;
};

TEST_F(Interaction, FilterAcceptsAllOrTheSameValue) {
    const struct {
        int32_t cur, filter;
        // -2 means "all" only as the filter. As the current value it is an ordinary number, so -2
        // against the filter 3 fails.
        bool pass;
    } cases[] = {{3, -2, true}, {3, 3, true}, {3, 4, false}, {-2, 3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(UIToolMain::Filter(c.cur, c.filter), c.pass) << c.cur << " " << c.filter;
    }
}

TEST_F(Interaction, FlyInSnapsToTheEndOnceItPassesIt) {
    struct Case {
        const char* name;
        Vec3 begin, end;
        float speed;
        int framesToEnd;
    };
    // The motion ends when a step goes past the end, not when it reaches it. With steps of 2
    // towards 3, the positions are 2 and then 4, which ends in frame 2. With steps of 1 towards 2,
    // they are 1, 2 and 3, which ends in frame 3.
    const Case cases[] = {
        {"equal points end with the first frame", {1, 1, 0}, {1, 1, 0}, 5, 1},
        {"two steps of 2 pass 3", {0, 0, 0}, {3, 0, 0}, 2, 2},
        {"landing on the end still needs the step past it", {0, 0, 0}, {0, 2, 0}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* item = Make("fly");
        int ended = 0;
        UIToolMain::ShowItemMove(&item->GetTransform(), c.begin, c.end, c.speed, [&] { ++ended; });
        EXPECT_EQ(ended, 0) << "the first step runs at the end of the frame";
        // Stops one frame short of the end, so that a motion ending too early is caught as well as
        // one ending too late. For equal points this runs no frame at all.
        RunFrames(c.framesToEnd - 1);
        EXPECT_EQ(ended, 0);
        RunFrames(1);
        EXPECT_EQ(ended, 1);
        // The item must sit on the end itself, not where the last step would have carried it, such
        // as 4 instead of 3.
        const Vec3 at = item->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, c.end.x);
        EXPECT_FLOAT_EQ(at.y, c.end.y);
        RunFrames(3);
        EXPECT_EQ(ended, 1) << "the motion has stopped";
    }
}

TEST_F(Interaction, FlyInWithoutSpeedKeepsSteppingUntilTheItemIsGone) {
    SceneObject* item = Make("fly");
    bool ended = false;
    UIToolMain::ShowItemMove(&item->GetTransform(), {0, 0, 0}, {5, 0, 0}, 0, [&] { ended = true; });
    for (int frame = 0; frame < 20; ++frame) {
        // At speed 0 the position never changes, so it cannot show whether the motion still runs.
        // A step also activates the item, so hiding it before each frame makes the step visible.
        item->SetActive(false);
        RunFrames(1);
        ASSERT_TRUE(item->ActiveSelf()) << "stepped in frame " << frame;
    }
    // Destroying the item is what stops this motion, and the end callback must not run then.
    engine.DestroyImmediate(item);
    RunFrames(3);
    EXPECT_FALSE(ended);
}

TEST_F(Interaction, LockMarkFollowsTheLockAndPlaysTheUnlockEffectOnce) {
    OpenBundle("res/effect/prefab/ui/ef_ui_unlock", {EffectTemplateAsset("ef_ui_unlock")});
    tables.AddRowOf<Table::unlock>(11, {});  // no conditions: locked
    SceneObject* effects = Make("effects");
    SceneMainData::LockEffect = effects;
    // The unlock effect expected below depends on the main window being the open one and on the
    // mark being visible.
    UIManager::OpenUIName = "UIMain";
    SceneObject* button = Make("button");
    auto* buttonListener = button->AddComponent<EventTriggerListener>();
    SceneObject* mark = Make("lock", button);
    // Starting hidden proves that the first call shows the mark.
    mark->SetActive(false);

    int lockActions = 0;
    EXPECT_TRUE(UIToolMain::SetLockState(&mark->GetTransform(), 11, false, true, [&] { ++lockActions; }));
    EXPECT_TRUE(mark->ActiveSelf());
    // The button's listener is checked after two frames, so the test does not require it to be
    // switched off within the call.
    RunFrames(2);
    EXPECT_FALSE(buttonListener->Enabled());
    auto* markListener = mark->GetComponent<EventTriggerListener>();
    ASSERT_NE(markListener, nullptr);
    ASSERT_TRUE(markListener->onClick);
    // While locked, the mark takes the click in place of the button and runs the lock action.
    markListener->onClick(mark);
    EXPECT_EQ(lockActions, 1);
    EXPECT_EQ(effects->GetTransform().ChildCount(), 0);

    // The feature opens while the mark is visible on the main window.
    EXPECT_FALSE(UIToolMain::SetLockState(&mark->GetTransform(), 12));
    EXPECT_FALSE(mark->ActiveSelf());
    // Id 12 has no unlock row and counts as open, which turns the locked mark into an unlocked one
    // and adds one effect under LockEffect.
    EXPECT_EQ(effects->GetTransform().ChildCount(), 1);
    RunFrames(2);
    EXPECT_TRUE(buttonListener->Enabled());
    EXPECT_FALSE(UIToolMain::SetLockState(&mark->GetTransform(), 12));
    EXPECT_EQ(effects->GetTransform().ChildCount(), 1) << "the mark was hidden by then";
    // LockEffect is static and TearDown() leaves it alone, so the reference to this test's object
    // is dropped here.
    SceneMainData::LockEffect = {};
}

TEST_F(Interaction, CrossServerListJoinsTheServersAndAnyOtherClickHidesIt) {
    SceneObject* item = Make("cross");
    SceneObject* button = Make("crosslst", item);
    SceneObject* list = Make("lst", item);
    Make("text", list)->AddComponent<engine::ui::Text>();
    list->SetActive(false);
    // Each server id is shown by what is left above 10000: 10003 becomes 3区 and 10007 becomes 7区.
    UIToolMain::SetCrossLst(&item->GetTransform(), "10003|10007");
    ASSERT_TRUE(SceneMainData::EmptyClose);
    // A click on the button: the global hook first, then the button's own action.
    SceneMainData::EmptyClose(button);
    // The hook has already run for this same click, so the list must be open after both, whichever
    // of them touches it.
    button->GetComponent<EventTriggerListener>()->onClick(button);
    EXPECT_TRUE(list->ActiveSelf());
    EXPECT_EQ(list->GetTransform().Find("text")->Owner().GetComponent<engine::ui::Text>()->GetText(),
              "本次活动参与竞争区服:\n3区、7区");
    SceneMainData::EmptyClose(item);  // a click anywhere else
    EXPECT_FALSE(list->ActiveSelf());

    // This object has neither a button nor a list below it, so an empty text has to hide it
    // without needing those children.
    SceneObject* empty = Make("none");
    UIToolMain::SetCrossLst(&empty->GetTransform(), "");
    EXPECT_FALSE(empty->ActiveSelf());
}

TEST_F(Interaction, OneTimeGuideStepsRunOnceAndReportTheirEnd) {
    // The text holds one character per action, counted from 0, and "1" means done. In "0001" the
    // fourth character marks action 3.
    tables.root->Our()->Achieve()->RoleAction("0001");
    EXPECT_FALSE(UIToolMain::Guide("g", 3, 0, {}, nullptr)) << "action 3 is done";
    EXPECT_TRUE(guides->requests.empty()) << "no guide read";

    // Action 5 lies beyond the four characters and counts as not done. With the last argument
    // false the step is reported as open, but neither the record nor the guide source is touched.
    EXPECT_TRUE(UIToolMain::Guide("g", 5, 0, {}, nullptr, false)) << "no guide wanted";
    EXPECT_EQ(tables.root->Our()->Achieve()->RoleAction(), "0001");
    EXPECT_TRUE(guides->requests.empty());

    // Three steps and no marker of the guide on screen: it starts and finishes at once.
    guides->guides["bagGuide"] =
        "a_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)\n"
        "b_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)\n"
        "c_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)\n";
    int ended = 0;
    EXPECT_TRUE(UIToolMain::Guide(
        "bagGuide", 6, 2, [&] { ++ended; }, nullptr));
    // Marking action 6 needs seven characters, so "0001" is padded with zeros to "000100" before
    // the "1" is added.
    EXPECT_EQ(tables.root->Our()->Achieve()->RoleAction(), "0001001");
    EXPECT_EQ(guides->requests, (std::vector<std::string>{"bagGuide"}));
    EXPECT_TRUE(GuideManager::Instance().isFinish);
    EXPECT_FALSE(GuideManager::Instance().Start);
    EXPECT_EQ(tables.root->Our()->Temp()->StrId(), "6");
    // The guide is finished and the local record updated by now, yet the end callback waits until
    // the server has confirmed the action.
    EXPECT_EQ(ended, 0) << "after the reply";
    EXPECT_EQ(Answer("Game/ChangeAction"), R"({"StrId":"6"})");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(UIToolMain::Guide("bagGuide", 6, 2, {}, nullptr)) << "now done";
}

TEST_F(Interaction, UserInfoAsksForTheWholeTextAndHandsBackThePartBeforeTheBar) {
    std::shared_ptr<TreeData::RoleInfoListone> got;
    UIToolMain::GetUserInfo("77|x", [&](auto record) { got = record; });
    auto role = std::make_shared<TreeData::RoleInfoListone>();
    role->Key("77");
    role->Name("Ann");
    // The record is placed in the tree before the reply because the callback looks it up while the
    // request is being answered. The key there is "77", without the part after the bar that the
    // request still carries.
    tables.root->All()->RoleList()->RoleInfoList(
        std::make_shared<TreeList<TreeData::RoleInfoListone>>(std::initializer_list{role}));
    EXPECT_EQ(Answer("Common/GetUsers"), R"({"StrIds":[{"Key":"77|x"}]})");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Key(), "77");
    EXPECT_EQ(got->Name(), "Ann");
}

TEST_F(Interaction, UnionRecordsAreFetchedOnceAndUnknownOnesArePlaceholders) {
    // The own server is 5 after the cut by 10000. The union's 10000 leaves 0, which is replaced by
    // that 5.
    tables.root->Our()->Role()->SerId(20005);
    auto known = std::make_shared<TreeData::Unionsone>();
    known->Key("u1");
    known->Name("Gulls");
    known->SerId(10000);
    tables.root->All()->Union()->Unions(
        std::make_shared<TreeList<TreeData::Unionsone>>(std::initializer_list{known}));
    std::vector<std::string> names;
    UIToolMain::GetUnionName("u1", [&](const std::string& n) { names.push_back(n); });
    UIToolMain::GetUnionName("u2", [&](const std::string& n) { names.push_back("u2:" + n); });
    EXPECT_TRUE(names.empty());
    // Two names asked for in a row make two separate requests, answered in the order of the calls.
    EXPECT_EQ(Answer("Common/GetUnions"), R"({"StrIds":[{"Key":"u1"}]})");
    EXPECT_EQ(Answer("Common/GetUnions"), R"({"StrIds":[{"Key":"u2"}]})");
    // "u2" is not in the list, so its callback still runs, with an empty name.
    EXPECT_EQ(names, (std::vector<std::string>{"Gulls", "u2:"}));
    EXPECT_EQ(UnionData::Instance().GetUnion("u1")->SerId(), 5) << "0 after the cut becomes the own server";

    std::shared_ptr<TreeData::Unionsone> placeholder;
    UnionData::Instance().dic.erase("u2");
    // A cached record is handed over within the call, so it can be read on the next lines without
    // a reply.
    UIToolMain::GetUnion("u1", [&](auto record) { placeholder = record; });
    EXPECT_TRUE(GameServerNetwork::lstCallServerDatas.empty()) << "cached: nothing sent";
    EXPECT_EQ(placeholder->Name(), "Gulls");
    // Asking directly for an unknown key gives a filled-in record with that key and level 1, never
    // null.
    placeholder = UnionData::Instance().GetUnion("u9");
    EXPECT_EQ(placeholder->Key(), "u9");
    EXPECT_EQ(placeholder->Lv(), 1);
    EXPECT_EQ(UnionData::Instance().dic.count("u9"), 0u) << "placeholders are not stored";
}

TEST_F(Interaction, SkillBookPositionsFollowTheHerosStarsAndPieces) {
    tables.AddRowOf<Table::hero>(100001, {{"SkillBookNum", "2"}, {"hero_quality", "5"}, {"Piece", "200001"}});
    tables.AddRowOf<Table::skillbook_system>(1, {{"Star", "1"}, {"ssrstar", "3"}});
    tables.AddRowOf<Table::skillbook_system>(2, {{"Star", "1"}, {"ssrstar", "4"}, {"ssrpiece", "5"}});
    tables.AddRowOf<Table::skillbook_system>(3, {{"Star", "1"}});
    auto own = std::make_shared<TreeData::HaveHeroDicone>();
    // 4 stars meet the star limits of the first two rows, so position 2 depends on its 5 pieces
    // alone. The third row is there to show that SkillBookNum caps the result at 2.
    own->Star(4);
    tables.root->Our()->Hero()->HaveHeroDic()->Put("100001", own);

    auto off = UIToolMain::ShowPosUnLock(100001, nullptr, false, 0);
    ASSERT_EQ(off.size(), 2u) << "as many positions as the hero has";
    // Positions are counted from 1, like the rows they come from.
    EXPECT_TRUE(off.at(1));
    EXPECT_FALSE(off.at(2)) << "pieces needed and the position not opened";
    EXPECT_FALSE(UIToolMain::ShowPosUnLock(100001, nullptr, true, 4).at(2)) << "too few pieces";
    EXPECT_TRUE(UIToolMain::ShowPosUnLock(100001, nullptr, true, 5).at(2));
    // 0 pieces are passed in the next call, so the 6 owned ones of the hero's Piece item must
    // cover the 5 needed.
    tables.Own(200001, 6);
    EXPECT_TRUE(UIToolMain::ShowPosUnLock(100001, nullptr, true, 0).at(2)) << "the owned pieces count";
    auto pos = std::make_shared<TreeData::SkillbooksPosone>();
    // A stored position with key 2 keeps it open even with the flag off.
    pos->Key(2);
    own->SkillbooksPos()->push_back(pos);
    EXPECT_TRUE(UIToolMain::ShowPosUnLock(100001, nullptr, false, 0).at(2)) << "opened before";
    EXPECT_TRUE(UIToolMain::ShowPosUnLock(100002, nullptr, true, 0).empty()) << "not owned";
}

TEST_F(Interaction, OfferedSkillBooksAreOwnedOfTheProfessionAndOfAFreeType) {
    tables.AddRowOf<Table::hero>(100001, {{"profession", "2"}});
    // The hero's profession is 2 and book 3 is worn, so type 1 is taken. That drops books 1 and 3;
    // book 2 fails on the profession and book 4 is not owned. 5 and 6 remain, and in "1|2" one
    // matching profession is enough.
    const struct {
        int32_t id, type;
        const char* professions;
        bool owned;
    } books[] = {{1, 1, "1|2", true}, {2, 2, "3", true},   {3, 1, "2", true},
                 {4, 3, "2", false},  {5, 4, "1|2", true}, {6, 5, "2", true}};
    for (const auto& b : books) {
        tables.AddRowOf<Table::skillbooks>(
            b.id, {{"Type", std::to_string(b.type)}, {"profession_type", b.professions}});
        if (b.owned)
            tables.Own(b.id, 1);
    }
    TreeMap<TreeData::Skillbooksone> equipped;
    auto worn = std::make_shared<TreeData::Skillbooksone>();
    // The worn record names a book id, not a type; the type it blocks comes from that book's row.
    worn->SerId(3);
    equipped.Put("a", worn);
    EXPECT_EQ(UIToolMain::GetShowBooks(100001, equipped), (std::vector<int32_t>{5, 6}));
}

}  // namespace
}  // namespace farsail::testing
