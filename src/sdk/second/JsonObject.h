#pragma once
// Wrappers of the Java JSON payloads the second publisher hands back. Each read is
// one Java call on the held handle; nothing is cached or converted. A missing or
// mistyped key raises the Java error (farsail::android::JavaException) to the
// caller. The wrapper owns its Java handle and releases it when it dies.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/android/JavaInterop.h"

namespace Tarvo::Api {

class JsonArray;

class JsonObject {
public:
    // Takes the local handle over.
    JsonObject(std::shared_ptr<farsail::android::JavaInterop> java, farsail::android::JObject handle);
    ~JsonObject();
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    bool IsNull(const std::string& name);
    bool Has(const std::string& name);
    int32_t GetInt(const std::string& name);
    std::string GetString(const std::string& name);
    int64_t GetLong(const std::string& name);
    double GetDouble(const std::string& name);
    bool GetBoolean(const std::string& name);
    std::shared_ptr<JsonArray> GetJsonArray(const std::string& name);
    std::shared_ptr<JsonObject> GetJsonObject(const std::string& name);
    std::string ToJsonString();
    std::string ToJsonString(int32_t indentSpaces);

private:
    farsail::android::JValue Call(const std::string& method, farsail::android::JReturn kind,
                                  const std::string& name);

    std::shared_ptr<farsail::android::JavaInterop> m_java;
    farsail::android::JObject _jsonObject;
};

class JsonArray {
public:
    JsonArray(std::shared_ptr<farsail::android::JavaInterop> java, farsail::android::JObject handle);
    ~JsonArray();
    JsonArray(const JsonArray&) = delete;
    JsonArray& operator=(const JsonArray&) = delete;

    int32_t Length();
    std::string ToJsonString();
    std::string ToJsonString(int32_t indentSpaces);

private:
    std::shared_ptr<farsail::android::JavaInterop> m_java;
    farsail::android::JObject _jsonArray;
};

}  // namespace Tarvo::Api
