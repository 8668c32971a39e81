// The kind registry, the common Init with its shared defaults, the curves of a trigger,
// the generated kind table and the parameter record's copies.
#include <set>

#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryFixture.h"
#include "triggers/StoryKinds.gen.h"
#include "triggers/story/MoveTriggers.h"
#include "triggers/story/ReadyMsc.h"
#include "util/toolbox/TranTool.h"

namespace farsail::testing {
namespace {

// Everything here runs against the StoryAndAITriggerMgr and StoryAndAISystem singletons. The tests
// that create built-in kinds call StoryAndAISystem::Init first to fill the registry; the two
// registration tests do without it, and the remaining ones build triggers or parameter records
// directly.
class StoryKinds : public StoryFixture {};

// A kind that records which instance the factory made.
class Marked : public ReadyMsc {
public:
    explicit Marked(int mark_) : mark(mark_) {}
    int mark;
};
// The mark is a template argument, so two factories registered under one name can be told apart by
// what they make: MarkedFactory<2> would yield a trigger with mark 2.
template <int M>
class MarkedFactory : public IStoryAndAITriggerFactor {
public:
    std::shared_ptr<AbstractStoryAndAITrigger> CreateTrigger() override {
        return std::make_shared<Marked>(M);
    }
};

TEST_F(StoryKinds, TheFirstRegistrationOfAKindWins) {
    StoryAndAITriggerMgr& mgr = StoryAndAITriggerMgr::Instance();
    mgr.RegisterTriggerFactory("结束", std::make_shared<MarkedFactory<1>>());
    // A later registration under a taken name is dropped without replacing the first, so the mark
    // checked below stays 1. StoryRunner relies on this to put its own class in the place of a
    // built-in kind.
    mgr.RegisterTriggerFactory("结束", std::make_shared<MarkedFactory<2>>());
    NodePtr node = Node("结束", 4);
    Result<std::shared_ptr<AbstractStoryAndAITrigger>> made = mgr.CreateTrigger(*node);
    ASSERT_TRUE(made);
    EXPECT_EQ(std::dynamic_pointer_cast<Marked>(*made)->mark, 1);
    EXPECT_EQ((*made)->GetTypeName(), "结束");
    Result<std::shared_ptr<AbstractStoryAndAITrigger>> empty = mgr.CreateEmptyTrigger("结束");
    ASSERT_TRUE(empty);
    // CreateTrigger stamps the node's kind name on the trigger, while CreateEmptyTrigger leaves it
    // empty. Code that gets a trigger the second way can't tell its kind from GetTypeName.
    EXPECT_EQ((*empty)->GetTypeName(), "");
}

TEST_F(StoryKinds, UnknownKindsAreErrors) {
    StoryAndAITriggerMgr& mgr = StoryAndAITriggerMgr::Instance();
    // This name is in the kind table and StoryAndAISystem::Init would register it, so the lookup
    // fails here just because the test makes no call to Init.
    NodePtr node = Node("飞行物", 4);
    Result<std::shared_ptr<AbstractStoryAndAITrigger>> made = mgr.CreateTrigger(*node);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("no have this typeName factory"), std::string::npos);
    EXPECT_FALSE(mgr.CreateEmptyTrigger("飞行物"));
}

TEST_F(StoryKinds, InitMergesTheVeryDefaultObjectsAndKeepsOwnValues) {
    StoryAndAISystem::Instance().Init();
    // The node brings three values of its own, counting _startTime on the next line. The other
    // keys are filled in from the class defaults during CreateTrigger, which writes them into the
    // node's own map.
    NodePtr node = Node("场景准备", 9, {{"useType", "画布"}, {"msc", "mine"}});
    SetFloat(node, "_startTime", 0.25f);
    auto first = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
    ASSERT_TRUE(first);
    auto ready = std::dynamic_pointer_cast<SceneReadyTrigger>(*first);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->useType, "画布");
    EXPECT_EQ(ready->msc, "mine");
    EXPECT_FLOAT_EQ(ready->GetStartTime(), 0.25f);
    EXPECT_TRUE(ready->isShowSceneNpc);  // the default "显示"
    const TriggerValues& defaults = SceneReadyTrigger::ClassValuesDefault();
    ASSERT_EQ(node->values.size(), defaults.size());
    // The values are shared pointers, so these comparisons test identity and not content. A key
    // the node lacked now points at the class-wide default object; changing that object through
    // one node would change it for the other nodes of the kind too.
    for (const auto& [key, value] : defaults) {
        if (key == "useType" || key == "msc" || key == "_startTime") {
            EXPECT_NE(node->values.at(key), value) << key;
        } else {
            EXPECT_EQ(node->values.at(key), value) << key;  // the same object
        }
    }
    NodePtr other = Node("场景准备", 10);
    ASSERT_TRUE(StoryAndAITriggerMgr::Instance().CreateTrigger(*other));
    EXPECT_EQ(other->values.at("camX"), node->values.at("camX"));
    // The node carried its own useType, yet the default still reads as before: merging fills gaps
    // in the node and writes nothing back into the shared table.
    EXPECT_EQ(defaults.at("useType")->Text(), "重播");
}

