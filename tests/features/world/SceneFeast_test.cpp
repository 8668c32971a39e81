// The banquet hall on the engine stand-in: a fixture hall of ten cups and a board, the
// banquet requests answered by the test, the drinking bars and the seat walk.
#include "features/world/SceneFeast.h"

#include <gtest/gtest.h>

#include "common/FakeClock.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "common/QueuedRequests.h"
#include "data/CacheData.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneBuidingData.h"
#include "scene/SceneData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "scene/SceneSer.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/MathTool.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using farsail::testing::kNow;
// The player and the host get different role ids so that a test can tell them apart. SetUp makes
// kHost the owner of banquet 55, which leaves the player a guest; a case that needs the player as
// host passes kMe to Listed.
constexpr int64_t kMe = 7;
constexpr int64_t kHost = 9;

// Requests stay queued until a test answers them, so a test first writes the data a reply would
// bring into the tree and then calls Answer. With the two steps swapped, the reply would be
// handled against the old data.
class FeastTest : public SceneTest {
protected:
    // The singletons and statics are shared by the tests of one process, so they are reset before
    // any hall data is written. The banquet node and the buildings have to be in place before a
    // test calls Init, which builds the hall from them.
    void SetUp() override {
        SceneTest::SetUp();
        EnterScene("1005");
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue; the test answers them
        SceneFeast::Instance().clear();
        SceneSer::Instance().clear();
        CacheData::Instance().clear();
        TimeTool::DiffToSer = 0;
        SceneMainData::isEditorTool = false;
        SceneMainData::isInSceneStory = false;
        UIManager::OpenTipNames.clear();
        EventTriggerListener::IsUIChanging = false;
        // The expected values below come from this row: the 10 in "余酒 4/10", the 30 seconds of a
        // full bar, the three drinks a guest starts with and the 500 in "120/500".
        tables.AddRowOf<Table::feast_system>(
            1, {{"waterNum", "10"}, {"drinkTime", "30"}, {"drinkNum", "3"}, {"score", "0|500"}});
        auto* root = tables.root.get();
        root->Our()->Role()->Id(static_cast<int32_t>(kMe));
        root->Our()->Role()->UserId(std::to_string(kMe));
        auto* feast = root->Our()->Feast().get();
        // Banquet 55 starts open, which is state 2. The tests use 3 for an ended banquet and 4 for
        // one that has not begun. The id comes back in request strings such as "55:4", banquet
        // first and cup key second.
        feast->FeastId(55);
        feast->FeastOwner(static_cast<int32_t>(kHost));
        feast->FeastState(2);
        feast->DrinkNum(3);

        SceneObject* sliders = Make("SliderParent");
        sliders->AddComponent<engine::ui::RectTransform>();
        SceneSer::Instance().SliderParent = sliders;
        SceneMainData::sceneData = std::make_shared<SceneData>();
        // Ids 29 to 38 are the cups and 39 is the board. A cup's id is its bucket key plus 29, so
        // Bucket(4, ...) shows on Cup(33), which stands at x = (33 - 29) * 4 = 16.
        for (int id = 29; id <= 39; ++id) {
            SceneObject* b = Make("b" + std::to_string(id));
            SceneObject* scale = Make("scale", b);
            Make("top", Make("spine", scale));
            Make("click", scale);
            Make("name", Make("namebg", Make("fontscale", scale)))->AddComponent<engine::TextMesh>();
            auto data = std::make_shared<SceneBuidingData>();
            data->tran = b;
            data->pos = std::make_shared<Vector3Asset>(static_cast<float>(id - 29) * 4, 0, 0);

            SceneMainData::sceneData->buidingDatas.insert_or_assign(id, data);
        }
        // The bar's children are bare names without components. A test that reads the time or the
        // fill therefore has to go through BuildHall, which adds those parts once the bars exist.
        OpenBundle(
            "res/prefab/scene/scenesliderfeast",
            {TemplateAsset(
                "scenesliderfeast",
                R"({"name": "bar", "children": [{"name": "text"}, {"name": "time"}, {"name": "fg"}]})")});
        for (const char* tip : {"UIFeastAddTip", "UIFeastAwardTip"}) {
            std::string lower = tip;
            // The bundle path is lower case while the asset inside keeps the tip's own spelling.
            // The cast is needed because tolower is undefined for negative char values.
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            OpenBundle("res/prefab/uiprefab/" + lower,
                       {TemplateAsset(tip, std::string(R"({"name": ")") + tip + "\"}")});
        }
        SceneObject* events = Make("EventSystem");
        SceneMainData::_eventSystem = events->AddComponent<engine::ui::EventSystem>();
    }
    // Init drops requests that a test left unanswered, so they cannot reach the next test. The
    // scene data is released before the base fixture takes its scene down.
    void TearDown() override {
        GameServerNetwork::Init();
        SceneFeast::Instance().clear();
        SceneSer::Instance().clear();
        CacheData::Instance().clear();
        SceneMainData::sceneData = nullptr;
        UIManager::OpenTipNames.clear();
        EventTriggerListener::IsUIChanging = false;
        SceneTest::TearDown();
    }
    static SceneFeast& feast() { return SceneFeast::Instance(); }
    TreeData::Feast& Node() { return *tables.root->Our()->Feast(); }
    std::shared_ptr<SceneBuidingData> Cup(int id) { return SceneMainData::sceneData->buidingDatas.at(id); }
    // A missing part gives "no label", so the comparison fails with a readable value where a null
    // pointer would have ended the whole run.
    std::string Label(int id) {
        engine::Transform* t = Cup(id)->tran->GetTransform().Find("scale/name");
        return t != nullptr ? t->Owner().GetComponent<engine::TextMesh>()->text : "no label";
    }
    // Init, with text and image parts added to every bar, and the opening replies answered.
    void BuildHall() {
        // Init must come first, since it fills sliderOne. A failed ASSERT leaves only this helper
        // and not the calling test, so later failures in the same test may just follow from a
        // missing bar.
        feast().Init();
        for (int id = 29; id <= 38; ++id) {
            SceneObject* bar = Cup(id)->sliderOne.Get();
            ASSERT_NE(bar, nullptr) << id;
            for (const char* part : {"text", "time"}) {
                bar->GetTransform().Find(part)->Owner().AddComponent<engine::ui::Text>();
            }
            bar->GetTransform().Find("fg")->Owner().AddComponent<engine::ui::Image>();
        }
    }
    // `cup` is the bucket key from 0, not the building id. Owner 0 means that nobody is drinking.
    // The end is given in seconds from kNow, so -1 is a drink that ended a second ago and 25 one
    // with 25 seconds left.
    void Bucket(int32_t cup, int32_t water, int64_t owner = 0, int64_t endFromNow = 0) {
        auto e = std::make_shared<TreeData::FeastBucketone>();
        e->Key(cup);
        e->WaterNum(water);
        e->Owner(static_cast<int32_t>(owner));
        e->EndTime(static_cast<int32_t>(kNow + endFromNow));
        Node().FeastBucket()->Put(std::to_string(cup), e);
    }
    void Listed(int64_t host) {
        auto e = std::make_shared<TreeData::FeastListone>();
        e->Key(55);
        e->CompereId(static_cast<int32_t>(host));
        Node().FeastList()->Put("55", e);
    }
    // This swaps in a new list and does not add to the old one, so names from an earlier call are
    // gone and a test must pass every name the next reply needs.
    void Users(std::initializer_list<std::pair<std::string, std::string>> users) {
        auto list = std::make_shared<TreeList<TreeData::RoleInfoListone>>();
        for (const auto& [id, name] : users) {
            auto r = std::make_shared<TreeData::RoleInfoListone>();
            r->Key(id);
            r->Name(name);
            list->push_back(r);
        }
        tables.root->All()->RoleList()->RoleInfoList(list);
    }
    // Answers the oldest request, which must go to `route`, and gives the StrId it was sent with.
    std::string Answer(const std::string& route, int32_t state = 1) {
        // StrId is read before the reply is delivered, because handling a reply can queue the next
        // request and put that request's string in the same field.
        const std::string strId = tables.root->Our()->Temp()->StrId();
        std::optional<CallServerData> call = AnswerOldestRequest(state);
        if (!call)
            return "nothing queued";
        EXPECT_EQ(call->messageName, route);
        return strId;
    }
    // Requests can sit in either container, so both are counted; a zero here means that nothing at
    // all is waiting.
    static size_t Queued() {
        return GameServerNetwork::lstCallServerDatas.size() + GameServerNetwork::dicCallServerDatas.size();
    }
    static bool InputOn() { return SceneMainData::eventSystem()->Enabled(); }

