/*
 * Formats an award as text and looks up code texts in one process-wide map, which both load
 * functions empty.
 */
#include "tables/rows/AwardData.h"

#include "platform/base/NumberFormat.h"

std::string AwardData::ToStr() const {
    return farsail::Format(id) + "_" + farsail::Format(num);
}

CodeStrMgr::CodeMap& CodeStrMgr::CodeStr() {
    static CodeMap table;
    return table;
}

std::string CodeStrMgr::GetCodeStr(const std::string& codename, int32_t index) {
    const CodeMap& table = CodeStr();
    // Searching with find adds no entry on a miss, as operator[] would.
    auto code = table.find(codename);
    if (code == table.end()) {
        return std::string();
    }
    auto text = code->second.find(farsail::Format(index));
    return text == code->second.end() ? std::string() : text->second;
}

void CodeStrMgr::LoadHan() {
    CodeStr().clear();
}

void CodeStrMgr::LoadChinese() {
    CodeStr().clear();
}
