#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;
using Trace = std::vector<std::string>;

struct Tracer : Behaviour {
    Trace* trace = nullptr;
    std::string tag;
    bool recordDestroy = false;  // the trace outlives only objects destroyed inside the test
    void OnStart() override { trace->push_back(tag + ".start"); }
    void OnUpdate() override { trace->push_back(tag + ".update"); }
    void OnLateUpdate() override { trace->push_back(tag + ".late"); }
    void OnDestroyed() override {
        if (recordDestroy) {
            trace->push_back(tag + ".destroyed");
        }
    }
};

using FrameTest = EngineFixture;

TEST_F(FrameTest, PhasesRunInOrder) {
    Trace trace;
    Tracer* t = Make("o")->AddComponent<Tracer>();
    t->trace = &trace;
    t->tag = "a";
    t->recordDestroy = true;
    engine.QueueInput([&] { trace.push_back("input"); });
    t->StartRoutine([](Trace* tr) -> Routine {
        co_await NextFrame{};
        tr->push_back("next-frame");
    }(&trace));
    t->StartRoutine([](Trace* tr) -> Routine {
        co_await EndOfFrame{};
        tr->push_back("end-of-frame");
    }(&trace));
    engine.AddFrameHook(FramePhase::Layout, [&] { trace.push_back("layout"); });
    engine.AddFrameHook(FramePhase::Render, [&] { trace.push_back("render"); });
    engine.Destroy(t);
    engine.HandOff().Post([&] { trace.push_back("hand-off"); });

    RunFrames(1);
    EXPECT_EQ(trace, (Trace{"input", "a.start", "a.update", "next-frame", "a.late", "layout", "render",
                            "end-of-frame", "a.destroyed", "hand-off"}));
}

TEST_F(FrameTest, StartRunsBeforeFirstUpdateAndLateAfterAllUpdates) {
    Trace trace;
    struct Spawner : Tracer {
        void OnUpdate() override {
            Tracer::OnUpdate();
            if (!spawned) {
                spawned = true;
                auto* late = Owner()->AddComponent<Tracer>();
                late->trace = trace;
                late->tag = "b";
            }
        }
        bool spawned = false;
    };
    auto* s = Make("o")->AddComponent<Spawner>();
    s->trace = &trace;
    s->tag = "a";
    Tracer* c = Make("p")->AddComponent<Tracer>();
    c->trace = &trace;
    c->tag = "c";
    RunFrames(2);
    EXPECT_EQ(trace, (Trace{"a.start", "c.start", "a.update", "c.update", "a.late", "c.late",  // frame 1
                            "b.start", "a.update", "c.update", "b.update", "a.late", "c.late", "b.late"}));
}

TEST_F(FrameTest, ChangesMadeDuringAnUpdateHoldForTheRestOfThatUpdate) {
    // a's update disables b (after it), destroys d (after it) and enables e (after it, but
    // never started); f, earlier than a, is enabled by a too; both start next frame in the
    // order they were enabled.
    Trace trace;
    struct Changer : Tracer {
        Behaviour* disable = nullptr;
        EngineObject* destroy = nullptr;
        std::vector<Behaviour*> enable;
        void OnUpdate() override {
            Tracer::OnUpdate();
            if (disable != nullptr) {
                disable->SetEnabled(false);
                Engine::Get().DestroyImmediate(destroy);
                for (Behaviour* b : enable) {
                    b->SetEnabled(true);
                }
                disable = nullptr;
            }
        }
    };
    auto make = [&](const char* tag) {
        Tracer* t = Make(tag)->AddComponent<Tracer>();
        t->trace = &trace;
        t->tag = tag;
        return t;
    };
    Tracer* f = make("f");
    f->SetEnabled(false);
    auto* a = Make("a")->AddComponent<Changer>();
    a->trace = &trace;
    a->tag = "a";
    Tracer* b = make("b");
    Tracer* d = make("d");
    Tracer* e = make("e");
    e->SetEnabled(false);
    Tracer* g = make("g");
    RunFrames(1);
    trace.clear();
    a->disable = b;
    a->destroy = d->Owner();
    a->enable = {e, f};
    RunFrames(1);
    EXPECT_EQ(trace, (Trace{"a.update", "g.update", "a.late", "g.late"}));
    trace.clear();
    RunFrames(1);
    EXPECT_EQ(trace, (Trace{"e.start", "f.start", "f.update", "a.update", "e.update", "g.update", "f.late",
                            "a.late", "e.late", "g.late"}));
    (void)g;
}

// Behaviours of every shape of hook: none, one, both, overridden privately, protectedly,
// or inherited from a class that overrides.
struct Silent : Behaviour {};
struct Updating : Behaviour {
    Trace* trace = nullptr;
    std::string tag;
    void OnUpdate() override { trace->push_back(tag + ".update"); }
};
struct LateHidden : Behaviour {
    Trace* trace = nullptr;
    std::string tag;

protected:
    void OnLateUpdate() override { trace->push_back(tag + ".late"); }
};
struct BothPrivate : Behaviour {
    Trace* trace = nullptr;
    std::string tag;

private:
    void OnUpdate() override { trace->push_back(tag + ".update"); }
    void OnLateUpdate() override { trace->push_back(tag + ".late"); }
};
struct InheritsUpdate : Updating {};
struct CopiedUpdating : Copyable<CopiedUpdating, Updating> {};