    FakeClock clock{kNow * 1000};
    LookupsScope tables;
};

TEST_F(FeastTest, OutsideTheHallNothingIsBuilt) {
    EnterScene("1004");
    feast().Init();
    EXPECT_EQ(feast().SliderOne.Get(), nullptr);
    EXPECT_EQ(Cup(29)->sliderOne.Get(), nullptr);
    EXPECT_EQ(Queued(), 0u);
}

// Follows the opening chain one reply at a time: banquet info, then the host's name, then the
// cups, then the drinkers' names. Each Answer also checks the route, so a changed order of
// requests fails here first.
TEST_F(FeastTest, TheHallIsDressedAndTheOpenBanquetLoadsItsBoardAndCups) {
    Node().FeastTitle("<color=#ff0000>Feast</color>");
    Node().FeastTips("一二三四五六七八九");
    Node().FeastScore(120);
    BuildHall();
    EXPECT_EQ(Label(29), "<color=#FFEE7B>待入席</color>");
    EXPECT_FALSE(feast().SliderOne->ActiveSelf());
    EXPECT_EQ(feast().NoticeTitle->Owner()->Name(), "noticeTitle");
    EXPECT_EQ(Answer("Feast/FeastInfo"), "55");
    Users({{"9", "Hostess"}});
    Answer("Common/GetUsers");
    EXPECT_EQ(feast().talk, "多谢Hostess的热情款待,好酒!");
    EXPECT_EQ(feast().NoticeTitle->text, "Feast") << "the player's markup stripped";
    EXPECT_EQ(feast().NoticeDesc->text, "<color=#7EB5FF>一二三四五六七八..\n120/500</color>");
    EXPECT_TRUE(feast().Open);

    // The cups: full and free, some drunk, empty, a drink already over, one being drunk.
    Bucket(0, 10);
    Bucket(1, 4);
    Bucket(2, 0);
    Bucket(3, 6, 12, -1);
    Bucket(4, 6, 12, 25);
    EXPECT_EQ(Answer("Feast/FeastBucketList"), "");
    EXPECT_EQ(Label(29), "<color=#FFEE7B>待入席</color>");
    EXPECT_EQ(Label(30), "余酒 4/10");
    EXPECT_EQ(Label(31), "酒杯已空");
    EXPECT_EQ(Label(32), "余酒 6/10") << "an ended drink: no name";
    EXPECT_FALSE(Cup(32)->sliderOne->ActiveSelf()) << "and no bar";
    EXPECT_TRUE(Cup(33)->sliderOne->ActiveSelf());
    // The list now holds only role 12, the drinker of cup key 4. The expected plain "Ann" shows
    // that markup is stripped from cup labels as it is from the title.
    Users({{"12", "<b>Ann</b>"}});
    Answer("Common/GetUsers");
    EXPECT_EQ(Label(33), "Ann");
}

