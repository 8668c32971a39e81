#include "tools/debug/DebugBehaviours.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/base/Utf16.h"
#include "ui/widgets/NewText.h"
#include "util/StringTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Vec3;
using farsail::testing::EngineFixture;

class DebugBehavioursTest : public EngineFixture {
protected:
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Error) {
                out.push_back(line.message);
            }
        }
        return out;
    }
};

TEST_F(DebugBehavioursTest, LifeEventsAreErrorLines) {
    auto* go = Make("Panel");
    go->AddComponent<DebugObjectAcitve>();
    RunFrames(1);
    go->SetActive(false);
    go->SetActive(true);
    engine.Destroy(go);
    RunFrames(1);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Panel:true", "Panel:false", "Panel:true", "Panel:false",
                                                  "Panel:Destroy"}));
}

TEST_F(DebugBehavioursTest, TestLabelsNameTheObject) {
    auto* go = Make("Box");
    go->AddComponent<test>();
    go->SetActive(false);
    EXPECT_EQ(Errors(), (std::vector<std::string>{std::string(test::kEnabledLabel) + "Box",
                                                  std::string(test::kDisabledLabel) + "Box"}));
}

TEST_F(DebugBehavioursTest, OneLinePerPositionOrRotationChange) {
    auto* go = Make("Ship");
    go->GetTransform().SetPosition({1, 2, 3});
    auto* watch = go->AddComponent<DebugObjectPosChange>();
    EXPECT_EQ(watch->oldPos, (Vec3{1, 2, 3}));
    struct Step {
        Vec3 position;
        Vec3 euler;
        size_t positionLines;  // after this frame, in total
        size_t rotationLines;
    };
    const Step steps[] = {
        {{1, 2, 3}, {0, 0, 0}, 0, 0},
        {{1, 2, 3.000001f}, {0, 0, 0}, 0, 0},  // within the engine's
                                               // approximate equality
        {{4, 2, 3}, {0, 0, 0}, 1, 0},
        {{4, 2, 3}, {0, 90, 0}, 1, 1},
        {{5, 2, 3}, {0, 45, 0}, 2, 2},
        {{5, 2, 3}, {0, 45, 0}, 2, 2},
    };
    for (const Step& s : steps) {
        go->GetTransform().SetPosition(s.position);
        go->GetTransform().SetEulerAngles(s.euler);
        RunFrames(1);
        size_t positions = 0;
        size_t rotations = 0;
        for (const std::string& line : Errors()) {
            positions += line.rfind("Ship position: ", 0) == 0;
            rotations += line.rfind("Ship rotation: ", 0) == 0;
        }
        EXPECT_EQ(positions, s.positionLines) << s.position.x << " " << s.euler.y;
        EXPECT_EQ(rotations, s.rotationLines) << s.position.x << " " << s.euler.y;
    }
    EXPECT_TRUE(Vec3::Approximately(watch->oldPos, {5, 2, 3}));
}

TEST_F(DebugBehavioursTest, TypesOneCharacterPerFrameWithZeroTimesAndStartsOver) {
    auto* go = Make("Wait");
    auto* text = go->AddComponent<NewText>();
    auto* tool = go->AddComponent<TestNotaleTool>();
    const std::string full = StringTool::ChangeTextStr(TestNotaleTool::kWaitingText);
    EXPECT_EQ(tool->str, full);
    EXPECT_EQ(text->GetText(), full);
    const size_t units = farsail::utf16::Length(full);
    ASSERT_GT(units, 2u);
    for (size_t k = 1; k <= units; ++k) {
        RunFrames(1);
        EXPECT_EQ(text->GetText(), farsail::utf16::Substring(full, 0, k)) << k;
    }
    RunFrames(1);  // typed whole: starts over, the widget keeps the full text
    EXPECT_EQ(tool->i, 0);
    EXPECT_EQ(tool->s, "");
    EXPECT_EQ(text->GetText(), full);
    RunFrames(1);
    EXPECT_EQ(text->GetText(), farsail::utf16::Substring(full, 0, 1));
}

TEST_F(DebugBehavioursTest, TypesOnceTimesHasGathered) {
    auto* go = Make("Wait");
    auto* text = go->AddComponent<NewText>();
    auto* tool = go->AddComponent<TestNotaleTool>();
    tool->SetEnabled(false);           // stepped by hand below
    tool->str = "a\xF0\x9F\x98\x80z";  // 'a', one emoji (two UTF-16 units), 'z'
    tool->Times = 0.1f;
    struct Step {
        float dt;
        int32_t nextIndex;
    };
    for (const Step& s : {Step{0.04f, 0}, Step{0.04f, 0}, Step{0.04f, 1}, Step{0.1f, 2}, Step{0.1f, 3},
                          Step{0.1f, 4}, Step{0.1f, 0}, Step{0.1f, 1}}) {
        tool->Type(s.dt);
        EXPECT_EQ(tool->i, s.nextIndex);
    }
    EXPECT_EQ(text->GetText(), "a");
    tool->Type(0.1f);
    tool->Type(0.1f);
    EXPECT_EQ(text->GetText(), "a\xF0\x9F\x98\x80") << "the emoji whole once both of its units are typed";
    tool->Type(0.1f);
    EXPECT_EQ(text->GetText(), tool->str);
}

}  // namespace
