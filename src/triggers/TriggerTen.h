#pragma once
// TriggerTen: one parameter of a story or skill graph node: the editor caption, the
// type word ("float", "int", "string", "str", "bool", "enmu", "bytes", "vector3",
// "vector2", "curve") and the value in the field that the type word names. The
// vectors exist only for their own types; texts, options and bytes may be absent.
// Option lists are shared by the parameters made from one default.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "util/MathTool.h"

namespace farsail::asset {
class Writer;
class Node;
}  // namespace farsail::asset

class TriggerTen {
public:
    using Options = std::shared_ptr<std::vector<std::string>>;

    TriggerTen() = default;
    // Also makes a zero vector for "vector3" and "vector2".
    TriggerTen(std::string _chinese, std::string _typeName, bool _boolValue, float _floatValue,
               std::optional<std::string> _stringValue);
    // An option parameter; an empty default chooses the first option.
    TriggerTen(std::string _chinese, std::string _typeName, Options _strs, const std::string& defaultValue);
    TriggerTen(std::string _chinese, std::string _typeName, int32_t _intValue);

    std::string chinese;
    std::optional<std::string> stringValue;
    bool boolValue = false;
    float floatValue = 0;
    std::optional<Vector3Asset> vecValue;
    std::optional<Vector2Asset> vecValue2;
    std::string typeName;
    int32_t intValue = 0;
    Options strs;
    std::optional<std::vector<uint8_t>> bytes;

    // A new parameter with this one's caption, type and values (vectors included), the
    // same option list object and copied bytes.
    std::shared_ptr<TriggerTen> Copy() const;
    // Length of the text plus the lengths of the option texts (UTF-16 units).
    int32_t Len() const;
    // stringValue, or the empty text when absent.
    const std::string& Text() const;

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};

// A node's parameters by key, in stored order; defaults added by a kind are shared.
using TriggerValues = farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>>;
