// TableMgr: the award texts of table cells, read through the toolbox's award reader.
#include <string>

#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "util/toolbox/TranTool.h"

// Empty text and a failed read both give an empty list, but the failure is also logged under
// `what`, so the log names the calling lookup.
std::vector<std::shared_ptr<AwardData>> TableMgr::AwardsOf(std::string_view str, bool checkRank,
                                                           std::string_view what) {
    if (str.empty()) {
        return {};
    }
    farsail::Result<TranTool::Awards> awards = TranTool::ToAward(str, {}, '|', checkRank);
    if (!awards) {
        farsail::engine::Log::Error(std::string(what) + ": " + awards.error());
        return {};
    }
    return std::move(awards).value();
}

// Cuts at the first '|' before parsing, so later items are never read: "a|b" parses "a". Null when
// AwardsOf gives nothing.
std::shared_ptr<AwardData> TableMgr::OneAwardOf(std::string_view str, bool checkRank, std::string_view what) {
    std::vector<std::shared_ptr<AwardData>> awards = AwardsOf(str.substr(0, str.find('|')), checkRank, what);
    return awards.empty() ? nullptr : awards.front();
}
