// The promise library: awaitables, awaiters, the lazy chains and the routine adapter.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Object.h"
#include "sdk/adapter/Promise.h"

namespace {

using namespace Tempra::Base::Api;
using Events = std::vector<std::string>;

std::string What(const Exception& e) {
    return Kestrin::Cross::DescribeException(e);
}

Exception Failure(const std::string& text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

// Writes each outcome as tag, then "s:" or "e:", then the value or error text, so tag "1" with
// success 3 gives "1s:3". The tag is copied but the event list is held by reference and must
// outlive the awaiter. Unless told otherwise it accepts one outcome.
AwaiterPtr<int32_t> Recorder(Events& ev, const std::string& tag,
                             Awaiter::AwaiterFlags flags = Awaiter::AwaiterFlags::OneChance) {
    return Awaiter::Create<int32_t>([&ev, tag](int32_t v) { ev.push_back(tag + "s:" + std::to_string(v)); },
                                    [&ev, tag](Exception e) { ev.push_back(tag + "e:" + What(e)); }, flags);
}

// One scenario and the exact sequence of events it must leave. Order counts as much as content,
// since several cases are about what runs first.
struct PromiseCase {
    std::string name;
    std::function<void(Events&)> run;
    Events expected;
};

TEST(Promise, EdgeCases) {
    const std::vector<PromiseCase> cases = {
        {"known outcome is delivered inside Await",
         [](Events& ev) {
             // 5 is mapped to 6 and delivered before Await returns, which is why "s:6" stands
             // ahead of "returned". Callers must be ready for their callback to run inside the
             // Await call.
             Tasker<>::Just<int32_t>(5)
                 .Map([](int32_t x) { return x + 1; })
                 .Await([&](int32_t v) { ev.push_back("s:" + std::to_string(v)); },
                        [&](Exception e) { ev.push_back("e:" + What(e)); });
             ev.push_back("returned");
         },
         {"s:6", "returned"}},
        {"throwing Map escapes Tasker.Await, error callback silent",
         [](Events& ev) {
             // Awaiting the chain directly puts no catch around the Map function, so its exception
             // passes through Await to the caller and neither callback runs. The try is therefore
             // part of the scenario.
             try {
                 Tasker<>::Just<int32_t>(5)
                     .Map([](int32_t) -> int32_t { throw std::runtime_error("boom"); })
                     .Await([&](int32_t) { ev.push_back("s"); },
                            [&](Exception e) { ev.push_back("e:" + What(e)); });
             } catch (const std::exception& e) {
                 ev.push_back(std::string("escaped:") + e.what());
             }
         },
         {"escaped:boom"}},
        {"throwing Map reaches OnError through ToTask",
         [](Events& ev) {
             // The same chain as above, but ToTask turns it into an awaitable that catches what
             // the stages throw and passes it to OnError. Code that relies on the error callback
             // needs this step.
             Tasker<>::Just<int32_t>(5)
                 .Map([](int32_t) -> int32_t { throw std::runtime_error("boom"); })
                 .ToTask()
                 ->Await(Recorder(ev, ""));
         },
         {"e:boom"}},
        {"non-standard exception reaches OnError through ToTask",
         [](Events& ev) {
             // An int is not a std::exception, so the catch must take any thrown type. Having no
             // text of its own, it is described as "unknown exception".
             Tasker<>::Just<int32_t>(5)
                 .Map([](int32_t) -> int32_t { throw 42; })
                 .ToTask()
                 ->Await(Recorder(ev, ""));
         },
         {"e:unknown exception"}},
        {"Error subscribed twice reaches both",
         [](Events& ev) {
             // A known outcome is not used up by delivery: each awaiter that subscribes gets it,
             // in the order of the Await calls.
             auto failed = Tasker<>::Error<int32_t>(Failure("bad"));
             failed->Await(Recorder(ev, "1"));
             failed->Await(Recorder(ev, "2"));
         },
         {"1e:bad", "2e:bad"}},
        {"Success subscribed twice reaches both",
         [](Events& ev) {
             auto done = Tasker<>::Success<int32_t>(3);
             done->Await(Recorder(ev, "1"));
             done->Await(Recorder(ev, "2"));
         },
         {"1s:3", "2s:3"}},
        {"OneChance keeps only the first outcome",
         [](Events& ev) {
             // The first outcome of either kind closes the awaiter, so the late error and the
             // value 2 are both dropped.
             auto a = Recorder(ev, "");
             a->OnSuccess(1);
             a->OnError(Failure("late"));
             a->OnSuccess(2);
         },
         {"s:1"}},
        {"any flag but Base filters",
         [](Events& ev) {
             // Filtering is what happens unless the flag equals Base. The cast value 2 is neither
             // Base nor rejected, and the second success is dropped.
             auto a = Recorder(ev, "", static_cast<Awaiter::AwaiterFlags>(2));
             a->OnSuccess(1);
             a->OnSuccess(2);
         },
         {"s:1"}},
        {"Base forwards every outcome",
         [](Events& ev) {
             // Without the filter, outcomes pass one for one, and a success does not keep a later
             // error out.
             auto a = Recorder(ev, "", Awaiter::AwaiterFlags::Base);
             a->OnSuccess(1);
             a->OnSuccess(2);
             a->OnError(Failure("x"));
         },
         {"s:1", "s:2", "e:x"}},
        {"throwing success callback inside TryCaught is followed by its error",
         [](Events& ev) {
             // The callback throws while OnSuccess(3) is still running inside the awaitable's
             // function, so TryCaught catches it and reports it to the same awaiter. The error
             // gets through the one-chance filter because that closes only once a callback has
             // returned, so one awaiter can see both a success and an error.
             auto awaiter = Awaiter::Create<int32_t>(
                 [&](int32_t v) {
                     ev.push_back("s:" + std::to_string(v));
                     throw std::runtime_error("callback");
                 },
                 [&](Exception e) { ev.push_back("e:" + What(e)); });
             Awaitable::Create<int32_t>([](AwaiterPtr<int32_t> a) { a->OnSuccess(3); },
                                        Awaitable::AwaitableFlags::TryCaught)
                 ->Await(awaiter);
         },
         {"s:3", "e:callback"}},
        {"Base awaitable lets a failure escape",
         [](Events& ev) {
             try {
                 // Created without flags, the awaitable does not guard its function, and the
                 // exception reaches whoever called Await instead of OnError.
                 Awaitable::Create<int32_t>([](AwaiterPtr<int32_t>) {
                     throw std::runtime_error("raw");
                 })->Await(Recorder(ev, ""));
             } catch (const std::exception& e) {
                 ev.push_back(std::string("escaped:") + e.what());
             }
         },
         {"escaped:raw"}},
        {"function form delivers its value",
         [](Events& ev) { Awaitable::Create<int32_t>([] { return 4; })->Await(Recorder(ev, "")); },
         {"s:4"}},
        {"DoOnError whose function throws makes that the stage's error",
         [](Events& ev) {
             // The recovery function's own exception replaces "first". This holds even though the
             // chain is awaited directly, without ToTask: DoOnError guards its function, unlike
             // Map.
             Tasker<>::Create(Tasker<>::Error<int32_t>(Failure("first")))
                 .DoOnError([](Exception) -> AwaitablePtr<int32_t> { throw std::runtime_error("second"); })
                 .Await([&](int32_t v) { ev.push_back("s:" + std::to_string(v)); },
                        [&](Exception e) { ev.push_back("e:" + What(e)); });
         },
         {"e:second"}},
        {"DoOnError passes a success untouched",
         [](Events& ev) {
             // Had the recovery function run, "recovery ran" would stand in the list, and the
             // value would be 0 instead of 7.
             Tasker<>::Just<int32_t>(7)
                 .DoOnError([&](Exception) {
                     ev.push_back("recovery ran");
                     return Tasker<>::Success<int32_t>(0);
                 })
                 .ToTask()
                 ->Await(Recorder(ev, ""));
         },
         {"s:7"}},
        {"DoOnError recovers an error",
         [](Events& ev) {
             // The awaitable returned by the recovery function supplies the outcome, so the chain
             // ends in success 9 and the first error is not reported.
             Tasker<>::Create(Tasker<>::Error<int32_t>(Failure("first")))
                 .DoOnError([](Exception) { return Tasker<>::Success<int32_t>(9); })
                 .ToTask()
                 ->Await(Recorder(ev, ""));
         },
         {"s:9"}},
        {"TaskMap over a concrete awaitable class",
         [](Events& ev) {
             Tasker<>::Just<int32_t>(3)
                 .TaskMap([](int32_t x) {
                     // The function returns a pointer to the concrete class, not an AwaitablePtr,
                     // so TaskMap has to accept derived pointer types as well. 3 goes in and 4
                     // comes out.
                     return std::make_shared<Awaitable::BaseActionAwaitable<int32_t>>(
                         [x](AwaiterPtr<int32_t> a) { a->OnSuccess(x + 1); });
                 })
                 .ToTask()
                 ->Await(Recorder(ev, ""));
         },
         {"s:4"}},
        {"TaskMap chains a second awaitable",
         [](Events& ev) {
             // The inner awaitable is subscribed to and its value passed on, so the awaiter gets
             // 20 and not an awaitable.
             Tasker<>::Just<int32_t>(2)
                 .TaskMap([](int32_t x) { return Tasker<>::Success<int32_t>(x * 10); })
                 .ToTask()
                 ->Await(Recorder(ev, ""));
         },
         {"s:20"}},
        {"a chain runs again for every subscription",
         [](Events& ev) {
             // Building the chain runs nothing, and the result is not stored: each Await walks all
             // stages again, so "map" appears before each delivery. A stage with side effects
             // repeats them for every subscriber.
             auto chain = Tasker<>::Just<int32_t>(1).Map([&](int32_t x) {
                 ev.push_back("map");
                 return x;
             });
             auto task = chain.ToTask();
             task->Await(Recorder(ev, "a"));
             task->Await(Recorder(ev, "b"));
         },
         {"map", "as:1", "map", "bs:1"}},
    };
    for (const auto& c : cases) {
        Events ev;
        c.run(ev);
        EXPECT_EQ(ev, c.expected) << c.name;
    }
}

// There is room for one awaiter, so the second Await replaces the first, which hears nothing.
// DispatchAction returns a callable, and it is calling that which delivers -1; "lasts:-1" is the
// tag "last" followed by "s:-1".
TEST(Promise, SourceKeepsTheLastSubscriberAndSendsMinusOne) {
    auto source = std::make_shared<Source>();
    Events ev;
    source->Await(Recorder(ev, "first"));
    source->Await(Recorder(ev, "last"));
    source->DispatchAction()();
    EXPECT_EQ(ev, Events{"lasts:-1"});
}

TEST(Promise, FilteredAwaiterClosesOnlyAfterTheCallbackReturned) {
    bool sawOpen = false;
    std::shared_ptr<Awaiter::FilteredActionAwaiter<int32_t>> awaiter;
    // The callback reads the awaiter variable declared above, which is still null at this point.
    // That works because the callback first runs at OnSuccess, after the cast below has filled it
    // in.
    auto created =
        Awaiter::Create<int32_t>([&](int32_t) { sawOpen = !awaiter->hadPassed; }, [](Exception) {});
    awaiter = std::dynamic_pointer_cast<Awaiter::FilteredActionAwaiter<int32_t>>(created);
    ASSERT_NE(awaiter, nullptr);
    // hadPassed is still false inside the callback and true afterwards. The case with a throwing
    // success callback depends on this: closing earlier would swallow the error that follows.
    awaiter->OnSuccess(1);
    EXPECT_TRUE(sawOpen);
    EXPECT_TRUE(awaiter->hadPassed);
}

// The outcome arrives during the subscription made by GetAwaiter, so no continuation is needed
// before GetResult, which returns the value or rethrows the stored exception.
TEST(Promise, GetAwaiterOnAKnownOutcomeIsCompletedAtOnce) {
    auto done = AsyncExtension::GetAwaiter(Tasker<>::Success<int32_t>(5));
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.GetResult(), 5);

    auto failed = AsyncExtension::GetAwaiter(Tasker<>::Error<int32_t>(Failure("nope")));
    EXPECT_TRUE(failed.IsCompleted());
    EXPECT_THROW(
        {
            try {
                failed.GetResult();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "nope");
                // The inner catch checks the text, and the rethrow lets EXPECT_THROW see the type.
                throw;
            }
        },
        std::runtime_error);
}

