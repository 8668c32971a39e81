/*
 * Checks how a skill is prepared for play: units are sorted into numbered target groups, a stored
 * asset is built into trigger objects, and a point or anchor type is turned into positions and
 * scene objects. SkillCoreTest provides eighteen units under the ids 0 to 17, whose names let a
 * group be compared as text. RuningDataTest adds scene anchors, lane positions and three figures.
 * Both work through the SkillSystem singleton, so what a test puts there, such as the fly root or
 * the running skill, affects later calls on other objects.
 */
#include "triggers/skill/SkillCore.h"
#include "TriggersFixture.h"
#include "triggers/skill/SkillInstance.h"
#include "triggers/skill/TriggerRuningData.h"

namespace farsail::testing {
namespace {

using engine::Vec3;

class SkillCoreTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        SkillSystem::Instance().InitFactor();
        for (int32_t id = 0; id < 18; ++id) {
            // Key, name and x position all carry the same number, so a unit can be recognised by
            // whichever of them a test looks at.
            units[id] = SkillCore::Unit(Unit("u" + std::to_string(id), Vec3(static_cast<float>(id), 0, 0)));
        }
    }
    // Joins the names in list order, so a comparison covers the order as well as the members. A
    // null unit shows as a dash instead of being dereferenced.
    std::string Names(const SkillCore::Units& list) {
        std::string out;
        for (const auto& unit : list) {
            out += (out.empty() ? "" : ",") + (unit ? unit->Name() : std::string("-"));
        }
        return out;
    }
    SkillCore::UnitDictionary units;
};

TEST_F(SkillCoreTest, ServerGroupsKeepRepeatedHitsButNotBuffs) {
    std::vector<HitTo> hits(5);
    // Group 0 gets three hits, on 11, 10 and again 11. The repeat stays in the group, and 10 is
    // listed ahead of 11 although it was hit later.
    hits[0].target = 0, hits[0].hitedHeroId = 11;
    hits[1].target = 0, hits[1].hitedHeroId = 10;
    hits[2].target = 0, hits[2].hitedHeroId = 11;
    // A negative target names no group, so unit 3 appears neither in the groups nor in
    // targetPosId.
    hits[3].target = -1, hits[3].hitedHeroId = 3;
    hits[4].target = 2, hits[4].hitedHeroId = 40;  // not in the dictionary: skipped
    // A buff adds its unit only if the group lacks it: 10 is already in group 0 from a hit, and
    // the second buff on 5 adds nothing to group 1.
    std::vector<Buff> buffs(3);
    buffs[0].target = 0, buffs[0].hitedHeroId = 10;
    buffs[1].target = 1, buffs[1].hitedHeroId = 5;
    buffs[2].target = 1, buffs[2].hitedHeroId = 5;
    SkillCore core;
    // A left-over id that the call has to replace and not append to.
    core.targetPosId = {99};
    core.SetTargetIdsByServerData(&hits, &buffs, units, std::vector<std::string>{});
    // Group 2 is missing because its one entry was the unknown id 40; a skipped unit leaves no
    // empty group behind.
    ASSERT_EQ(core.Targetss.size(), 2u);
    EXPECT_EQ(Names(core.Targetss.at(0)), "u10,u11,u11");
    EXPECT_EQ(Names(core.Targetss.at(1)), "u5");
    // Position ids stand in the order they were first met, hits before buffs and without repeats:
    // 11, 10, then 5.
    EXPECT_EQ(core.targetPosId, (std::vector<int32_t>{11, 10, 5}));
    EXPECT_EQ(core.PosIdOf(units.at(11)), 11);
    EXPECT_EQ(core.PosIdOf(units.at(3)), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "40"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "目标0:u10,u11,u11"));
    // Each group's line is written with its newline in front, so the trace starts with an empty
    // line.
    EXPECT_EQ(GameTools::RunLog, "\n目标0:u10,u11,u11\n目标1:u5");

    GameTools::RunLog.clear();
    // Passing nullopt for the texts turns the trace off, while the empty vector in the next call
    // leaves it on. With no records either, that next call logs that at least one group must have
    // a target.
    core.SetTargetIdsByServerData(nullptr, nullptr, units, std::nullopt);
    EXPECT_TRUE(core.Targetss.empty());
    EXPECT_TRUE(core.targetPosId.empty());
    EXPECT_TRUE(GameTools::RunLog.empty()) << "no trace without target texts";
    core.SetTargetIdsByServerData(nullptr, nullptr, units, std::vector<std::string>{});
    EXPECT_TRUE(log.Contains("至少要有一组目标不为空!"));
}

