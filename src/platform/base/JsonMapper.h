#pragma once
// The JSON mapper: records declare a member table once and are written and read
// through it. The written form is compact, members in table order under their
// declared keys, null for no object. Reading ignores unknown keys and JSON nulls
// (the member keeps its default) and parses with the program's depth and size caps.
// A lone surrogate escape in a text ("\uDC00") reads as U+FFFD. A number beyond the
// double range ("1e309", "2e308", a 400-digit integer) may stand in a member that is
// skipped; a member that reads it (an AnyValue holding it anywhere among them) fails with
// "Number too big to be stored in double.", and a float member given a number past the
// float range ("3.5e38") with "... in float.". Numbers read correctly rounded (a float
// member through the double, number::NarrowToFloat), so a written double reads back as
// itself.
//
//   struct Reply {
//       int32_t Code = 0;
//       std::string Message;
//       static constexpr auto JsonMembers() {
//           return std::make_tuple(farsail::json::Field("code", &Reply::Code),
//                                  farsail::json::Field("message", &Reply::Message));
//       }
//   };
//
// Supported member types: bool, the integer types, float, double, char16_t (a
// one-unit string), enumerations (their number), std::string, std::optional,
// std::vector, std::map with text keys, records and std::shared_ptr of any of these,
// and AnyValue for a member that may hold any JSON value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/base/Json.h"
#include "platform/base/NumberDigits.h"
#include "platform/base/Result.h"
#include "platform/base/Utf16.h"

