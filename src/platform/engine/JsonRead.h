#pragma once
// Small checked readers over RapidJSON for the engine's stored forms (bundle indexes,
// templates, materials, skeleton data). Internal to the engine library.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include "platform/base/Json.h"
#include "platform/base/NumberDigits.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"

namespace farsail::engine::json {

using Value = rapidjson::Value;

// Parses `text` into `doc` under the engine's depth cap and `maxBytes`; fails ("bad
// JSON: ...") when it is not one JSON object.
inline Result<void> ParseObject(rapidjson::Document& doc, std::string_view text,
                                size_t maxBytes = static_cast<size_t>(limits::kMaxBundlePayloadBytes)) {
    Result<void> parsed = ParseJsonObject(text, doc, limits::kMaxEngineJsonDepth, maxBytes);
    if (!parsed) {
        return Error{"bad JSON: " + parsed.error()};
    }
    return Ok();
}

// The first failure among reads made in the order written (every read is made), else success.
inline Result<void> All(std::initializer_list<Result<void>> reads) {
    for (const Result<void>& read : reads) {
        if (!read) {
            return read;
        }
    }
    return Ok();
}

// A failure naming the member: "\"<name>\" <what>".
inline Result<void> Bad(const char* name, const std::string& what) {
    return Error{std::string("\"") + name + "\" " + what};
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

// A number as float, narrowed as every float reader narrows (number::NarrowToFloat); false
// for anything else, a number rounding past the largest float among them.
inline bool ReadFloat(const Value& v, float& out) {
    return IsFinite(v) && number::NarrowToFloat(v.GetDouble(), out);
}

// Members that are absent leave `out` as it is; present ones of the wrong type fail.
inline Result<void> Float(const Value& obj, const char* name, float& out) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return Ok();
    }
    if (!ReadFloat(*v, out)) {
        return Bad(name, "is not a number within the float range");
    }
    return Ok();
}

inline Result<void> Int(const Value& obj, const char* name, int& out) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return Ok();
    }
    if (!v->IsInt()) {
        return Bad(name, "is not an integer");
    }
    out = v->GetInt();
    return Ok();
}

inline Result<void> Bool(const Value& obj, const char* name, bool& out) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return Ok();
    }
    if (!v->IsBool()) {
        return Bad(name, "is not a boolean");
    }
    out = v->GetBool();
    return Ok();
}

inline Result<void> String(const Value& obj, const char* name, std::string& out, size_t maxBytes = 1 << 20) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return Ok();
    }
    if (!v->IsString() || v->GetStringLength() > maxBytes) {
        return Bad(name, "is not a string of at most " + std::to_string(maxBytes) + " bytes");
    }
    out.assign(v->GetString(), v->GetStringLength());
    return Ok();
}

// An array of exactly n numbers within the float range.
inline bool Floats(const Value& v, float* out, size_t n) {
    if (!v.IsArray() || v.Size() != n) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!ReadFloat(v[i], out[i])) {
            return false;
        }
    }
    return true;
}

template <class T, size_t N>
Result<void> Fixed(const Value& obj, const char* name, T& out) {
    const Value* v = Member(obj, name);
    if (v == nullptr) {
        return Ok();
    }
    float f[N];
    if (!Floats(*v, f, N)) {
        return Bad(name, "is not an array of " + std::to_string(N) + " numbers");
    }
    if constexpr (N == 2) {
        out = T{f[0], f[1]};
    } else if constexpr (N == 3) {
        out = T{f[0], f[1], f[2]};
    } else {
        out = T{f[0], f[1], f[2], f[3]};
    }
    return Ok();
}

inline Result<void> Vector2(const Value& o, const char* n, Vec2& out) {
    return Fixed<Vec2, 2>(o, n, out);
}
inline Result<void> Vector3(const Value& o, const char* n, Vec3& out) {
    return Fixed<Vec3, 3>(o, n, out);
}
inline Result<void> Vector4(const Value& o, const char* n, Vec4& out) {
    return Fixed<Vec4, 4>(o, n, out);
}
inline Result<void> ColorOf(const Value& o, const char* n, Color& out) {
    return Fixed<Color, 4>(o, n, out);
}
inline Result<void> RectOf(const Value& o, const char* n, Rect& out) {
    return Fixed<Rect, 4>(o, n, out);
}

}  // namespace farsail::engine::json