// The limit counts characters, not bytes. Each of these characters takes three bytes in UTF-8, so
// the eight that must stay whole are 24 bytes long, and a cut by bytes would break the first case.
TEST_F(FeastTest, BoardTipsAreCutAfterEightCharacters) {
    BuildHall();
    const struct {
        const char* tips;
        const char* shown;
    } cases[] = {
        {"一二三四五六七八", "一二三四五六七八"}, {"一二三四五六七八九", "一二三四五六七八.."}, {"", ""}};
    for (const auto& c : cases) {
        Node().FeastTips(c.tips);
        Node().FeastScore(0);
        feast().ShowNotice();
        EXPECT_EQ(feast().NoticeDesc->text, std::string("<color=#7EB5FF>") + c.shown + "\n0/500</color>")
            << c.tips;
    }
}

TEST_F(FeastTest, AClosedBanquetHidesTheCups) {
    Node().FeastState(4);
    BuildHall();
    EXPECT_FALSE(feast().Open);
    EXPECT_FALSE(Cup(29)->tran->ActiveSelf());
    EXPECT_EQ(Queued(), 0u);
}

// The drink lasts 30 seconds and ends 29 from now, so the bar starts at 1s. Four seconds later it
// shows 5s and a fill of 5/30. Another 26 seconds make 31, past the end, and the bar must be
// hidden.
TEST_F(FeastTest, TheBarCountsUpAndBubblesOncePerDrink) {
    BuildHall();
    Answer("Feast/FeastInfo");
    Answer("Common/GetUsers");
    Bucket(4, 6, 12, 29);  // another player, one second drunk
    Answer("Feast/FeastBucketList");
    SceneObject* bar = Cup(33)->sliderOne.Get();
    auto Time = [&] {
        return bar->GetTransform().Find("time")->Owner().GetComponent<engine::ui::Text>()->GetText();
    };
    auto Fill = [&] {
        return bar->GetTransform().Find("fg")->Owner().GetComponent<engine::ui::Image>()->FillAmount();
    };
    RunFrames(1);
    EXPECT_EQ(Time(), "1s");
    ASSERT_EQ(feast().talks.count(12), 1u);
    EXPECT_FALSE(feast().talks.at(12)) << "the bubble was shown, so it is no longer due";
    RunFrames(1);
    EXPECT_FALSE(feast().talks.at(12)) << "a second early tick does not show it again";
    clock.AdvanceMs(4000);
    RunFrames(1);
    EXPECT_EQ(Time(), "5s");
    EXPECT_NEAR(Fill(), 5.0f / 30.0f, 1e-5f);
    clock.AdvanceMs(26000);
    RunFrames(2);
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_EQ(feast().talks.count(12), 0u) << "dropped at the end of the drink";
}

