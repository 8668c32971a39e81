/*
 * Checks when a forced pop-up action runs at once and when it is queued. The tests hand shared
 * actions to SceneMainData::ForceOpenVoid and read the outcome from the runs list and two static
 * containers: ForceOpenTip, the queue, and canForceOpen, the condition's answer per action. Those
 * containers and the UIManager names outlive a test, so the fixture empties them before and after
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

class ForcedPopUpsTest : public ::testing::Test {
protected:
    ForcedPopUpsTest() {
        Reset();
        // This ownership separates the two conditions below: kHeld names 30 and holds, kNotHeld
        // names 31 and does not.
        lookups.Own(30, 1);
    }
    ~ForcedPopUpsTest() override { Reset(); }
    static void Reset() {
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
        UIManager::OpenUIName.clear();
        UIManager::OpenTipNames.clear();
    }

    // An action that records each run and whether it was given a completion.
    ForceOpenAction Action(const std::string& name) {
        // Each call makes a new shared object, so equal names still give different queue entries.
        // The lambda keeps `this`, so queued actions must be gone before the fixture is, which the
        // destructor's Reset sees to.
        return std::make_shared<const std::function<void(std::function<void()>)>>(
            [this, name](std::function<void()> done) {
                runs.push_back(name + (done ? " with completion" : ""));
            });
    }

    LogCapture log;
    engine::Engine engine;
    LookupsScope lookups;
    std::vector<std::string> runs;
};

constexpr const char* kHeld = "1_30_1";
constexpr const char* kNotHeld = "1_31_1";

TEST_F(ForcedPopUpsTest, RunsAtOnceOnlyWhenReadyAllowedAndNothingWaits) {
    struct Case {
        const char* name;
        const char* window;
        const char* condition;
        bool somethingQueued;
        bool runsNow;
    } cases[] = {
        {"ready on the main window", "UIMain", kHeld, false, true},
        {"another window is open", "UIBag", kHeld, false, false},
        {"condition does not hold", "UIMain", kNotHeld, false, false},
        {"another pop-up waits", "UIMain", kHeld, true, false},
    };
    for (const Case& c : cases) {
        Reset();
        runs.clear();
        UIManager::OpenUIName = c.window;
        ForceOpenAction waiting = Action("waiting");
        // The waiting action gets the condition that fails, so it stays queued even though the
        // main window is open.
        if (c.somethingQueued) {
            SceneMainData::ForceOpenVoid(waiting, kNotHeld);
        }
        ForceOpenAction action = Action("asked");
        SceneMainData::ForceOpenVoid(action, c.condition);
        if (c.runsNow) {
            EXPECT_EQ(runs, (std::vector<std::string>{"asked"})) << c.name;
            EXPECT_TRUE(SceneMainData::ForceOpenTip.empty()) << c.name;
            continue;
        }
        EXPECT_TRUE(runs.empty()) << c.name;
        ASSERT_FALSE(SceneMainData::ForceOpenTip.empty()) << c.name;
        EXPECT_EQ(SceneMainData::ForceOpenTip.back(), action) << c.name << ": queued behind what waits";
        // The stored answer is the condition's alone: with UIBag open the action is queued, yet
        // its entry is true.
        EXPECT_EQ(SceneMainData::canForceOpen.at(action), std::string(c.condition) == kHeld) << c.name;
    }
}

TEST_F(ForcedPopUpsTest, AnActionAlreadyQueuedIsIgnored) {
    ForceOpenAction action = Action("asked");
    SceneMainData::ForceOpenVoid(action, kNotHeld);
    UIManager::OpenUIName = "UIMain";
    // For a new action this call would run at once, as window and condition are both right. The
    // unchanged queue shows that the earlier entry decides.
    SceneMainData::ForceOpenVoid(action, kHeld);
    EXPECT_EQ(SceneMainData::ForceOpenTip.size(), 1u);
    EXPECT_FALSE(SceneMainData::canForceOpen.at(action)) << "the first answer stays";
    EXPECT_TRUE(runs.empty());
}

TEST_F(ForcedPopUpsTest, AnEmptyConditionIsTheSystemTablesOne) {
    // An empty condition falls back to this row, so the action is queued with a false answer even
    // on the main window.
    lookups.AddRowOf<Table::system>(1, {{"ForceOpenCondition", kNotHeld}});
    UIManager::OpenUIName = "UIMain";
    ForceOpenAction action = Action("asked");
    SceneMainData::ForceOpenVoid(action, "");
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(SceneMainData::canForceOpen.at(action));
    SceneMainData::ForceOpenVoid(nullptr, kHeld);  // no action: nothing
    EXPECT_EQ(SceneMainData::ForceOpenTip.size(), 1u);
}

}  // namespace
}  // namespace farsail::testing
