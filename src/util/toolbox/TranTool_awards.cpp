// [awards] The reader of award strings and their display text.
#include "util/toolbox/TranTool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/TextSplit.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIToolMain.h"

namespace {

using farsail::Error;
using farsail::Result;
// Wide enough for a 64-bit count times a summed 64-bit percent.
__extension__ using Wide = __int128;

// Puts the offending text in quotation marks inside error messages, so that its exact start and
// end, and an empty text, can be seen.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Whether a count worked out wide still fits a record's 64-bit count.
bool FitsCount(Wide count) {
    return count >= INT64_MIN && count <= INT64_MAX;
}

// The refusal of a count of item `id` past the 64-bit range; `source` names the text.
Error CountOutOfRange(const std::string& source, int32_t id) {
    return Error{source + ": the count of item " + farsail::Format(id) + " leaves the 64-bit range"};
}

// Turns one field into a number with the invariant format, so the result does not depend on local
// number settings. `i` and `item` serve only the error message; `parse` must be the parser that
// returns T.
template <typename T>
Result<T> Field(std::string_view field, size_t i, std::string_view item,
                farsail::ParseResult<T> (*parse)(std::string_view, const farsail::NumberFormat&)) {
    farsail::ParseResult<T> parsed = parse(field, farsail::NumberFormat::Invariant());
    if (!parsed) {
        return Error{"award " + Quoted(item) + ": field " + std::to_string(i) + " is not a number"};
    }
    return parsed.value;
}

// Form for a ready-made field list. It indexes without a check, so the caller must first make sure
// that the list has more than `i` fields.
template <typename T>
Result<T> Field(const std::vector<std::string_view>& fields, size_t i, std::string_view item,
                farsail::ParseResult<T> (*parse)(std::string_view, const farsail::NumberFormat&)) {
    return Field<T>(fields[i], i, item, parse);
}

// The fields an award item reads (0 .. 8) and how many the item has, without a list.
struct ItemFields {
    static constexpr size_t kRead = 9;
    std::array<std::string_view, kRead> at;
    size_t count = 0;

