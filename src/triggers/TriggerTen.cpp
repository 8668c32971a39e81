/*
 * Builds, copies and stores one typed parameter value. The constructors fill the field that suits
 * the type, and Copy goes through the first of them before carrying over what it does not take.
 * PackAsset and UnpackAsset use the same ten positions, with nil for an absent text, vector,
 * option list or byte block, so absent and empty stay distinct in the stored form.
 */
#include "triggers/TriggerTen.h"

#include "platform/base/AssetCodec.h"
#include "platform/base/Utf16.h"
#include "triggers/StoredParts.h"

TriggerTen::TriggerTen(std::string _chinese, std::string _typeName, bool _boolValue, float _floatValue,
                       std::optional<std::string> _stringValue)
    : chinese(std::move(_chinese)),
      stringValue(std::move(_stringValue)),
      boolValue(_boolValue),
      floatValue(_floatValue),
      typeName(std::move(_typeName)) {
    if (typeName == "vector3") {
        vecValue.emplace();
    } else if (typeName == "vector2") {
        vecValue2.emplace();
    }
}

TriggerTen::TriggerTen(std::string _chinese, std::string _typeName, Options _strs,
                       const std::string& defaultValue)
    : chinese(std::move(_chinese)), typeName(std::move(_typeName)), strs(std::move(_strs)) {
    // With options "a" and "b", an empty default gives "a", while a default "c" is taken as it is,
    // without a check against the list. With no options an empty default is stored as a present
    // but empty text.
    if (defaultValue.empty() && strs && !strs->empty()) {
        stringValue = strs->front();
    } else {
        stringValue = defaultValue;
    }
}

TriggerTen::TriggerTen(std::string _chinese, std::string _typeName, int32_t _intValue)
    : chinese(std::move(_chinese)), typeName(std::move(_typeName)), intValue(_intValue) {}

std::shared_ptr<TriggerTen> TriggerTen::Copy() const {
    auto copy = std::make_shared<TriggerTen>(chinese, typeName, boolValue, floatValue, stringValue);
    copy->intValue = intValue;
    // Both parameters now point to one list, so an option added through either shows in both.
    copy->strs = strs;
    copy->bytes = bytes;
    // A vector parameter keeps its value (the constructor made a zero one).
    if (vecValue) {
        // The test keeps the constructor's zero vector when a "vector3" source has no vector of
        // its own.
        copy->vecValue = vecValue;
    }
    if (vecValue2) {
        copy->vecValue2 = vecValue2;
    }
    return copy;
}

int32_t TriggerTen::Len() const {
    size_t len = stringValue ? farsail::utf16::Length(*stringValue) : 0;
    if (strs) {
        // Option texts add to the chosen text: "ab" with the options "ab" and "cde" gives 2 + 2 +
        // 3 = 7.
        for (const std::string& option : *strs) {
            len += farsail::utf16::Length(option);
        }
    }
    return static_cast<int32_t>(len);
}

const std::string& TriggerTen::Text() const {
    // The static text outlives the call, which lets the method return a reference even when
    // stringValue is absent.
    static const std::string kEmpty;
    return stringValue ? *stringValue : kEmpty;
}

namespace {

// Must equal the number of values PackAsset writes and match the indices 0 to 9 in UnpackAsset.
constexpr size_t kFieldCount = 10;

}  // namespace

void TriggerTen::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kFieldCount);
    w.Str(chinese);
    if (stringValue) {
        w.Str(*stringValue);
    } else {
        w.Nil();
    }
    w.Bool(boolValue);
    w.Float(floatValue);
    farsail::asset::PackOrNil(w, vecValue);
    farsail::asset::PackOrNil(w, vecValue2);
    w.Str(typeName);
    w.Int(intValue);
    if (strs) {
        w.Array(strs->size());
        for (const std::string& option : *strs) {
            w.Str(option);
        }
    } else {
        w.Nil();
    }
    if (bytes) {
        w.Bin(*bytes);
    } else {
        w.Nil();
    }
}

void TriggerTen::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kFieldCount);
    chinese = n.Field(0, "chinese").Str();
    farsail::asset::Node text = n.Field(1, "stringValue");
    stringValue = text.IsNil() ? std::nullopt : std::optional<std::string>(text.Str());
    boolValue = n.Field(2, "boolValue").Bool();
    floatValue = n.Field(3, "floatValue").Float();
    vecValue = farsail::asset::UnpackOptional<Vector3Asset>(n.Field(4, "vecValue"));
    vecValue2 = farsail::asset::UnpackOptional<Vector2Asset>(n.Field(5, "vecValue2"));
    typeName = n.Field(6, "typeName").Str();
    intValue = n.Field(7, "intValue").Int32();
    farsail::asset::Node options = n.Field(8, "strs");
    // Cleared first so that a nil field removes a list left from before. A stored list becomes a
    // new object, so sharing between parameters does not survive loading.
    strs.reset();
    if (!options.IsNil()) {
        strs = std::make_shared<std::vector<std::string>>();
        for (size_t i = 0, size = options.ArraySize(); i < size; ++i) {
            strs->push_back(options.At(i).Str());
        }
    }
    farsail::asset::Node raw = n.Field(9, "bytes");
    bytes = raw.IsNil() ? std::nullopt : std::optional<std::vector<uint8_t>>(raw.Bin());
}
