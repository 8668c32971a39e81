#pragma once
// Small records beside the tables: one award item (AwardData), the code-name
// text table (CodeStrMgr) and a named list of linked heroes (HeroLinkData).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"

// One award item. Shared by reference: lists may hold one record more than
// once, and producers change records in place. No invariants of its own.
class AwardData {
public:
    int32_t id = 0;         // item id; the id's range tells the kind of item
    int64_t num = 0;        // count
    bool isDouble = false;  // shown with the double mark
    bool isSpc = false;     // shown with the special mark
    float odds = 0;         // chance in percent; 0 when none is given
    bool goAution = false;  // goes to the auction
    bool showTime = false;  // time-limited: realTime and endTime apply
    int32_t realTime = 0;   // limit in hours; -1 permanent, -2 limited without a length
    int32_t endTime = 0;    // end of the limit in Unix seconds; 0 and below carry no time

    AwardData() = default;
    AwardData(int32_t _id, int64_t _num, float _odds, bool _goAution)
        : id(_id), num(_num), odds(_odds), goAution(_goAution) {}

    // "<id>_<num>" in decimal; no other field enters the text.
    std::string ToStr() const;
};

// Code name -> index text -> text. Nothing fills it, so every lookup answers ""
// unless something adds entries; the map object is never replaced.
class CodeStrMgr {
public:
    using CodeMap = farsail::OrderedMap<std::string, farsail::OrderedMap<std::string, std::string>>;
    static CodeMap& CodeStr();

    static void Init() {}
    // The text under codename and the decimal text of index; "" when either key is missing.
    static std::string GetCodeStr(const std::string& codename, int32_t index);
    // Both empty the table in place; neither loads anything.
    static void LoadHan();
    static void LoadChinese();
};

// A named list of hero ids.
class HeroLinkData {
public:
    std::vector<int32_t> lindIds;
    std::optional<std::string> name;
    std::optional<std::string> msc;
};
