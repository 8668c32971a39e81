// [awards] The reader of award strings and their display text.
#include "util/TranTool.h"

#include <cstdint>
#include <utility>

#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIToolMain.h"
#include "util/NumberFormat.h"
#include "util/OrderedMap.h"
#include "util/TextSplit.h"

namespace {

using farsail::Error;
using farsail::Result;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The caller must make sure that field i exists, as there is no bounds check here. The invariant
// format keeps the device's language from changing how a number is read.
template <typename T>
Result<T> Field(const std::vector<std::string_view>& fields, size_t i, std::string_view item,
                farsail::ParseResult<T> (*parse)(std::string_view, const farsail::NumberFormat&)) {
    farsail::ParseResult<T> parsed = parse(fields[i], farsail::NumberFormat::Invariant());
    if (!parsed) {
        return Error{"award " + Quoted(item) + ": field " + std::to_string(i) + " is not a number"};
    }
    return parsed.value;
}

}  // namespace

// Reads one award whose fields are joined by '_', the id and the count being required: "101_5"
// gives id 101 and num 5. An empty text succeeds with a null pointer, so a caller has to test the
// pointer as well as the result.
Result<std::shared_ptr<AwardData>> TranTool::ToOneAward(std::string_view str, bool CheckRank) {
    if (str.empty()) {
        return std::shared_ptr<AwardData>();
    }
    // Only the part before the first '|' is read; without a '|' the whole text is taken.
    const std::string_view item = str.substr(0, str.find('|'));
    const std::vector<std::string_view> f = farsail::text::Split(item, u'_');
    if (f.size() < 2) {
        return Error{"award " + Quoted(item) + " has fewer than two fields"};
    }
    auto award = std::make_shared<AwardData>();
    Result<int32_t> id = Field<int32_t>(f, 0, item, farsail::ParseInt32);
    if (!id) {
        return Error{id.error()};
    }
    award->id = *id;
    Result<int64_t> count = Field<int64_t>(f, 1, item, farsail::ParseInt64);
    if (!count) {
        return Error{count.error()};
    }
    // A negative count is no amount but names a row of the time table: "101_-3" gives one piece of
    // 101 with the time data of row 3.
    if (*count < 0) {
        const int64_t kind = -*count;
        // The range is tested before the cast, so a large number is reported as a missing row
        // instead of being cut down to the id of another one.
        auto row = kind <= INT32_MAX
                       ? TableCache::Instance().effective_time_typeTable()->Get(static_cast<int32_t>(kind))
                       : nullptr;
        if (!row) {
            return Error{"award " + Quoted(item) + ": effective_time_type has no row " +
                         std::to_string(kind)};
        }
        award->showTime = true;
        award->num = 1;
        award->realTime = row->RealTime;
        award->endTime = row->IsTicket != 0 ? -1 : 0;
    } else {
        award->num = *count;
    }
    std::vector<int32_t> flags;  // fields 3 .. 8 as integers
    if (f.size() >= 3) {
        Result<float> odds = Field<float>(f, 2, item, farsail::ParseFloat);
        if (!odds) {
            return Error{odds.error()};
        }
        award->odds = *odds;
    }
    // Every field up to 8 must be a number, even one that no rule below uses; fields from 9 on are
    // ignored.
    for (size_t i = 3; i < f.size() && i <= 8; ++i) {
        Result<int32_t> value = Field<int32_t>(f, i, item, farsail::ParseInt32);
        if (!value) {
            return Error{value.error()};
        }
        flags.push_back(*value);
    }
    // Valid only for a field that was present, so each use below first tests f.size() to be
    // greater than the field's number.
    auto flag = [&flags](size_t field) { return flags[field - 3]; };
    if (f.size() >= 4) {
        award->goAution = flag(3) == 1;
    }
    // Fields 4 to 6 work as a group and need seven fields in all. Time data already taken from a
    // negative count has priority over them.
    if (f.size() >= 7 && !award->showTime && flag(4) == 1) {
        award->showTime = true;
        award->realTime = flag(5);
        award->endTime = flag(6);
    }
    if (f.size() >= 8) {
        award->isDouble = flag(7) == 1;
    }
    if (f.size() >= 9) {
        award->isSpc = flag(8) == 1;
    }
    // Here field 4 is read a second time, as a row id of rand_prop. This comes last because it
    // replaces the id and count set above; a missing row, or one with Modify 0, leaves the award
    // alone.
    if (CheckRank && f.size() >= 5) {
        auto rank = TableCache::Instance().rand_propTable()->Get(flag(4));
        if (rank && rank->Modify != 0) {
            award->id = rank->id;
            award->num = 1;
        }
    }
    return award;
}

Result<TranTool::Awards> TranTool::ToAward(std::string_view str, std::string_view perStr, char split,
                                           bool CheckRank) {
    Awards awards;
    if (str.empty()) {
        return awards;
    }
    for (std::string_view piece : farsail::text::Split(str, static_cast<char16_t>(split))) {
        // Skipping empty pieces keeps null pointers out of the list, which the bonus step and
        // ToAwardStrs dereference. "1_2||3_4" split at '|' gives two awards.
        if (piece.empty()) {
            continue;
        }
        Result<std::shared_ptr<AwardData>> award = ToOneAward(piece, CheckRank);
        // One bad piece fails the whole list; no partial result is returned.
        if (!award) {
            return Error{award.error()};
        }
        awards.push_back(std::move(award).value());
    }
    return ToAward(std::move(awards), perStr);
}

// Changes the shared awards in place, so other holders of the same pointers see the raised counts,
// and a second call raises them again.
Result<TranTool::Awards> TranTool::ToAward(Awards awards, std::string_view perStr) {
    if (perStr.empty()) {
        return awards;
    }
    farsail::OrderedMap<int32_t, int64_t> percents;
    for (std::string_view item : farsail::text::Split(perStr, u'|')) {
        const std::vector<std::string_view> f = farsail::text::Split(item, u'_');
        // Unlike in the award list, an empty piece is an error here.
        if (f.size() < 2) {
            return Error{"bonus " + Quoted(item) + " has fewer than two fields"};
        }
        Result<int32_t> id = Field<int32_t>(f, 0, item, farsail::ParseInt32);
        Result<int32_t> percent = Field<int32_t>(f, 1, item, farsail::ParseInt32);
        if (!id || !percent) {
            return Error{"bonus " + Quoted(item) + " is not two numbers"};
        }
        // Bonuses for the same id add up: "5_10|5_20" gives 30 percent for id 5.
        percents[*id] += *percent;
    }
    for (const std::shared_ptr<AwardData>& award : awards) {
        auto it = percents.find(award->id);
        if (it != percents.end()) {
            // Multiplying before dividing keeps the precision, and the remainder is dropped: 7
            // pieces with 30 percent give 910 / 100 = 9.
            award->num = award->num * (100 + it->second) / 100;
        }
    }
    return awards;
}

std::string TranTool::ToAwardStrs(const Awards& awards) {
    std::string out;
    for (const std::shared_ptr<AwardData>& award : awards) {
        out += UIToolMain::GetIconName(award->id, -3) + "*" + farsail::Format(award->num) + ",";
    }
    // Removes the comma after the last award; an empty list has none and stays empty.
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}
