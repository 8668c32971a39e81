/*
 * Turns activity configuration text into typed field values, refusing a value of the wrong kind
 * instead of converting it. ParseConfig produces the document, ReadMembers walks an object and
 * hands each member to a callback, and the ReadField overloads turn one value into one field.
 * Failures travel back as Error results, gaining a prefix on the way, and no state is kept between
 * calls.
 */
#include "features/activity/ActivityJson.h"

#include <cmath>

#include "platform/base/Json.h"
#include "platform/base/NumberDigits.h"

namespace farsail::activity {

namespace {

// Names the kind of value found, for error texts. RapidJSON has separate types for false and true,
// which are both reported as "bool".
std::string_view JsonType(const rapidjson::Value& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "bool";
        case rapidjson::kObjectType:
            return "object";
        case rapidjson::kArrayType:
            return "array";
        case rapidjson::kStringType:
            return "string";
        case rapidjson::kNumberType:
            return "number";
    }
    return "value";
}

}  // namespace

// A string under key RankId read as an int gives "member 'RankId' holds a string where int is
// expected". An integer that is too large is still reported as a number.
Result<void> TypeError(const rapidjson::Value& v, std::string_view key, std::string_view expected) {
    return Error{"activity configuration: member '" + std::string(key) + "' holds a " +
                 std::string(JsonType(v)) + " where " + std::string(expected) + " is expected"};
}

Result<void> ReadMembers(const rapidjson::Value& object, std::string_view className,
                         const MemberReader& member) {
    if (!object.IsObject()) {
        return TypeError(object, className, std::string(className) + " (an object)");
    }
    // Members are read in document order, which is why a repeated name ends with its later value.
    // The first failure stops the walk, and fields read before it keep their new values.
    for (const auto& m : object.GetObject()) {
        Result<void> read = member(std::string_view(m.name.GetString(), m.name.GetStringLength()), m.value);
        if (!read) {
            // Each enclosing object adds its class name in front, so a nested failure reads as a
            // path from the outer class inwards.
            return Error{std::string(className) + ": " + read.error()};
        }
    }
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, std::int32_t& out, std::string_view key) {
    // IsInt looks at how the number was parsed: 2147483647 passes, while 2147483648 and 5.0 are
    // refused.
    if (!v.IsInt()) {
        return TypeError(v, key, "int");
    }
    out = v.GetInt();
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, std::int64_t& out, std::string_view key) {
    if (!v.IsInt64()) {
        return TypeError(v, key, "long");
    }
    out = v.GetInt64();
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, float& out, std::string_view key) {
    if (!v.IsNumber()) {
        return TypeError(v, key, "float");
    }
    // A number rounding to the largest float ("3.40282347E+38", as the writer gives it) is
    // that float; one rounding past it is refused.
    if (!number::NarrowToFloat(v.GetDouble(), out)) {
        return TypeError(v, key, "float (within its range)");
    }
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, double& out, std::string_view key) {
    if (!v.IsNumber()) {
        return TypeError(v, key, "double");
    }
    const double d = v.GetDouble();
    if (!std::isfinite(d)) {
        return TypeError(v, key, "double (within its range)");
    }
    out = d;
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, bool& out, std::string_view key) {
    if (!v.IsBool()) {
        return TypeError(v, key, "bool");
    }
    out = v.GetBool();
    return Ok();
}

Result<void> ReadField(const rapidjson::Value& v, Text& out, std::string_view key) {
    if (v.IsNull()) {
        out.reset();
        return Ok();
    }
    if (!v.IsString()) {
        return TypeError(v, key, "string");
    }
    // The explicit length keeps any NUL character inside the text, which a plain C string copy
    // would cut at.
    out = std::string(v.GetString(), v.GetStringLength());
    return Ok();
}

Result<std::optional<rapidjson::Document>> ParseConfig(std::string_view json) {
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        // This is a success holding no document, distinct from an error; ReadConfig then leaves
        // the record as constructed.
        return std::optional<rapidjson::Document>();
    }
    // A rapidjson Document cannot be copied, so it is built inside the optional and parsed in
    // place.
    std::optional<rapidjson::Document> doc(std::in_place);
    Result<void> parsed = ParseJsonObject(json, *doc, limits::kMaxJsonDepth, limits::kMaxActivityConfigBytes);
    if (!parsed) {
        return Error{"activity configuration: " + parsed.error()};
    }
    return doc;
}

}  // namespace farsail::activity