    // Every piece is counted, but only the first nine are stored, so `count` can exceed the array.
    // "101_5" gives count 2 with "101" and "5". The stored views point into `item`, whose text
    // must outlive this object.
    explicit ItemFields(std::string_view item) {
        farsail::text::ForEachPiece(item, "_", [this](std::string_view piece) {
            if (count < kRead) {
                at[count] = piece;
            }
            ++count;
        });
    }
};

// One item; `timeKind` tells whether its count named a time kind.
Result<std::shared_ptr<AwardData>> ReadItem(std::string_view str, bool CheckRank, bool& timeKind) {
    timeKind = false;
    // Empty text is a success that carries a null record, not an error. ReadList skips empty
    // pieces before it gets here, so the records it passes on are not null.
    if (str.empty()) {
        return std::shared_ptr<AwardData>();
    }
    // Only the text before the first '|' counts: "101_5|102_3" is read as "101_5". This holds even
    // when a list is split by another character.
    const std::string_view item = str.substr(0, str.find('|'));
    const ItemFields f(item);
    if (f.count < 2) {
        return Error{"award " + Quoted(item) + " has fewer than two fields"};
    }
    auto award = std::make_shared<AwardData>();
    Result<int32_t> id = Field<int32_t>(f.at[0], 0, item, farsail::ParseInt32);
    if (!id) {
        return Error{id.error()};
    }
    award->id = *id;
    Result<int64_t> count = Field<int64_t>(f.at[1], 1, item, farsail::ParseInt64);
    if (!count) {
        return Error{count.error()};
    }
    // A negative count is not an amount but the key of a time kind: -3 looks up row 3 of
    // effective_time_type, and the record becomes one timed piece. A key too large for 32 bits is
    // not cast but gets the same error as a missing row.
    if (*count < 0) {
        const int64_t kind = -*count;
        auto row = kind <= INT32_MAX
                       ? TableCache::Instance().effective_time_typeTable()->Get(static_cast<int32_t>(kind))
                       : nullptr;
        if (!row) {
            return Error{"award " + Quoted(item) + ": effective_time_type has no row " +
                         std::to_string(kind)};
        }
        timeKind = true;
        award->showTime = true;
        award->num = 1;
        award->realTime = row->RealTime;
        award->endTime = row->IsTicket != 0 ? -1 : 0;
    } else {
        award->num = *count;
    }
    // Caps the number of fields at what was stored; without it, a longer item would make the loop
    // below run past both arrays.
    const size_t n = std::min(f.count, ItemFields::kRead);
    if (n >= 3) {
        Result<float> odds = Field<float>(f.at[2], 2, item, farsail::ParseFloat);
        if (!odds) {
            return Error{odds.error()};
        }
        award->odds = *odds;
    }
    std::array<int32_t, ItemFields::kRead> flag{};  // fields 3 .. 8 as integers
    // Every field present from 3 to 8 must be a number, even one whose value is not used later; a
    // single bad one fails the whole item.
    for (size_t i = 3; i < n; ++i) {
        Result<int32_t> value = Field<int32_t>(f.at[i], i, item, farsail::ParseInt32);
        if (!value) {
            return Error{value.error()};
        }
        flag[i] = *value;
    }
    if (n >= 4) {
        award->goAution = flag[3] == 1;
    }
    // Fields 4 to 6 give a time directly, but only if the count has not already set one.
    // "101_5_0_0_1_3600_0" yields five pieces with realTime 3600 and endTime 0.
    if (n >= 7 && !award->showTime && flag[4] == 1) {
        award->showTime = true;
        award->realTime = flag[5];
        award->endTime = flag[6];
    }
    if (n >= 8) {
        award->isDouble = flag[7] == 1;
    }
    if (n >= 9) {
        award->isSpc = flag[8] == 1;
    }
    // With CheckRank, field 4 is also a key into rand_prop. A row whose Modify is not zero
    // replaces the id and sets the count to 1; otherwise the record stays as read. This comes
    // last, so it overrides the count taken from field 1.
    if (CheckRank && n >= 5) {
        auto rank = TableCache::Instance().rand_propTable()->Get(flag[4]);
        if (rank && rank->Modify != 0) {
            award->id = rank->id;
            award->num = 1;
        }
    }
    return award;
}

// Reads every non-empty piece of `str` separated by `split`; `each(award, timeKind)`
// takes the records in text order, and the first failure, of a piece or of `each`, ends
// the reading.
template <typename Each>
Result<void> ReadList(std::string_view str, char split, bool CheckRank, Each each) {
    if (str.empty()) {
        return {};
    }
    std::optional<Error> failed;
    // The separator is a single character without a terminating zero, hence the explicit length of
    // 1 for the view.
    const char separator[1] = {split};
    farsail::text::ForEachPiece(str, std::string_view(separator, 1), [&](std::string_view piece) {
        // ForEachPiece keeps delivering pieces after a failure, so this test skips the rest and
        // keeps the first error from being overwritten.
        if (piece.empty() || failed) {
            return;
        }
        bool timeKind = false;
        Result<std::shared_ptr<AwardData>> award = ReadItem(piece, CheckRank, timeKind);
        if (!award) {
            failed = award.failure();
            return;
        }
        if (Result<void> taken = each(std::move(award).value(), timeKind); !taken) {
            failed = taken.failure();
        }
    });
    if (failed) {
        return std::move(*failed);
    }
    return {};
}

}  // namespace

// Callers must check the pointer as well as the result: empty text succeeds with a null record.
Result<std::shared_ptr<AwardData>> TranTool::ToOneAward(std::string_view str, bool CheckRank) {
    bool timeKind = false;
    return ReadItem(str, CheckRank, timeKind);
}

// Reads all records first and applies the bonus afterwards, so a malformed list is reported before
// `perStr` is looked at. Equal ids remain separate records; ToRemovalAward is the form that merges
// them.
Result<TranTool::Awards> TranTool::ToAward(std::string_view str, std::string_view perStr, char split,
                                           bool CheckRank) {
    Awards awards;
    Result<void> read = ReadList(str, split, CheckRank, [&awards](std::shared_ptr<AwardData> award, bool) {
        awards.push_back(std::move(award));
        return farsail::Ok();
    });
    if (!read) {
        return Error{read.failure()};
    }
    return ToAward(std::move(awards), perStr);
}

