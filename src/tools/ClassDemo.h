#pragma once
// The fixed templates of the developer tools' generators: the text of one data-class
// property, of a multi-way branch over keys, and the Go file that maps node keys to
// tree paths. Text only; nothing here writes a file.
#include <string>

#include "platform/base/OrderedMap.h"

class ClassDemo {
public:
    // The Go key-map file; the data-tree tool replaces "keyvalue" and "valuekey".
    static const std::string GoStr;

    // The property text of one data-class member: the private storage "_<fieldName>" of
    // `typeName` set to `defauleValue`, then the public accessors (the write accessor
    // returns at once when the new value equals the stored one). Lines end in "\r\n";
    // `EventType`, `keyStr` and `parentIsLst` change nothing in the text.
    static std::string GetSetFun(const std::string& fieldName, const std::string& typeName, int EventType,
                                 const std::string& keyStr, const std::string& defauleValue, const std::string& msc,
                                 bool parentIsLst);
    static std::string GetSetFunStr(const std::string& fieldName, const std::string& typeName, int EventType,
                                    const std::string& keyStr, const std::string& defauleValue,
                                    const std::string& msc, bool parentIsLst);

    // A switch over `inSwitch` with one case per entry of `caseDatas` (key -> value or
    // statement text, in insertion order). With `isHaveReturn` each case returns its value
    // and the default `defaultStr` follows the branch; without, each case runs its
    // statement and leaves the branch.
    static std::string GetSwitchFun(const std::string& inSwitch,
                                    const farsail::OrderedMap<std::string, std::string>& caseDatas,
                                    bool isHaveReturn, const std::string& defaultStr);
};