TEST_F(StoryKinds, PerInstanceDefaultsAndTheReadRules) {
    struct Probe : SetNpcPosTrigger {
        Ptr Clone() override { return nullptr; }
        void Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback) override {}
    };
    Probe a;
    Probe b;
    // Unlike the class-wide table of SceneReadyTrigger, valuesDefault belongs to the instance
    // here, so two triggers hold different objects under the same key.
    EXPECT_NE(a.valuesDefault.at("someone"), b.valuesDefault.at("someone"));
    EXPECT_EQ(a.valuesDefault.at("someone")->Text(), "选择");
    ASSERT_TRUE(a.valuesDefault.at("someone")->strs);
    EXPECT_TRUE(a.valuesDefault.at("someone")->strs->empty());
    TriggerValues values;
    values["posX"] = std::make_shared<TriggerTen>("偏移X", "float", false, 3.5f, std::nullopt);
    values["someone"] =
        std::make_shared<TriggerTen>("目标", "enmu", std::make_shared<std::vector<std::string>>(), "npc1");
    // The map has posX but no posY, so modifyPos becomes 3.5 in x and stays 0 in y: a missing key
    // is no error. The second argument ends up in IsHaveChild.
    a.Init(values, true);
    EXPECT_TRUE(a.IsHaveChild);
    EXPECT_EQ(a.someone, "npc1");
    EXPECT_FLOAT_EQ(a.modifyPos.x, 3.5f);
    EXPECT_FLOAT_EQ(a.modifyPos.y, 0);

    struct Back : SAIBackTrigger {
        Ptr Clone() override { return nullptr; }
        void Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback) override {}
    };
    struct Case {
        const char* gotoId;
        int32_t expected;
    };
    // The target is given as text and read as a number. Both the empty text and "x" give 0 instead
    // of an error, so 0 can't be told apart from unreadable input. The map holds no continueType,
    // which therefore shows its default.
    for (const Case& c : {Case{"", 0}, Case{"1005", 1005}, Case{"x", 0}}) {
        Back back;
        TriggerValues text;
        text["gotoId"] =
            std::make_shared<TriggerTen>("继续场景", "string", false, 0.0f, std::string(c.gotoId));
        back.Init(text, false);
        EXPECT_EQ(back.gotoId, c.expected) << c.gotoId;
        EXPECT_EQ(back.continueType, "使用玩家位置");
    }
}