// Raises counts by percentages written as "id_percent|id_percent". The vector is a copy but its
// records are shared, so on success the caller's own records change too. Fields after the second
// are ignored.
Result<TranTool::Awards> TranTool::ToAward(Awards awards, std::string_view perStr) {
    if (perStr.empty()) {
        return awards;
    }
    std::unordered_map<int32_t, int64_t> percents;
    for (std::string_view item : farsail::text::Split(perStr, u'|')) {
        const size_t cut = item.find('_');
        if (cut == std::string_view::npos) {
            return Error{"bonus " + Quoted(item) + " has fewer than two fields"};
        }
        const std::string_view second = item.substr(cut + 1);
        Result<int32_t> id = Field<int32_t>(item.substr(0, cut), 0, item, farsail::ParseInt32);
        Result<int32_t> percent =
            Field<int32_t>(second.substr(0, second.find('_')), 1, item, farsail::ParseInt32);
        if (!id || !percent) {
            return Error{"bonus " + Quoted(item) + " is not two numbers"};
        }
        // Percentages for the same id add up: "101_20|101_30" gives 50. The sum is kept in 64
        // bits, although each single value is read as 32.
        percents[*id] += *percent;
    }
    // Every new count first, so a count that leaves the 64-bit range changes no record.
    std::vector<int64_t> counts(awards.size());
    for (size_t i = 0; i < awards.size(); ++i) {
        // Each new count is worked out from the count before any write, so a record that appears
        // twice in the list still receives the bonus only once.
        counts[i] = awards[i]->num;
        auto it = percents.find(awards[i]->id);
        if (it == percents.end()) {
            continue;
        }
        // Multiplies before dividing, so the fraction is lost only at the end, and rounds toward
        // zero: 5 pieces with 50 percent give 5 * 150 / 100 = 7. The wide type keeps the product
        // from overflowing before the range check.
        const Wide scaled = static_cast<Wide>(awards[i]->num) * (100 + static_cast<Wide>(it->second)) / 100;
        if (!FitsCount(scaled)) {
            return CountOutOfRange("bonus " + Quoted(perStr), awards[i]->id);
        }
        counts[i] = static_cast<int64_t>(scaled);
    }
    for (size_t i = 0; i < awards.size(); ++i) {
        awards[i]->num = counts[i];
    }
    return awards;
}

