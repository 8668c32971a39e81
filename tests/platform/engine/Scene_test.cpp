/*
 * Checks how a scene load moves through frames, what it destroys and how it fails. Loads are
 * requested first and take effect while frames run, so the tests look at progress, live handles
 * and named objects before and after RunFrames.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;

class SceneTest : public EngineFixture {
protected:
    // Each scene creates one root object with its own name, so finding that object proves which
    // scene was built.
    void SetUp() override {
        engine.RegisterScene("Logo", [](Engine& e) { e.CreateObject("LogoRoot"); });
        engine.RegisterScene("Main", [](Engine& e) { e.CreateObject("UICanvas"); });
    }
};

TEST_F(SceneTest, HeldLoadSitsAtNineTenthsUntilReleased) {
    auto result = engine.LoadSceneAsync("Main");
    ASSERT_TRUE(result.ok());
    auto load = *result;
    // Has to be set before a frame runs, since an unheld load completes within a single frame.
    load->SetAllowActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f);
    RunFrames(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    // While the load is held, the scene's objects have not been created.
    EXPECT_EQ(engine.FindActive("UICanvas"), nullptr);
    bool completed = false;
    // Registered while the load is still pending, so it must be called by the frame that completes
    // it.
    load->OnCompleted([&] { completed = true; });
    load->SetAllowActivation(true);
    RunFrames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine.ActiveSceneName(), "Main");
    EXPECT_NE(engine.FindActive("UICanvas"), nullptr);
}

TEST_F(SceneTest, LoadDestroysObjectsNotKept) {
    SceneObject* kept = Make("Single");
    SceneObject* keptChild = Make("child", kept);
    // Keeps the whole tree, so the child needs no mark of its own.
    kept->KeepAcrossLoads();
    SceneObject* dropped = Make("dropped");
    Ref<SceneObject> keptRef = kept, childRef = keptChild, droppedRef = dropped;
    SceneObject* markedChild = Make("marked", dropped);
    markedChild->KeepAcrossLoads();  // applies to its root: "dropped" survives too
    SceneObject* gone = Make("gone");
    Ref<SceneObject> goneRef = gone;

    (void)engine.LoadSceneAsync("Logo");
    RunFrames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "Logo");
    EXPECT_NE(keptRef, nullptr);
    EXPECT_NE(childRef, nullptr);
    EXPECT_NE(droppedRef, nullptr);
    EXPECT_EQ(goneRef, nullptr);
    ASSERT_NE(engine.FindActive("LogoRoot"), nullptr);
    // Held across the next load to show that an unmarked object of the old scene goes, while the
    // mark on "Single" still counts in a second load.
    Ref<SceneObject> logoRoot = engine.FindActive("LogoRoot");

    (void)engine.LoadSceneAsync("Main");
    RunFrames(1);
    EXPECT_EQ(logoRoot, nullptr);
    EXPECT_NE(keptRef, nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    SceneObject* o = Make("o");
    Ref<SceneObject> ref = o;
    auto result = engine.LoadSceneAsync("Nowhere");
    EXPECT_FALSE(result.ok());
    // The scene name appears both in the returned error and in the log.
    EXPECT_NE(result.error().find("Nowhere"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    // Gives a wrongly queued load the chance to run before checking that the object survived.
    RunFrames(2);
    EXPECT_NE(ref, nullptr);
    EXPECT_EQ(engine.ActiveSceneName(), "");
}

}  // namespace
}  // namespace farsail::engine
