#pragma once
// The Java interoperation of the Android platform, as the game uses it: class
// handles by full dotted name, static calls by name, field reads of returned
// objects, array and string reads, local-handle release, objects built by class
// name, instance calls, and proxy objects that implement a Java interface and
// receive its calls on a Java thread.
//
// A platform service (platform/base/PlatformService.h): on a device a JNI backend
// installs itself; everywhere else the in-memory FakeJava (FakeJava.h) serves,
// installed per test by a scope and by default in the client.
//
// Handles: every JObject a call returns is a local handle the caller owns and must
// release with ReleaseLocal (0 is Java null and needs no release). Object handles
// handed to a proxy's handler belong to the handler likewise. Class handles live
// for the process and are never released.
//
// A Java exception raised by a call comes back as JavaException (class and message).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace farsail::android {

using JObject = uint64_t;                  // local handle; 0 is Java null
using JClass = uint64_t;                   // class handle, kept for the process
using JText = std::optional<std::string>;  // a Java String that may be null

// A Java exception that crossed into native code.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, std::string message)
        : std::runtime_error(javaClass + ": " + message),
          m_class(std::move(javaClass)),
          m_message(std::move(message)) {}
    const std::string& JavaClass() const { return m_class; }
    const std::string& JavaMessage() const { return m_message; }

private:
    std::string m_class;
    std::string m_message;
};

// One argument of a call: Java long, String (nullable), String[] (null elements
// kept), boxed Integer (nullable), or an object (a proxy is an object too).
struct JArg {
    enum class Kind { Long, String, StringArray, Integer, Object };
    Kind kind = Kind::Object;
    int64_t longValue = 0;
    JText text;
    std::vector<JText> texts;
    std::optional<int32_t> boxed;
    JObject object = 0;

    static JArg Long(int64_t v) {
        JArg a;
        a.kind = Kind::Long;
        a.longValue = v;
        return a;
    }
    static JArg String(JText v) {
        JArg a;
        a.kind = Kind::String;
        a.text = std::move(v);
        return a;
    }
    static JArg StringArray(std::vector<JText> v) {
        JArg a;
        a.kind = Kind::StringArray;
        a.texts = std::move(v);
        return a;
    }
    static JArg Integer(std::optional<int32_t> v) {
        JArg a;
        a.kind = Kind::Integer;
        a.boxed = v;
        return a;
    }
    static JArg Object(JObject v) {
        JArg a;
        a.kind = Kind::Object;
        a.object = v;
        return a;
    }
};

// "long", "String", "String[]", "Integer", "Object".
std::string ArgKindName(JArg::Kind kind);

// The value a call returned.
enum class JReturn { Void, Bool, Int, Long, Double, String, Object };
using JValue = std::variant<std::monostate, bool, int32_t, int64_t, double, JText, JObject>;

class JavaInterop {
public:
    virtual ~JavaInterop() = default;
    // The default service: a FakeJava with the publishers' built-in answers.
    static std::shared_ptr<JavaInterop> MakeDefault();
    // The installed service (the default built on first use), as a shared handle.
    static std::shared_ptr<JavaInterop> Current();

    // A class handle; java.lang.ClassNotFoundException when there is no such class.
    virtual JClass FindClass(const std::string& className) = 0;
    // A static call whose return kind the caller names (as JNI needs it); the value
    // comes back in that kind (JObject for Object and String[]).
    virtual JValue CallStatic(JClass cls, const std::string& method, JReturn kind,
                              const std::vector<JArg>& args) = 0;
    // An instance call by name (the same rules).
    virtual JValue CallMethod(JObject target, const std::string& method, JReturn kind,
                              const std::vector<JArg>& args) = 0;
    // Field reads by name; java.lang.NoSuchFieldError when missing or of another type.
    virtual int32_t GetIntField(JObject target, const std::string& field) = 0;
    virtual int64_t GetLongField(JObject target, const std::string& field) = 0;
    virtual JText GetStringField(JObject target, const std::string& field) = 0;
    // A String[] field: a new local handle on the array (0 when the field is null).
    virtual JObject GetStringArrayField(JObject target, const std::string& field) = 0;
    // Arrays and strings.
    virtual int32_t ArrayLength(JObject array) = 0;
    // A new local handle on the element (0 for a null element).
    virtual JObject ArrayElement(JObject array, int32_t index) = 0;
    virtual std::string ReadString(JObject string) = 0;
    // Releasing 0 or an unknown handle does nothing.
    virtual void ReleaseLocal(JObject handle) = 0;
    // A new instance made with the constructor without arguments.
    virtual JObject NewObject(const std::string& className) = 0;
    // Sets a public String field.
    virtual void SetStringField(JObject target, const std::string& field, const JText& value) = 0;
    // A proxy object implementing the Java interface; its calls arrive on a Java
    // thread as (method, arguments); Object arguments are the handler's to release.
    using ProxyHandler = std::function<void(const std::string& method, const std::vector<JArg>& args)>;
    virtual JObject NewProxy(const std::string& interfaceName, ProxyHandler handler) = 0;

    // Typed forms of the calls above; a reply of another kind is a programming error
    // of the backend and raises std::logic_error.
    void CallStaticVoid(JClass cls, const std::string& method, const std::vector<JArg>& args = {}) {
        CallStatic(cls, method, JReturn::Void, args);
    }
    JText CallStaticString(JClass cls, const std::string& method, const std::vector<JArg>& args = {}) {
        return As<JText>(CallStatic(cls, method, JReturn::String, args));
    }
    int32_t CallStaticInt(JClass cls, const std::string& method, const std::vector<JArg>& args = {}) {
        return As<int32_t>(CallStatic(cls, method, JReturn::Int, args));
    }
    JObject CallStaticObject(JClass cls, const std::string& method, const std::vector<JArg>& args = {}) {
        return As<JObject>(CallStatic(cls, method, JReturn::Object, args));
    }
    // A one-argument String instance method whose result is not used.
    void CallStringMethod(JObject target, const std::string& method, const JText& arg) {
        CallMethod(target, method, JReturn::Void, {JArg::String(arg)});
    }

    template <class T>
    static T As(const JValue& value) {
        if (const T* v = std::get_if<T>(&value)) {
            return *v;
        }
        throw std::logic_error("Java call returned another kind of value");
    }
};

// Releases a local handle when it goes out of scope, on every path.
class LocalRef {
public:
    LocalRef(JavaInterop& java, JObject handle) : m_java(&java), m_handle(handle) {}
    ~LocalRef() { Reset(); }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : m_java(other.m_java), m_handle(other.m_handle) {
        other.m_handle = 0;
    }
    JObject Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != 0; }
    // Hands the handle over; this no longer releases it.
    JObject Release() {
        JObject h = m_handle;
        m_handle = 0;
        return h;
    }
    void Reset() {
        if (m_handle != 0) {
            JObject h = m_handle;
            m_handle = 0;
            m_java->ReleaseLocal(h);
        }
    }

private:
    JavaInterop* m_java;
    JObject m_handle;
};

// Reads a Java String[] element by element, releasing each element's handle before
// the next; null elements stay null. The array handle itself stays the caller's.
std::vector<JText> ReadStringArray(JavaInterop& java, JObject array);

}  // namespace farsail::android