std::string TranTool::ToAwardStrs(const Awards& awards) {
    std::string out;
    for (const std::shared_ptr<AwardData>& award : awards) {
        out += UIToolMain::GetIconName(award->id, -3) + "*" + farsail::Format(award->num) + ",";
    }
    // Each record adds a trailing comma, so the last one is removed. An empty list skips this,
    // since pop_back on an empty string is undefined.
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

namespace {

// Ids in these two ranges, both ends included, are never merged: two awards of id 330000 stay two
// records, each with its own count.
bool KeptPerPiece(int32_t id) {
    return (id >= 330000 && id <= 349999) || (id >= 470000 && id <= 479999);
}

// The merge shared by both forms, record by record. Records read from a negative count
// (`timeKind`) are appended as read. A record that is not merged is appended as a new
// record of its id, count, odds and auction flag only, so a time given through field 4
// and the double and special flags are dropped. A record whose id first appeared as a
// time kind is appended with all its fields, as a copy. Nothing of the caller's ever
// lands in the result. The first record of each id is found through an index instead
// of a search of the result. A sum past the 64-bit range is refused (Add gives false and
// changes nothing) or, with KeepApart, leaves the record unmerged.
class Merger {
public:
    enum class OnOverflow { Refuse, KeepApart };
    // `expected` only reserves space so that the vector and the index need not regrow; a wrong
    // estimate costs time, not correctness.
    Merger(size_t expected, OnOverflow onOverflow) : m_onOverflow(onOverflow) {
        m_out.reserve(expected);
        m_first.reserve(expected);
    }
    [[nodiscard]] bool Add(const std::shared_ptr<AwardData>& award, bool timeKind) {
        if (timeKind) {
            // The index is taken before push_back, when the size equals the position the new
            // record will get. try_emplace leaves an id already known pointing at its first
            // record.
            m_first.try_emplace(award->id, m_out.size());
            m_out.push_back(award);
            return true;
        }
        auto it = m_first.find(award->id);
        // Three things must hold for a merge: the new record has no time, its id has been seen,
        // and the id is not in the kept-apart ranges. Otherwise it is appended further down.
        if (!award->showTime && it != m_first.end() && !KeptPerPiece(award->id)) {
            AwardData& into = *m_out[it->second];
            if (into.showTime) {
                m_out.push_back(std::make_shared<AwardData>(*award));
                return true;
            }
            const Wide sum = static_cast<Wide>(into.num) + award->num;
            if (FitsCount(sum)) {
                into.num = static_cast<int64_t>(sum);
                return true;
            }
            // Under KeepApart the code falls through and appends the record. The index still
            // points at the first record of that id, so a later, smaller count can still be added
            // there.
            if (m_onOverflow == OnOverflow::Refuse) {
                return false;
            }
        }
        m_first.try_emplace(award->id, m_out.size());
        m_out.push_back(std::make_shared<AwardData>(award->id, award->num, award->odds, award->goAution));
        return true;
    }
    // Empties the merger. The positions in the index then no longer match, so this has to be the
    // last call.
    TranTool::Awards Take() { return std::move(m_out); }

private:
    OnOverflow m_onOverflow;
    TranTool::Awards m_out;
    // Maps an id to the position of its first record in m_out. Positions stay valid because
    // records are only appended, never removed or reordered.
    std::unordered_map<int32_t, size_t> m_first;
};

}  // namespace

// Ranks are resolved while reading, so records merge under their replaced id. The bonus comes
// after the merge and acts on the total: "101_5|101_3" with "101_50" gives 8 * 150 / 100 = 12,
// where separate rounding would give 7 + 4 = 11. The separator count plus one is the most records
// possible.
Result<TranTool::Awards> TranTool::ToRemovalAward(std::string_view str, std::string_view perStr, char split) {
    Merger merged(static_cast<size_t>(std::count(str.begin(), str.end(), split)) + 1,
                  Merger::OnOverflow::Refuse);
    Result<void> read = ReadList(str, split, true,
                                 [&](const std::shared_ptr<AwardData>& award, bool timeKind) -> Result<void> {
                                     if (!merged.Add(award, timeKind)) {
                                         return CountOutOfRange("award " + Quoted(str), award->id);
                                     }
                                     return farsail::Ok();
                                 });
    if (!read) {
        return Error{read.failure()};
    }
    return ToAward(merged.Take(), perStr);
}

// The last two arguments are ignored, so no bonus is applied. KeepApart never refuses a record,
// which is why the result of Add can be dropped. The input records are left unchanged.
TranTool::Awards TranTool::ToRemovalAward(const Awards& str, std::string_view, char) {
    Merger merged(str.size(), Merger::OnOverflow::KeepApart);
    for (const std::shared_ptr<AwardData>& award : str) {
        (void)merged.Add(award, false);
    }
    return merged.Take();
}

// Reduces a list to ids and counts after rank replacement and bonus: "101_5_0.5|102_2" without a
// bonus becomes "101_5|102_2". A time kind comes out with the count 1, its time being dropped.
Result<std::string> TranTool::ToAwardStr(std::string_view str, std::string_view perStr) {
    Result<Awards> awards = ToAward(str, perStr, '|', true);
    if (!awards) {
        return Error{awards.error()};
    }
    std::string out;
    for (const std::shared_ptr<AwardData>& award : *awards) {
        if (!out.empty()) {
            out += '|';
        }
        out += farsail::Format(award->id) + "_" + farsail::Format(award->num);
    }
    return out;
}

// Writes all nine fields in the order ReadItem reads them, with flags as 1 or 0, so times and
// flags are kept. The "R" format is there to let the odds be read back as the same float. The
// second argument is unused.
std::string TranTool::ToAwardStr(const Awards& awards, std::string_view) {
    std::string out;
    auto yes = [](bool b) { return b ? "1" : "0"; };
    for (const std::shared_ptr<AwardData>& a : awards) {
        if (!out.empty()) {
            out += '|';
        }
        out += farsail::Format(a->id) + "_" + farsail::Format(a->num) + "_" + farsail::Format(a->odds, "R") +
               "_" + yes(a->goAution) + "_" + yes(a->showTime) + "_" + farsail::Format(a->realTime) + "_" +
               farsail::Format(a->endTime) + "_" + yes(a->isDouble) + "_" + yes(a->isSpc);
    }
    return out;
}

// Writes 1 for every record whatever its count, so five pieces of item 101 become "101_1".
// Repeated ids are repeated in the text.
std::string TranTool::ToAwardOne(const Awards& awards, std::string_view) {
    std::string out;
    for (const std::shared_ptr<AwardData>& a : awards) {
        if (!out.empty()) {
            out += '|';
        }
        out += farsail::Format(a->id) + "_1";
    }
    return out;
}

Result<TranTool::Awards> TranTool::ToTaskAward(std::string_view str) {
    Awards awards;
    // Both an empty text and a plain "0" stand for no award and give an empty list, not an error.
    if (str.empty() || str == "0") {
        return awards;
    }
    // Works on a copy in which '-' becomes '_', so "101-5" and "101_5" read alike. The pieces
    // split off below are views into this copy, which therefore has to live as long as the loop.
    std::string text(str);
    for (char& c : text) {
        if (c == '-') {
            c = '_';
        }
    }
    for (std::string_view item : farsail::text::Split(text, u'|')) {
        const std::vector<std::string_view> f = farsail::text::Split(item, u'_');
        if (f.size() < 2) {
            return Error{"task award " + Quoted(item) + " has fewer than two fields"};
        }
        Result<int32_t> id = Field<int32_t>(f, 0, item, farsail::ParseInt32);
        if (!id) {
            return Error{id.error()};
        }
        Result<int64_t> num = Field<int64_t>(f, 1, item, farsail::ParseInt64);
        if (!num) {
            return Error{num.error()};
        }
        // Only id and count are taken; further fields are ignored, and odds and auction flag get
        // fixed values. Unlike in ReadItem, no time kind or rank is looked up.
        awards.push_back(std::make_shared<AwardData>(*id, *num, 0.0f, false));
    }
    return awards;
}

// Reads days separated by '^', each as a key, '#' and an award list: "1#101_5|102_1^2#101_10"
// gives two records under "1" and one under "2". The first malformed day fails the whole text.
Result<farsail::OrderedMap<std::string, TranTool::Awards>> TranTool::ToDayAward(std::string_view str,
                                                                                std::string_view) {
    farsail::OrderedMap<std::string, Awards> days;
    if (str.empty()) {
        return days;
    }
    for (std::string_view item : farsail::text::Split(str, u'^')) {
        const size_t hash = item.find('#');
        if (hash == std::string_view::npos) {
            return Error{"per-day award " + Quoted(item) + " has no '#'"};
        }
        std::string key(item.substr(0, hash));
        std::string_view list = item.substr(hash + 1);
        // Anything after a second '#' within a day is cut off and not read.
        list = list.substr(0, list.find('#'));
        // A repeated key is refused, since storing it would replace the earlier day's awards. Keys
        // are compared as text, so "1" and "01" are different days.
        if (days.contains(key)) {
            return Error{"per-day award " + Quoted(str) + " names the key " + Quoted(key) + " twice"};
        }
        // Ranks are applied but no bonus. A day with nothing after its '#' succeeds and is stored
        // with an empty list.
        Result<Awards> awards = ToAward(list, {}, '|', true);
        if (!awards) {
            return Error{awards.error()};
        }
        days[key] = std::move(awards).value();
    }
    return days;
}
