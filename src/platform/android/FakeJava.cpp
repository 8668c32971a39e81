#include "platform/android/FakeJava.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/base/Json.h"

namespace farsail::android {

// One Java object of the fake.
struct JavaObj {
    enum class Kind { Plain, String, StringArray, Json, JsonArray, Proxy };
    Kind kind = Kind::Plain;
    std::string className;
    std::string text;             // String
    std::vector<JText> elements;  // String[]
    std::map<std::string, JField> fields;
    std::vector<std::pair<std::string, std::vector<JText>>> received;
    std::shared_ptr<rapidjson::Document> doc;  // Json, JsonArray: the whole parsed text
    const rapidjson::Value* value = nullptr;   // this object's node inside doc
    JavaInterop::ProxyHandler handler;         // Proxy
};

namespace {

// No number of the value (at any depth) is an infinity or NaN.
bool AllFinite(const rapidjson::Value& v) {
    if (v.IsDouble()) {
        return std::isfinite(v.GetDouble());
    }
    if (v.IsArray()) {
        for (const auto& e : v.GetArray()) {
            if (!AllFinite(e)) {
                return false;
            }
        }
    } else if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            if (!AllFinite(it->value)) {
                return false;
            }
        }
    }
    return true;
}

// Java's narrowing of a double to an integer type.
template <class I>
I JavaNarrow(double d) {
    if (std::isnan(d)) {
        return 0;
    }
    if (d >= static_cast<double>(std::numeric_limits<I>::max())) {
        return std::numeric_limits<I>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<I>::min())) {
        return std::numeric_limits<I>::min();
    }
    return static_cast<I>(d);
}

JavaRef MakeString(const std::string& text) {
    auto o = std::make_shared<JavaObj>();
    o->kind = JavaObj::Kind::String;
    o->className = "java.lang.String";
    o->text = text;
    return o;
}

JavaRef MakeJsonNode(std::shared_ptr<rapidjson::Document> doc, const rapidjson::Value* value) {
    auto o = std::make_shared<JavaObj>();
    o->kind = value->IsArray() ? JavaObj::Kind::JsonArray : JavaObj::Kind::Json;
    o->className = value->IsArray() ? "org.json.JSONArray" : "org.json.JSONObject";
    o->doc = std::move(doc);
    o->value = value;
    return o;
}

