#pragma once
// TypeMgr: the developer tools' look-up of the program's own classes by name. The classes it
// knows are the configuration-table row classes (tables/rows/RowTypes.gen.h, generated from
// the table schema with the row classes themselves): full name "Table.<table>", short name
// "<table>", public fields the table's columns in cell order, each with its type word (int,
// long, float or string); a translated column is the public field that stores it, `_<column>`
// (its translating accessor is no field). An unknown name gives nothing, an empty list or an
// empty map, never an error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"

namespace farsail::tables {
struct RowTypeInfo;
}

class TypeMgr {
public:
    // The class of that full name, else the first class of that short name; null when none.
    static const farsail::tables::RowTypeInfo* GetTypeByStr(std::string_view typeName);
    // The public field names of the class of that full name, in declaration order.
    static std::vector<std::string> GetTypeFieldNames(std::string_view typeName);
    // Each public field of the class of that full name to the short name of its type.
    static farsail::OrderedMap<std::string, std::string> GetTypeFieldNamesAndTypes(std::string_view typeName);
    // Logs the description of every described property of the class; the row classes carry
    // no descriptions, so nothing is logged for them. `callback` is never called.
    static void GetTypeDes(std::string_view typeName, const std::function<void()>& callback);
};