static_assert(Behaviour::HooksOf<Silent>() == 0);
static_assert(Behaviour::HooksOf<Updating>() == Behaviour::kUpdateHook);
static_assert(Behaviour::HooksOf<LateHidden>() == Behaviour::kLateUpdateHook);
static_assert(Behaviour::HooksOf<BothPrivate>() == (Behaviour::kUpdateHook | Behaviour::kLateUpdateHook));
static_assert(Behaviour::HooksOf<InheritsUpdate>() == Behaviour::kUpdateHook);
static_assert(Behaviour::HooksOf<CopiedUpdating>() == Behaviour::kUpdateHook);
static_assert(Behaviour::HooksOf<Tracer>() == (Behaviour::kUpdateHook | Behaviour::kLateUpdateHook));

// Every behaviour that overrides a phase's hook hears it, in the order the behaviours were
// added, through changes in the middle of a phase, as when every behaviour was called.
TEST_F(FrameTest, EachPhaseCallsTheBehavioursThatOverrideItsHookInOrderAdded) {
    Trace trace;
    struct Killer : Updating {
        EngineObject* victim = nullptr;
        Behaviour* wake = nullptr;
        void OnUpdate() override {
            Updating::OnUpdate();
            if (victim != nullptr) {
                Engine::Get().DestroyImmediate(victim);
                wake->SetEnabled(true);
                victim = nullptr;
            }
        }
    };
    auto tag = [&](auto* b, const char* name) {
        b->trace = &trace;
        b->tag = name;
        return b;
    };
    Make("s0")->AddComponent<Silent>();
    tag(Make("u1")->AddComponent<Updating>(), "u1");
    tag(Make("l2")->AddComponent<LateHidden>(), "l2");
    auto* k3 = tag(Make("k3")->AddComponent<Killer>(), "k3");
    Make("s4")->AddComponent<Silent>();
    auto* b5 = tag(Make("b5")->AddComponent<BothPrivate>(), "b5");
    auto* i6 = tag(Make("i6")->AddComponent<InheritsUpdate>(), "i6");
    i6->SetEnabled(false);
    auto* c7 = tag(Make("c7")->AddComponent<CopiedUpdating>(), "c7");
    RunFrames(1);
    EXPECT_EQ(trace, (Trace{"u1.update", "k3.update", "b5.update", "c7.update", "l2.late", "b5.late"}));

    SceneObject* copy = Engine::Get().Clone(*c7->Owner());
    copy->GetComponent<CopiedUpdating>()->tag = "c8";
    k3->victim = b5->Owner();
    k3->wake = i6;
    trace.clear();
    RunFrames(1);
    EXPECT_EQ(trace, (Trace{"u1.update", "k3.update", "c7.update", "c8.update", "l2.late"}));
    trace.clear();
    RunFrames(1);
    EXPECT_EQ(trace, (Trace{"u1.update", "k3.update", "i6.update", "c7.update", "c8.update", "l2.late"}));
}

TEST_F(FrameTest, ClocksFollowScaleAndFrames) {
    engine.SetTargetFrameRate(60);
    RunFrames(30);
    engine.SetTimeScale(2.0f);
    RunFrames(30);
    const FrameTime& t = engine.Time();
    EXPECT_EQ(t.frameCount, 60);
    EXPECT_FLOAT_EQ(t.deltaTime, 2.0f * kFrameTime);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, kFrameTime);
    EXPECT_NEAR(t.time, 1.5f, 1e-4);
    EXPECT_NEAR(t.unscaledTime, 1.0f, 1e-4);
    EXPECT_EQ(t.targetFrameRate, 60);
    engine.SetTimeScale(0.0f);
    RunFrames(1);
    EXPECT_EQ(engine.Time().deltaTime, 0.0f);
    EXPECT_NEAR(engine.Time().time, 1.5f, 1e-4);
}

TEST_F(FrameTest, ThousandFramesOfTestTime) {
    int updates = 0;
    struct Tick : Behaviour {
        int* n = nullptr;
        void OnUpdate() override { ++*n; }
    };
    Make("o")->AddComponent<Tick>()->n = &updates;
    RunFor(1000 * kFrameTime);
    EXPECT_EQ(updates, 1000);
}

TEST_F(FrameTest, AppNoticesReachActiveBehaviours) {
    struct App : Behaviour {
        std::vector<std::string> seen;
        void OnAppPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnAppFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnAppQuit() override { seen.push_back("quit"); }
    };
    App* on = Make("on")->AddComponent<App>();
    App* off = Make("off")->AddComponent<App>();
    off->SetEnabled(false);
    engine.SendAppPause(true);
    engine.SendAppFocus(false);
    engine.SendAppQuit();
    EXPECT_EQ(on->seen, (std::vector<std::string>{"pause", "blur", "quit"}));
    EXPECT_TRUE(off->seen.empty());
}

TEST_F(FrameTest, AppFactsAreSettableAndStayOutOfHome) {
    AppFacts& app = engine.App();
    EXPECT_EQ(app.platform, Platform::Android);
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_NE(app.persistentDataPath.rfind(home, 0), 0u) << app.persistentDataPath;
    }
    std::string root = app.dataRoot + "/moved";
    app.SetDataRoot(root);
    EXPECT_EQ(app.persistentDataPath, root + "/persistent");
    EXPECT_EQ(app.streamingAssetsPath, root + "/streaming");
    EXPECT_TRUE(std::filesystem::is_directory(app.persistentDataPath));
    std::filesystem::remove_all(std::filesystem::path(root).parent_path());  // this process's own temp root
    app.OpenUrl("https://example.invalid/a");
    app.RequestQuit();
    EXPECT_EQ(app.openedUrls, (std::vector<std::string>{"https://example.invalid/a"}));
    EXPECT_TRUE(app.quitRequested);
}

}  // namespace
}  // namespace farsail::engine