TEST_F(SkillCoreTest, LocalGroupsWithAndWithoutMirroring) {
    struct Case {
        std::vector<std::string> texts;
        bool isLeftOrRight;
        std::vector<std::pair<int32_t, std::string>> groups;
    };
    // With true the ids are used as written; with false they change sides by nine, so 0 and 1
    // become 9 and 10, and 9 becomes 0. In the third case 8 and 17 trade places, and 30 is dropped
    // because it has no unit. An empty text makes no group but still uses up its number, which is
    // why "9" ends up in group 2.
    const std::vector<Case> cases = {
        {{"0.1", "", "9"}, false, {{0, "u9,u10"}, {2, "u0"}}},
        {{"0.1", "", "9"}, true, {{0, "u0,u1"}, {2, "u9"}}},
        {{"8.17.30"}, false, {{0, "u17,u8"}}},
        {{""}, true, {}},
    };
    for (const Case& c : cases) {
        SkillCore core;
        ASSERT_TRUE(core.SetTargetIDs(c.texts, units, c.isLeftOrRight).ok());
        ASSERT_EQ(core.Targetss.size(), c.groups.size());
        for (const auto& [group, names] : c.groups) {
            EXPECT_EQ(Names(core.Targetss.at(group)), names);
        }
    }
    SkillCore core;
    // A part that is not a number fails the whole call, whereas an id without a unit is just
    // skipped.
    auto bad = core.SetTargetIDs(std::vector<std::string>{"0.x"}, units, true);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("no have this typeName:"), std::string::npos);
    // Having no texts is a success without a value, so a caller must test the result and then the
    // optional inside it.
    auto none = SkillCore::GetSerTargetIds(std::nullopt, units);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
}

TEST_F(SkillCoreTest, CasterSetterTurnsTheProjectileRoot) {
    SkillSystem& system = SkillSystem::Instance();
    auto* fly = Make("Fly");
    system.Fly = fly;
    auto* player = Make("player");
    auto* caster = Make("caster", player);
    auto* spine = Make("spine", caster);
    auto* skel = spine->AddComponent<skeleton::SkeletonAnimation>();
    auto* ship = Make("shipOur");
    struct Case {
        int32_t skillId;
        engine::SceneObject* our;
        float yaw;
        bool hasSkel;
    };
    // All cases share one fly object, and the expected yaws go 0, 180, 0, 180, so from the second
    // case on the setter must really turn it. Skill id and caster decide together: the same caster
    // gives 0 for 1001 and 180 for 2999.
    for (const Case& c : {Case{1001, caster, 0, true}, Case{1001, ship, 180, false},
                          Case{2001, ship, 0, false}, Case{2999, caster, 180, false}}) {
        SkillCore core;
        // Must be set before the caster, because the setter works out the yaw and the skeleton
        // from the skill id at that moment.
        core.SkillId = c.skillId;
        core.Our(SkillCore::Unit(c.our));
        EXPECT_NEAR(fly->GetTransform().LocalEulerAngles().y, c.yaw, 1e-3f)
            << c.skillId << " " << c.our->Name();
        // The skeleton is taken for caster with skill 1001 but not with 2999, although the same
        // skeleton hangs below it both times.
        EXPECT_EQ(core.OurSkel.Get() == skel, c.hasSkel);
        EXPECT_EQ(core.Our().Get(), c.our);
    }
    SkillCore side;
    side.IsHeroOrEnemy(false);
    EXPECT_EQ(side.modify, -1);
    side.IsHeroOrEnemy(true);
    EXPECT_EQ(side.modify, 1);
    EXPECT_TRUE(side.IsHeroOrEnemy());
}