TEST(Promise, ContinuationRegisteredAfterCompletionRunsAtOnce) {
    MyTaskAwaiter<int32_t> m;
    std::vector<int> order;
    // Both ways of registering share one sequence, and continuations run in the order they were
    // added once the result is reported.
    m.OnCompleted([&] { order.push_back(1); });
    m.UnsafeOnCompleted([&] { order.push_back(2); });
    m.ReportResult(8, nullptr);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The result is already there, so nothing would trigger this continuation later; it has to run
    // inside the registration or it would be lost.
    m.OnCompleted([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// An awaitable whose outcome the test delivers later, as the Java side would.
struct Pending {
    // Empty until something awaits the awaitable; from then on it is the handle through which the
    // test delivers the outcome.
    AwaiterPtr<int32_t> awaiter;
    AwaitablePtr<int32_t> Awaitable() {
        // The function stores the awaiter through this, so the Pending object must outlive the
        // subscription. The method's own name does not hide the class here, because a name before
        // :: is looked up among types and namespaces, not functions.
        return Awaitable::Create<int32_t>([this](AwaiterPtr<int32_t> a) { awaiter = std::move(a); });
    }
};

class PromiseRoutine : public farsail::testing::EngineFixture {
protected:
    struct Host : farsail::engine::Behaviour {};
    void SetUp() override { host = Make("host")->AddComponent<Host>(); }
    Host* host = nullptr;
};

// The awaitable is taken by value so that the coroutine frame owns it across suspensions. The log
// is a plain pointer and must outlive the routine. An error outcome comes out of co_await as an
// exception, so the catch is inside the routine.
farsail::engine::Routine WaitFor(AwaitablePtr<int32_t> awaitable, std::vector<std::string>* log) {
    try {
        int32_t value = co_await awaitable;
        log->push_back("value:" + std::to_string(value));
    } catch (const std::exception& e) {
        log->push_back(std::string("error:") + e.what());
    }
}

// No frame is run: the outcome arrives while the routine is subscribing, and it must reach its end
// within StartRoutine.
TEST_F(PromiseRoutine, RoutineWaitsForAnOutcomeKnownDuringSubscription) {
    std::vector<std::string> log;
    host->StartRoutine(WaitFor(Tasker<>::Success<int32_t>(11), &log));
    EXPECT_EQ(log, std::vector<std::string>{"value:11"});
}

TEST_F(PromiseRoutine, RoutineResumesAfterALaterOutcome) {
    struct Step {
        bool fail;
        std::string expected;
    };
    for (const Step& step : {Step{false, "value:21"}, Step{true, "error:remote"}}) {
        Pending pending;
        std::vector<std::string> log;
        host->StartRoutine(WaitFor(pending.Awaitable(), &log));
        RunFrames(2);
        // Two frames have passed without an outcome, so the routine is truly suspended. The
        // awaiter is already set because the subscription was made when the routine started.
        EXPECT_TRUE(log.empty());
        ASSERT_NE(pending.awaiter, nullptr);
        if (step.fail) {
            pending.awaiter->OnError(Failure("remote"));
        } else {
            pending.awaiter->OnSuccess(21);
        }
        // The outcome is delivered from outside the routine, so frames are run to let it resume
        // before the log is read.
        RunFrames(2);
        EXPECT_EQ(log, std::vector<std::string>{step.expected});
    }
}

// A routine that registers its continuation itself, after the outcome is known.
farsail::engine::Routine LateRegistration(MyTaskAwaiter<int32_t> m, std::vector<std::string>* log) {
    // Gives the test time to deliver the outcome, so that the registration below is certain to
    // come too late to be triggered by it.
    co_await farsail::engine::NextFrame{};
    bool resumed = false;
    // Runs at once because the outcome is known, which makes the wait below end. Were late
    // continuations just stored, resumed would stay false and the routine would wait forever.
    m.OnCompleted([&resumed] { resumed = true; });
    farsail::engine::WaitUntil ready{[&resumed] { return resumed; }};
    co_await ready;
    log->push_back("value:" + std::to_string(m.GetResult()));
}

TEST_F(PromiseRoutine, RoutineRegisteringAfterTheOutcomeDoesNotHang) {
    Pending pending;
    // The routine gets a copy of this awaiter, and the outcome reported later must be visible
    // through that copy too.
    auto m = AsyncExtension::GetAwaiter(pending.Awaitable());
    std::vector<std::string> log;
    host->StartRoutine(LateRegistration(m, &log));
    pending.awaiter->OnSuccess(31);
    RunFrames(4);
    EXPECT_EQ(log, std::vector<std::string>{"value:31"});
}

}  // namespace
