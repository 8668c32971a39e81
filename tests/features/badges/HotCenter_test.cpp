/*
 * Exercises HotCenter by itself: how conditions turn into keys, when two checks count as the same,
 * and when a changed key runs its list. Most tests register small counting checks, call
 * CheckSomething and look at what ran. A key can be run at once, dropped while checking is not
 * allowed, or put aside while the hero window is open. The last test sends a server text through
 * AllValueData and the script call, so the whole path from a stored value to its check is covered.
 */
#include "features/badges/HotCenter.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Launch.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "platform/script/NativeRegistry.h"
#include "scene/SceneMainData.h"
#include "ui/UIManager.h"

namespace {

// Both methods have the same effect, so only their identity can tell them apart; runs adds up the
// calls to either.
struct Counter {
    int runs = 0;
    void Run() { ++runs; }
    void Other() { ++runs; }
};

// The script side as the client's script assembly plays it: the intake's badge call
// hands the changed key to the registry.
struct MainCallFix {};
// Returns a value so that it can initialise a static. The registered call takes no argument: it
// reads the changed key from SceneMainData::CheckSomeOneId, which must be set before the call.
bool RegisterScripts() {
    farsail::script::NativeClassBuilder<MainCallFix>("MainCallFix")
        .Static("CheckSideTask", [] {})
        .Static("HotCenterCheckSomething",
                [] { HotCenter::Instance().CheckSomething(SceneMainData::CheckSomeOneId); })
        .Register("HotFix");
    return true;
}

class HotCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        HotCenter::Instance().clear();
        UIManager::OpenUIName.clear();
        center().CanCheck = true;
    }
    // Registered checks point at the counter member, so they are dropped here, before the fixture
    // and its counter are destroyed.
    void TearDown() override {
        HotCenter::Instance().clear();
        UIManager::OpenUIName.clear();
    }
    static HotCenter& center() { return HotCenter::Instance(); }
    // A key that was never registered counts as 0, the same as an empty list.
    static size_t ListSize(int32_t key) {
        auto found = center().HotCheckFuncs.find(key);
        return found == center().HotCheckFuncs.end() ? 0 : found->second.checks.size();
    }

    farsail::testing::LookupsScope lookups;
    farsail::testing::LogCapture log;
    Counter counter;
};