TEST_F(SkillCoreTest, RootsAndChildrenAreSorted) {
    SkillAsset asset;
    struct Root {
        int32_t id, group, begin, sort;
    };
    // The columns are id, group, begin and sort, compared in that order of weight. Roots 4 and 5
    // tie at zero and come first, then 3 by its sort, 2 by its begin and 1 by its group.
    const std::vector<Root> roots = {{1, 1, 0, 0}, {2, 0, 2, 0}, {3, 0, 0, 1}, {4, 0, 0, 0}, {5, 0, 0, 0}};
    for (const Root& r : roots) {
        auto node = std::make_shared<SkillTriggerNode>("消耗目标", r.id, false);
        node->values["targetsIndex"] = std::make_shared<TriggerTen>("第几组目标", "int", r.group);
        node->values["begin"] = std::make_shared<TriggerTen>("开始", "int", r.begin);
        node->values["sort"] = std::make_shared<TriggerTen>("排序", "int", r.sort);
        asset.AllTriggers[r.id] = node;
        asset.RootTriggers.push_back(r.id);
    }
    // Children of root 4 by start time 0.3, 0, 0.3, 0 (ids 10..13), one grandchild level.
    auto parent = asset.AllTriggers.at(4);
    const float starts[4] = {0.3f, 0, 0.3f, 0};
    for (int32_t i = 0; i < 4; ++i) {
        auto child = parent->AddChild("消耗目标", 10 + i, false);
        child->values["_startTime"] = std::make_shared<TriggerTen>("开始时间", "float", false, starts[i], "");
        // Here sort is a label to read the order from. Ordering by it would give 10, 11, 12, 13,
        // so the expected 11, 13, 10, 12 can come from the start time alone.
        child->values["sort"] = std::make_shared<TriggerTen>("排序", "int", 10 + i);
    }
    auto grandchild = parent->childs[0]->AddChild("消耗目标", 20, false);
    auto built = SkillInstance::Build(asset);
    ASSERT_TRUE(built.ok()) << built.error();
    SkillInstance& instance = **built;
    std::vector<int32_t> order;
    for (const auto& root : instance.rootTriggers) {
        // Packs the keys into one number with group as hundreds, begin as tens and sort as ones,
        // which stays unambiguous while begin and sort are below 10.
        order.push_back(root->targetsIndex * 100 + root->begin * 10 + root->sort);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{0, 0, 1, 20, 100}));
    const auto& childs = *instance.rootTriggers[0]->childs();
    std::vector<int32_t> sorts;
    for (const auto& child : childs) {
        // The cast is unchecked and holds because these children were all created as "消耗目标", the
        // kind that UseTargetTrigger implements.
        sorts.push_back(std::static_pointer_cast<UseTargetTrigger>(child)->sort);
    }
    EXPECT_EQ(sorts, (std::vector<int32_t>{11, 13, 10, 12})) << "stable by start time";
    // Child 10 moved from index 0 to index 2 and has to bring its own child along.
    EXPECT_EQ(childs[2]->childs()->size(), 1u);
    // Root 5 has no children, and childs() is then null and not an empty list, so a caller has to
    // test it. This also tells root 5 from root 4, which has the same keys.
    EXPECT_EQ(instance.rootTriggers[1]->childs(), nullptr)
        << "the other root with equal keys keeps its place";
    // Ten nodes of this kind went in, five roots and five below them, and the count takes in five
    // of them.
    EXPECT_EQ(instance.GetTriggerCount("消耗目标"), 5);
    EXPECT_EQ(instance.GetTriggerCount("结束"), 0);
    EXPECT_EQ(instance.LeftId, 1001);
}