TEST_F(StoryKinds, TheSupplementStartsAtZeroAndKeepsItsMap) {
    StoryAndAISystem::Instance().Init();
    NodePtr node = Node("补充", 3, {{"bigtital", "t"}});
    // A start time of 5 is set on the node, but the supplement reports 0 whatever its node says.
    SetFloat(node, "_startTime", 5);
    Link(node, Node("对话", 4));
    auto made = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ((*made)->GetStartTime(), 0);
    EXPECT_TRUE((*made)->IsHaveChild);
    // The map still has its two entries, bigtital and _startTime. This kind merges no defaults
    // into the node, in contrast to the scene-ready kind above.
    EXPECT_EQ(node->values.size(), 2u);
    int calls = 0;
    (*made)->Execute(nullptr, [&](const AbstractStoryAndAITrigger::Ptr& t) {
        EXPECT_EQ(t, *made);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(StoryKinds, CurvesAreSharedByNameOrTheNodesOwn) {
    StoryAndAISystem::Instance().Init();
    for (bool common : {true, false}) {
        // The node gets both curves of its own in either round, so the shared round proves that
        // they are passed over: the move curve is looked up by the name "walk", and the rotation
        // curve stays null.
        NodePtr node = Node("补充", 3, {{"curveData", "walk"}});
        node->isUseCommon = common;
        node->curveMoveData = std::make_shared<CurveData>("own");
        node->curveRotaData = std::make_shared<CurveData>("rota");
        auto made = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
        ASSERT_TRUE(made);
        if (common) {
            EXPECT_EQ((*made)->curveData, CurveMgr::Instance().GetCurveData("walk"));
            EXPECT_EQ((*made)->curveRotaData, nullptr);
        } else {
            EXPECT_EQ((*made)->curveData, node->curveMoveData);
            EXPECT_EQ((*made)->curveRotaData, node->curveRotaData);
        }
    }
}

TEST_F(StoryKinds, TheKindTableListsTheTwentyTwoKindsAndRegistersTheBuiltOnes) {
    // The order matters as well as the names: rows are compared by index, and iterating the
    // registry must give the same sequence. A new kind therefore needs its name at the matching
    // place in this list.
    const std::vector<std::string> expected{
        "相机震动", "飞行物",     "移动到目标", "相机移动",    "结束",   "播放动画", "播放特效", "播放声音",
        "飘字",     "场景准备",   "时机",       "对话",        "UI对话", "选项",     "显示隐藏", "旋转",
        "补充",     "UI表格对话", "设置位置",   "设置Npc位置", "跟随",   "进入战斗"};
    const std::vector<StoryKindRow>& table = StoryKindTable();
    ASSERT_EQ(table.size(), expected.size());
    StoryAndAISystem::Instance().Init();
    const auto& factory = StoryAndAITriggerMgr::Instance().Factory;
    std::vector<std::string> registered;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, expected[i]);
        // A row marked waiting must be absent from the registry and any other row present, so the
        // flag and the registration can't drift apart.
        EXPECT_EQ(factory.count(table[i].name) != 0, !table[i].waiting) << table[i].name;
        if (!table[i].waiting) {
            registered.push_back(table[i].name);
        }
    }
    std::vector<std::string> order;
    for (const auto& [name, made] : factory) {
        order.push_back(name);
    }
    EXPECT_EQ(order, registered);
    EXPECT_EQ(order, expected) << "every kind's class is complete, so all 22 register";
    EXPECT_EQ(std::string(SceneReadyTrigger::note), "场景准备");
    EXPECT_EQ(std::string(ReadyMsc::note), "补充");
}

TEST_F(StoryKinds, CopiesKeepVectorValuesAndShareTheOptions) {
    TriggerTen v3("pos", "vector3", false, 0.0f, std::nullopt);
    v3.vecValue = Vector3Asset(1, 2, 3);
    TriggerTen v2("pos", "vector2", false, 0.0f, std::nullopt);
    v2.vecValue2 = Vector2Asset(4, 5);
    TriggerTen choice("c", "enmu",
                      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "bc"}), "");
    choice.bytes = std::vector<uint8_t>{1, 2};
    auto c3 = v3.Copy();
    auto c2 = v2.Copy();
    auto cc = choice.Copy();
    ASSERT_TRUE(c3->vecValue && c2->vecValue2);
    EXPECT_EQ(c3->vecValue->z, 3);
    EXPECT_EQ(c2->vecValue2->y, 5);
    // The copy points to the same option list, so a change to the list through one record shows in
    // the other.
    EXPECT_EQ(cc->strs, choice.strs);
    // The choice was made with an empty text, and its copy answers with the first option, "a". The
    // original does so too, which is why its length is 1 for the text plus 1 and 2 for the
    // options; the two bytes add nothing.
    EXPECT_EQ(cc->Text(), "a");
    EXPECT_EQ(cc->bytes, choice.bytes);
    EXPECT_EQ(choice.Len(), 4);  // "a" + "a" + "bc"
    TriggerValues values{{"p", std::make_shared<TriggerTen>(v3)}};
    EXPECT_EQ(TranTool::CopyValues(values).at("p")->vecValue->y, 2);
}

}  // namespace
}  // namespace farsail::testing