// Only the "top" part under the cup's spine is destroyed, not the cup itself, and that must be
// enough to end the bar. The clock then passes the 20 second end to prove that the callback does
// not run a second time.
TEST_F(FeastTest, TheBarEndsWhenTheCupGoesAway) {
    BuildHall();
    int ended = 0;
    feast().SetCupHud(
        33, static_cast<int32_t>(kNow + 20), [&] { ++ended; }, 20, kHost);
    RunFrames(1);
    engine.Destroy(&Cup(33)->tran->GetTransform().Find("scale/spine/top")->Owner());
    RunFrames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Cup(33)->sliderOne->ActiveSelf());
    clock.AdvanceMs(30000);
    RunFrames(2);
    EXPECT_EQ(ended, 1) << "once";
}

TEST_F(FeastTest, TheOwnDrinkEndsWithTheDrinkRequestAndTheAwardPopUp) {
    BuildHall();
    tables.root->Our()->Temp()->Awards()->push_back(std::make_shared<TreeData::Awardsone>());
    // The seat and the disabled input are set by hand, which gives the state of a seated player
    // without the walk. The drink ends in one second and the clock moves two, so the frames that
    // follow see it as over.
    feast().EatPlayerDatas.insert_or_assign(kMe, SceneMainData::OurItemPos);
    SceneMainData::eventSystem()->SetEnabled(false);
    Answer("Feast/FeastInfo");
    Answer("Common/GetUsers");
    Bucket(4, 6, kMe, 1);
    Answer("Feast/FeastBucketList");
    Answer("Common/GetUsers");
    clock.AdvanceMs(2000);
    RunFrames(2);
    EXPECT_TRUE(tables.root->Our()->Temp()->Awards()->empty());
    EXPECT_FALSE(InputOn()) << "input waits for the drink reply";
    EXPECT_EQ(Answer("Feast/FeastDrink"), "55:4");
    EXPECT_TRUE(feast().EatPlayerDatas.empty());
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(UIManager::OpenTipNames, std::vector<std::string>{"UIFeastAwardTip"});
}

