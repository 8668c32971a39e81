#pragma once
// The in-memory Java side: implements JavaInterop without a virtual machine.
//
// It keeps the classes registered by full name with their static method handlers;
// Java objects (class, fields, the instance calls they received, instance method
// handlers of their class); a local-handle table with its live count; a call log
// with one entry per class lookup, static call, construction, field set, instance
// call, proxy creation and proxy callback; and one worker thread standing for the
// Java threads, on which proxy callbacks and queued Java-side work run.
//
// Tests: Register(className, method, handler) serves a static method; RunOnJavaThread
// and WaitJavaIdle drive the Java thread; Calls() and LiveLocalHandles() check what
// crossed. Org.json objects ("org.json.JSONObject", "org.json.JSONArray") are built
// in (NewJson): their read methods behave as Java's, raising org.json.JSONException
// for a missing or mistyped key. Thread-safe.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/android/JavaInterop.h"

namespace farsail::android {

struct JavaObj;
using JavaRef = std::shared_ptr<JavaObj>;

// A field of a Java object: int, long, String, String[] (nothing: a null array).
using JField = std::variant<int32_t, int64_t, JText, std::optional<std::vector<JText>>>;

// One entry of the call log.
struct JavaCall {
    enum class Kind {
        ClassLookup,
        StaticCall,
        Construct,
        FieldSet,
        InstanceCall,
        ProxyCreate,
        ProxyCallback
    };
    Kind kind = Kind::StaticCall;
    std::string className;
    std::string method;  // method, field or interface name
    std::vector<std::string> argKinds;
    std::vector<JText> argTexts;  // texts as sent; an object as "@" + its class
    std::thread::id thread;
};

class FakeJava : public JavaInterop {
public:
    using StaticHandler = std::function<JValue(const std::vector<JArg>& args)>;
    using InstanceHandler = std::function<JValue(const JavaRef& self, const std::vector<JArg>& args)>;

    FakeJava();
    ~FakeJava() override;
    FakeJava(const FakeJava&) = delete;
    FakeJava& operator=(const FakeJava&) = delete;

    // ---- set-up
    // Declares the class (a second registration of a method replaces the first).
    void Register(const std::string& className, const std::string& method, StaticHandler handler);
    void RegisterClass(const std::string& className);
    // An instance method of every object of the class; unhandled instance calls of plain
    // objects are only recorded on the object.
    void RegisterMethod(const std::string& className, const std::string& method, InstanceHandler handler);
    bool HasClass(const std::string& className) const;

    // ---- values handlers hand out (each a new local handle)
    JObject NewString(const JText& text);
    JObject NewStringArray(const std::vector<JText>& texts);
    // A plain object of that class with those fields (the class need not be registered).
    JObject NewPlain(const std::string& className, std::map<std::string, JField> fields);
    // An org.json.JSONObject over the text; org.json.JSONException when it is not an object.
    JObject NewJson(const std::string& jsonText);
    JObject NewLocal(const JavaRef& object);
    // The object behind a handle (null for 0 or an unknown handle).
    JavaRef Resolve(JObject handle) const;
    // The recorded instance calls of an object: (method, argument texts).
    std::vector<std::pair<std::string, std::vector<JText>>> ReceivedCalls(const JavaRef& object) const;
    std::map<std::string, JField> FieldsOf(const JavaRef& object) const;
    const std::string& ClassOf(const JavaRef& object) const;

    // Calls a proxy's method on the calling thread (use it from RunOnJavaThread);
    // logged as a proxy callback. Object arguments are new local handles the proxy owns.
    void CallProxy(const JavaRef& proxy, const std::string& method, const std::vector<JArg>& args);

    // ---- the Java thread
    void RunOnJavaThread(std::function<void()> work);
    // Returns once everything queued for the Java thread has run.
    void WaitJavaIdle();
    std::thread::id JavaThreadId() const { return m_worker.get_id(); }
    // What escaped work on the Java thread (on a device: the process would die).
    std::vector<std::string> JavaThreadErrors() const;

    // ---- checks
    std::vector<JavaCall> Calls() const;
    void ClearCalls();
    // On by default; a long benchmark turns it off so the log does not grow without end.
    void SetCallLogging(bool on);
    size_t LiveLocalHandles() const;
    // Handles taken and not released yet, in the order taken.
    std::vector<JObject> UnreleasedHandles() const;

    // ---- JavaInterop
    JClass FindClass(const std::string& className) override;
    JValue CallStatic(JClass cls, const std::string& method, JReturn kind,
                      const std::vector<JArg>& args) override;
    JValue CallMethod(JObject target, const std::string& method, JReturn kind,
                      const std::vector<JArg>& args) override;
    int32_t GetIntField(JObject target, const std::string& field) override;
    int64_t GetLongField(JObject target, const std::string& field) override;
    JText GetStringField(JObject target, const std::string& field) override;
    JObject GetStringArrayField(JObject target, const std::string& field) override;
    int32_t ArrayLength(JObject array) override;
    JObject ArrayElement(JObject array, int32_t index) override;
    std::string ReadString(JObject string) override;
    void ReleaseLocal(JObject handle) override;
    JObject NewObject(const std::string& className) override;
    void SetStringField(JObject target, const std::string& field, const JText& value) override;
    JObject NewProxy(const std::string& interfaceName, ProxyHandler handler) override;

private:
    struct ClassEntry {
        std::string name;
        std::map<std::string, StaticHandler> statics;
        std::map<std::string, InstanceHandler> methods;
    };

    JavaRef Object(JObject handle, const char* what) const;  // raises NullPointerException
    JObject NewLocalLocked(const JavaRef& object);
    void Log(JavaCall::Kind kind, std::string className, std::string method, const std::vector<JArg>& args);
    std::string TextOfLocked(const JArg& arg, JText& text) const;
    JField FieldOf(JObject target, const std::string& field) const;
    JValue JsonCall(const JavaRef& self, const std::string& method, const std::vector<JArg>& args);
    void WorkerLoop();

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<ClassEntry>> m_classes;  // index + 1 is the class handle
    std::unordered_map<std::string, size_t> m_classIndex;
    std::map<JObject, JavaRef> m_locals;  // ordered: handles grow, so this is taking order
    JObject m_nextHandle = 1;
    std::vector<JavaCall> m_calls;
    bool m_logging = true;

    mutable std::mutex m_workLock;
    std::condition_variable m_workCv;
    std::deque<std::function<void()>> m_work;
    bool m_busy = false;
    bool m_stop = false;
    std::vector<std::string> m_threadErrors;
    std::thread m_worker;
};

// Java's own exception classes the fake raises.
inline constexpr const char* kClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr const char* kNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr const char* kNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr const char* kNullPointer = "java.lang.NullPointerException";
inline constexpr const char* kJsonException = "org.json.JSONException";

}  // namespace farsail::android
