/*
 * Decides whether a feature or a ranking currently spans several servers, and which server id
 * comes first in its area. The answers come from the tree under AllValueData's rootData, read
 * afresh on each call, plus the rank_type table and rankCrossActive for rankings. A ranking query
 * passes through RankIsCross, then CrossFirstServerId, which parses the area text with
 * GetServerIdsNoCut. Whenever a step yields nothing, the first-server queries fall back to the
 * player's own server id, or 0 while the role is not loaded.
 */
#include "features/CrossAreaAccessor.h"

#include "data/AllValueData.h"
#include "platform/base/Limits.h"
#include "platform/engine/Log.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"
#include "util/TextSplit.h"

bool CrossAreaAccessor::IsCross(std::int32_t typ) const {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->All() || !root->All()->Global() || !root->All()->Global()->CrossArea()) {
        return false;
    }
    auto entry = root->All()->Global()->CrossArea()->Find(farsail::Format(typ));
    if (!entry) {
        return false;
    }
    // Compares text lengths, not membership: with own id 10023 the area text needs at least five
    // characters. An empty text therefore never counts as cross.
    return entry->AreaIds().size() >= farsail::Format(root->Our()->Role()->SerId()).size();
}

farsail::Result<bool> CrossAreaAccessor::RankIsCross(std::int32_t rankId) const {
    auto row = TableCache::Instance().rank_typeTable()->Get(rankId);
    if (!row) {
        return farsail::Result<bool>::Fail("rank_type: no row " + farsail::Format(rankId));
    }
    return row->IsCross != 0 && rankCrossActive;
}

std::int32_t CrossAreaAccessor::OwnServerId() const {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Role()) {
        return 0;
    }
    return root->Our()->Role()->SerId();
}

std::int32_t CrossAreaAccessor::CrossFirstServerId(tableMenu::cross_system_type typ) const {
    const std::int32_t kind = static_cast<std::int32_t>(typ);
    if (IsCross(kind)) {
        const auto& root = AllValueData::Instance().rootData;
        // IsCross has just proved every node on this path and the entry itself present, so this
        // walk relies on that call coming first.
        auto entry = root->All()->Global()->CrossArea()->Find(farsail::Format(kind));
        std::vector<std::int32_t> ids = GetServerIdsNoCut(entry->AreaIds());
        if (!ids.empty()) {
            return ids.front();
        }
    }
    return OwnServerId();
}

std::int32_t CrossAreaAccessor::RankCrossFirstServerId(tableMenu::rank_type rankId) const {
    farsail::Result<bool> cross = RankIsCross(static_cast<std::int32_t>(rankId));
    // A rank id without a table row is treated like a ranking that is not cross.
    if (cross.ok() && cross.value()) {
        return CrossFirstServerId(tableMenu::cross_system_type::Rank);
    }
    return OwnServerId();
}

// Ids keep text order and duplicates: "3|10_12" gives 3, 10, 11, 12. Groups that don't parse or
// have more than two parts add nothing.
std::vector<std::int32_t> CrossAreaAccessor::GetServerIdsNoCut(std::string_view text) {
    std::vector<std::int32_t> ids;
    if (text.empty()) {
        return ids;
    }
    for (std::string_view group : farsail::text::Split(text, u'|')) {
        std::vector<std::string_view> ends = farsail::text::Split(group, u'_');
        if (ends.size() == 1) {
            if (auto id = farsail::ParseInt32(ends[0])) {
                ids.push_back(*id);
            }
        } else if (ends.size() == 2) {
            auto first = farsail::ParseInt32(ends[0]);
            auto last = farsail::ParseInt32(ends[1]);
            if (first && last) {
                // The text comes from the server: a range past the cap would take the memory it names.
                const std::int64_t span = std::int64_t{*last} - *first + 1;
                // Testing span > 0 first keeps a reversed range such as 12_10 (span -1) from
                // becoming huge in the unsigned cast.
                if (span > 0 && static_cast<std::uint64_t>(span) + ids.size() > farsail::limits::kMaxAreaServerIds) {
                    farsail::engine::Log::Error("cross-server area: range " + std::string(group) + " names more than " +
                                                farsail::Format(farsail::limits::kMaxAreaServerIds) +
                                                " servers, skipped");
                    continue;
                }
                // The 64-bit counter can step past the largest 32-bit id, so the loop ends there
                // too.
                for (std::int64_t id = *first; id <= *last; ++id) {
                    ids.push_back(static_cast<std::int32_t>(id));
                }
            }
        }
    }
    return ids;
}

std::vector<std::int32_t> CrossAreaAccessor::GetServerIds(std::string_view text) {
    std::vector<std::int32_t> ids = GetServerIdsNoCut(text);
    for (std::int32_t& id : ids) {
        // Keeps the last four decimal digits, so 10023 and 20023 both become 23.
        id %= 10000;
    }
    return ids;
}
