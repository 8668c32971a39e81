/*
 * Reads typed values out of Java JSON objects and arrays. The keyed reads share Call, which passes
 * the key as the sole argument; the JReturn kind given to it has to match the type that As
 * unpacks. Nested objects and arrays come back as new wrappers with a handle of their own and the
 * same shared JavaInterop.
 */
#include "sdk/second/JsonObject.h"

namespace Tarvo::Api {

using farsail::android::JArg;
using farsail::android::JavaInterop;
using farsail::android::JReturn;
using farsail::android::JText;

JsonObject::JsonObject(std::shared_ptr<JavaInterop> java, farsail::android::JObject handle)
    : m_java(std::move(java)), _jsonObject(handle) {}

JsonObject::~JsonObject() {
    // m_java is a shared owner, so the interop object still exists here to release the handle. A
    // JNI local reference is valid only on the thread that obtained it, so a wrapper has to be
    // used and dropped on that thread.
    m_java->ReleaseLocal(_jsonObject);
}

farsail::android::JValue JsonObject::Call(const std::string& method, JReturn kind, const std::string& name) {
    return m_java->CallMethod(_jsonObject, method, kind, {JArg::String(name)});
}

bool JsonObject::IsNull(const std::string& name) {
    return JavaInterop::As<bool>(Call("isNull", JReturn::Bool, name));
}

bool JsonObject::Has(const std::string& name) {
    return JavaInterop::As<bool>(Call("has", JReturn::Bool, name));
}

int32_t JsonObject::GetInt(const std::string& name) {
    return JavaInterop::As<int32_t>(Call("getInt", JReturn::Int, name));
}

std::string JsonObject::GetString(const std::string& name) {
    // A Java null becomes "", so the caller cannot tell it from an empty string.
    return JavaInterop::As<JText>(Call("getString", JReturn::String, name)).value_or("");
}

int64_t JsonObject::GetLong(const std::string& name) {
    return JavaInterop::As<int64_t>(Call("getLong", JReturn::Long, name));
}

double JsonObject::GetDouble(const std::string& name) {
    return JavaInterop::As<double>(Call("getDouble", JReturn::Double, name));
}

bool JsonObject::GetBoolean(const std::string& name) {
    return JavaInterop::As<bool>(Call("getBoolean", JReturn::Bool, name));
}

std::shared_ptr<JsonArray> JsonObject::GetJsonArray(const std::string& name) {
    auto handle = JavaInterop::As<farsail::android::JObject>(Call("getJSONArray", JReturn::Object, name));
    // The new wrapper releases this handle itself, so the array may outlive the object it was read
    // from.
    return std::make_shared<JsonArray>(m_java, handle);
}

std::shared_ptr<JsonObject> JsonObject::GetJsonObject(const std::string& name) {
    auto handle = JavaInterop::As<farsail::android::JObject>(Call("getJSONObject", JReturn::Object, name));
    return std::make_shared<JsonObject>(m_java, handle);
}

std::string JsonObject::ToJsonString() {
    return JavaInterop::As<JText>(m_java->CallMethod(_jsonObject, "toString", JReturn::String, {}))
        .value_or("");
}

std::string JsonObject::ToJsonString(int32_t indentSpaces) {
    // The integer argument selects the Java toString overload that indents.
    return JavaInterop::As<JText>(
               m_java->CallMethod(_jsonObject, "toString", JReturn::String, {JArg::Integer(indentSpaces)}))
        .value_or("");
}

JsonArray::JsonArray(std::shared_ptr<JavaInterop> java, farsail::android::JObject handle)
    : m_java(std::move(java)), _jsonArray(handle) {}

JsonArray::~JsonArray() {
    m_java->ReleaseLocal(_jsonArray);
}

int32_t JsonArray::Length() {
    return JavaInterop::As<int32_t>(m_java->CallMethod(_jsonArray, "length", JReturn::Int, {}));
}

std::string JsonArray::ToJsonString() {
    return JavaInterop::As<JText>(m_java->CallMethod(_jsonArray, "toString", JReturn::String, {}))
        .value_or("");
}

std::string JsonArray::ToJsonString(int32_t indentSpaces) {
    return JavaInterop::As<JText>(
               m_java->CallMethod(_jsonArray, "toString", JReturn::String, {JArg::Integer(indentSpaces)}))
        .value_or("");
}

}  // namespace Tarvo::Api
