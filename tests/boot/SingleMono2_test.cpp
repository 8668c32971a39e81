/*
 * Checks singletons that are engine components sharing one carrier object named "Single",
 * remembered in GameTools::SingleGo. Instance() finds or creates the carrier and adds the
 * component if it is missing. The tests follow that pair through scene loads and through Clear(),
 * which removes the component but leaves the carrier.
 */
#include "boot/SingleMono2.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::Ref;
using farsail::engine::SceneObject;

struct Ticker : SingleMono2<Ticker> {
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

struct Player : SingleMono2<Player> {
    static inline int sourcesDestroyed = 0;
    int sources = 2;
    // Hides the base's Clear, so it has to call it last: the component is destroyed there and its
    // fields are gone afterwards.
    void Clear() {
        sourcesDestroyed += sources;
        sources = 0;
        SingleMono2<Player>::Clear();
    }
};

int CountNamed(const farsail::engine::Engine& engine, const std::string& name) {
    int count = 0;
    for (SceneObject* root : engine.Roots()) {
        count += root->Name() == name ? 1 : 0;
    }
    return count;
}

class SingleMono2Test : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        engine.RegisterScene("Logo", [](farsail::engine::Engine&) {});
        engine.RegisterScene("UILoginPhone", [](farsail::engine::Engine&) {});
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine.LoadSceneAsync(scene).ok());
        RunFrames(1);
        ASSERT_EQ(engine.ActiveSceneName(), scene);
    }
};

TEST_F(SingleMono2Test, OneComponentOnOneCarrier) {
    Ticker& first = Ticker::Instance();
    EXPECT_EQ(&first, &Ticker::Instance());
    ASSERT_NE(GameTools::SingleGo, nullptr);
    EXPECT_EQ(GameTools::SingleGo->Name(), "Single");
    EXPECT_EQ(first.Owner(), GameTools::SingleGo.Get());
    EXPECT_EQ(&Player::Instance().GetTransform(), &first.GetTransform());
    EXPECT_EQ(CountNamed(engine, "Single"), 1);
    RunFrames(3);
    EXPECT_EQ(Ticker::Instance().ticks, 3);
}

TEST_F(SingleMono2Test, AdoptsAnExistingCarrier) {
    SceneObject* existing = Make("Single");
    // With the remembered carrier forgotten, Instance() has to find the existing object by name.
    GameTools::SingleGo = nullptr;
    Ticker& ticker = Ticker::Instance();
    EXPECT_EQ(ticker.Owner(), existing);
    EXPECT_EQ(GameTools::SingleGo.Get(), existing);
    EXPECT_EQ(CountNamed(engine, "Single"), 1);
}

TEST_F(SingleMono2Test, NewCarrierAfterItsSceneIsUnloaded) {
    Load("Logo");
    // These references turn null when the objects are destroyed, which a raw pointer would not
    // show.
    Ref<Ticker> old(&Ticker::Instance());
    Ref<SceneObject> oldCarrier = GameTools::SingleGo;
    Load("UILoginPhone");
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(oldCarrier, nullptr);

    Ticker& fresh = Ticker::Instance();
    EXPECT_EQ(fresh.ticks, 0);
    EXPECT_NE(GameTools::SingleGo, nullptr);
    EXPECT_FALSE(GameTools::SingleGo == oldCarrier);
    EXPECT_EQ(CountNamed(engine, "Single"), 1);
}

TEST_F(SingleMono2Test, CarrierMarkedToSurviveKeepsItsComponents) {
    Load("Logo");
    Ticker& ticker = Ticker::Instance();
    ticker.ticks = 41;
    GameTools::SingleGo->KeepAcrossLoads();
    Load("UILoginPhone");
    EXPECT_EQ(&Ticker::Instance(), &ticker);
    // At least 41, not exactly: the frame that loads the scene may also tick the component.
    EXPECT_GE(Ticker::Instance().ticks, 41);
}

TEST_F(SingleMono2Test, ClearIsImmediateAndTheNextInstanceIsFresh) {
    Player::sourcesDestroyed = 0;
    Player& first = Player::Instance();
    Ref<Player> held(&first);
    Ref<SceneObject> carrier = GameTools::SingleGo;
    // The count shows that Clear() removes one component and no more; the carrier stays for the
    // next instance.
    const size_t componentsBefore = carrier->Components().size();

    Player::Instance().Clear();
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(Player::sourcesDestroyed, 2);
    EXPECT_EQ(carrier->Components().size(), componentsBefore - 1);

    Player& second = Player::Instance();  // same frame
    EXPECT_EQ(second.sources, 2);
    EXPECT_EQ(second.Owner(), carrier.Get());
    // The old reference must stay dead and not match the new component, even if both had the same
    // address.
    EXPECT_EQ(Ref<Player>(&second) == held, false);
}

}  // namespace
