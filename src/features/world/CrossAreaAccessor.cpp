/*
 * Works out which servers share a cross-server area with the player for a given system, and falls
 * back to the player's own server where there is none. CrossText is the gate: it reads the area
 * text from the data tree and gives null when no usable area exists. The list and first-id queries
 * pass that text to Area, which parses it through ParseAreaIds and keeps the outcome in m_parsed.
 * That cache is keyed by the text itself, so an area changed by the server is simply a new key.
 * Rank queries consult the rank_type table before using the area of the Rank system.
 */
#include "features/world/CrossAreaAccessor.h"

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace {

// Distinct area texts kept parsed: the three kinds and a few activity texts.
constexpr size_t kKeptAreaTexts = 16;

}  // namespace

const std::string* CrossAreaAccessor::CrossText(std::int32_t typ) const {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->All() || !root->All()->Global() || !root->All()->Global()->CrossArea()) {
        return nullptr;
    }
    // The tree keeps the entry alive; the text is read before the next tree change.
    auto entry = root->All()->Global()->CrossArea()->Find(farsail::Format(typ));
    if (!entry) {
        return nullptr;
    }
    const std::string& text = entry->AreaIds();
    // A text shorter than the player's own server id cannot contain that id, so it counts as no
    // area. For server 10023 a text of four characters is refused, and an empty text is refused
    // for every server.
    if (text.size() < farsail::Format(root->Our()->Role()->SerId()).size()) {
        return nullptr;
    }
    return &text;
}

bool CrossAreaAccessor::IsCross(std::int32_t typ) const {
    return CrossText(typ) != nullptr;
}

// A missing row is a failure and not a plain false, so a caller can report the table error. The
// rank's own flag and an existing Rank area are both needed for true.
farsail::Result<bool> CrossAreaAccessor::RankIsCross(std::int32_t rankId) const {
    auto row = TableCache::Instance().rank_typeTable()->Get(rankId);
    if (!row) {
        return farsail::Result<bool>::Fail("rank_type: no row " + farsail::Format(rankId));
    }
    return row->IsCross != 0 && IsCross(static_cast<std::int32_t>(tableMenu::cross_system_type::Rank));
}

std::int32_t CrossAreaAccessor::OwnServerId() const {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Role()) {
        return 0;
    }
    return root->Our()->Role()->SerId();
}

std::vector<std::int32_t> CrossAreaAccessor::CrossIds(tableMenu::cross_system_type typ) {
    if (const std::string* text = CrossText(static_cast<std::int32_t>(typ))) {
        return Area(*text).noCut;
    }
    return {OwnServerId()};
}

std::vector<std::int32_t> CrossAreaAccessor::RankCrossIds(tableMenu::rank_type rankId) {
    farsail::Result<bool> cross = RankIsCross(static_cast<std::int32_t>(rankId));
    if (!cross.ok()) {
        farsail::engine::Log::Error("CrossAreaAccessor.RankCrossIds: " + cross.error());
    } else if (cross.value()) {
        return CrossIds(tableMenu::cross_system_type::Rank);
    }
    return {OwnServerId()};
}

std::int32_t CrossAreaAccessor::CrossFirstServerId(tableMenu::cross_system_type typ) {
    if (const std::string* text = CrossText(static_cast<std::int32_t>(typ))) {
        const Parsed& ids = Area(*text);
        // When every group of the text was left out, the parsed list is empty; this test keeps
        // front() off an empty vector and lets the own server answer.
        if (!ids.noCut.empty()) {
            return ids.noCut.front();
        }
    }
    return OwnServerId();
}

std::int32_t CrossAreaAccessor::RankCrossFirstServerId(tableMenu::rank_type rankId) {
    farsail::Result<bool> cross = RankIsCross(static_cast<std::int32_t>(rankId));
    if (cross.ok() && cross.value()) {
        return CrossFirstServerId(tableMenu::cross_system_type::Rank);
    }
    return OwnServerId();
}

