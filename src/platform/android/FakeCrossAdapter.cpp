/*
 * Plays the Java side of the adapter from a table of objects keyed by id. Invoke passes each call
 * to Answer, which picks the reply by the kind of the object called and may add a service or
 * promise to the table. Outcomes of promises do not come back from the call: they go into m_queue,
 * and Consume hands them out one message per poll. Unref removes objects again. The state sits
 * behind m_lock, which is not recursive, so helpers ending in Locked expect the caller to hold it
 * and must not call the public methods.
 */
#include "platform/android/FakeCrossAdapter.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/base/Json.h"

namespace farsail::android {
namespace {

// The writer escapes control characters, NUL included, so returning the buffer through a plain C
// string cuts nothing off.
std::string Quote(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// The text inside a JSON string argument ("\"LoginService\"" -> LoginService).
std::optional<std::string> JsonString(const JText& text) {
    // The argument must be JSON, quotes included: a bare LoginService does not parse and gives no
    // value, as does a null argument or JSON of another type.
    rapidjson::Document doc;
    if (!text || !ParseJsonBounded(*text, doc) || !doc.IsString()) {
        return std::nullopt;
    }
    return std::string(doc.GetString(), doc.GetStringLength());
}

// The "__ref" of a reference text.
std::optional<int64_t> RefOf(const JText& text) {
    rapidjson::Document doc;
    if (!text || !ParseJsonObject(*text, doc)) {
        return std::nullopt;
    }
    // Only an integer "__ref" counts; other members such as "__type" are not looked at.
    auto it = doc.FindMember("__ref");
    if (it == doc.MemberEnd() || !it->value.IsInt64()) {
        return std::nullopt;
    }
    return it->value.GetInt64();
}

// Raises the Java exception for an unknown method when argument i is absent or of another kind.
// The result refers into `args`, so it must not outlive that vector.
const JArg& ArgAt(const std::vector<JArg>& args, size_t i, JArg::Kind kind, const char* method) {
    if (args.size() <= i || args[i].kind != kind) {
        throw JavaException(kNoSuchMethod, std::string(FakeCrossAdapter::kClassName) + "." + method +
                                               ": arguments do not match");
    }
    return args[i];
}

}  // namespace

FakeCrossAdapter::FakeCrossAdapter(FakeJava& java) : m_java(java) {
    // The manager is put in by hand under its fixed id -1. Ids given out by NewObjectLocked start
    // at 1 and go up, so they cannot collide with it.
    m_objects[kServiceManager] = JavaSideObject{JavaSideObject::Kind::Manager, {}, {}, {}, {}, {}};
    // The three handlers capture this adapter's address, so it must stay alive and in place while
    // calls can still come through m_java.
    m_java.Register(kClassName, "invoke", [this](const std::vector<JArg>& args) { return Invoke(args); });
    m_java.Register(kClassName, "consume", [this](const std::vector<JArg>&) { return Consume(); });
    m_java.Register(kClassName, "unref", [this](const std::vector<JArg>& args) { return Unref(args); });
}

FakeCrossAdapter::~FakeCrossAdapter() {
    // Work queued for the Java thread may still refer to this adapter.
    m_java.WaitJavaIdle();
}

std::string FakeCrossAdapter::ErrorText(int32_t code, const std::string& message) {
    // The message goes through Quote because it can hold caller text, such as a method name with
    // quotes in it, that would otherwise break the JSON.
    return "{\"code\":" + std::to_string(code) + ",\"message\":" + Quote(message) +
           ",\"sub_code\":0,\"sub_message\":\"\",\"trace_id\":\"\"}";
}

std::string FakeCrossAdapter::RefText(int64_t javaId) {
    return "{\"__ref\":" + std::to_string(javaId) + ",\"__type\":\"remotePlatform\"}";
}

void FakeCrossAdapter::DeclareService(const std::string& alias) {
    std::lock_guard lock(m_lock);
    m_services.insert(alias);
}

// Replaces an earlier responder for the same pair. Promises already made keep the countdown and
// outcome copied into them, so the change affects later calls only.
void FakeCrossAdapter::Respond(const std::string& alias, const std::string& method, Responder responder) {
    std::lock_guard lock(m_lock);
    m_services.insert(alias);
    m_responders[{alias, method}] = std::move(responder);
}

// The flags only fill gaps: Answer looks for a responder set through Respond first.
void FakeCrossAdapter::UseBuiltInAnswers() {
    std::lock_guard lock(m_lock);
    m_allServices = true;
    m_builtIn = true;
}

Result<void> FakeCrossAdapter::LoadAnswers(const std::string& jsonText) {
    rapidjson::Document doc;
    if (Result<void> parsed = ParseJsonObject(jsonText, doc, 8); !parsed) {
        return parsed;
    }
    // Entries are collected here and applied only after the whole text has been read, so each
    // error return below leaves the responders as they were.
    std::vector<std::tuple<std::string, std::string, Responder>> read;
    // Turns a JSON value into an answer text: null gives no text, a string gives its bare content,
    // anything else its JSON form. Both "3" and 3 therefore become the text 3, while an answer
    // that must itself be a JSON string needs its quotes escaped inside the string.
    auto text = [](const rapidjson::Value& v) -> JText {
        if (v.IsNull()) {
            return std::nullopt;
        }
        if (v.IsString()) {
            return std::string(v.GetString(), v.GetStringLength());
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        v.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    };
    for (auto& service : doc.GetObject()) {
        const std::string alias = service.name.GetString();
        if (!service.value.IsObject()) {
            return Error{alias + " is not an object"};
        }
        for (auto& method : service.value.GetObject()) {
            const std::string where = alias + "." + method.name.GetString();
            const rapidjson::Value& v = method.value;
            if (!v.IsObject()) {
                return Error{where + " is not an object"};
            }
            Responder r;
            // When several keys are present the first match wins, in the order result, error,
            // promise; inside a promise, success wins over error.
            if (auto it = v.FindMember("result"); it != v.MemberEnd()) {
                r = Responder::Result(text(it->value));
            } else if (auto err = v.FindMember("error"); err != v.MemberEnd()) {
                // An error needs a text, since its presence is what makes Invoke return two
                // elements; null therefore becomes an empty text.
                r = Responder::Error(text(err->value).value_or(""));
            } else if (auto p = v.FindMember("promise"); p != v.MemberEnd() && p->value.IsObject()) {
                const rapidjson::Value& pv = p->value;
                // Counts empty polls after "await". A count of 0 acts like 1, because Consume
                // decrements first and then tests for zero or less.
                int frames = 1;
                if (auto f = pv.FindMember("frames"); f != pv.MemberEnd()) {
                    if (!f->value.IsInt() || f->value.GetInt() < 0) {
                        return Error{where + ": frames is not a count"};
                    }
                    frames = f->value.GetInt();
                }
                Outcome outcome;
                if (auto s = pv.FindMember("success"); s != pv.MemberEnd()) {
                    outcome = {true, text(s->value)};
                } else if (auto e = pv.FindMember("error"); e != pv.MemberEnd()) {
                    outcome = {false, text(e->value)};
                } else {
                    return Error{where + ": a promise needs success or error"};
                }
                r = Responder::PromiseAfter(frames, outcome);
            } else {
                return Error{where + ": needs result, error or promise"};
            }
            read.emplace_back(alias, method.name.GetString(), std::move(r));
        }
    }
    for (auto& [alias, method, r] : read) {
        // Respond takes m_lock for each entry, so this method must not hold it here.
        Respond(alias, method, std::move(r));
    }
    return {};
}

std::vector<int64_t> FakeCrossAdapter::Promises() const {
    std::lock_guard lock(m_lock);
    return m_promises;
}

std::optional<int64_t> FakeCrossAdapter::AwaiterOf(int64_t promise) const {
    std::lock_guard lock(m_lock);
    auto it = m_objects.find(promise);
    // No value means either that the id is unknown or that nothing has awaited the promise yet.
    return it == m_objects.end() ? std::nullopt : it->second.awaiter;
}

int64_t FakeCrossAdapter::NewObjectLocked(JavaSideObject object) {
    // Ids are not reused after Unref, so a stale reference meets the "not found" answer instead of
    // a newer object.
    int64_t id = m_nextId++;
    m_objects[id] = std::move(object);
    return id;
}

void FakeCrossAdapter::QueueOutcomeLocked(int64_t awaiter, const Outcome& outcome) {
    // Both messages are queued under one hold of the lock, so nothing gets between them. For
    // awaiter 7 with m_nextId at 3, a success queues "onSubscribe" to 7 with a reference to the
    // new disposable 3, then "onSuccess" to 7 with the outcome's text, which may be null.
    int64_t disposable =
        NewObjectLocked(JavaSideObject{JavaSideObject::Kind::Disposable, {}, {}, {}, {}, {}});
    m_queue.push_back(
        {{"messageType", int32_t{1}},
         {"ref", awaiter},
         {"funcName", JText("onSubscribe")},
         {"params", std::optional<std::vector<JText>>(std::vector<JText>{RefText(disposable)})}});
    m_queue.push_back({{"messageType", int32_t{1}},
                       {"ref", awaiter},
                       {"funcName", JText(outcome.success ? "onSuccess" : "onError")},
                       {"params", std::optional<std::vector<JText>>(std::vector<JText>{outcome.text})}});
}

void FakeCrossAdapter::Resolve(int64_t promise, Outcome outcome) {
    // The arguments are captured by value because the work can run after the caller has returned.
    // The promise is looked up only then, so one dropped by Unref in the meantime is ignored.
    m_java.RunOnJavaThread([this, promise, outcome] {
        std::lock_guard lock(m_lock);
        auto it = m_objects.find(promise);
        if (it == m_objects.end()) {
            return;
        }
        if (it->second.awaiter) {
            QueueOutcomeLocked(*it->second.awaiter, outcome);
        } else {
            // There is nobody to tell yet, so the outcome is kept until the "await" branch of
            // Answer delivers it. A later Resolve before that replaces it.
            it->second.pending = outcome;
        }
    });
}

void FakeCrossAdapter::CallEngine(int64_t ref, const std::string& funcName, std::vector<JText> params) {
    std::lock_guard lock(m_lock);
    m_queue.push_back({{"messageType", int32_t{1}},
                       {"ref", ref},
                       {"funcName", JText(funcName)},
                       {"params", std::optional<std::vector<JText>>(std::move(params))}});
}

void FakeCrossAdapter::ReleaseEngine(int64_t ref) {
    std::lock_guard lock(m_lock);
    // A release carries no function name or parameters, only its type and the engine reference.
    m_queue.push_back({{"messageType", int32_t{2}}, {"ref", ref}});
}

void FakeCrossAdapter::PushRaw(Message message) {
    std::lock_guard lock(m_lock);
    m_queue.push_back(std::move(message));
}

size_t FakeCrossAdapter::Pending() const {
    std::lock_guard lock(m_lock);
    return m_queue.size();
}

std::vector<int64_t> FakeCrossAdapter::Unrefs() const {
    std::lock_guard lock(m_lock);
    return m_unrefs;
}

void FakeCrossAdapter::FailUnref(bool fail) {
    std::lock_guard lock(m_lock);
    m_failUnref = fail;
}

std::vector<std::string> FakeCrossAdapter::Invoked() const {
    std::lock_guard lock(m_lock);
    return m_invoked;
}

std::vector<FakeCrossAdapter::Call> FakeCrossAdapter::Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

// ---------------------------------------------------------------- the statics

JValue FakeCrossAdapter::Invoke(const std::vector<JArg>& args) {
    const int64_t id = ArgAt(args, 0, JArg::Kind::Long, "invoke").longValue;
    const JText method = ArgAt(args, 1, JArg::Kind::String, "invoke").text;
    const std::vector<JText>& texts = ArgAt(args, 2, JArg::Kind::StringArray, "invoke").texts;
    // Answer has released m_lock when it returns, so the Java array is built without it. The
    // array's length tells the outcome: one element is a result, possibly null, and two mean an
    // error with a null result in front.
    auto [result, error] = Answer(id, method.value_or(""), texts);
    if (error) {
        return m_java.NewStringArray({result, error});
    }
    return m_java.NewStringArray({result});
}

std::pair<JText, JText> FakeCrossAdapter::Answer(int64_t id, const std::string& method,
                                                 const std::vector<JText>& args) {
    std::lock_guard lock(m_lock);
    // Both records are written before the lookup is judged, so calls on unknown ids and refused
    // methods are listed too.
    m_invoked.push_back(std::to_string(id) + "." + method);
    auto it = m_objects.find(id);
    const bool service = it != m_objects.end() && it->second.kind == JavaSideObject::Kind::Service;
    m_calls.push_back(Call{id, service ? it->second.alias : std::string(), method, args});
    if (it == m_objects.end()) {
        return {std::nullopt, ErrorText(404, "object " + std::to_string(id) + " not found")};
    }
    // This reference stays valid when NewObjectLocked adds objects below, because inserting into a
    // std::map does not move its existing elements.
    JavaSideObject& self = it->second;
    switch (self.kind) {
        case JavaSideObject::Kind::Manager: {
            if (method != "findDefaultService" && method != "findService") {
                return {std::nullopt, ErrorText(405, "service manager has no method " + method)};
            }
            std::optional<std::string> alias = args.empty() ? std::nullopt : JsonString(args[0]);
            if (!alias || (!m_allServices && m_services.count(*alias) == 0)) {
                return {std::nullopt, ErrorText(404, "service not found: " + alias.value_or("<none>"))};
            }
            // Each lookup makes a new object, even for an alias found before, so two lookups give
            // two ids that are dropped separately.
            int64_t service =
                NewObjectLocked(JavaSideObject{JavaSideObject::Kind::Service, *alias, {}, {}, {}, {}});
            return {RefText(service), std::nullopt};
        }
        case JavaSideObject::Kind::Service: {
            auto r = m_responders.find({self.alias, method});
            Responder responder;
            if (r != m_responders.end()) {
                responder = r->second;
            } else if (m_builtIn) {
                // Answer texts are themselves JSON, hence "false" and "3". A method not named here
                // succeeds with a null result, so with the built-in answers on, a service call is
                // not refused for its name.
                if (method == "initializeSDK") {
                    responder = Responder::PromiseAfter(1, {true, std::nullopt});
                } else if (method == "isSupportGoogleServices") {
                    responder = Responder::Result("false");
                } else if (method == "getTrackingAuthorizationStatus") {
                    responder = Responder::Result("3");
                } else {
                    responder = Responder::Result(std::nullopt);
                }
            } else {
                return {std::nullopt, ErrorText(405, self.alias + " has no method " + method)};
            }
            if (responder.kind == Responder::Kind::Result) {
                return {responder.text, std::nullopt};
            }
            if (responder.kind == Responder::Kind::Error) {
                return {std::nullopt, responder.text};
            }
            // A responder from Responder::Promise has no poll count, so Consume passes over its
            // promise and only Resolve can end it.
            JavaSideObject promise{JavaSideObject::Kind::Promise, self.alias,       {}, {},
                                   responder.afterPolls,          responder.outcome};
            int64_t pid = NewObjectLocked(std::move(promise));
            m_promises.push_back(pid);
            return {RefText(pid), std::nullopt};
        }
        case JavaSideObject::Kind::Promise: {
            if (method != "await") {
                return {std::nullopt, ErrorText(405, "promise has no method " + method)};
            }
            std::optional<int64_t> awaiter = args.empty() ? std::nullopt : RefOf(args[0]);
            if (!awaiter) {
                return {std::nullopt, ErrorText(400, "await needs an awaiter reference")};
            }
            // Setting the awaiter also lets the countdown in Consume start; polls made before this
            // do not count. A second "await" replaces the first awaiter.
            self.awaiter = awaiter;
            if (self.pending) {
                Outcome outcome = *self.pending;
                // Cleared so that a second "await" does not deliver the same outcome again.
                self.pending.reset();
                QueueOutcomeLocked(*awaiter, outcome);
            }
            return {std::nullopt, std::nullopt};
        }
        case JavaSideObject::Kind::Disposable:
            if (method == "isCanceled") {
                return {"false", std::nullopt};
            }
            return {std::nullopt, std::nullopt};
    }
    return {std::nullopt, std::nullopt};
}

JValue FakeCrossAdapter::Consume() {
    std::lock_guard lock(m_lock);
    if (m_queue.empty()) {
        // An empty poll ends a frame's pass: promises that resolve by themselves count down.
        for (auto& [id, object] : m_objects) {
            if (object.kind == JavaSideObject::Kind::Promise && object.awaiter && object.afterPolls) {
                // With a count of 2, the first empty poll leaves 1 and returns null; the second
                // reaches 0, queues the pair and returns "onSubscribe" from the same call. Polls
                // that find a message waiting do not count.
                if (--*object.afterPolls <= 0) {
                    // Without the reset, every later empty poll would queue the outcome again.
                    object.afterPolls.reset();
                    QueueOutcomeLocked(*object.awaiter, object.autoOutcome);
                }
            }
        }
        // Checked again because the countdown may just have filled the queue.
        if (m_queue.empty()) {
            return JObject{0};
        }
    }
    Message message = std::move(m_queue.front());
    m_queue.pop_front();
    std::map<std::string, JField> fields(std::make_move_iterator(message.begin()),
                                         std::make_move_iterator(message.end()));
    return m_java.NewPlain("com.om.tempra.cross.engine.CrossMessage", std::move(fields));
}

JValue FakeCrossAdapter::Unref(const std::vector<JArg>& args) {
    const int64_t id = ArgAt(args, 0, JArg::Kind::Long, "unref").longValue;
    std::lock_guard lock(m_lock);
    // Recorded before the possible refusal, so refused ids show up in Unrefs as well.
    m_unrefs.push_back(id);
    if (m_failUnref) {
        throw JavaException("java.lang.IllegalStateException", "unref of " + std::to_string(id) + " refused");
    }
    // The manager has to survive, or later service lookups would find no object. Erasing a promise
    // also drops its awaiter and countdown, so an outcome not yet queued is not delivered; an
    // unknown id changes nothing in the table.
    if (id != kServiceManager) {
        m_objects.erase(id);
    }
    return std::monostate{};
}

}  // namespace farsail::android