// Some kinds ignore the id (3 and 27 give the two hero keys), kind 17 picks its keys by id, and
// kinds 1 and 9 use the id itself as the key. Kind 14, and kind 17 with id 3051, give no key. The
// order of the keys is compared too.
TEST_F(HotCenterTest, ConditionKindsMapToTheirKeys) {
    struct Case {
        int32_t type, id;
        std::vector<int32_t> keys;
    } cases[] = {
        {14, 5, {}},
        {3, 1, {-779870080, 1501018624}},
        {27, 9, {-779870080, 1501018624}},
        {24, 7, {410092}},
        {25, 3, {725543424, -1277296640}},
        {17, 3049, {-2071712000, 1056645248}},
        {17, 3050, {-242959872, -1890536704}},
        {17, 3096, {-779870080, 1501018624}},
        {17, 3067, {-951540608, -416420480}},
        {17, 3082, {-1788871680, -1420852352, 1148905984}},
        {17, 3103, {-2144301440}},
        {17, 3051, {}},
        {1, 410025, {410025}},
        {9, 100, {100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotCenter::KeysOfCondition(c.type, c.id), c.keys) << c.type << "_" << c.id;
    }
}

TEST_F(HotCenterTest, RegistrationsAndTheirIdentities) {
    HotCheck method = HotCheck::Bound<&Counter::Run>(&counter);
    EXPECT_TRUE(center().AddCheckFunc(7, method));
    EXPECT_FALSE(center().AddCheckFunc(7, HotCheck::Bound<&Counter::Run>(&counter)))
        << "same method, same object";
    EXPECT_TRUE(center().AddCheckFunc(7, HotCheck::Bound<&Counter::Other>(&counter))) << "another method";
    Counter second;
    EXPECT_TRUE(center().AddCheckFunc(7, HotCheck::Bound<&Counter::Run>(&second))) << "another object";
    // The address of the tag is the identity of a shared check. The two lambdas below are
    // different objects, yet the second is refused because it carries the same tag.
    static const char sharedTag = 0;
    EXPECT_TRUE(center().AddCheckFunc(7, HotCheck::Shared(&sharedTag, [] {})));
    EXPECT_FALSE(center().AddCheckFunc(7, HotCheck::Shared(&sharedTag, [] {})));
    EXPECT_TRUE(center().AddCheckFunc(7, HotCheck::PerRow([] {})));
    EXPECT_TRUE(center().AddCheckFunc(7, HotCheck::PerRow([] {}))) << "per-row checks equal no other";
    // Run, Other, Run on the second object, the shared check and two per-row checks; the two
    // refused ones are not in the list.
    EXPECT_EQ(ListSize(7), 6u);

    // A condition that maps to no key registers nothing and answers false; its id 5 must not be
    // taken for a key.
    EXPECT_FALSE(center().AddCheckFunc(14, 5, method));
    EXPECT_TRUE(center().HotCheckFuncs.find(5) == center().HotCheckFuncs.end());
    // Puts the method under one of the three keys of condition 17_3082 beforehand. The answer is
    // true if at least one key was new, so the next call succeeds and the one after it fails, and
    // no key holds the method twice.
    EXPECT_TRUE(center().AddCheckFunc(-1788871680, method));
    EXPECT_TRUE(center().AddCheckFunc(17, 3082, method)) << "new under two of its three keys";
    EXPECT_FALSE(center().AddCheckFunc(17, 3082, method));
    EXPECT_EQ(ListSize(-1788871680), 1u);
    EXPECT_EQ(ListSize(1148905984), 1u);
    EXPECT_TRUE(center().AddCheckFunc_HaveHeroDic(method));
    EXPECT_FALSE(center().AddCheckFunc_HaveHeroDic(method));

    // True only when something was removed: a second removal and an unknown key both answer false.
    EXPECT_TRUE(center().DecCheckFunc(7, method));
    EXPECT_FALSE(center().DecCheckFunc(7, method));
    EXPECT_FALSE(center().DecCheckFunc(12345, method));
    EXPECT_TRUE(center().AddCheckFunc(7, method)) << "removed, so it can come back";
}

TEST_F(HotCenterTest, ChecksRunInOrderOnlyWhileAllowed) {
    std::vector<int> order;
    center().AddCheckFunc(410025, HotCheck::PerRow([&] { order.push_back(1); }));
    center().AddCheckFunc(410025, HotCheck::PerRow([&] { order.push_back(2); }));
    lookups.root->Our()->Role()->Lv(37);
    // Differs from the 37 in the tree, so a refresh by CheckSomething would show.
    SceneMainData::OurRoleLv = 1;

    center().CanCheck = false;
    center().CheckSomething(410025);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(SceneMainData::OurRoleLv, 1) << "no role-level refresh either";

    center().CanCheck = true;
    center().CheckSomething(410025);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(SceneMainData::OurRoleLv, 37);
    center().CheckSomething(999);  // no list: nothing
}

// The inner check is appended to the vector while its list is being walked, which may move the
// elements. The pass has to read the size afresh: with the count taken at the start, late would
// stay 0.
TEST_F(HotCenterTest, ACheckRegisteredDuringARunRunsInThatPass) {
    int late = 0;
    center().AddCheckFunc(
        5, HotCheck::PerRow([&] { center().AddCheckFunc(5, HotCheck::PerRow([&] { ++late; })); }));
    center().CheckSomething(5);
    EXPECT_EQ(late, 1);
}

TEST_F(HotCenterTest, AFailingCheckIsLoggedAndTheRestRun) {
    int after = 0;
    // Registered first, so the second check runs only if the exception is caught per check and not
    // around the whole list.
    center().AddCheckFunc(5, HotCheck::PerRow([] { throw std::runtime_error("broken row"); }));
    center().AddCheckFunc(5, HotCheck::PerRow([&] { ++after; }));
    EXPECT_NO_THROW(center().CheckSomething(5));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("key 5"));
    EXPECT_TRUE(log.Contains("broken row"));
}

