// The reference table and calls that arrive from the Java side.
#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/SdkTestTypes.h"
#include "sdk/adapter/Promise.h"

namespace {

using namespace farsail::testing::sdk;
using KC::Api::Text;

TEST(ReferenceTable, IdsRunInOrderAndAreNeverReused) {
    KC::Impl::DefaultReferenceManager refs;
    const auto& type = KC::TypeOf<IEcho>();
    EXPECT_EQ(refs.Ref(type, KC::Box()), 0);
    EXPECT_EQ(refs.Ref(type, KC::Box()), 1);
    // Releasing an id doesn't put its number back into use: the next Ref gives 2, not 0. An id
    // still held on the other side can therefore not come to mean a different object. Ids 1 and 2
    // are then the two live entries.
    refs.UnRef(0);
    refs.UnRef(0);   // released twice
    refs.UnRef(77);  // never given
    EXPECT_EQ(refs.Ref(type, KC::Box()), 2);
    EXPECT_EQ(refs.LiveCount(), 2u);
    // Written as try and catch because the message is checked as well as the class; the failure
    // line covers a Get that returns.
    try {
        refs.Get(0);
        ADD_FAILURE() << "a released id must be gone";
    } catch (const KC::CrossException& e) {
        EXPECT_STREQ(e.what(), "objRef: 0 not found!");
    }
    // The preset object lives under its fixed id beside the numbered entries and is included in
    // the live count, which goes from 2 to 3.
    refs.PutPresetObject({&type, KC::Box::Of<std::shared_ptr<IEcho>>(std::make_shared<LocalEcho>())});
    EXPECT_FALSE(refs.Get(KC::Api::GlobalDefine::REF_PRESET).value.IsNull());
    EXPECT_EQ(refs.LiveCount(), 3u);
}

TEST(ReferenceTable, RefFromSeveralThreadsGivesEveryIdOnce) {
    KC::Impl::DefaultReferenceManager refs;
    const auto& type = KC::TypeOf<IEcho>();
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // Sized before the threads start and not resized while they run. Each thread appends to its
    // own inner vector, so these lists need no lock and the reference table is the one object the
    // threads contend for.
    std::vector<std::vector<int64_t>> ids(kThreads);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the thread runs.
        pool.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) ids[t].push_back(refs.Ref(type, KC::Box()));
        });
    }
    // The id lists may be read only once all threads have ended.
    for (auto& th : pool) th.join();
    std::vector<int64_t> all;
    for (const auto& v : ids) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    // 4 threads with 500 ids each make 2000. If the sorted list holds i at position i throughout,
    // the ids 0 to 1999 were given with no gap and no duplicate, whatever way the threads
    // interleaved.
    ASSERT_EQ(all.size(), size_t{kThreads * kEach});
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<int64_t>(i));
    EXPECT_EQ(refs.LiveCount(), all.size());
}

// What a call from the Java side gave: the result text, or the error class, message and cause.
std::string CallOutcome(KC::Api::ILocalPlatform& local, int64_t id, const std::string& name,
                        const std::vector<Text>& args) {
    // Maps each way a call can end to a distinct text. " (cause)" marks a missing method that
    // wraps another exception, and a failure in the called method is shown by its inner exception,
    // not by the wrapper. An exception of a class not listed here leaves the function and fails
    // the test.
    try {
        auto reply = local.Invoke(id, name, args);
        if (reply.error)
            return "error text";
        // Keeps a call without a result apart from one whose result is an empty text.
        return "ok:" + reply.result.value_or("<null>");
    } catch (const KC::MissingMethodException& e) {
        return std::string("MissingMethod:") + e.what() + (e.InnerException() ? " (cause)" : "");
    } catch (const KC::IndexOutOfRangeException&) {
        return "IndexOutOfRange";
    } catch (const KC::TargetInvocationException& e) {
        return "TargetInvocation:" + KC::DescribeException(e.InnerException());
    } catch (const KC::NullReferenceException&) {
        return "NullReference";
    } catch (const KC::FormatException&) {
        return "FormatException";
    } catch (const KC::CrossException& e) {
        return std::string("Cross:") + e.what();
    }
}

