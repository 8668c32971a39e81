/*
 * Drives a small tree of badge counters and checks what a change of one count does to ancestors,
 * callbacks and badge objects. The setter passes the difference up the father links first and runs
 * the node's own callback after that, so the root hears of a change before the leaf. Each case
 * starts from counts of 0 on the same four nodes, and the recorded callback names make the order
 * visible.
 */
#include "features/badges/HotTree.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace {

using farsail::engine::SceneObject;
using Tree = std::shared_ptr<HotTree>;

class HotTreeTest : public farsail::testing::EngineFixture {
protected:
    // root -> "a" -> "b" (leaf), root -> "c"
    void SetUp() override {
        root->AddTree("a");
        root->AddTree("c");
        a = root->Child("a");
        c = root->Child("c");
        a->AddTree("b");
        b = a->Child("b");
        // c gets no recording callback, so a change of c appears in calls only through the root.
        for (auto& [name, node] :
             std::vector<std::pair<std::string, Tree>>{{"root", root}, {"a", a}, {"b", b}}) {
            // The name is copied into the callback, because the loop's vector is gone by the time
            // the callback runs.
            node->showHot = [this, name = name](bool shown) { calls.push_back(name + (shown ? "+" : "-")); };
        }
    }
    Tree root = std::make_shared<HotTree>();
    Tree a, b, c;
    std::vector<std::string> calls;
};

// Setting b to 3 makes a and the root 3, and c adds 2 to the root alone. Setting b back to 0 sends
// -3 up, which leaves a at 0 and the root at 2.
TEST_F(HotTreeTest, CountsFlowToTheRootFirst) {
    struct Step {
        Tree* node;
        int32_t value;
        int32_t root, a, b, c;
        std::vector<std::string> calls;
    } steps[] = {
        {&b, 3, 3, 3, 3, 0, {"root+", "a+", "b+"}},
        {&c, 2, 5, 3, 3, 2, {"root+"}},              // root 3 -> 5 keeps its state, still told
        {&b, 0, 2, 0, 0, 2, {"root+", "a-", "b-"}},  // root still shown
        {&c, 2, 2, 0, 0, 2, {}},                     // the same value: nothing at all
    };
    for (const Step& s : steps) {
        calls.clear();
        (*s.node)->hotNum(s.value);
        EXPECT_EQ(root->hotNum(), s.root);
        EXPECT_EQ(a->hotNum(), s.a);
        EXPECT_EQ(b->hotNum(), s.b);
        EXPECT_EQ(c->hotNum(), s.c);
        EXPECT_EQ(calls, s.calls);
    }
    EXPECT_TRUE(root->isShow);
    EXPECT_FALSE(a->isShow);
}

// The callback runs between two writes: the ancestors already hold the new sum, while the node
// stores its own count only afterwards.
TEST_F(HotTreeTest, CallbackSeesTheOldCountAndAncestorsTheNewOne) {
    std::vector<std::pair<int32_t, int32_t>> seen;
    b->showHot = [&](bool) { seen.push_back({b->hotNum(), root->hotNum()}); };
    b->hotNum(2);
    b->hotNum(5);  // 2 -> 5: shown state kept, callback still runs
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 5}}));
    EXPECT_TRUE(b->isShow);
}

TEST_F(HotTreeTest, BadgeObjectsFollowTheShownStateUnlessMovedOrDestroyed) {
    SceneObject* window = Make("window");
    SceneObject* other = Make("other");
    SceneObject* dot = Make("dot", window);
    SceneObject* moved = Make("moved", window);
    SceneObject* gone = Make("gone", window);
    for (SceneObject* o : {dot, moved, gone}) {
        b->AddhotItems(o);
        EXPECT_FALSE(o->ActiveSelf()) << "a count of 0 hides a new badge";
    }
    engine.DestroyImmediate(gone);
    moved->GetTransform().SetParent(&other->GetTransform(), false);
    b->hotNum(1);
    EXPECT_TRUE(dot->ActiveSelf());
    EXPECT_FALSE(moved->ActiveSelf()) << "moved under another parent: dropped";
    // Three objects were registered; the moved one is gone, which leaves dot and the destroyed
    // one.
    EXPECT_EQ(b->hotItems.size(), 2u) << "the destroyed one stays until cleaned";
    b->CleaNullhotItems();
    EXPECT_EQ(b->hotItems.size(), 1u);
    b->hotNum(0);
    EXPECT_FALSE(dot->ActiveSelf());
}

// The setter shows a count of -1, whereas registration hides the new object for -1 just as for 0.
TEST_F(HotTreeTest, NegativeCountsShowThroughTheSetterButNotOnRegistration) {
    SceneObject* first = Make("first");
    b->AddhotItems(first);
    b->hotNum(-1);
    EXPECT_TRUE(b->isShow);
    EXPECT_TRUE(first->ActiveSelf());
    SceneObject* later = Make("later");
    later->SetActive(true);
    b->AddhotItems(later);
    EXPECT_FALSE(later->ActiveSelf());
}

TEST_F(HotTreeTest, SameValueTouchesNoBadgeObject) {
    SceneObject* dot = Make("dot");
    b->AddhotItems(dot);
    dot->SetActive(true);  // a window changed it
    b->hotNum(0);
    EXPECT_TRUE(dot->ActiveSelf());
    EXPECT_TRUE(calls.empty());
}

// Only changes travel: the 4 present at linking stays out of the root, and the later step from 4
// to 5 adds 1.
TEST_F(HotTreeTest, AddTreeKeepsTheFirstChildAndDoesNotAddItsCount) {
    auto grown = std::make_shared<HotTree>();
    grown->hotNum(4);
    root->AddTree("g", grown);
    EXPECT_EQ(root->hotNum(), 0) << "linking does not add the current count";
    root->AddTree("g", std::make_shared<HotTree>());
    EXPECT_EQ(root->Child("g"), grown);
    grown->hotNum(5);
    EXPECT_EQ(root->hotNum(), 1);
}

// a and the root start at 3. Zeroing b takes a to 2 and zeroing d takes it to 0, so a's own turn
// changes nothing and makes no call.
TEST_F(HotTreeTest, RemoveTreeZeroesDeepestFirstAndKeepsNodes) {
    a->AddTree("d");
    b->hotNum(1);
    a->Child("d")->hotNum(2);
    std::vector<std::string> order;
    b->showHot = [&](bool) { order.push_back("b"); };
    a->Child("d")->showHot = [&](bool) { order.push_back("d"); };
    a->showHot = [&](bool) { order.push_back("a"); };
    root->RemoveTree("a");
    EXPECT_EQ(root->hotNum(), 0);
    EXPECT_EQ(a->hotNum(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "d"}))
        << "each grandchild's change reaches a first; a itself is already 0";
    EXPECT_EQ(a->childs.size(), 2u);
    root->RemoveTree("missing");
}

// The second AddTree replaces b's father link, so later changes bypass a.
TEST_F(HotTreeTest, OnlyTheLastFatherReceivesChanges) {
    auto second = std::make_shared<HotTree>();
    second->AddTree("shared", b);
    b->hotNum(3);
    EXPECT_EQ(second->hotNum(), 3);
    EXPECT_EQ(a->hotNum(), 0);
    EXPECT_EQ(a->Child("b"), b) << "still listed under its first father";
}

}  // namespace
