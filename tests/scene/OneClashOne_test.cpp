/*
 * Checks the curve-driven movement of two objects under one root. Clash builds the children and
 * the curve, then stepped frames let the component run, and the x positions show how far it has
 * got.
 */
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "scene/OneClashOne.h"

namespace {

using farsail::engine::AnimationCurve;
using farsail::engine::CurveKey;
using farsail::engine::SceneObject;

class OneClashOneTest : public farsail::testing::EngineFixture {
protected:
    OneClashOne* Clash(std::vector<CurveKey> keys) {
        SceneObject* root = Make("clash");
        one = Make("one", root);
        two = Make("two", root);
        OneClashOne* clash = root->AddComponent<OneClashOne>();
        clash->animationCurve = AnimationCurve(std::move(keys));
        return clash;
    }
    float OneX() const { return one->GetTransform().LocalPosition().x; }
    float TwoX() const { return two->GetTransform().LocalPosition().x; }

    SceneObject* one = nullptr;
    SceneObject* two = nullptr;
};

// Key values add up: 0.1 × 175 = 17.5, then 35 more gives 52.5, then 52.5 more gives 105.
TEST_F(OneClashOneTest, MovesByEachKeyTimes175WithPausesBetweenKeys) {
    OneClashOne* clash = Clash({{0, 0.1f}, {1, 0.2f}, {2, 0.3f}});
    RunFrames(1);
    EXPECT_EQ(clash->One.Get(), one);
    EXPECT_EQ(clash->Two.Get(), two);
    EXPECT_NEAR(OneX(), 17.5f, 1e-4f);
    EXPECT_NEAR(TwoX(), -17.5f, 1e-4f);
    RunFor(0.15f);
    EXPECT_NEAR(OneX(), 17.5f, 1e-4f);  // still waiting
    RunFor(0.1f);
    EXPECT_NEAR(OneX(), 52.5f, 1e-4f);
    EXPECT_NEAR(TwoX(), -52.5f, 1e-4f);
    RunFor(0.2f);
    EXPECT_NEAR(OneX(), 105.0f, 1e-3f);
    EXPECT_NEAR(TwoX(), -105.0f, 1e-3f);
    RunFor(1.0f);  // no fourth key
    EXPECT_NEAR(OneX(), 105.0f, 1e-3f);

    // A second start moves at once, without a frame in between, and from where the objects stand:
    // 105 + 17.5 = 122.5.
    clash->BeginClash();
    EXPECT_NEAR(OneX(), 122.5f, 1e-3f);
}

TEST_F(OneClashOneTest, ACurveWithoutKeysMovesNothing) {
    Clash({});
    RunFor(1.0f);
    EXPECT_EQ(OneX(), 0.0f);
    EXPECT_EQ(TwoX(), 0.0f);
}

}  // namespace