TEST(LocalPlatform, CallsFromTheJavaSide) {
    Bridge bridge;
    auto echo = std::make_shared<LocalEcho>();
    auto dup = std::make_shared<LocalDup>();
    auto& refs = bridge.References();
    // The object is boxed as a pointer to the interface it is registered under, while the next
    // entry boxes the same object under its own class. Both ids reach one LocalEcho, so what it
    // records is shared between them.
    const int64_t echoId = refs.Ref(KC::TypeOf<IEcho>(), KC::Box::Of<std::shared_ptr<IEcho>>(echo));
    // Registered under a type without registry entry: looked up by Java name in its table.
    const int64_t plainId = refs.Ref(KC::TypeOf<LocalEcho>(), KC::Box::Of(echo));
    const int64_t dupId = refs.Ref(KC::TypeOf<IDup>(), KC::Box::Of<std::shared_ptr<IDup>>(dup));
    // An id can be live and still hold no object. These two entries separate that state from a
    // released id, and show that it fails differently for a type with an alias map and for one
    // without.
    const int64_t nullId = refs.Ref(KC::TypeOf<IEcho>(), KC::Box());
    const int64_t nullPlainId = refs.Ref(KC::TypeOf<LocalEcho>(), KC::Box());
    // Registered and released at once, so the number was really given out but no longer has an
    // entry.
    const int64_t goneId = refs.Ref(KC::TypeOf<IEcho>(), KC::Box());
    refs.UnRef(goneId);

    struct Case {
        std::string name;
        int64_t id;
        std::string method;
        std::vector<Text> args;
        std::string expected;
    };
    // "add" is an alias that leads to Add, and the texts are converted to its parameter types: "2"
    // and "40" give 42. A text that can't be converted surfaces as a plain FormatException, since
    // it fails before the method runs, whereas an exception thrown by the method arrives wrapped
    // in TargetInvocationException. Texts beyond the parameter count are ignored, but too few
    // raise IndexOutOfRangeException.
    const std::vector<Case> cases = {
        {"alias to the engine-side method", echoId, "add", {"2", "40"}, "ok:42"},
        {"alias with extra texts ignored", echoId, "add", {"1", "2", "3"}, "ok:3"},
        {"too few texts", echoId, "add", {"1"}, "IndexOutOfRange"},
        {"no result gives a null text", echoId, "say", {R"("hello")"}, "ok:<null>"},
        {"engine-side name not in the alias map", echoId, "Add", {"1", "1"}, "ok:2"},
        {"rule c by Java name", plainId, "Add", {"5", "6"}, "ok:11"},
        {"a public method outside every contract",
         plainId,
         "Hidden",
         {},
         "MissingMethod:Type: Tests.LocalEcho, Method:Hidden expected"},
        {"unknown method", echoId, "nope", {}, "MissingMethod:Type: Tests.IEcho, Method:nope expected"},
        {"a name listed twice",
         dupId,
         "Ping",
         {"1"},
         "MissingMethod:Type: Tests.IDup, Method:Ping expected (cause)"},
        {"null object by Java name",
         nullPlainId,
         "Add",
         {"1", "1"},
         "MissingMethod:Type: Tests.LocalEcho, Method:Add expected (cause)"},
        {"null object by alias passes the lookup error", nullId, "add", {"1", "1"}, "NullReference"},
        {"the method's own failure", echoId, "add", {"-1", "1"}, "TargetInvocation:negative"},
        {"a bad argument text", echoId, "add", {"x", "1"}, "FormatException"},
        {"released id", goneId, "add", {"1", "1"}, "Cross:objRef: " + std::to_string(goneId) + " not found!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CallOutcome(bridge.Local(), c.id, c.method, c.args), c.expected) << c.name;
    }
    // A single row calls "say" successfully, so exactly one entry is expected. The hidden flag
    // shows that the refused call to Hidden didn't run the method before it reported the error.
    EXPECT_EQ(echo->said, std::vector<std::string>{"hello"});
    EXPECT_FALSE(echo->hidden);
}

// Registered with an alias map whose alias names a method that also exists by the Java name.
class IShadow : public virtual KC::Object {
    KESTRIN_CROSS_INTERFACE(IShadow, "Tests.IShadow")
public:
    virtual std::string first() = 0;
    virtual std::string Second() = 0;
    // Both names must be listed here. If "first" weren't callable by its own name, the test below
    // would have no conflict to decide.
    KESTRIN_DISPATCH(KESTRIN_METHOD(IShadow, first), KESTRIN_METHOD(IShadow, Second))
};
class LocalShadow : public IShadow {
    KESTRIN_CROSS_TYPE(LocalShadow, "Tests.LocalShadow")
public:
    // The two methods return different words, so the reply alone tells which one ran.
    std::string first() override { return "first"; }
    std::string Second() override { return "second"; }
};

TEST(LocalPlatform, AnAliasBeatsAMethodOfTheSameName) {
    Bridge bridge;
    // Points the alias "first" at Second although a method called first exists. Call "first" must
    // then run Second; the quotes in the expected reply are there because a string result is sent
    // as a JSON literal.
    bridge.context->Storage()->Put(KC::TypeOf<IShadow>(), KC::TypeOf<LocalShadow>(), {{"first", "Second"}});
    int64_t id = bridge.References().Ref(
        KC::TypeOf<IShadow>(), KC::Box::Of<std::shared_ptr<IShadow>>(std::make_shared<LocalShadow>()));
    EXPECT_EQ(CallOutcome(bridge.Local(), id, "first", {}), R"(ok:"second")");
}

TEST(LocalPlatform, DelegatesAnswerCallOnTheirOwnMethod) {
    Bridge bridge(false);
    std::vector<std::string> seen;
    std::function<void(std::string, int32_t)> fn = [&](std::string s, int32_t n) {
        seen.push_back(s + std::to_string(n));
    };
    // A delegate registered under the delegate base, as the converter does for a callable without preset.
    int64_t id = bridge.References().Ref(KC::TypeOf<KC::Delegate>(), KC::Box::Of(fn));
    // The table knows this entry just as a delegate, yet the texts are converted by the callable's
    // own parameters: the JSON string "x" and the number 7 join to "x7". Returning void, it gives
    // no result text.
    EXPECT_EQ(CallOutcome(bridge.Local(), id, "call", {R"("x")", "7"}), "ok:<null>");
    EXPECT_EQ(seen, std::vector<std::string>{"x7"});
    EXPECT_EQ(CallOutcome(bridge.Local(), id, "call", {R"("x")"}), "IndexOutOfRange");
    // Any other name is looked up on the callable itself, which lists none.
    EXPECT_EQ(CallOutcome(bridge.Local(), id, "Invoke", {R"("x")", "7"}),
              "MissingMethod:Type: System.Delegate, Method:Invoke expected");
    // A generic callable without preset has no reference form: it would go as JSON, which it has none of.
    EXPECT_THROW(bridge.Send<std::function<void(std::string, int32_t)>>(fn), KC::JsonException);
}

TEST(LocalPlatform, AnAwaiterHandedOverIsReachedThroughItsAliases) {
    Bridge bridge;
    // Registers the generic definitions and not one closed type, so this single entry also serves
    // the awaiter for int32_t created below.
    bridge.context->Storage()->Put(
        KC::DefinitionOf<Tempra::Base::Api::IAwaiter>(),
        KC::DefinitionOf<Tempra::Base::Api::Awaiter::BaseActionAwaiter>(),
        {{"onSuccess", "OnSuccess"}, {"onError", "OnError"}, {"onSubscribe", "OnSubscribe"}});
    std::vector<std::string> events;
    auto awaiter = Tempra::Base::Api::Awaiter::Create<int32_t>(
        [&](int32_t v) { events.push_back("s" + std::to_string(v)); },
        [&](Tempra::Base::Api::Exception e) { events.push_back("e:" + KC::DescribeException(e)); });
    // Sending the awaiter registers it and gives back its reference text. The id is parsed out of
    // that text, as a receiver on the other side would have to do, and isn't assumed to be 0.
    std::string text = bridge.Send<Tempra::Base::Api::AwaiterPtr<int32_t>>(awaiter);
    auto ref = farsail::json::FromJson<KC::Bean::RefObject>(text);
    ASSERT_TRUE(ref);
    EXPECT_EQ(CallOutcome(bridge.Local(), ref->__ref, "onSuccess", {"12"}), "ok:<null>");
    // The awaiter has already received its success. The late error is accepted without a failure,
    // but the error handler doesn't run, so the event list still holds "s12" alone.
    EXPECT_EQ(CallOutcome(bridge.Local(), ref->__ref, "onError", {R"({"code":3,"message":"denied"})"}),
              "ok:<null>");
    EXPECT_EQ(events, (std::vector<std::string>{"s12"}));

    // A fresh awaiter is needed to see the error path, because the first one is already finished.
    // The JSON error object becomes an exception whose description is its message, "denied".
    auto second = Tempra::Base::Api::Awaiter::Create<int32_t>(
        [&](int32_t) {},
        [&](Tempra::Base::Api::Exception e) { events.push_back("e:" + KC::DescribeException(e)); });
    ref = farsail::json::FromJson<KC::Bean::RefObject>(
        bridge.Send<Tempra::Base::Api::AwaiterPtr<int32_t>>(second));
    ASSERT_TRUE(ref);
    EXPECT_EQ(CallOutcome(bridge.Local(), ref->__ref, "onError", {R"({"code":3,"message":"denied"})"}),
              "ok:<null>");
    EXPECT_EQ(events.back(), "e:denied");

    // Releases through the entry point the Java side uses, then checks the table itself: both work
    // on the same entries.
    bridge.Local().UnRef(ref->__ref);
    EXPECT_THROW(bridge.References().Get(ref->__ref), KC::CrossException);
}

}  // namespace