std::string JsonText(const rapidjson::Value& v, std::optional<int> indent) {
    rapidjson::StringBuffer buffer;
    if (indent && *indent > 0) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', static_cast<unsigned>(*indent));
        v.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        v.Accept(writer);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

[[noreturn]] void JsonError(const std::string& key, const std::string& what) {
    throw JavaException(kJsonException, "JSONObject[\"" + key + "\"] " + what);
}

// Java's coercions of org.json: numbers and numeric texts read as numbers.
std::optional<double> JsonNumber(const rapidjson::Value& v) {
    if (v.IsNumber()) {
        return v.GetDouble();
    }
    if (v.IsString()) {
        try {
            size_t used = 0;
            std::string s(v.GetString(), v.GetStringLength());
            double d = std::stod(s, &used);
            if (used == s.size()) {
                return d;
            }
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ArgKindName(JArg::Kind kind) {
    switch (kind) {
        case JArg::Kind::Long:
            return "long";
        case JArg::Kind::String:
            return "String";
        case JArg::Kind::StringArray:
            return "String[]";
        case JArg::Kind::Integer:
            return "Integer";
        case JArg::Kind::Object:
            return "Object";
    }
    return "?";
}

std::vector<JText> ReadStringArray(JavaInterop& java, JObject array) {
    std::vector<JText> out;
    const int32_t length = java.ArrayLength(array);
    out.reserve(static_cast<size_t>(length > 0 ? length : 0));
    for (int32_t i = 0; i < length; ++i) {
        LocalRef element(java, java.ArrayElement(array, i));
        out.push_back(element ? JText(java.ReadString(element.Get())) : std::nullopt);
    }
    return out;
}

FakeJava::FakeJava() : m_worker([this] { WorkerLoop(); }) {}

FakeJava::~FakeJava() {
    {
        std::lock_guard lock(m_workLock);
        m_stop = true;
    }
    m_workCv.notify_all();
    m_worker.join();
}

// ---------------------------------------------------------------- set-up

void FakeJava::RegisterClass(const std::string& className) {
    std::lock_guard lock(m_lock);
    if (m_classIndex.count(className) == 0) {
        m_classes.push_back(std::make_unique<ClassEntry>(ClassEntry{className, {}, {}}));
        m_classIndex[className] = m_classes.size() - 1;
    }
}

void FakeJava::Register(const std::string& className, const std::string& method, StaticHandler handler) {
    RegisterClass(className);
    std::lock_guard lock(m_lock);
    m_classes[m_classIndex[className]]->statics[method] = std::move(handler);
}

void FakeJava::RegisterMethod(const std::string& className, const std::string& method,
                              InstanceHandler handler) {
    RegisterClass(className);
    std::lock_guard lock(m_lock);
    m_classes[m_classIndex[className]]->methods[method] = std::move(handler);
}

bool FakeJava::HasClass(const std::string& className) const {
    std::lock_guard lock(m_lock);
    return m_classIndex.count(className) != 0;
}

// ---------------------------------------------------------------- values

JObject FakeJava::NewLocalLocked(const JavaRef& object) {
    if (!object) {
        return 0;
    }
    JObject h = m_nextHandle++;
    m_locals[h] = object;
    return h;
}

JObject FakeJava::NewLocal(const JavaRef& object) {
    std::lock_guard lock(m_lock);
    return NewLocalLocked(object);
}

JObject FakeJava::NewString(const JText& text) {
    return text ? NewLocal(MakeString(*text)) : 0;
}

JObject FakeJava::NewStringArray(const std::vector<JText>& texts) {
    auto o = std::make_shared<JavaObj>();
    o->kind = JavaObj::Kind::StringArray;
    o->className = "java.lang.String[]";
    o->elements = texts;
    return NewLocal(o);
}

JObject FakeJava::NewPlain(const std::string& className, std::map<std::string, JField> fields) {
    auto o = std::make_shared<JavaObj>();
    o->className = className;
    o->fields = std::move(fields);
    return NewLocal(o);
}

JObject FakeJava::NewJson(const std::string& jsonText) {
    auto doc = std::make_shared<rapidjson::Document>();
    if (!ParseJsonObject(jsonText, *doc)) {
        throw JavaException(kJsonException, "Value " + jsonText + " cannot be converted to JSONObject");
    }
    // A number past the range of a double reads as an infinity, which org.json refuses.
    if (!AllFinite(*doc)) {
        throw JavaException(kJsonException, "JSON does not allow non-finite numbers.");
    }
    return NewLocal(MakeJsonNode(doc, doc.get()));
}

JavaRef FakeJava::Resolve(JObject handle) const {
    std::lock_guard lock(m_lock);
    auto it = m_locals.find(handle);
    return it == m_locals.end() ? nullptr : it->second;
}

JavaRef FakeJava::Object(JObject handle, const char* what) const {
    JavaRef o = Resolve(handle);
    if (!o) {
        throw JavaException(kNullPointer, std::string(what) + " on a null object");
    }
    return o;
}

std::vector<std::pair<std::string, std::vector<JText>>> FakeJava::ReceivedCalls(const JavaRef& object) const {
    std::lock_guard lock(m_lock);
    return object ? object->received : decltype(object->received){};
}

std::map<std::string, JField> FakeJava::FieldsOf(const JavaRef& object) const {
    std::lock_guard lock(m_lock);
    return object ? object->fields : std::map<std::string, JField>{};
}

const std::string& FakeJava::ClassOf(const JavaRef& object) const {
    static const std::string none;
    return object ? object->className : none;
}

// ---------------------------------------------------------------- log

std::string FakeJava::TextOfLocked(const JArg& arg, JText& text) const {
    switch (arg.kind) {
        case JArg::Kind::Long:
            text = std::to_string(arg.longValue);
            break;
        case JArg::Kind::String:
            text = arg.text;
            break;
        case JArg::Kind::StringArray: {
            std::string joined = "[";
            for (size_t i = 0; i < arg.texts.size(); ++i) {
                joined += (i ? "," : "") + arg.texts[i].value_or("null");
            }
            text = joined + "]";
            break;
        }
        case JArg::Kind::Integer:
            text = arg.boxed ? JText(std::to_string(*arg.boxed)) : std::nullopt;
            break;
        case JArg::Kind::Object: {
            auto it = m_locals.find(arg.object);
            text = it == m_locals.end() ? JText() : JText("@" + it->second->className);
            break;
        }
    }
    return ArgKindName(arg.kind);
}

void FakeJava::Log(JavaCall::Kind kind, std::string className, std::string method,
                   const std::vector<JArg>& args) {
    std::lock_guard lock(m_lock);
    if (!m_logging) {
        return;
    }
    JavaCall call{kind, std::move(className), std::move(method), {}, {}, std::this_thread::get_id()};
    for (const JArg& arg : args) {
        JText text;
        call.argKinds.push_back(TextOfLocked(arg, text));
        call.argTexts.push_back(std::move(text));
    }
    m_calls.push_back(std::move(call));
}

std::vector<JavaCall> FakeJava::Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

void FakeJava::SetCallLogging(bool on) {
    std::lock_guard lock(m_lock);
    m_logging = on;
}

void FakeJava::ClearCalls() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

size_t FakeJava::LiveLocalHandles() const {
    std::lock_guard lock(m_lock);
    return m_locals.size();
}

std::vector<JObject> FakeJava::UnreleasedHandles() const {
    std::lock_guard lock(m_lock);
    std::vector<JObject> out;
    for (const auto& [h, o] : m_locals) {
        out.push_back(h);
    }
    return out;
}

// ---------------------------------------------------------------- interop

JClass FakeJava::FindClass(const std::string& className) {
    Log(JavaCall::Kind::ClassLookup, className, {}, {});
    std::lock_guard lock(m_lock);
    auto it = m_classIndex.find(className);
    if (it == m_classIndex.end()) {
        throw JavaException(kClassNotFound, className);
    }
    return static_cast<JClass>(it->second + 1);
}

JValue FakeJava::CallStatic(JClass cls, const std::string& method, JReturn kind,
                            const std::vector<JArg>& args) {
    StaticHandler handler;
    std::string className;
    {
        std::lock_guard lock(m_lock);
        if (cls == 0 || cls > m_classes.size()) {
            throw JavaException(kNullPointer, "static call on no class");
        }
        const ClassEntry& entry = *m_classes[cls - 1];
        className = entry.name;
        auto it = entry.statics.find(method);
        if (it != entry.statics.end()) {
            handler = it->second;
        }
    }
    Log(JavaCall::Kind::StaticCall, className, method, args);
    if (!handler) {
        throw JavaException(kNoSuchMethod, className + "." + method);
    }
    JValue value = handler(args);
    if (kind == JReturn::Void) {
        if (const JObject* o = std::get_if<JObject>(&value)) {
            ReleaseLocal(*o);  // a result nobody reads is not left behind
        }
        return std::monostate{};
    }
    return value;
}

JValue FakeJava::JsonCall(const JavaRef& self, const std::string& method, const std::vector<JArg>& args) {
    const rapidjson::Value& v = *self->value;
    auto key = [&]() -> std::string {
        if (args.empty() || args[0].kind != JArg::Kind::String || !args[0].text) {
            throw JavaException(kJsonException, "Names must be non-null");
        }
        return *args[0].text;
    };
    auto indent = [&]() -> std::optional<int> {
        if (args.empty()) {
            return std::nullopt;
        }
        return args[0].kind == JArg::Kind::Integer ? args[0].boxed
                                                   : std::optional<int>(static_cast<int>(args[0].longValue));
    };
    if (method == "toString") {
        return JText(JsonText(v, indent()));
    }
    if (self->kind == JavaObj::Kind::JsonArray) {
        if (method == "length") {
            return static_cast<int32_t>(v.Size());
        }
        throw JavaException(kNoSuchMethod, "org.json.JSONArray." + method);
    }
    const std::string name = key();
    auto member = v.FindMember(name.c_str());
    const bool present = member != v.MemberEnd();
    if (method == "has") {
        return present;
    }
    if (method == "isNull") {
        return !present || member->value.IsNull();
    }
    if (!present || member->value.IsNull()) {
        JsonError(name, "not found.");
    }
    const rapidjson::Value& m = member->value;
    if (method == "getString") {
        return JText(m.IsString() ? std::string(m.GetString(), m.GetStringLength())
                                  : JsonText(m, std::nullopt));
    }
    if (method == "getBoolean") {
        if (m.IsBool()) {
            return m.GetBool();
        }
        if (m.IsString() &&
            (std::string_view(m.GetString()) == "true" || std::string_view(m.GetString()) == "false")) {
            return std::string_view(m.GetString()) == "true";
        }
        JsonError(name, "is not a boolean.");
    }
    if (method == "getInt" || method == "getLong" || method == "getDouble") {
        // Whole numbers narrow as Java's Long.intValue (the low bits); others as Java's
        // cast of a double (NaN 0, past the range the nearest bound).
        if (method != "getDouble" && (m.IsInt64() || m.IsUint64())) {
            const auto bits = m.IsInt64() ? static_cast<uint64_t>(m.GetInt64()) : m.GetUint64();
            if (method == "getLong") {
                return static_cast<int64_t>(bits);
            }
            return static_cast<int32_t>(static_cast<uint32_t>(bits));
        }
        std::optional<double> d = JsonNumber(m);
        if (!d) {
            JsonError(name, method == "getInt"    ? "is not an int."
                            : method == "getLong" ? "is not a long."
                                                  : "is not a number.");
        }
        if (method == "getInt") {
            return JavaNarrow<int32_t>(*d);
        }
        if (method == "getLong") {
            return JavaNarrow<int64_t>(*d);
        }
        return *d;
    }
    if (method == "getJSONObject" || method == "getJSONArray") {
        const bool wantArray = method == "getJSONArray";
        if (wantArray ? !m.IsArray() : !m.IsObject()) {
            JsonError(name, wantArray ? "is not a JSONArray." : "is not a JSONObject.");
        }
        return NewLocal(MakeJsonNode(self->doc, &m));
    }
    throw JavaException(kNoSuchMethod, "org.json.JSONObject." + method);
}

JValue FakeJava::CallMethod(JObject target, const std::string& method, JReturn kind,
                            const std::vector<JArg>& args) {
    JavaRef self = Object(target, method.c_str());
    InstanceHandler handler;
    {
        std::lock_guard lock(m_lock);
        auto it = m_classIndex.find(self->className);
        if (it != m_classIndex.end()) {
            auto m = m_classes[it->second]->methods.find(method);
            if (m != m_classes[it->second]->methods.end()) {
                handler = m->second;
            }
        }
    }
    Log(JavaCall::Kind::InstanceCall, self->className, method, args);
    if (self->kind == JavaObj::Kind::Json || self->kind == JavaObj::Kind::JsonArray) {
        return JsonCall(self, method, args);
    }
    {
        std::lock_guard lock(m_lock);
        std::vector<JText> texts;
        for (const JArg& arg : args) {
            JText text;
            TextOfLocked(arg, text);
            texts.push_back(std::move(text));
        }
        self->received.emplace_back(method, std::move(texts));
    }
    if (handler) {
        return handler(self, args);
    }
    if (self->kind != JavaObj::Kind::Plain || kind != JReturn::Void) {
        throw JavaException(kNoSuchMethod, self->className + "." + method);
    }
    return std::monostate{};
}

JField FakeJava::FieldOf(JObject target, const std::string& field) const {
    JavaRef self = Object(target, field.c_str());
    std::lock_guard lock(m_lock);
    auto it = self->fields.find(field);
    if (it == self->fields.end()) {
        throw JavaException(kNoSuchField, self->className + "." + field);
    }
    return it->second;
}

namespace {
template <class T>
T FieldAs(const JField& value, const std::string& field) {
    if (const T* v = std::get_if<T>(&value)) {
        return *v;
    }
    throw JavaException(kNoSuchField, field + " has another type");
}
}  // namespace

int32_t FakeJava::GetIntField(JObject target, const std::string& field) {
    return FieldAs<int32_t>(FieldOf(target, field), field);
}

int64_t FakeJava::GetLongField(JObject target, const std::string& field) {
    return FieldAs<int64_t>(FieldOf(target, field), field);
}

JText FakeJava::GetStringField(JObject target, const std::string& field) {
    return FieldAs<JText>(FieldOf(target, field), field);
}

JObject FakeJava::GetStringArrayField(JObject target, const std::string& field) {
    auto texts = FieldAs<std::optional<std::vector<JText>>>(FieldOf(target, field), field);
    return texts ? NewStringArray(*texts) : 0;
}

int32_t FakeJava::ArrayLength(JObject array) {
    JavaRef o = Object(array, "length");
    if (o->kind != JavaObj::Kind::StringArray) {
        throw JavaException("java.lang.IllegalArgumentException", "not an array");
    }
    return static_cast<int32_t>(o->elements.size());
}

JObject FakeJava::ArrayElement(JObject array, int32_t index) {
    JavaRef o = Object(array, "element");
    if (o->kind != JavaObj::Kind::StringArray) {
        throw JavaException("java.lang.IllegalArgumentException", "not an array");
    }
    if (index < 0 || static_cast<size_t>(index) >= o->elements.size()) {
        throw JavaException("java.lang.ArrayIndexOutOfBoundsException", std::to_string(index));
    }
    return NewString(o->elements[static_cast<size_t>(index)]);
}

std::string FakeJava::ReadString(JObject string) {
    JavaRef o = Object(string, "string read");
    if (o->kind != JavaObj::Kind::String) {
        throw JavaException("java.lang.ClassCastException", o->className + " is not a String");
    }
    return o->text;
}

void FakeJava::ReleaseLocal(JObject handle) {
    std::lock_guard lock(m_lock);
    m_locals.erase(handle);
}

JObject FakeJava::NewObject(const std::string& className) {
    Log(JavaCall::Kind::Construct, className, "<init>", {});
    if (!HasClass(className)) {
        throw JavaException(kClassNotFound, className);
    }
    return NewPlain(className, {});
}

void FakeJava::SetStringField(JObject target, const std::string& field, const JText& value) {
    JavaRef self = Object(target, field.c_str());
    Log(JavaCall::Kind::FieldSet, self->className, field, {JArg::String(value)});
    std::lock_guard lock(m_lock);
    self->fields[field] = value;
}

JObject FakeJava::NewProxy(const std::string& interfaceName, ProxyHandler handler) {
    Log(JavaCall::Kind::ProxyCreate, interfaceName, {}, {});
    if (!HasClass(interfaceName)) {
        throw JavaException(kClassNotFound, interfaceName);
    }
    auto o = std::make_shared<JavaObj>();
    o->kind = JavaObj::Kind::Proxy;
    o->className = interfaceName;
    o->handler = std::move(handler);
    return NewLocal(o);
}

void FakeJava::CallProxy(const JavaRef& proxy, const std::string& method, const std::vector<JArg>& args) {
    if (!proxy || proxy->kind != JavaObj::Kind::Proxy) {
        throw JavaException(kNullPointer, "proxy call on no proxy");
    }
    Log(JavaCall::Kind::ProxyCallback, proxy->className, method, args);
    proxy->handler(method, args);
}

// ---------------------------------------------------------------- Java thread

void FakeJava::RunOnJavaThread(std::function<void()> work) {
    {
        std::lock_guard lock(m_workLock);
        m_work.push_back(std::move(work));
    }
    m_workCv.notify_all();
}

void FakeJava::WaitJavaIdle() {
    std::unique_lock lock(m_workLock);
    m_workCv.wait(lock, [this] { return m_work.empty() && !m_busy; });
}

std::vector<std::string> FakeJava::JavaThreadErrors() const {
    std::lock_guard lock(m_workLock);
    return m_threadErrors;
}

void FakeJava::WorkerLoop() {
    std::unique_lock lock(m_workLock);
    for (;;) {
        m_workCv.wait(lock, [this] { return m_stop || !m_work.empty(); });
        if (m_work.empty()) {
            return;  // stopping, nothing left
        }
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        m_busy = true;
        lock.unlock();
        std::optional<std::string> error;
        try {
            work();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown exception";
        }
        lock.lock();
        if (error) {
            m_threadErrors.push_back(*error);
        }
        m_busy = false;
        m_workCv.notify_all();
    }
}

}  // namespace farsail::android
