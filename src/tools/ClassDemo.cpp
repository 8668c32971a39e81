#include "tools/ClassDemo.h"

#include "platform/base/TextSplit.h"

namespace {

// The property template; its placeholders are replaced in this order.
constexpr const char* kProperty =
    "TYPENAME _FIELDNAME = DEFAULTVALUE;\r\n"
    "        public: TYPENAME FIELDNAME() const  //MSCTEXT\r\n"
    "            {\r\n"
    "                return _FIELDNAME;\r\n"
    "            }\r\n"
    "            void FIELDNAME(TYPENAME value)\r\n"
    "            {\r\n"
    "                if (value == _FIELDNAME) return;\r\n"
    "                _FIELDNAME = value;\r\n"
    "            }\r\n"
    "\t    private:";

}  // namespace

const std::string ClassDemo::GoStr =
    "package iproto\r\n\r\ntype ClientData struct {\r\n\tCode string\r\n\tKey  string\r\n\tData interface{}\r\n}"
    "\r\n\r\n\r\n\r\nconst (\r\nkeyvalue\r\n)\r\nvar (\r\n\tIProtoMap = map[string]string{\r\nvaluekey\r\n\t}\r\n)";

std::string ClassDemo::GetSetFun(const std::string& fieldName, const std::string& typeName, int EventType,
                                 const std::string& keyStr, const std::string& defauleValue, const std::string& msc,
                                 bool parentIsLst) {
    return GetSetFunStr(fieldName, typeName, EventType, keyStr, defauleValue, msc, parentIsLst);
}

std::string ClassDemo::GetSetFunStr(const std::string& fieldName, const std::string& typeName, int,
                                    const std::string&, const std::string& defauleValue, const std::string& msc,
                                    bool) {
    std::string text = farsail::text::ReplaceAll(kProperty, "FIELDNAME", fieldName);
    text = farsail::text::ReplaceAll(text, "TYPENAME", typeName);
    text = farsail::text::ReplaceAll(text, "DEFAULTVALUE", defauleValue);
    return farsail::text::ReplaceAll(text, "MSCTEXT", msc);
}

std::string ClassDemo::GetSwitchFun(const std::string& inSwitch,
                                    const farsail::OrderedMap<std::string, std::string>& caseDatas,
                                    bool isHaveReturn, const std::string& defaultStr) {
    std::string cases;
    for (const auto& [key, value] : caseDatas) {
        if (!cases.empty()) {
            cases += "\n        ";
        }
        cases += isHaveReturn ? "case " + key + ": return " + value + ";" : "case " + key + ": " + value + "; break;";
    }
    std::string text = "        switch (" + inSwitch + ")\r\n        {\r\n        " + cases + "\r\n        }\r\n";
    if (isHaveReturn) {
        text += "        return " + defaultStr + ";\r\n";
    }
    return text;
}
