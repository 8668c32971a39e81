// The call layer's per-frame runner and its scene-component singleton.
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "sdk/cross/RunOnMainThread.h"

namespace {

using farsail::engine::LogLevel;
using Kestrin::Platform::RunOnMainThread;
using Func = RunOnMainThread::Func;

class Runner : public farsail::testing::EngineFixture {
protected:
    // A function that records its name each time it runs and reports `done`.
    Func Recording(const std::string& name, bool done = false) {
        // The name and the flag are captured by value, because the function runs long after this
        // call has returned. Returning true tells the runner to drop the function after that run.
        return RunOnMainThread::MakeFunc([this, name, done] {
            ran.push_back(name);
            return done;
        });
    }
    std::vector<std::string> ran;
};

TEST_F(Runner, RunsFromLastToFirstAndDropsWhatIsDone) {
    RunOnMainThread& runner = RunOnMainThread::Instance();
    runner.Add(Recording("a"));
    runner.Add(Recording("once", true));
    runner.Add(Recording("c"));
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "once", "a"}));
    ran.clear();
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "a"}));
}

TEST_F(Runner, AddAndRemoveDuringAPassTakeEffectAfterIt) {
    RunOnMainThread& runner = RunOnMainThread::Instance();
    Func late = Recording("late");
    Func victim = Recording("victim");
    // Limits the change to the first pass; without it, later passes would add and remove again.
    bool once = false;
    runner.Add(victim);
    runner.Add(RunOnMainThread::MakeFunc([&] {
        ran.push_back("driver");
        if (!once) {
            once = true;
            runner.Add(late);
            runner.Remove(victim);  // still runs in this pass
        }
        return false;
    }));
    RunFrames(1);
    // The driver was added last and so runs first. Its removal of the victim comes before the
    // victim's turn, which shows that a pass works through the functions it started with.
    EXPECT_EQ(ran, (std::vector<std::string>{"driver", "victim"}));
    ran.clear();
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "driver"}));
}

TEST_F(Runner, FunctionsCompareByIdentity) {
    RunOnMainThread& runner = RunOnMainThread::Instance();
    Func first = Recording("x");
    // Two calls to MakeFunc give two distinct functions even when name and behaviour match, so
    // removing one must leave the other registered.
    Func twin = Recording("x");  // same behaviour, another function
    runner.Add(first);
    runner.Add(twin);
    runner.Remove(first);
    EXPECT_EQ(runner.Registered(), 1u);
    runner.Remove(first);  // no longer registered: nothing happens
    EXPECT_EQ(runner.Registered(), 1u);
    runner.Remove(twin);
    EXPECT_EQ(runner.Registered(), 0u);
}

TEST_F(Runner, AFailureEndsThePassAndTheRestWaitsForTheNext) {
    RunOnMainThread& runner = RunOnMainThread::Instance();
    int failures = 1;
    Func added = Recording("added");
    bool addedOnce = false;
    runner.Add(Recording("first"));
    runner.Add(RunOnMainThread::MakeFunc([&] {
        ran.push_back("thrower");
        // Throws on the first run alone: failures goes from 1 to 0, and later runs return
        // normally.
        if (failures-- > 0) {
            throw std::runtime_error("boom");
        }
        return false;
    }));
    runner.Add(RunOnMainThread::MakeFunc([&] {
        ran.push_back("adder");
        if (!addedOnce) {
            addedOnce = true;
            runner.Add(added);
        }
        return false;
    }));
    RunFrames(1);
    // The pass runs from the last added to the first, so the throw comes before the turn of
    // "first", which is skipped in this frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"adder", "thrower"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    // The added function is still waiting, because deferred changes are applied when a pass
    // reaches its end and this one didn't. It stays out of the second pass too and runs in the
    // third, where it goes first as the newest entry.
    EXPECT_EQ(runner.Deferred(), 1u);
    // The lock was not left held: another thread can take it.
    std::thread([] {
        // The check needs a second thread, since trying the lock from a thread that already holds
        // it would prove nothing. ASSERT returns from the lambda on failure, so the unlock below
        // isn't reached without the lock.
        ASSERT_TRUE(RunOnMainThread::Lock().try_lock());
        RunOnMainThread::Lock().unlock();
    }).join();
    ran.clear();
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"adder", "thrower", "first"}));
    ran.clear();
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"added", "adder", "thrower", "first"}));
}

