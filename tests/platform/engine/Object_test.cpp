/*
 * Drives scene objects through the engine fixture and checks the rules the hierarchy, components,
 * handles and clones keep. The tests build small trees with Make, change them, then read the
 * result through Transform queries, lifecycle counters or Ref handles. Some effects are expected
 * at once, such as activation and DestroyImmediate, while others need RunFrames to pass the end of
 * a frame. Ref handles are how a test looks at something that may be gone, since a raw pointer
 * must not be followed after destruction.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;

// Keeps one count per lifecycle hook, so a test can tell a component that was never created from
// one that was created and later disabled.
struct Counter : Behaviour {
    int created = 0, enabled = 0, disabled = 0, destroyed = 0;
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    void OnDestroyed() override { ++destroyed; }
};

// Deriving from Copyable is what lets Clone carry this component. Both fields are copied, so a
// clone's count continues from the original's instead of starting at zero.
struct Marker : Copyable<Marker> {
    int value = 0;
    int created = 0;
    void OnCreate() override { ++created; }
};

// Has no Copyable base, so Clone leaves it out.
struct Plain : Component {};

using ObjectTest = EngineFixture;

TEST_F(ObjectTest, HierarchyKeepsOrderAndFindsByPath) {
    SceneObject* root = Make("root");
    SceneObject* a = Make("a", root);
    SceneObject* b = Make("b", a);
    Make("c", root);
    Make("a", root);  // a second "a": the first one wins

    // Both objects named "a" count, along with "c". "b" does not, because it is a grandchild.
    EXPECT_EQ(root->GetTransform().ChildCount(), 3);
    EXPECT_EQ(&root->GetTransform().Child(0)->Owner(), a);
    EXPECT_EQ(b->GetTransform().Root(), &root->GetTransform());

    struct Case {
        const char* path;
        SceneObject* expected;
    };
    // A path must match in full. The empty path does not mean the root itself, a trailing slash
    // does not fall back to "a", and "a/b/c" fails although "a/b" exists and a "c" sits directly
    // under the root.
    for (const Case& c : {Case{"a", a}, Case{"a/b", b}, Case{"a/x", nullptr}, Case{"x", nullptr},
                          Case{"", nullptr}, Case{"a/", nullptr}, Case{"a/b/c", nullptr}}) {
        // A miss is a null Transform, so it has to be tested before Owner() is called.
        Transform* found = root->GetTransform().Find(c.path);
        EXPECT_EQ(found != nullptr ? &found->Owner() : nullptr, c.expected) << c.path;
    }
}

TEST_F(ObjectTest, SiblingIndexMovesWithinParent) {
    SceneObject* root = Make("root");
    SceneObject* x = Make("x", root);
    SceneObject* y = Make("y", root);
    SceneObject* z = Make("z", root);
    // Joins the child names in sibling order. The names are single letters, so the whole order
    // reads as one short string.
    auto names = [&] {
        std::string s;
        for (int i = 0; i < root->GetTransform().ChildCount(); ++i) {
            s += root->GetTransform().Child(i)->Owner().Name();
        }
        return s;
    };
    z->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(names(), "zxy");
    z->GetTransform().SetAsLastSibling();
    EXPECT_EQ(names(), "xyz");
    // The index is the place after the move: taking x out of "xyz" leaves "yz", and putting it
    // back at 1 gives "yxz".
    x->GetTransform().SetSiblingIndex(1);
    EXPECT_EQ(names(), "yxz");
    EXPECT_EQ(x->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(y->GetTransform().SiblingIndex(), 0);
    // An index past the end is clamped to the last place, so "yxz" becomes "yzx".
    x->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(names(), "yzx");
}

TEST_F(ObjectTest, IdsAreUniqueAndFindActiveSkipsInactive) {
    SceneObject* hidden = Make("Single");
    // This object shares its name with the later one and was made first, so the lookup has to step
    // over it instead of stopping at the first match.
    hidden->SetActive(false);
    SceneObject* parent = Make("p");
    SceneObject* shown = Make("Single", parent);
    EXPECT_NE(hidden->Id(), shown->Id());
    EXPECT_EQ(engine.FindActive("Single"), shown);
    // Switching off the parent changes what the child reports for the hierarchy but not the
    // child's own flag. Both objects named "Single" are now inactive, one by its own flag and one
    // through its parent, and neither may be found.
    parent->SetActive(false);
    EXPECT_FALSE(shown->ActiveInHierarchy());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(engine.FindActive("Single"), nullptr);
}

TEST_F(ObjectTest, ComponentsAddGetRemove) {
    SceneObject* o = Make("o");
    Counter* c = o->AddComponent<Counter>();
    EXPECT_EQ(c->created, 1);  // synchronously inside AddComponent
    EXPECT_EQ(c->enabled, 1);
    EXPECT_EQ(o->GetComponent<Counter>(), c);
    // An existing component is returned as it is; a second one is not added.
    EXPECT_EQ(o->GetOrAddComponent<Counter>(), c);
    EXPECT_EQ(o->GetComponent<Plain>(), nullptr);
    Plain* p = o->GetOrAddComponent<Plain>();
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(c->Owner(), o);

    // The handle is taken before the removal because c dangles afterwards, and only the Ref can
    // show that the component is gone.
    Ref<Counter> held = c;
    EXPECT_TRUE(o->RemoveComponent<Counter>());
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(o->GetComponent<Counter>(), nullptr);
    // The result tells whether something was removed, so a repeat is harmless and returns false.
    EXPECT_FALSE(o->RemoveComponent<Counter>());
}

TEST_F(ObjectTest, ComponentOnInactiveObjectIsCreatedOnActivation) {
    SceneObject* o = Make("o");
    o->SetActive(false);
    // The component exists right away, but its creation hook waits until the object becomes
    // active.
    Counter* c = o->AddComponent<Counter>();
    EXPECT_EQ(c->created, 0);
    o->SetActive(true);
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(c->enabled, 1);
    o->SetActive(false);
    EXPECT_EQ(c->disabled, 1);
    // Changes the component's own flag while its object is inactive. OnEnable needs both the
    // object active and the component enabled, so the next activation must not raise the count
    // from 1, and enabling the component then brings it to 2.
    c->SetEnabled(false);
    o->SetActive(true);
    EXPECT_EQ(c->enabled, 1);  // still disabled itself
    c->SetEnabled(true);
    EXPECT_EQ(c->enabled, 2);
}

TEST_F(ObjectTest, ComponentInChildrenHonoursInactive) {
    SceneObject* root = Make("root");
    SceneObject* off = Make("off", root);
    SceneObject* on = Make("on", root);
    Marker* hiddenMark = off->AddComponent<Marker>();
    Marker* shownMark = on->AddComponent<Marker>();
    off->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), shownMark);
    // Passing true includes inactive objects. "off" comes before "on" among the siblings, so its
    // marker is now the first match.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hiddenMark);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The inactive rule also covers the object the search starts from, not just its descendants.
    EXPECT_EQ(off->GetComponentInChildren<Marker>(), nullptr);
}

TEST_F(ObjectTest, DestroyedObjectReadsMissingThroughEveryHandle) {
    SceneObject* root = Make("root");
    SceneObject* child = Make("child", root);
    Counter* counter = child->AddComponent<Counter>();
    std::vector<Ref<SceneObject>> objectRefs(3, Ref<SceneObject>(root));
    Ref<SceneObject> childRef = child;
    Ref<Counter> compRef = counter;
    // A handle to a derived component converts to a handle to its base and must be cleared with
    // it.
    Ref<Component> baseRef = compRef;

    // Only the root is named here; the child and its component go with it, before any frame runs.
    engine.DestroyImmediate(root);
    for (const auto& r : objectRefs) {
        EXPECT_EQ(r, nullptr);
        EXPECT_FALSE(r);
    }
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(compRef, nullptr);
    EXPECT_EQ(baseRef, nullptr);
    EXPECT_EQ(engine.LiveObjectCount(), 0u);
    RunFrames(1);
    // A new object in a reused slot is not mistaken for the old one.
    SceneObject* fresh = Make("fresh");
    EXPECT_EQ(objectRefs[0], nullptr);
    EXPECT_EQ(Ref<SceneObject>(fresh).Get(), fresh);
}

TEST_F(ObjectTest, DeferredAndImmediateDestroy) {
    SceneObject* root = Make("root");
    SceneObject* later = Make("later", root);
    SceneObject* now = Make("now", root);
    Counter* counter = later->AddComponent<Counter>();
    Ref<SceneObject> laterRef = later;
    Ref<Counter> counterRef = counter;

    engine.Destroy(later);
    EXPECT_NE(laterRef, nullptr);  // still there until the frame ends
    EXPECT_EQ(root->GetTransform().ChildCount(), 2);
    engine.DestroyImmediate(now);
    EXPECT_EQ(root->GetTransform().ChildCount(), 1);  // reduced at once

    int destroyedSeen = 0;
    // Samples the component during the render phase: 0 means it is alive and its destroy hook has
    // not run, -1 means the handle was already cleared.
    engine.AddFrameHook(FramePhase::Render,
                        [&] { destroyedSeen = counterRef != nullptr ? counterRef->destroyed : -1; });
    RunFrames(1);
    EXPECT_EQ(destroyedSeen, 0);  // render runs before deferred destroys
    EXPECT_EQ(laterRef, nullptr);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
}

TEST_F(ObjectTest, DestroyHooksRunOnceForTheWholeTree) {
    SceneObject* root = Make("root");
    SceneObject* child = Make("child", root);
    std::vector<std::string> order;
    // The hooks write through out, which starts null, so it has to be set before the object is
    // disabled or destroyed.
    struct Recorder : Behaviour {
        std::vector<std::string>* out = nullptr;
        void OnDisable() override { out->push_back("disable " + Owner()->Name()); }
        void OnDestroyed() override { out->push_back("destroy " + Owner()->Name()); }
    };
    root->AddComponent<Recorder>()->out = &order;
    child->AddComponent<Recorder>()->out = &order;
    engine.Destroy(root);
    // The child is now due twice, once through its parent and once by itself, yet each hook may
    // run only once. The disable hooks run for the whole tree, parent first, before the first
    // destroy hook.
    engine.Destroy(child);
    RunFrames(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"disable root", "disable child", "destroy root", "destroy child"}));
}

TEST_F(ObjectTest, CloneCopiesTreeAndPlacement) {
    SceneObject* parent = Make("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    Make("existing", parent);
    SceneObject* original = Make("item");
    original->GetTransform().SetLocalPosition({1, 2, 3});
    original->SetLayer(5);
    original->AddComponent<Marker>()->value = 7;
    original->AddComponent<Plain>();
    Make("label", original)->AddComponent<Marker>()->value = 9;

    // With a parent given, the local position is kept, so the world position becomes (10 + 1, 2,
    // 3). The clone goes after "existing", at sibling index 1.
    SceneObject* under = engine.Clone(*original, &parent->GetTransform());
    EXPECT_EQ(under->Name(), "item(Clone)");
    EXPECT_EQ(under->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(under->GetTransform().Position(), Vec3(11, 2, 3));
    EXPECT_EQ(under->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(under->Layer(), 5);
    ASSERT_NE(under->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(under->GetComponent<Marker>()->value, 7);
    // Fields are copied, then the clone's own creation hook runs once.
    EXPECT_EQ(under->GetComponent<Marker>()->created, original->GetComponent<Marker>()->created + 1);
    EXPECT_NE(under->GetComponent<Marker>(), original->GetComponent<Marker>());
    EXPECT_EQ(under->GetComponent<Plain>(), nullptr);  // not copyable
    Transform* label = under->GetTransform().Find("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Owner().GetComponent<Marker>()->value, 9);

    // Without a parent the clone becomes a root and keeps the world position (11, 2, 3), not the
    // local (1, 2, 3). The name suffix is added again.
    SceneObject* root = engine.Clone(*under);
    EXPECT_EQ(root->Name(), "item(Clone)(Clone)");
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    EXPECT_EQ(root->GetTransform().Position(), Vec3(11, 2, 3));
}

TEST_F(ObjectTest, CloneIntoTheOriginalsOwnSubtreeCopiesTheTreeOnce) {
    SceneObject* original = Make("text");
    original->AddComponent<Marker>()->value = 3;
    SceneObject* label = Make("label", original);
    label->GetTransform().SetLocalPosition({4, 0, 0});
    // The second round clones a tree that already holds the first copy. The live count goes from 2
    // to 4, then from 4 to 8. Copying children while the new copy is already among them would add
    // more than that.
    for (Transform* parent : {&original->GetTransform(), &label->GetTransform()}) {
        const int before = static_cast<int>(engine.LiveObjectCount());
        SceneObject* copy = engine.Clone(*original, parent);
        EXPECT_EQ(copy->GetTransform().Parent(), parent);
        EXPECT_EQ(copy->GetTransform().SiblingIndex(), parent->ChildCount() - 1);
        EXPECT_EQ(copy->GetTransform().LocalPosition(), original->GetTransform().LocalPosition());
        ASSERT_NE(copy->GetComponent<Marker>(), nullptr);
        EXPECT_EQ(copy->GetComponent<Marker>()->created, original->GetComponent<Marker>()->created + 1);
        EXPECT_TRUE(copy->ActiveInHierarchy());
        // A copy placed under a parent must not be left in the root list as well.
        EXPECT_EQ(std::find(engine.Roots().begin(), engine.Roots().end(), copy), engine.Roots().end());
        // Every object the original held when the clone began, once.
        EXPECT_EQ(static_cast<int>(engine.LiveObjectCount()) - before, before);
    }
}

TEST_F(ObjectTest, SetParentKeepsWorldOrLocalPlacement) {
    SceneObject* parent = Make("parent");
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    SceneObject* a = Make("a");
    a->GetTransform().SetLocalPosition({1, 0, 0});
    SceneObject* b = Make("b");
    b->GetTransform().SetLocalPosition({1, 0, 0});

    // Passing true keeps the world placement, so the local values are recomputed to cancel the
    // parent's offset, turn and doubled scale.
    a->GetTransform().SetParent(&parent->GetTransform(), true);
    Vec3 world = a->GetTransform().Position();
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.z, 0, 1e-5);
    EXPECT_NEAR(a->GetTransform().LossyScale().x, 1, 1e-5);
    // Passing false keeps the local values. The parent scales (1, 0, 0) to (2, 0, 0), turns it to
    // (0, 0, -2) and moves it to (5, 0, -2).
    b->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_EQ(b->GetTransform().LocalPosition(), Vec3(1, 0, 0));
    Vec3 bw = b->GetTransform().Position();
    EXPECT_NEAR(bw.x, 5, 1e-5);  // x axis of the parent points to world -z
    EXPECT_NEAR(bw.z, -2, 1e-5);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 2);
    EXPECT_EQ(engine.Roots().size(), 1u);

    parent->SetActive(false);
    EXPECT_FALSE(a->ActiveInHierarchy());
    // The object's own flag was never cleared, so leaving the inactive parent makes it active
    // again.
    a->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
}

}  // namespace
}  // namespace farsail::engine
