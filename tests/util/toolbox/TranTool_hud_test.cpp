/*
 * Covers the TranTool helpers for HUD placement, depth and layers, text length, liveness checks,
 * sliders and story trigger graphs. The HUD tests compare the returned point with the position the
 * transform really has, in an interface mode that reparents and a world mode that projects through
 * cameras. The graph tests build small node networks by hand and check which nodes a walk down or
 * up reaches. The remaining tests are independent of each other and use the fixture mainly for its
 * scene objects and its log.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/HudFixture.h"
#include "features/tasks/TaskType.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/TriggerTen.h"
#include "ui/BaseBehaviour.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Camera;
using farsail::testing::ExpectNear;
using Node = std::shared_ptr<SkillTriggerNode>;

class TranToolHud : public farsail::testing::HudFixture {
protected:
    // Without a useType the node gets no such entry at all, which is the case IsRootTrigger
    // reports as an error.
    static Node StoryNode(const std::string& name, int32_t id, const char* useType = nullptr) {
        auto node = std::make_shared<SkillTriggerNode>(name, id, true);
        if (useType != nullptr) {
            node->values["useType"] = std::make_shared<TriggerTen>("类型", "enmu", nullptr, useType);
        }
        return node;
    }
};

TEST_F(TranToolHud, InterfaceModeReparentsAndAddsTheOffset) {
    SceneObject* follow = Make("figure");
    follow->GetTransform().SetPosition({3, 4, 0});
    SceneObject* hud =
        Obj(Element("bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {7, 7}));
    // The offset becomes the anchored position below the followed object and replaces the initial
    // 7, 7. The result is the position in the world: 3 + 1 and 4 + 2 give 4, 6.
    Vec2 p = TranTool::SetBattleHUD(&hud->GetTransform(), &follow->GetTransform(), {1, 2, 0}, true);
    EXPECT_EQ(hud->GetTransform().Parent(), &follow->GetTransform());
    ExpectNear(farsail::engine::ui::RectTransform::Of(hud)->AnchoredPosition3D(), {1, 2, 0});
    ExpectNear(p, {4, 6});

    // With nothing to follow, the HUD is detached and put at zero, and the offset is ignored.
    Vec2 none = TranTool::SetBattleHUD(&hud->GetTransform(), nullptr, {1, 2, 0}, true);
    EXPECT_EQ(hud->GetTransform().Parent(), nullptr);
    ExpectNear(farsail::engine::ui::RectTransform::Of(hud)->AnchoredPosition3D(), {0, 0, 0});
    ExpectNear(none, {0, 0});
}

// The mast is at 0, 2 in the world and at 0, 1 locally. Local mode sends local position plus
// offset, 1, 1, through the mast's own transform and gets 1, 3; world mode adds the offset to 0, 2
// and gets 1, 2. Going from 60 pixels a unit to 30 doubles both, to 2, 6 and 2, 4.
TEST_F(TranToolHud, WorldModeLandsWhereTheInterfaceCameraSeesTheProjectedPoint) {
    // World mode needs the cameras before the first call; without them it logs an error and
    // returns zero, as the next test shows.
    Cameras();
    SceneObject* parent = Make("ship");
    parent->GetTransform().SetPosition({0, 1, 0});
    SceneObject* follow = Make("mast", parent);
    follow->GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject* hud = Make("plate", root);
    struct Case {
        const char* name;
        bool world;
        Vec2 expected;  // world (1, 3) or (1, 2) seen at 60 px a unit, read back at 30
    };
    for (Case c : {Case{"local point through the own transform", false, {2, 6}},
                   Case{"world position", true, {2, 4}}}) {
        SCOPED_TRACE(c.name);
        Vec2 p = c.world
                     ? TranTool::SetBattleHUDWorld(&hud->GetTransform(), &follow->GetTransform(), {1, 0, 0})
                     : TranTool::SetBattleHUD(&hud->GetTransform(), &follow->GetTransform(), {1, 0, 0});
        ExpectNear(p, c.expected);
        ExpectNear(hud->GetTransform().LocalPosition(), {c.expected.x, c.expected.y, 0});
    }
}

TEST_F(TranToolHud, WorldModeWithoutCamerasLogsAndMovesNothing) {
    SceneObject* follow = Make("figure");
    SceneObject* hud = Make("plate");
    hud->GetTransform().SetLocalPosition({5, 5, 0});
    // Two calls show that the error is logged per call and not just the first time.
    for (int call = 1; call <= 2; ++call) {
        ExpectNear(TranTool::SetBattleHUD(&hud->GetTransform(), &follow->GetTransform(), {0, 0, 0}), {0, 0});
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<size_t>(call));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "相机未初始化!"));
    ExpectNear(hud->GetTransform().LocalPosition(), {5, 5, 0});
}

TEST_F(TranToolHud, DepthAndLayerHelpers) {
    SceneObject* top = Obj(Element("top", nullptr));
    SceneObject* shown = Obj(Element("shown", top));
    SceneObject* hidden = Obj(Element("hidden", top));
    SceneObject* deep = Make("deep", hidden);
    shown->AddComponent<UIDepth>();
    hidden->AddComponent<UIDepth>();
    hidden->SetActive(false);
    // The test puts no UIDepth on top, so the call has to supply one together with a sorted
    // canvas. Below it, active children take the order and the inactive one keeps 0.
    TranTool::SetAllDepth(&top->GetTransform(), 40);
    EXPECT_EQ(top->GetComponent<UIDepth>()->order, 40);
    EXPECT_EQ(top->GetComponent<farsail::engine::ui::Canvas>()->SortingOrder(), 40);
    EXPECT_EQ(shown->GetComponent<UIDepth>()->order, 40);
    EXPECT_EQ(hidden->GetComponent<UIDepth>()->order, 0);  // inactive: left alone

    TranTool::SetDepthTop(&top->GetTransform());
    EXPECT_EQ(top->GetComponent<farsail::engine::ui::Canvas>()->SortingLayerName(), "msg");

    // Unlike the depth, the layer also reaches inactive objects and what lies below them, hence
    // the check on deep.
    TranTool::SetTranLayer(&top->GetTransform(), 5);
    for (SceneObject* o : {top, shown, hidden, deep}) {
        EXPECT_EQ(o->Layer(), 5) << o->Name();
    }
}

// ASCII counts one byte and a Chinese character two, so "a远b" is 1 + 2 + 1 = 4. The emoji has no
// GB2312 code and counts as one. The limit itself is still allowed: 4 bytes pass a limit of 4 and
// exceed a limit of 3.
TEST_F(TranToolHud, Gb2312LengthsAndTheLimitTest) {
    struct Case {
        std::string str;
        int32_t bytes;
    };
    for (const Case& c : {Case{"ab", 2}, Case{"远帆", 4}, Case{"a远b", 4}, Case{"", 0}, Case{"😀", 1}}) {
        EXPECT_EQ(TranTool::GetStringLength(c.str), c.bytes) << c.str;
    }
    EXPECT_FALSE(TranTool::StringOutLength("远帆", 4));
    EXPECT_TRUE(TranTool::StringOutLength("远帆", 3));
}

// The result reads opposite to the name: true means the object can be used, false that it is null,
// has no transform or was destroyed.
TEST_F(TranToolHud, IsNullMeansUsable) {
    SceneObject* o = Make("window");
    auto* behaviour = o->AddComponent<UIDepth>();
    BaseBehaviour logic;
    EXPECT_FALSE(TranTool::IsNull(&logic));
    logic.transform = o;
    EXPECT_TRUE(TranTool::IsNull(&logic));
    EXPECT_TRUE(TranTool::IsNull(static_cast<farsail::engine::Behaviour*>(behaviour)));
    EXPECT_FALSE(TranTool::IsNull(static_cast<const farsail::engine::Behaviour*>(nullptr)));
    engine.DestroyImmediate(o);
    // Nothing here resets logic.transform after the destroy, so the answer has to come from the
    // state of the object it refers to.
    EXPECT_FALSE(TranTool::IsNull(&logic));
}

TEST_F(TranToolHud, TaskTypeNames) {
    const std::pair<TaskType, const char*> cases[] = {{TaskType::main, "main"},
                                                      {TaskType::side, "side"},
                                                      {TaskType::pub, "pub"},
                                                      {TaskType::systemside, "systemside"},
                                                      {TaskType::unionBuild, "unionBuild"},
                                                      {TaskType::unionManage, "unionManage"},
                                                      {TaskType::day, "day"},
                                                      {static_cast<TaskType>(7), ""}};
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(TranTool::GetTaskTypeName(type), name);
    }
}

TEST_F(TranToolHud, SliderListenersRunWithoutTheValueAndAreRemoved) {
    auto* slider = Obj(Element("slider", nullptr))->AddComponent<farsail::engine::ui::Slider>();
    int calls = 0;
    TranTool::SliderAddListener(slider, [&] { ++calls; });
    // Calling an empty std::function throws, so the empty listener must not be run when the value
    // changes.
    TranTool::SliderAddListener(slider, {});
    slider->SetValue(0.5f);
    EXPECT_EQ(calls, 1);
    TranTool::SliderRemoveAllListener(slider);
    slider->SetValue(0.75f);
    EXPECT_EQ(calls, 1);
}

// Links are set by hand in both directions, because the walk down follows childs and the walk up
// follows parents.
TEST_F(TranToolHud, GraphHelpersOverTwoRootsAndADiamond) {
    // rootA -> a -> (b, c) -> d ; rootB a child of a (skipped with its subtree: e).
    Node rootA = StoryNode("场景准备", 1, "画布");
    Node rootB = StoryNode("场景准备", 2, "画布");
    Node a = StoryNode("对话", 3), b = StoryNode("对话", 4), c = StoryNode("移动", 5),
         d = StoryNode("结束", 6);
    Node e = StoryNode("结束", 7);
    rootA->childs = {a};
    a->childs = {b, c, rootB};
    b->childs = {d};
    c->childs = {d};
    rootB->childs = {e};
    a->parents = {rootA};
    b->parents = {a};
    c->parents = {a};
    d->parents = {b, c, rootB};
    e->parents = {rootB};

    // The walk marks the nodes below rootA and stops at another root, so rootB and e keep index 0.
    // Node d is reached through both b and c and ends up with the same index either way.
    TranTool::SetChildRootTrigger(rootA, 1);
    for (const Node& n : {a, b, c, d}) {
        EXPECT_EQ(n->rootIndex, 1) << n->Id;
    }
    EXPECT_EQ(rootB->rootIndex, 0);
    EXPECT_EQ(e->rootIndex, 0);

    std::vector<int32_t> found;
    TranTool::GetFatherTrigger(d, [&](const Node& root) { found.push_back(root->Id); });
    // The walk from d goes up its parents in order: b and c both lead through a to root 1, then
    // rootB is root 2. Callers that need distinct roots have to remove duplicates themselves.
    EXPECT_EQ(found, (std::vector<int32_t>{1, 1, 2}));  // once per branch that reaches a root
    found.clear();
    TranTool::GetFatherTrigger(rootA, [&](const Node& root) { found.push_back(root->Id); });
    // The start node is not tested itself, so a root without parents reports nothing.
    EXPECT_TRUE(found.empty());
}

// A root needs both the type "场景准备" and the useType "画布"; either one alone is not enough.
TEST_F(TranToolHud, RootTestsAndTheMissingUseType) {
    EXPECT_TRUE(TranTool::IsRootTrigger(*StoryNode("场景准备", 1, "画布")));
    EXPECT_FALSE(TranTool::IsRootTrigger(*StoryNode("场景准备", 2, "重播")));
    EXPECT_FALSE(TranTool::IsRootTrigger(*StoryNode("对话", 3)));
    // Checked before the next call, which is expected to log: an ordinary refusal is silent, and a
    // missing useType produces an error that carries the node id, 42.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(TranTool::IsRootTrigger(*StoryNode("场景准备", 42)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "42"));

    SceneReadyTrigger ready;
    ready.SetTypeName("场景准备");
    ready.useType = "画布";
    EXPECT_TRUE(TranTool::IsRootTriggerbstract(&ready));
    ready.useType = "普通";
    EXPECT_FALSE(TranTool::IsRootTriggerbstract(&ready));
    EXPECT_FALSE(TranTool::IsRootTriggerbstract(nullptr));
}

// The copy must hold new TriggerTen objects, not shared pointers to the old ones. Otherwise
// writing 9 to the copied speed would also change the original 2.
TEST_F(TranToolHud, CopyValuesGivesIndependentValues) {
    farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>> values;
    values["useType"] = std::make_shared<TriggerTen>("类型", "string", false, 0.0f, std::string("画布"));
    values["speed"] = std::make_shared<TriggerTen>("速度", "float", false, 2.0f, std::nullopt);
    auto copy = TranTool::CopyValues(values);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_NE(copy["useType"].get(), values["useType"].get());
    copy["useType"]->stringValue = "普通";
    copy["speed"]->floatValue = 9;
    EXPECT_EQ(values["useType"]->Text(), "画布");
    EXPECT_FLOAT_EQ(values["speed"]->floatValue, 2);
    EXPECT_EQ(copy["useType"]->Text(), "普通");
}

TEST_F(TranToolHud, InspectorRotationIsTheLocalEulerAngles) {
    SceneObject* o = Make("point");
    o->GetTransform().SetLocalEulerAngles({0, 90, 0});
    ExpectNear(TranTool::GetInspectorRotationValueMethod(&o->GetTransform()), {0, 90, 0});
}

}  // namespace