TEST_F(SkillCoreTest, BuildRefusesBrokenGraphs) {
    struct Case {
        const char* name;
        std::function<void(SkillAsset&)> build;
    };
    const std::vector<Case> cases = {
        {"root id without a node", [](SkillAsset& a) { a.RootTriggers = {5}; }},
        {"root of another kind",
         [](SkillAsset& a) {
             a.AllTriggers[1] = std::make_shared<SkillTriggerNode>("飘血", 1, false);
             a.RootTriggers = {1};
         }},
        {"unknown kind below a root",
         [](SkillAsset& a) {
             a.AllTriggers[1] = std::make_shared<SkillTriggerNode>("消耗目标", 1, false);
             a.AllTriggers[1]->AddChild("飘血", 2, false);
             a.RootTriggers = {1};
         }},
        {"cycle in memory",
         [](SkillAsset& a) {
             // This asset is built by hand and has not passed through ReadSkill, so Build has to
             // notice the loop by itself instead of recursing without end.
             auto node = std::make_shared<SkillTriggerNode>("消耗目标", 1, false);
             node->childs.push_back(node);
             a.AllTriggers[1] = node;
             a.RootTriggers = {1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillAsset asset;
        c.build(asset);
        auto built = SkillInstance::Build(asset);
        ASSERT_FALSE(built.ok());
        // With start position 0, rfind can match at the very beginning only, so this asks whether
        // the message starts with the text.
        EXPECT_EQ(built.error().rfind("no have this typeName:", 0), 0u) << built.error();
        // Frees the node that owns itself, which would otherwise outlive the asset.
        for (auto& [id, node] : asset.AllTriggers) {
            node->childs.clear();
        }
    }
}

// ---------------------------------------------------------------- points and anchors

class RuningDataTest : public SkillCoreTest {
protected:
    void SetUp() override {
        SkillCoreTest::SetUp();
        SkillSystem& s = SkillSystem::Instance();
        s.Middle = Unit("middle", Vec3(50, 0, 0));
        s.AllMiddle = Unit("allmiddle", Vec3());
        s.LeftMiddle = Unit("leftmiddle", Vec3(-100, 0, 0));
        s.RightMiddle = Unit("rightmiddle", Vec3(100, 0, 0));
        s.LeftUIShipPos = Unit("leftship", Vec3(-200, 5, 0));
        s.RightUIShipPos = Unit("rightship", Vec3(200, 5, 0));
        SceneMainData::ItemPoses.assign(18, Vec3());
        const float laneY[3] = {100, 0, -100};
        // Fills the slots 0 to 2 on the left and 9 to 11 on the right, one per lane, and leaves
        // the others at the origin.
        for (int i = 0; i < 3; ++i) {
            SceneMainData::ItemPoses[static_cast<size_t>(i)] = Vec3(-300, laneY[i], 0);
            SceneMainData::ItemPoses[static_cast<size_t>(9 + i)] = Vec3(300, laneY[i], 0);
        }
        auto* top = Make("top");
        // The order of creation matters: children 0 to 2 serve the left lanes from top to bottom
        // and 3 to 5 the right ones.
        for (int i = 0; i < 6; ++i) {
            Make("lane" + std::to_string(i), top);
        }
        s.SetColumnsTopPoses(SkillCore::Unit(top));
        caster = Figure("caster", Vec3(-10, 0, 0));
        first = Figure("first", Vec3(10, 40, 0));
        second = Figure("second", Vec3(30, 20, 0));
        data.our = caster;
        data.targets = {first, second};
    }
    // A unit with spine/top, spine/middle and spine/down 1, 2 and 3 above it.
    engine::SceneObject* Figure(const std::string& name, Vec3 pos) {
        auto* unit = Unit(name, pos);
        auto* spine = Make("spine", unit);
        Unit("top", pos + Vec3(0, 3, 0), spine);
        Unit("middle", pos + Vec3(0, 2, 0), spine);
        Unit("down", pos + Vec3(0, 1, 0), spine);
        return unit;
    }
    static std::string Names(const std::vector<SkillCore::Unit>& list) {
        std::string out;
        for (const auto& unit : list) {
            // A part below a spine is shown with its figure in front, as in first.top, because the
            // figures use the same part names. The parent is tested first, since a unit may have
            // none.
            const engine::Transform* parent = unit->GetTransform().Parent();
            std::string name = unit->Name();
            if (parent != nullptr && parent->Owner().Name() == "spine") {
                name = parent->Parent()->Owner().Name() + "." + name;
            }
            out += (out.empty() ? "" : ",") + name;
        }
        return out;
    }
    engine::SceneObject* caster = nullptr;
    engine::SceneObject* first = nullptr;
    engine::SceneObject* second = nullptr;
    TriggerRuningData data;
};

TEST_F(RuningDataTest, PointsAndAnchorsByType) {
    struct Case {
        int32_t type;
        bool leftToRight;
        std::vector<Vec3> points;
        std::string anchors;
    };
    // Mean of the two targets: (10 + 30) / 2 = 20 and (40 + 20) / 2 = 30.
    const Vec3 centre(20, 30, 0);
    // Types 6 to 8 are the caster's spine parts, 9 to 11 those of the first target and 12 to 14
    // those of both targets, each time in the order top, middle, down. With left-to-right, types 5
    // and 15 give the right side and 16 the left. Types just outside 0 to 17 give nothing.
    const std::vector<Case> cases = {
        {0, true, {Vec3(-10, 0, 0)}, "caster"},
        {1, true, {Vec3(10, 40, 0)}, "first"},
        {2, false, {Vec3(50, 0, 0)}, "middle"},
        {3, true, {centre}, "allmiddle"},
        {4, true, {Vec3(10, 40, 0), Vec3(30, 20, 0)}, "first,second"},
        {5, true, {Vec3(100, 0, 0)}, "rightmiddle"},
        {5, false, {Vec3(-100, 0, 0)}, "leftmiddle"},
        {6, true, {Vec3(-10, 3, 0)}, "caster.top"},
        {7, true, {Vec3(-10, 2, 0)}, "caster.middle"},
        {8, true, {Vec3(-10, 1, 0)}, "caster.down"},
        {9, true, {Vec3(10, 43, 0)}, "first.top"},
        {10, true, {Vec3(10, 42, 0)}, "first.middle"},
        {11, true, {Vec3(10, 41, 0)}, "first.down"},
        {12, true, {Vec3(10, 43, 0), Vec3(30, 23, 0)}, "first.top,second.top"},
        {13, true, {Vec3(10, 42, 0), Vec3(30, 22, 0)}, "first.middle,second.middle"},
        {14, true, {Vec3(10, 41, 0), Vec3(30, 21, 0)}, "first.down,second.down"},
        {15, true, {Vec3(300, 0, 0)}, "lane4"},  // the targets' side, lane nearest to y 40
        {15, false, {Vec3(-300, 0, 0)}, "lane1"},
        {16, true, {Vec3(-100, 0, 0)}, "leftmiddle"},
        {16, false, {Vec3(100, 0, 0)}, "rightmiddle"},
        {17, true, {Vec3(-200, 5, 0)}, "rightship"},
        {17, false, {Vec3(200, 5, 0)}, "leftship"},
        {-1, true, {}, ""},
        {18, true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.leftToRight ? " left-to-right" : " right-to-left"));
        const std::vector<Vec3> points = data.GetNewPos(c.type, c.leftToRight);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.points[i].x, 1e-4f);
            EXPECT_NEAR(points[i].y, c.points[i].y, 1e-4f);
            EXPECT_NEAR(points[i].z, c.points[i].z, 1e-4f);
        }
        EXPECT_EQ(Names(data.GetNewParent(c.type, c.leftToRight)), c.anchors);
    }
    // SetUp put this anchor at the origin, so the calls for type 3 have moved an object that
    // others share.
    EXPECT_NEAR(SkillSystem::Instance().AllMiddle->GetTransform().Position().y, 30, 1e-4f)
        << "anchor 3 is moved to the centre";
    EXPECT_NEAR(data.GetParentPos(3).x, 20, 1e-4f);
    // GetParentPos does not follow the table for type 1: it gives zero although that type has a
    // point at x 10.
    EXPECT_EQ(data.GetParentPos(1).x, 0);
}

