/*
 * Checks how SkillTriggerMgr turns nodes into triggers: which factory a name leads to, how
 * position names map to numbers, where a trigger takes its curves from and what initialising does
 * to the node's own values. SetUp registers two small kinds next to the real ones, and the tests
 * then pass hand-made nodes to CreateTrigger. Nothing is executed here, so the kinds have an empty
 * Execute and no frames are run.
 */
#include "TriggersFixture.h"
#include "triggers/skill/PlayAnimationTrigger.h"
#include "triggers/skill/UseTargetTrigger.h"

namespace farsail::testing {
namespace {

// Two registrable kinds that differ only in their defaults.
class PlainKind : public AbstractSkillTrigger {
public:
    void Init(TriggerValues& values) override {
        MergeDefaults(values);
        ReadStartTime(values);
    }
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                 Callback) override {}
};

class CommonCurveKind : public PlainKind {
public:
    CommonCurveKind() {
        // Through this default, a node without a "curveData" entry of its own still has one after
        // Init, which is enough to select a shared curve set.
        valuesDefault["curveData"] = std::make_shared<TriggerTen>("曲线", "curve", false, 0.0f, "");
    }
};

class SkillTriggerMgrTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
        mgr.RegisterTriggerFactory("测试普通", std::make_shared<SkillTriggerFactory<PlainKind>>());
        mgr.RegisterTriggerFactory("测试曲线", std::make_shared<SkillTriggerFactory<CommonCurveKind>>());
        // Adds the real kinds, such as 消耗目标, which a test below creates by name.
        SkillSystem::Instance().InitFactor();
    }
};

TEST_F(SkillTriggerMgrTest, FirstRegistrationWins) {
    SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
    mgr.RegisterTriggerFactory("测试重复", std::make_shared<SkillTriggerFactory<PlainKind>>());
    mgr.RegisterTriggerFactory("测试重复", std::make_shared<SkillTriggerFactory<CommonCurveKind>>());
    auto made = mgr.CreateEmptyTrigger("测试重复");
    ASSERT_TRUE(made.ok());
    // CommonCurveKind derives from PlainKind, so only a cast to the derived class tells the two
    // apart; a cast to PlainKind would succeed for either.
    EXPECT_EQ(dynamic_cast<CommonCurveKind*>(made->get()), nullptr);
    EXPECT_EQ((*made)->GetTypeName(), "") << "an empty trigger has no type name";
    SkillSystem::Instance().InitFactor();  // a repeated registration adds nothing
    EXPECT_EQ(mgr.Factory.count("消耗目标"), 1u);
    EXPECT_FALSE(mgr.CreateEmptyTrigger("没有").ok());
}

TEST_F(SkillTriggerMgrTest, PositionNames) {
    // 多受击中心 and 多目标中心 share number 3, so 19 known names cover the 18 numbers from 0 to 17. An
    // unknown name gives -1.
    const std::vector<std::pair<std::string, int32_t>> table = {
        {"出手方", 0},    {"受击方", 1},    {"战场中心", 2},      {"多受击中心", 3},    {"所有受击方", 4},
        {"敌方中心", 5},  {"出手方上", 6},  {"出手方中", 7},      {"出手方下", 8},      {"受击方上", 9},
        {"受击方中", 10}, {"受击方下", 11}, {"所有受击方上", 12}, {"所有受击方中", 13}, {"所有受击方下", 14},
        {"列最前方", 15}, {"我方中心", 16}, {"船技位置", 17},     {"多目标中心", 3},    {"中心", -1},
        {"", -1},
    };
    SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
    for (const auto& [name, type] : table) {
        EXPECT_EQ(mgr.GetTargetIndex(name), type) << name;
    }
    ASSERT_EQ(mgr.targetLst.size(), 18u);
    EXPECT_EQ(mgr.targetLst.front(), "出手方");
    // A place in targetLst is not the number GetTargetIndex returns: this name stands at index 4
    // but has number 1, and 列最前方 stands at 16 but has 15.
    EXPECT_EQ(mgr.targetLst[4], "受击方");
    EXPECT_EQ(mgr.targetLst[16], "列最前方");
    std::vector<std::string> sorted = mgr.targetLst;
    std::vector<std::string> real = mgr.realTargeLst;
    std::sort(sorted.begin(), sorted.end());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(sorted, real) << "the same 18 names in both orders";
}