TEST_F(HotCenterTest, HeroWindowDefersKeysUntilItCloses) {
    center().AddCheckFunc(5, HotCheck::Bound<&Counter::Run>(&counter));
    center().AddCheckFunc(6, HotCheck::Bound<&Counter::Other>(&counter));
    UIManager::OpenUIName = "UIHeroMain";
    center().CanCheck = false;  // the deferral does not look at it
    // Three changes of key 5 leave a single entry in the cache, and keys stay in the order in
    // which they first came.
    for (int i = 0; i < 3; ++i) {
        center().CheckSomething(5);
    }
    center().CheckSomething(6);
    EXPECT_EQ(center().OpenHeroCacheKeys, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(counter.runs, 0);
    UIManager::OpenUIName = "UIMain";
    // Set before the window closes, since the deferred checks are expected to run now.
    center().CanCheck = true;
    center().CloseUIHeroMainCheck();
    // Two keys were put aside and both methods add to the same counter: one run each gives 2.
    EXPECT_EQ(counter.runs, 2);
    // The cache was emptied by the first close, so nothing is left to run.
    center().CloseUIHeroMainCheck();
    EXPECT_EQ(counter.runs, 2) << "a key runs once per deferral";
    UIManager::OpenUIName = "UIHeroMain";
    center().CheckSomething(5);
    UIManager::OpenUIName.clear();
    center().CloseUIHeroMainCheck();
    EXPECT_EQ(counter.runs, 3);
}

TEST_F(HotCenterTest, ReLoginResetDropsTheOldLoginsChecks) {
    center().AddCheckFunc(5, HotCheck::Bound<&Counter::Run>(&counter));
    center().trrigerUpStarHeros = {1};
    center().overUpStarHeros = {1};
    center().ReLoginReset();
    EXPECT_FALSE(center().CanCheck);
    // Opened again on purpose: with it still false, no run would prove nothing about the list
    // being gone.
    center().CanCheck = true;
    center().CheckSomething(5);
    EXPECT_EQ(counter.runs, 0);
    // Accepted as new, so the reset also forgot the identities of the old checks.
    EXPECT_TRUE(center().AddCheckFunc(5, HotCheck::Bound<&Counter::Run>(&counter)));
    // The old player's up-star heroes do not carry over to the next login.
    EXPECT_TRUE(center().trrigerUpStarHeros.empty());
    EXPECT_TRUE(center().overUpStarHeros.empty());
}

TEST_F(HotCenterTest, ServerValuesReachTheirChecksThroughTheIntake) {
    // A function-local static, so the scripts are registered once even when the test is repeated
    // in one process.
    static bool registered = RegisterScripts();
    (void)registered;
    Launch::ResetStatics();
    constexpr int32_t kRoleLv = 237124224;  // an int node of the tree
    std::vector<int32_t> seen;
    // Records the key that is current during the run, which shows that the intake sets
    // CheckSomeOneId before it calls the script.
    center().AddCheckFunc(kRoleLv, HotCheck::PerRow([&] { seen.push_back(SceneMainData::CheckSomeOneId); }));
    const std::string mark = "\xE2\x99\x82";
    // Stands between the fields; the mark above encloses the whole text. The message below
    // therefore carries two key and value pairs: kRoleLv with 5, and 214198656 with a string.
    const std::string pair = "\xE2\x9C\x9F";
    auto items = AllValueData::Instance().SetDataByServerJson(
        mark + std::to_string(kRoleLv) + pair + "5" + pair + "214198656" + pair + "\"x\"" + mark, "push");
    ASSERT_TRUE(items.has_value());
    // One entry only: the second key in the text is stored as well but must not run this check.
    EXPECT_EQ(seen, (std::vector<int32_t>{kRoleLv})) << "only the key's own checks run";
}

}  // namespace