// Gives the raw text without the length test of CrossText, so it can be non-empty for a type that
// IsCross denies.
std::string CrossAreaAccessor::CrossIdStr(tableMenu::cross_system_type typ) const {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->All() || !root->All()->Global() || !root->All()->Global()->CrossArea()) {
        return {};
    }
    auto entry = root->All()->Global()->CrossArea()->Find(farsail::Format(static_cast<std::int32_t>(typ)));
    return entry ? entry->AreaIds() : std::string();
}

std::vector<std::int32_t> CrossAreaAccessor::GetServerIdsNoCut(std::string_view text) {
    return Area(text).noCut;
}

std::vector<std::int32_t> CrossAreaAccessor::GetServerIds(std::string_view text) {
    return Area(text).cut;
}

// The reference points into m_parsed, and a later call may clear that map, so callers copy what
// they need before asking for another text.
const CrossAreaAccessor::Parsed& CrossAreaAccessor::Area(std::string_view text) {
    if (auto found = m_parsed.find(std::string(text)); found != m_parsed.end()) {
        return found->second;
    }
    // Dropping everything at the limit keeps the map bounded and costs no more than parsing the
    // live texts again.
    if (m_parsed.size() >= kKeptAreaTexts) {
        m_parsed.clear();
    }
    Parsed parsed;
    parsed.noCut = ParseAreaIds(text);
    parsed.cut.reserve(parsed.noCut.size());
    for (std::int32_t id : parsed.noCut) {
        // Keeps the last four decimal digits: 10023 becomes 23. Both lists have the same order and
        // length, so an index means the same server in each.
        parsed.cut.push_back(id % 10000);
    }
    return m_parsed.emplace(std::string(text), std::move(parsed)).first->second;
}

// Groups are separated by '|' and a range "a_b" includes both ends: "1_3|7" gives 1, 2, 3, 7.
// Order and duplicates are kept, and a bad group is logged and skipped without losing the others.
std::vector<std::int32_t> CrossAreaAccessor::ParseAreaIds(std::string_view text) {
    std::vector<std::int32_t> ids;
    if (text.empty()) {
        return ids;
    }
    auto bad = [&](std::string_view group, const std::string& why) {
        farsail::engine::Log::Error("cross-server area: group \"" + std::string(group) + "\" of \"" +
                                    std::string(text) + "\" " + why + ", left out");
    };
    for (std::string_view group : farsail::text::Split(text, u'|')) {
        std::vector<std::string_view> ends = farsail::text::Split(group, u'_');
        if (group.empty() || ends.size() > 2) {
            bad(group, "is not one server id or a range of two");
            continue;
        }
        auto first = farsail::ParseInt32(ends[0]);
        auto last = ends.size() == 2 ? farsail::ParseInt32(ends[1]) : first;
        if (!first || !last) {
            bad(group, "is not numeric");
            continue;
        }
        if (ends.size() == 1) {
            if (ids.size() >= farsail::limits::kMaxAreaServerIds) {
                bad(group, "goes past " + farsail::Format(farsail::limits::kMaxAreaServerIds) + " servers");
                continue;
            }
            ids.push_back(*first);
            continue;
        }
        // The text comes from the server: a range past the cap would take the memory it names.
        const std::int64_t span = std::int64_t{*last} - *first + 1;
        // The sign is tested before the unsigned cast, which would turn a negative span into a
        // huge one. A reversed range such as "5_3" has span -1, passes here and adds nothing in
        // the loop.
        if (span > 0 && static_cast<std::uint64_t>(span) + ids.size() > farsail::limits::kMaxAreaServerIds) {
            bad(group, "names more than " + farsail::Format(farsail::limits::kMaxAreaServerIds) + " servers");
            continue;
        }
        // The 64-bit counter can step past the largest 32-bit id, so a range ending there still
        // terminates.
        for (std::int64_t id = *first; id <= *last; ++id) {
            ids.push_back(static_cast<std::int32_t>(id));
        }
    }
    return ids;
}