TEST_F(SkillTriggerMgrTest, CurveChoice) {
    struct Case {
        const char* name;
        const char* kind;
        bool isUseCommon;
        // The outer optional says whether the node has the entry at all, the inner one whether
        // that entry has text. A bare nullopt empties the outer one, so the last case spells out
        // an empty inner optional.
        std::optional<std::optional<std::string>> nodeCurve;  // the node's own "curveData" entry
        std::optional<std::string> shared;                    // expected shared set, or the node's own
    };
    const std::vector<Case> cases = {
        {"no curveData after the defaults", "测试普通", true, std::nullopt, std::nullopt},
        {"default curveData with empty text", "测试曲线", true, std::nullopt, std::string()},
        {"named, common", "测试普通", true, std::optional<std::string>("arc"), std::string("arc")},
        {"named, not common", "测试普通", false, std::optional<std::string>("arc"), std::nullopt},
        {"curveData without text", "测试普通", true, std::optional<std::string>(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The branch for the node's own curves expects no shared set at all, so sets left by an
        // earlier case would make it fail.
        CurveMgr::Instance().clear();
        SkillTriggerNode node(c.kind, 1, false);
        node.isUseCommon = c.isUseCommon;
        if (c.nodeCurve) {
            node.values["curveData"] =
                std::make_shared<TriggerTen>("曲线", "curve", false, 0.0f, *c.nodeCurve);
        }
        auto made = SkillTriggerMgr::Instance().CreateTrigger(node);
        ASSERT_TRUE(made.ok());
        EXPECT_EQ((*made)->GetTypeName(), c.kind);
        if (c.shared) {
            ASSERT_EQ(CurveMgr::Instance().Curves.count(*c.shared), 1u);
            EXPECT_EQ((*made)->curveData(), CurveMgr::Instance().Curves.at(*c.shared));
            EXPECT_EQ((*made)->curveRotaData(), nullptr);
        } else {
            // These cases use the node's own curves: there is no entry, the node is not marked
            // common, or the entry has no text.
            EXPECT_EQ((*made)->curveData(), node.curveMoveData);
            EXPECT_EQ((*made)->curveRotaData(), node.curveRotaData);
            EXPECT_TRUE(CurveMgr::Instance().Curves.empty());
        }
    }
}

TEST_F(SkillTriggerMgrTest, InitCompletesTheNodeMapWithTheDefaultObjects) {
    SkillTriggerNode node("消耗目标", 1, false);
    auto own = std::make_shared<TriggerTen>("人数", "int", 3);
    node.values["len"] = own;
    node.values["_startTime"] = std::make_shared<TriggerTen>("开始时间", "float", false, 0.4f, "");
    // CreateTrigger changes the node it is given: the map goes in with two entries and comes out
    // with six. Keys already present keep their own object, as "len" shows.
    auto made = SkillTriggerMgr::Instance().CreateTrigger(node);
    ASSERT_TRUE(made.ok());
    auto root = std::dynamic_pointer_cast<UseTargetTrigger>(*made);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->len, 3);
    EXPECT_EQ(root->GetStartTime(), 0.4f);
    EXPECT_EQ(root->begin, 0);
    EXPECT_EQ(node.values.at("len"), own);
    // Node and trigger share this object, so a write through one is seen through the other.
    EXPECT_EQ(node.values.at("begin"), root->ValuesDefault().at("begin")) << "the default object itself";
    EXPECT_EQ(node.values.size(), 6u);
    EXPECT_FALSE(root->IsLoop());

    SkillTriggerNode unknown("飘血", 2, false);  // has an editor height, never a kind
    auto failed = SkillTriggerMgr::Instance().CreateTrigger(unknown);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "no have this typeName:飘血");
}

TEST_F(SkillTriggerMgrTest, CloneOfAnyKindIsADefaultAnimation) {
    std::vector<std::shared_ptr<AbstractSkillTrigger>> kinds = {std::make_shared<PlayAnimationTrigger>(),
                                                                std::make_shared<PlainKind>()};
    for (const auto& kind : kinds) {
        // IsLoop follows the type name, so even a kind with no loop code of its own answers true
        // under this name.
        kind->SetTypeName("循环");
        EXPECT_TRUE(kind->IsLoop());
        // PlainKind clones through CloneDefault, which gives a PlayAnimationTrigger and not a
        // PlainKind. Type name, start time and children are not carried over either, so a kind
        // that needs its own type back must write its own Clone.
        auto clone = std::dynamic_pointer_cast<PlayAnimationTrigger>(kind->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), kind.get());
        EXPECT_EQ(clone->aniName, "idle");
        EXPECT_TRUE(clone->isOur);
        EXPECT_EQ(clone->GetStartTime(), 0);
        EXPECT_EQ(clone->GetTypeName(), "");
        EXPECT_EQ(clone->childs(), nullptr);
    }
}

}  // namespace
}  // namespace farsail::testing
