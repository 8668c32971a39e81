#pragma once
// The JSON object mapper of the activity configuration records (the Activity classes,
// generated from schema/activity/configs.txt).
//
// Rules:
//   - a configuration is one JSON object, parsed once under the project's depth and size
//     caps; each member whose name equals a field's key exactly (case-sensitive) is read
//     by the field's kind, any other member is skipped whatever its shape; a field whose
//     key is absent keeps the constructor's value; a member named twice keeps the later;
//   - int: an integer within 32 bits; long: within 64 bits; float/double: any number
//     within the type's range (float rounds to the nearest; beyond the range fails);
//     bool: true or false; text: a string; a record: an object; a list: an array; a map:
//     an object whose member names are the keys; award rows: an array of arrays of
//     64-bit integers;
//   - JSON null sets a text, list, map or record field to none (unlike the data tree's
//     mapper, which gives a fresh default); null for a number or a bool fails; a null
//     element of a record list or map is kept as a null record;
//   - the empty text (or white space only) gives the class's defaults.
// Failures name the class and the key and the expected type. Main thread only; pure.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

namespace farsail::activity {

// A text field: nullopt is none.
using Text = std::optional<std::string>;
template <typename T>
using ListOf = std::optional<std::vector<T>>;
template <typename T>
using MapOf = std::optional<farsail::OrderedMap<std::string, T>>;
// Award rows: one inner list per row.
using AwardRows = ListOf<std::vector<std::int64_t>>;

using MemberReader = std::function<Result<void>(std::string_view key, const rapidjson::Value& value)>;

// Reads every member of `object` through `member`; not an object fails.
Result<void> ReadMembers(const rapidjson::Value& object, std::string_view className,
                         const MemberReader& member);
// What a member reader answers for a key the class does not have.
inline Result<void> Skip() {
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, std::int32_t& out, std::string_view key);
Result<void> ReadField(const rapidjson::Value& v, std::int64_t& out, std::string_view key);
Result<void> ReadField(const rapidjson::Value& v, float& out, std::string_view key);
Result<void> ReadField(const rapidjson::Value& v, double& out, std::string_view key);
Result<void> ReadField(const rapidjson::Value& v, bool& out, std::string_view key);
Result<void> ReadField(const rapidjson::Value& v, Text& out, std::string_view key);

Result<void> TypeError(const rapidjson::Value& v, std::string_view key, std::string_view expected);

template <typename R>
Result<void> ReadField(const rapidjson::Value& v, std::shared_ptr<R>& out, std::string_view key) {
    if (v.IsNull()) {
        out.reset();
        return Ok();
    }
    if (!v.IsObject()) {
        return TypeError(v, key, R::kClassName);
    }
    auto record = std::make_shared<R>();
    Result<void> read = record->ReadJson(v);
    if (!read) {
        return read;
    }
    out = std::move(record);
    return Ok();
}

// An element of a list or a map: a number, an inner list or a record.
template <typename T>
Result<void> ReadElement(const rapidjson::Value& v, T& out, std::string_view key) {
    return ReadField(v, out, key);
}
template <typename T>
Result<void> ReadElement(const rapidjson::Value& v, std::vector<T>& out, std::string_view key) {
    if (!v.IsArray()) {
        return TypeError(v, key, "array");
    }
    std::vector<T> items;
    items.reserve(v.Size());
    for (const rapidjson::Value& item : v.GetArray()) {
        T one{};
        Result<void> read = ReadElement(item, one, key);
        if (!read) {
            return read;
        }
        items.push_back(std::move(one));
    }
    out = std::move(items);
    return Ok();
}
template <typename K, typename T>
Result<void> ReadElement(const rapidjson::Value& v, farsail::OrderedMap<K, T>& out, std::string_view key) {
    if (!v.IsObject()) {
        return TypeError(v, key, "object");
    }
    farsail::OrderedMap<K, T> items;
    for (const auto& member : v.GetObject()) {
        T one{};
        Result<void> read = ReadElement(member.value, one, key);
        if (!read) {
            return read;
        }
        items[std::string(member.name.GetString(), member.name.GetStringLength())] = std::move(one);
    }
    out = std::move(items);
    return Ok();
}

// A list or map field: null is none.
template <typename T>
Result<void> ReadField(const rapidjson::Value& v, std::optional<T>& out, std::string_view key) {
    if (v.IsNull()) {
        out.reset();
        return Ok();
    }
    T value{};
    Result<void> read = ReadElement(v, value, key);
    if (!read) {
        return read;
    }
    out = std::move(value);
    return Ok();
}

// A field's state written as the schema writes defaults: a number in decimal, false/true,
// none, empty (an empty list or map), a text in quotes; "filled" and "object" otherwise.
inline std::string Describe(std::int32_t v) {
    return std::to_string(v);
}
inline std::string Describe(std::int64_t v) {
    return std::to_string(v);
}
inline std::string Describe(float v) {
    return v == 0.0f ? "0" : "nonzero";
}
inline std::string Describe(double v) {
    return v == 0.0 ? "0" : "nonzero";
}
inline std::string Describe(bool v) {
    return v ? "true" : "false";
}
inline std::string Describe(const Text& v) {
    return v ? "\"" + *v + "\"" : "none";
}
template <typename R>
std::string Describe(const std::shared_ptr<R>& v) {
    return v ? "object" : "none";
}
template <typename T>
std::string Describe(const std::optional<T>& v) {
    return !v ? "none" : v->empty() ? "empty" : "filled";
}

// Parses `json` under the caps (the empty text or white space: no document).
Result<std::optional<rapidjson::Document>> ParseConfig(std::string_view json);

// A fresh record of R mapped from `json`.
template <typename R>
Result<std::shared_ptr<R>> ReadConfig(std::string_view json) {
    Result<std::optional<rapidjson::Document>> doc = ParseConfig(json);
    if (!doc) {
        return Error{doc.error()};
    }
    auto record = std::make_shared<R>();
    if (doc.value()) {
        Result<void> read = record->ReadJson(*doc.value());
        if (!read) {
            return Error{read.error()};
        }
    }
    return record;
}

}  // namespace farsail::activity
