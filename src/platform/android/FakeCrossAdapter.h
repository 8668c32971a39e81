#pragma once
// The first publisher's Java side, in memory: the adapter class
// "com.om.tempra.cross.engine.EngineCrossAdapter" with its three statics over a
// FakeJava.
//
//   "invoke"(long id, String method, String[] args) -> String[] {result} or {result, error}
//   "consume"() -> null or one message object ("messageType", "ref", "funcName", "params")
//   "unref"(long id)
//
// Java objects by Java id, -1 being the service manager: "findDefaultService" and
// "findService" make a service object for each declared alias; an unknown alias
// answers an error text with the keys "code", "message", "sub_code", "sub_message",
// "trace_id". Per (alias, Java method) a responder answers: a result text, an error
// text, or a promise whose reference text comes back; "await" on the promise keeps
// the engine reference of the awaiter, and Resolve queues, from the Java thread,
// "onSubscribe" (with a Java disposable) and then "onSuccess" or "onError" to it.
// CallEngine, ReleaseEngine and PushRaw queue type 1, type 2 and any other message.
// "unref" records the Java id and drops the object; later calls on it answer an error.
//
// Built-in answers (UseBuiltInAnswers, the client's default) serve start-up: every
// service found, "initializeSDK" resolved at the next poll, "isSupportGoogleServices"
// false, "getTrackingAuthorizationStatus" decided (3), every other method a null
// result. LoadAnswers reads a development answers file over them (see below).
// Thread-safe; the message queue has its own lock.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/FakeJava.h"
#include "platform/base/Result.h"

namespace farsail::android {

class FakeCrossAdapter {
public:
    static constexpr const char* kClassName = "com.om.tempra.cross.engine.EngineCrossAdapter";
    static constexpr int64_t kServiceManager = -1;

    // How a promise ends.
    struct Outcome {
        bool success = true;
        JText text;  // the result text, or the error text
    };
    struct Responder {
        enum class Kind { Result, Error, Promise };
        Kind kind = Kind::Result;
        JText text;
        // Promise only: resolved by itself this many empty polls after "await" (none: by Resolve).
        std::optional<int> afterPolls;
        Outcome outcome;

        static Responder Result(JText text) { return {Kind::Result, std::move(text), std::nullopt, {}}; }
        static Responder Error(std::string text) { return {Kind::Error, std::move(text), std::nullopt, {}}; }
        static Responder Promise() { return {Kind::Promise, std::nullopt, std::nullopt, {}}; }
        static Responder PromiseAfter(int polls, Outcome outcome) {
            return {Kind::Promise, std::nullopt, polls, std::move(outcome)};
        }
    };
    using Message = std::vector<std::pair<std::string, JField>>;

    explicit FakeCrossAdapter(FakeJava& java);
    ~FakeCrossAdapter();
    FakeCrossAdapter(const FakeCrossAdapter&) = delete;
    FakeCrossAdapter& operator=(const FakeCrossAdapter&) = delete;

    // An error text of the SDK with the five keys.
    static std::string ErrorText(int32_t code, const std::string& message);
    // The reference text of a Java-side object.
    static std::string RefText(int64_t javaId);

    void DeclareService(const std::string& alias);
    void Respond(const std::string& alias, const std::string& method, Responder responder);
    void UseBuiltInAnswers();
    // The answers file: {"<alias>": {"<method>": {"result": text} | {"error": text} |
    // {"promise": {"success": text} | {"error": text}, "frames": n}}}; each alias named is
    // declared. A malformed file changes nothing and names what does not read.
    Result<void> LoadAnswers(const std::string& jsonText);

    // Java ids of the promises made so far, in order; the awaiter's engine id of one.
    std::vector<int64_t> Promises() const;
    std::optional<int64_t> AwaiterOf(int64_t promise) const;
    // From the Java thread: "onSubscribe" then the outcome, to the awaiter (queued for
    // when it awaits if it has not yet).
    void Resolve(int64_t promise, Outcome outcome);

    // Queue messages (any thread).
    void CallEngine(int64_t ref, const std::string& funcName, std::vector<JText> params);
    void ReleaseEngine(int64_t ref);
    void PushRaw(Message message);
    size_t Pending() const;

    std::vector<int64_t> Unrefs() const;
    // While set, "unref" raises java.lang.IllegalStateException (after recording the id).
    void FailUnref(bool fail);
    // Calls answered, as "id.method", in order (service lookups included).
    std::vector<std::string> Invoked() const;
    // The same calls with the alias of the object called ("" for the manager and for
    // promises and disposables) and the argument texts as they arrived.
    struct Call {
        int64_t id = 0;
        std::string alias;
        std::string method;
        std::vector<JText> args;
    };
    std::vector<Call> Calls() const;

private:
    struct JavaSideObject {
        enum class Kind { Manager, Service, Promise, Disposable };
        Kind kind = Kind::Service;
        std::string alias;
        std::optional<int64_t> awaiter;
        std::optional<Outcome> pending;  // resolved before the await
        std::optional<int> afterPolls;
        Outcome autoOutcome;
    };

    JValue Invoke(const std::vector<JArg>& args);
    JValue Consume();
    JValue Unref(const std::vector<JArg>& args);
    std::pair<JText, JText> Answer(int64_t id, const std::string& method, const std::vector<JText>& args);
    int64_t NewObjectLocked(JavaSideObject object);
    void QueueOutcomeLocked(int64_t awaiter, const Outcome& outcome);

    FakeJava& m_java;
    mutable std::mutex m_lock;
    std::map<int64_t, JavaSideObject> m_objects;
    int64_t m_nextId = 1;
    std::set<std::string> m_services;
    bool m_allServices = false;
    bool m_builtIn = false;
    std::map<std::pair<std::string, std::string>, Responder> m_responders;
    std::vector<int64_t> m_promises;
    std::deque<Message> m_queue;
    std::vector<int64_t> m_unrefs;
    bool m_failUnref = false;
    std::vector<std::string> m_invoked;
    std::vector<Call> m_calls;
};

// The adapter of the default Java side (JavaInterop::MakeDefault); null for any other interop.
FakeCrossAdapter* BuiltInCrossAdapter(JavaInterop& java);

}  // namespace farsail::android