TEST_F(RuningDataTest, BranchesWithoutWhatATypeNeeds) {
    TriggerRuningData empty;
    empty.our = caster;
    for (int32_t type : {1, 3, 9, 10, 11, 15}) {
        EXPECT_TRUE(empty.GetNewPos(type, true).empty()) << type;
    }
    // Without targets there is no anchor for any type, not even for type 0, whose point needs just
    // the caster.
    for (int32_t type = 0; type < 18; ++type) {
        EXPECT_TRUE(empty.GetNewParent(type, true).empty()) << type;
    }
    EXPECT_EQ(empty.GetNewPos(0, true).size(), 1u);
    TriggerRuningData noCaster;
    noCaster.targets = {first};
    // Without a caster, type 4 gives a single point at zero and not the place of the target that
    // is there.
    const std::vector<Vec3> one = noCaster.GetNewPos(4, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 0);
    EXPECT_EQ(one[0].y, 0);
    EXPECT_EQ(empty.GetFirstXTran().Get(), nullptr);
    EXPECT_EQ(empty.GetSpcPos().x, 0);
}

TEST_F(RuningDataTest, FrontTargetAndCentre) {
    auto play = std::make_shared<SkillCore>();
    // The running data has no link to this core; the side is looked up through the singleton, so
    // the core has to be published there first.
    SkillSystem::Instance().onSkillScore = play;
    struct Case {
        bool heroSide;
        std::vector<float> xs;
        float frontX;
    };
    // The order of the targets counts, not just their x: on the hero side 5, 1, 3 gives 3, while
    // 1, 5, 3 gives 1.
    for (const Case& c : {Case{true, {5, 1, 3}, 3}, Case{true, {1, 5, 3}, 1}, Case{false, {1, 5, 0}, 5},
                          Case{false, {5, 1, 3}, 5}}) {
        play->IsHeroOrEnemy(c.heroSide);
        TriggerRuningData lane;
        for (float x : c.xs) {
            lane.targets.emplace_back(Unit("t", Vec3(x, 7, 0)));
        }
        EXPECT_EQ(lane.GetFirstXTran()->GetTransform().Position().x, c.frontX);
        EXPECT_EQ(lane.GetSpcPos().x, c.frontX) << "one lane of up to three: the front target";
    }
    // Four targets are too many for the front rule, so the mean is used: x is (0 + 2 + 4 + 6) / 4
    // = 3. The z comes out as 0 although the targets stand at 5.
    TriggerRuningData four;
    for (float x : {0.0f, 2.0f, 4.0f, 6.0f}) {
        four.targets.emplace_back(Unit("t", Vec3(x, 7, 5)));
    }
    const Vec3 mean = four.GetSpcPos();
    EXPECT_EQ(mean.x, 3);
    EXPECT_EQ(mean.y, 7);
    EXPECT_EQ(mean.z, 0);
}

TEST_F(RuningDataTest, LaneFrontAnchors) {
    SkillSystem& s = SkillSystem::Instance();
    // True asks for the right side. A height of 40 is 40 away from the lane at 0 but 60 from the
    // one at 100, so it picks the middle lane; -70 is nearest to -100.
    EXPECT_EQ(s.GetColumnsTopPos(true, 40)->Name(), "lane4");
    EXPECT_EQ(s.GetColumnsTopPos(true, -70)->Name(), "lane5");
    EXPECT_EQ(s.GetColumnsTopPos(false, 100)->Name(), "lane0");
    // A height far from the lanes finds none, so callers have to expect a null handle.
    EXPECT_EQ(s.GetColumnsTopPos(true, 5000).Get(), nullptr);
    EXPECT_EQ(s.GetColumnsTopPos(true, 40)->GetTransform().Position().x, 300);
}

}  // namespace
}  // namespace farsail::testing
