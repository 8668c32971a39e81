#pragma once
// Small checked readers over RapidJSON for the engine's stored forms (bundle indexes,
// templates, materials, skeleton data). Internal to the engine library.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include "platform/base/Json.h"
#include "platform/engine/Math.h"

namespace farsail::engine::json {

using Value = rapidjson::Value;

// Parses `text` into `doc` under the engine's depth cap and `maxBytes`; false with
// `error` set when it is not one JSON object.
inline bool ParseObject(rapidjson::Document& doc, std::string_view text, std::string& error,
                        size_t maxBytes = static_cast<size_t>(limits::kMaxBundlePayloadBytes)) {
    Result<void> parsed = ParseJsonObject(text, doc, limits::kMaxEngineJsonDepth, maxBytes);
    if (!parsed) {
        error = "bad JSON: " + parsed.error();
        return false;
    }
    return true;
}

inline const Value* Member(const Value& obj, const char* name) {
    if (!obj.IsObject()) {
        return nullptr;
    }
    auto it = obj.FindMember(name);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

inline bool IsFinite(const Value& v) {
    return v.IsNumber() && std::isfinite(v.GetDouble());
}

// Number members that are absent read as `fallback`; present ones of the wrong type fail.
inline bool Float(const Value& obj, const char* name, float& out, std::string& error) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return true;
    }
    if (!IsFinite(*v)) {
        error = std::string("\"") + name + "\" is not a finite number";
        return false;
    }
    out = static_cast<float>(v->GetDouble());
    return true;
}

inline bool Int(const Value& obj, const char* name, int& out, std::string& error) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return true;
    }
    if (!v->IsInt()) {
        error = std::string("\"") + name + "\" is not an integer";
        return false;
    }
    out = v->GetInt();
    return true;
}

inline bool Bool(const Value& obj, const char* name, bool& out, std::string& error) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return true;
    }
    if (!v->IsBool()) {
        error = std::string("\"") + name + "\" is not a boolean";
        return false;
    }
    out = v->GetBool();
    return true;
}

inline bool String(const Value& obj, const char* name, std::string& out, std::string& error,
                   size_t maxBytes = 1 << 20) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return true;
    }
    if (!v->IsString() || v->GetStringLength() > maxBytes) {
        error =
            std::string("\"") + name + "\" is not a string of at most " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

// An array of exactly n finite numbers.
inline bool Floats(const Value& v, float* out, size_t n) {
    if (!v.IsArray() || v.Size() != n) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!IsFinite(v[i])) {
            return false;
        }
        out[i] = static_cast<float>(v[i].GetDouble());
    }
    return true;
}

template <class T, size_t N>
bool Fixed(const Value& obj, const char* name, T& out, std::string& error) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return true;
    }
    float f[N];
    if (!Floats(*v, f, N)) {
        error = std::string("\"") + name + "\" is not an array of " + std::to_string(N) + " numbers";
        return false;
    }
    if constexpr (N == 2) {
        out = T{f[0], f[1]};
    } else if constexpr (N == 3) {
        out = T{f[0], f[1], f[2]};
    } else {
        out = T{f[0], f[1], f[2], f[3]};
    }
    return true;
}

inline bool Vector2(const Value& o, const char* n, Vec2& out, std::string& e) {
    return Fixed<Vec2, 2>(o, n, out, e);
}
inline bool Vector3(const Value& o, const char* n, Vec3& out, std::string& e) {
    return Fixed<Vec3, 3>(o, n, out, e);
}
inline bool Vector4(const Value& o, const char* n, Vec4& out, std::string& e) {
    return Fixed<Vec4, 4>(o, n, out, e);
}
inline bool ColorOf(const Value& o, const char* n, Color& out, std::string& e) {
    return Fixed<Color, 4>(o, n, out, e);
}
inline bool RectOf(const Value& o, const char* n, Rect& out, std::string& e) {
    return Fixed<Rect, 4>(o, n, out, e);
}

}  // namespace farsail::engine::json