namespace farsail::json {

template <class C, class M>
struct MemberRef {
    std::string_view key;
    M C::*ptr;
};

template <class C, class M>
constexpr MemberRef<C, M> Field(std::string_view key, M C::*ptr) {
    return {key, ptr};
}

// A member of no fixed type: the compact JSON text of whatever value stood there
// ("null" when none), written back as it is.
struct AnyValue {
    std::string json = "null";
    bool operator==(const AnyValue&) const = default;
};

template <class T>
concept Record = requires {
    T::JsonMembers();
};

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Whether the mapper has a form for T.
template <class T>
struct Mappable;

// Floats are written in their shortest round-trip form ("R"), with ".0" on whole
// numbers; NaN and the infinities as the strings "NaN", "Infinity", "-Infinity".
void WriteFloat(JsonWriter& w, float value);
void WriteDouble(JsonWriter& w, double value);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class V, class C, class A>
struct IsMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class E>
struct IsShared<std::shared_ptr<E>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class T>
struct Mappable {
    static constexpr bool value = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                  std::is_same_v<T, std::string> || std::is_same_v<T, char16_t> ||
                                  std::is_same_v<T, AnyValue> || Record<T>;
};
template <class E>
struct Mappable<std::shared_ptr<E>> : Mappable<E> {};
template <class E>
struct Mappable<std::optional<E>> : Mappable<E> {};
template <class E, class A>
struct Mappable<std::vector<E, A>> : Mappable<E> {};
template <class V, class C, class A>
struct Mappable<std::map<std::string, V, C, A>> : Mappable<V> {};

template <class T>
void WriteValue(JsonWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        std::string text = utf16::UnitToUtf8(value);
        w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(w, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Int64(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        w.Uint64(static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(w, value);
    } else if constexpr (std::is_same_v<T, double>) {
        WriteDouble(w, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    } else if constexpr (std::is_same_v<T, AnyValue>) {
        w.RawValue(value.json.data(), value.json.size(), rapidjson::kObjectType);
    } else if constexpr (IsShared<T>::value || IsOptional<T>::value) {
        if (!value) {
            w.Null();
        } else {
            WriteValue(w, *value);
        }
    } else if constexpr (IsVector<T>::value) {
        w.StartArray();
        for (const auto& e : value) {
            WriteValue(w, e);
        }
        w.EndArray();
    } else if constexpr (IsMap<T>::value) {
        w.StartObject();
        for (const auto& [k, v] : value) {
            w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
            WriteValue(w, v);
        }
        w.EndObject();
    } else if constexpr (Record<T>) {
        w.StartObject();
        std::apply(
            [&](const auto&... m) {
                ((w.Key(m.key.data(), static_cast<rapidjson::SizeType>(m.key.size())),
                  WriteValue(w, value.*(m.ptr))),
                 ...);
            },
            T::JsonMembers());
        w.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this type");
    }
}

// Where a reader is in the text: rendered ("$.items[2].name") only for an error.
struct JsonPath {
    const JsonPath* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
    std::string Render() const;
};

std::string Expected(const JsonPath& path, std::string_view what);

// The bounded parse of platform/base/Json.h, except that each number beyond the double
// range, which that parse refuses, is read as a NaN placeholder (HugeNumbers::AsNaN).
Result<void> ParseForReading(std::string_view text, rapidjson::Document& doc);

inline bool BeyondDoubleRange(const rapidjson::Value& j) {
    return j.IsDouble() && j.GetDouble() != j.GetDouble();
}

std::string TooBig(const JsonPath& path, std::string_view type = "double");

template <class T>
Result<void> ReadValue(const rapidjson::Value& j, T& out, const JsonPath& path) {
    if constexpr (std::is_same_v<T, AnyValue>) {
        rapidjson::StringBuffer buffer;
        JsonWriter w(buffer);
        // The writer stops at a number beyond the double range (its placeholder has no
        // JSON form), which the value may not hold any more than a member may.
        if (!j.Accept(w)) {
            return Error{TooBig(path)};
        }
        out.json.assign(buffer.GetString(), buffer.GetSize());
        return Ok();
    }
    if (j.IsNull()) {
        if constexpr (IsShared<T>::value || IsOptional<T>::value) {
            out = {};
        }
        return Ok();
    }
    if (BeyondDoubleRange(j)) {
        return Error{TooBig(path)};
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.IsBool())
            return Error{Expected(path, "true or false")};
        out = j.GetBool();
    } else if constexpr (std::is_same_v<T, char16_t>) {
        if (!j.IsString())
            return Error{Expected(path, "a one-character string")};
        std::u16string units = utf16::FromUtf8(std::string_view(j.GetString(), j.GetStringLength()));
        if (units.size() != 1)
            return Error{Expected(path, "a one-character string")};
        out = units[0];
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        auto r = ReadValue(j, raw, path);
        if (!r)
            return r;
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        if (!j.IsInt64())
            return Error{Expected(path, "an integer")};
        int64_t v = j.GetInt64();
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            return Error{Expected(path, "an integer in range")};
        }
        out = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.IsUint64())
            return Error{Expected(path, "a non-negative integer")};
        uint64_t v = j.GetUint64();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            return Error{Expected(path, "an integer in range")};
        }
        out = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.IsNumber())
            return Error{Expected(path, "a number")};
        const double value = j.GetDouble();
        if (!std::isfinite(value))
            return Error{TooBig(path)};
        if constexpr (std::is_same_v<T, float>) {
            if (!number::NarrowToFloat(value, out))
                return Error{TooBig(path, "float")};
        } else {
            out = static_cast<T>(value);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.IsString())
            return Error{Expected(path, "a string")};
        out.assign(j.GetString(), j.GetStringLength());
        utf16::MendSurrogates(out);  // a lone surrogate escape reads as U+FFFD
    } else if constexpr (IsShared<T>::value) {
        auto made = std::make_shared<typename T::element_type>();
        auto r = ReadValue(j, *made, path);
        if (!r)
            return r;
        out = std::move(made);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type v{};
        auto r = ReadValue(j, v, path);
        if (!r)
            return r;
        out = std::move(v);
    } else if constexpr (IsVector<T>::value) {
        if (!j.IsArray())
            return Error{Expected(path, "an array")};
        out.clear();
        out.reserve(j.Size());
        for (rapidjson::SizeType i = 0; i < j.Size(); ++i) {
            typename T::value_type e{};
            JsonPath at{&path, {}, i, true};
            auto r = ReadValue(j[i], e, at);
            if (!r)
                return r;
            out.push_back(std::move(e));
        }
    } else if constexpr (IsMap<T>::value) {
        if (!j.IsObject())
            return Error{Expected(path, "an object")};
        out.clear();
        for (auto it = j.MemberBegin(); it != j.MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            utf16::MendSurrogates(key);
            typename T::mapped_type v{};
            JsonPath at{&path, key};
            auto r = ReadValue(it->value, v, at);
            if (!r)
                return r;
            out[std::move(key)] = std::move(v);
        }
    } else if constexpr (Record<T>) {
        if (!j.IsObject())
            return Error{Expected(path, "an object")};
        Result<void> status = Ok();
        std::apply(
            [&](const auto&... m) {
                auto one = [&](const auto& member) {
                    if (!status)
                        return;
                    auto it = j.FindMember(rapidjson::Value(rapidjson::StringRef(
                        member.key.data(), static_cast<rapidjson::SizeType>(member.key.size()))));
                    if (it != j.MemberEnd()) {
                        JsonPath at{&path, member.key};
                        status = ReadValue(it->value, out.*(member.ptr), at);
                    }
                };
                (void)one;
                (one(m), ...);
            },
            T::JsonMembers());
        return status;
    } else if constexpr (!std::is_same_v<T, AnyValue>) {  // AnyValue is read above
        static_assert(sizeof(T) == 0, "no JSON form for this type");
    }
    return Ok();
}

template <class T>
std::string ToJson(const T& value) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    WriteValue(w, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Reads a whole text as a T, with the bounded parse of platform/base/Json.h.
template <class T>
Result<T> FromJson(std::string_view text) {
    rapidjson::Document doc;
    auto parsed = ParseForReading(text, doc);
    if (!parsed)
        return Error{parsed.error()};
    T out{};
    auto r = ReadValue(doc, out, JsonPath{});
    if (!r)
        return Error{r.error()};
    return out;
}

}  // namespace farsail::json