TEST_F(FeastTest, CupChoiceRules) {
    BuildHall();
    // BuildHall leaves its opening requests queued. Init drops them, so the loop below records
    // just the routes that SetCup causes; isCalling is set again so that new requests still wait
    // for the test.
    GameServerNetwork::Init();
    GameServerNetwork::isCalling = true;
    struct Case {
        const char* name;
        int32_t state;
        int64_t host;
        int32_t drinks;
        int64_t owner;
        std::vector<std::string> routes;
        std::vector<std::string> toasts;
        bool opened;
    } cases[] = {
        {"ended", 3, kHost, 3, 0, {}, {"宴会已结束,奖励结算中"}, false},
        {"the host", 2, kMe, 3, 0, {"Feast/FeastList"}, {"宴会主人不能饮酒哦"}, false},
        {"no drinks left, cup free",
         2,
         kHost,
         0,
         0,
         {"Feast/FeastList", "Feast/FeastBucketList", "Feast/FeastInfo"},
         {"饮酒次数达到上限，切莫贪杯哦!"},
         false},
        {"cup in use",
         2,
         kHost,
         3,
         12,
         {"Feast/FeastList", "Feast/FeastBucketList", "Feast/FeastInfo"},
         {},
         false},
        {"free cup",
         2,
         kHost,
         3,
         0,
         {"Feast/FeastList", "Feast/FeastBucketList", "Feast/FeastInfo"},
         {},
         true},
    };
    for (const Case& c : cases) {
        Node().FeastState(c.state);
        Node().DrinkNum(c.drinks);
        feast().SetCup(33);
        std::vector<std::string> routes;
        std::vector<std::string> strIds;
        // The number of requests depends on the case, because one reply may queue the next. Host
        // and drinker are written again before each reply, so whichever request is being answered
        // finds them in the tree.
        while (Queued() > 0) {
            strIds.push_back(tables.root->Our()->Temp()->StrId());
            Listed(c.host);
            Bucket(4, 6, c.owner, 10);
            routes.push_back(AnswerOldestRequest()->messageName);
        }
        EXPECT_EQ(routes, c.routes) << c.name;
        if (routes.size() == 3) {
            EXPECT_EQ(strIds, (std::vector<std::string>{"55", "55:4", "55"})) << c.name;
        }
        EXPECT_EQ(tables.Toasts(), c.toasts) << c.name;
        // The open tips are not cleared between cases. The free cup is the one case that opens a
        // tip, so it has to stay last, or the cases after it would see its name.
        EXPECT_EQ(UIManager::OpenTipNames,
                  c.opened ? std::vector<std::string>{"UIFeastAddTip"} : std::vector<std::string>{})
            << c.name;
        Msg::Clear();
    }
}

// The seat walk: a one-floor drum the player walks on, the cups along it.
class FeastSeatTest : public FeastTest {
protected:
    // The floor and the path finder are ready before the hall is built. The three opening replies
    // are then answered, so the first request a test sees afterwards comes from its own walk.
    void SetUp() override {
        FeastTest::SetUp();
        BuildWalkWorld();
        player = SceneMainData::OurItemPos;
        player->findMinDis = 1;
        SceneMainData::floorDatas = MakeFloors({MakeFloor({-100, 100, -40, 40}, 60, {}, 40)});
        SceneMainData::SetOnFloorData(0);
        finder = &PathFinding::Instance();
        finder->Init(false, SceneMainData::floorDatas, player->item);
        player->currentPos = engine::Vec2{0, 0};
        BuildHall();
        Answer("Feast/FeastInfo");
        Answer("Common/GetUsers");
        Answer("Feast/FeastBucketList");
    }
    void TearDown() override {
        EndWalkWorld(finder);
        FeastTest::TearDown();
    }
    void WalkOut() {
        // The cap of 2000 frames turns a walk that never finishes into a failed expectation, not
        // an endless loop.
        for (int frames = 0; SceneMainData::isFinding && frames < 2000; ++frames) RunFrames(1);
    }
    std::shared_ptr<ItemPosData> player;
    PathFinding* finder = nullptr;
};

// The seat needs two replies after arrival: the cup list shows whether the cup is still free, then
// the sit request claims it. Input must stay off through both and come back only when the player's
// own entry is removed.
TEST_F(FeastSeatTest, ASeatIsTakenWithInputOffUntilTheDrinkEnds) {
    Bucket(4, 10);
    feast().SetMeDrink(33);
    EXPECT_FALSE(InputOn());
    WalkOut();
    EXPECT_EQ(Answer("Feast/FeastBucketList"), "");
    EXPECT_EQ(Answer("Feast/FeastSit"), "55:4");
    ASSERT_EQ(feast().EatPlayerDatas.count(kMe), 1u);
    RunFor(10);  // the guard does not give input back while seated
    EXPECT_FALSE(InputOn());
    feast().SetMeDrink(33);
    EXPECT_EQ(Queued(), 0u) << "already seated: nothing";
    feast().RemoveSomeOne(12);
    EXPECT_FALSE(InputOn()) << "another player's end changes nothing";
    feast().RemoveSomeOne(kMe);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(feast().EatPlayerDatas.empty());
}