TEST_F(Runner, AnAddFromAnotherThreadWaitsForTheRunningPass) {
    RunOnMainThread& runner = RunOnMainThread::Instance();
    std::atomic<int> sequence{0};
    std::atomic<bool> lockHeldSeen{false};
    std::atomic<bool> starting{false};
    int passReturned = -1;
    int addReturned = -1;
    std::thread other;
    Func fromThread = Recording("from thread");
    bool once = false;
    runner.Add(RunOnMainThread::MakeFunc([&] {
        // Later passes return here, so the thread is started once.
        if (once) {
            return false;
        }
        once = true;
        // Started from inside a running pass, while the main thread holds the lock. The attempt to
        // take it must therefore fail; should it succeed, it is given back so that the Add below
        // isn't blocked by this test.
        other = std::thread([&] {
            lockHeldSeen = !RunOnMainThread::Lock().try_lock();
            if (!lockHeldSeen) {
                RunOnMainThread::Lock().unlock();
            }
            // Set after the lock was tried and before Add. The pass waits for this flag, so it
            // can't end before the thread has seen the lock held.
            starting = true;
            runner.Add(fromThread);
            addReturned = sequence++;
        });
        while (!starting) {
            std::this_thread::yield();
        }
        // Takes its number while the pass still holds the lock. Add can return only after the pass
        // lets go, so its number must be the larger: 0 here and 1 there.
        passReturned = sequence++;
        return false;
    }));
    RunFrames(1);
    // addReturned is a plain int written by the thread, so it may be read only after the join.
    other.join();
    EXPECT_TRUE(lockHeldSeen);
    EXPECT_LT(passReturned, addReturned);
    EXPECT_EQ(runner.Deferred(), 0u);  // not taken as an add from inside the pass
    RunFrames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"from thread"});
}

TEST_F(Runner, TheSingletonIsMadeWhenAbsentAndKeptAcrossLoads) {
    EXPECT_EQ(engine.FindActive("MonoSingleton<RunOnMainThread>"), nullptr);
    RunOnMainThread& runner = RunOnMainThread::Instance();
    farsail::engine::SceneObject* carrier = engine.FindActive("MonoSingleton<RunOnMainThread>");
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(runner.Owner(), carrier);
    EXPECT_TRUE(carrier->KeptAcrossLoads());
    // A second request returns the same component and doesn't make another carrier object.
    EXPECT_EQ(&RunOnMainThread::Instance(), &runner);
}

TEST_F(Runner, AComponentAlreadyInTheSceneBecomesTheInstanceAndASecondDestroysItsObject) {
    farsail::engine::SceneObject* host = Make("Host");
    // Placed before the first call to Instance, which then adopts this component and has no reason
    // to create a carrier of its own.
    RunOnMainThread* placed = host->AddComponent<RunOnMainThread>();
    EXPECT_EQ(&RunOnMainThread::Instance(), placed);
    EXPECT_EQ(engine.FindActive("MonoSingleton<RunOnMainThread>"), nullptr);

    // Held through a Ref because adding the component destroys its object. A raw pointer would
    // dangle afterwards, while the Ref reads as null and lets the test see the destruction.
    farsail::engine::Ref<farsail::engine::SceneObject> second = Make("Second");
    second->AddComponent<RunOnMainThread>();
    EXPECT_EQ(second.Get(), nullptr);  // destroyed at once
    EXPECT_EQ(&RunOnMainThread::Instance(), placed);
    EXPECT_NE(engine.FindActive("Host"), nullptr);
}

}  // namespace