TEST_F(FeastSeatTest, InputComesBackOnEveryOtherWayOut) {
    struct Case {
        const char* name;
        int32_t state;  // banquet state at arrival
        int64_t owner;  // drinker of the cup at arrival
        int32_t sitReply;
        const char* toast;
    } cases[] = {
        {"the banquet ended on the way", 3, 0, 1, "宴会已结束"},
        {"another guest was faster", 2, 12, 1, "该酒杯被抢走啦"},
        {"the seat request is refused", 2, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Each round starts again from an open banquet and a free cup, because the round before
        // may have left an ended banquet or another drinker.
        Node().FeastState(2);
        Bucket(4, 10);
        feast().SetMeDrink(33);
        ASSERT_FALSE(InputOn()) << c.name;
        WalkOut();
        // The change is made after the walk but before the cup list is answered, so the seat is
        // open when the player sets off and lost on arrival.
        Node().FeastState(c.state);
        Bucket(4, 10, c.owner, 20);
        Answer("Feast/FeastBucketList");
        // A null toast marks the refused request. Nothing is announced in that case, and input
        // returns through the guard's time limit and not through the reply.
        if (c.toast == nullptr) {
            Answer("Feast/FeastSit", c.sitReply);
            EXPECT_FALSE(InputOn()) << c.name << ": the guard waits";
            RunFor(SceneFeast::kSeatGuardMarginSeconds + 1);
        }
        EXPECT_TRUE(InputOn()) << c.name;
        EXPECT_TRUE(feast().EatPlayerDatas.empty()) << c.name;
        EXPECT_EQ(tables.Toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{})
            << c.name;
        Msg::Clear();
        // Input is given back once: a later enable by someone else is not undone.
        RunFor(SceneFeast::kSeatGuardMarginSeconds + 3);
        EXPECT_TRUE(InputOn()) << c.name;
    }
}

// The walk is stopped after two frames, so arrival never happens and no seat request may be sent.
// Only the guard can then restore input, and the waiting time covers the whole planned walk plus
// its margin.
TEST_F(FeastSeatTest, AWalkCutShortGivesInputBack) {
    Bucket(4, 10);
    feast().SetMeDrink(33);
    RunFrames(2);
    PathFinding::StopFinding();
    RunFor(2 + SceneFeast::kSeatGuardMarginSeconds);  // the walk would take 1.6 s at the player's pace
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(FeastTest, BannerAndPopUpsByHostAndGuest) {
    struct Case {
        int32_t state;
        const char* toast;
    } notices[] = {{3, "宴会已结束"}, {4, "宴会未开始"}};
    for (const auto& c : notices) {
        Node().FeastState(c.state);
        feast().SetNotice();
        EXPECT_EQ(tables.Toasts(), std::vector<std::string>{c.toast});
        Msg::Clear();
    }
    struct Pop {
        int32_t type;
        int64_t host;
        int32_t drinks;
        // Type 1 calls back for a guest who has used at least one of the three drinks, so 2 left
        // qualifies and 3 does not. Type 0 calls back for the host, and -1 for neither.
        bool called;
    } pops[] = {{1, kHost, 2, true}, {1, kHost, 3, false}, {1, kMe, 2, false},
                {0, kMe, 3, true},   {0, kHost, 3, false}, {-1, kMe, 2, false}};
    for (const Pop& p : pops) {
        feast().Type = p.type;
        Node().DrinkNum(p.drinks);
        std::vector<int64_t> got;
        feast().SetPop([&](int64_t host) { got.push_back(host); });
        Listed(p.host);
        EXPECT_EQ(Answer("Feast/FeastList"), "");
        EXPECT_EQ(got, p.called ? std::vector<int64_t>{p.host} : std::vector<int64_t>{})
            << "type " << p.type << " host " << p.host << " drinks " << p.drinks;
    }
    feast().Type = 1;
    int calls = 0;
    feast().SetPop([&](int64_t) { ++calls; });
    // Listed is left out on purpose. Earlier rounds did list banquet 55, so the expected log line
    // also shows that an old entry does not survive a new SetPop; that is why the loop lists it
    // after the call.
    Answer("Feast/FeastList");  // the list comes back without this banquet
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("no banquet 55"));
}

}  // namespace
}  // namespace farsail::testing
