// [awards] Usage and special award texts and the table selectors inside them.
#include "util/toolbox/TranTool.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace {

using farsail::Error;
using farsail::Result;
using farsail::limits::kMaxAwardRecordsPerCall;

// The text in quotes, a long one cut after its first 80 bytes (at a character start).
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 80;
    if (text.size() <= kShown) {
        return "\"" + std::string(text) + "\"";
    }
    size_t cut = kShown;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
    // character's first byte. If a three-byte character starts at byte 79, cut goes from 80 to 79
    // and the character is left out whole. text[cut] is in range at first because the text is
    // longer than 80 bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

// The records one call gives, refused past the per-call cap. `text` is the caller's
// whole text, named in the errors.
class Records {
public:
    // Only a view is kept, so the caller's text must outlive this object.
    explicit Records(std::string_view text) : m_text(text) {}

    bool Add(int32_t id, int64_t num) {
        // The cap is tested before the record is made, so a refused Add changes nothing; the
        // caller then returns Full().
        if (m_out.size() >= kMaxAwardRecordsPerCall) {
            return false;
        }
        m_out.push_back(std::make_shared<AwardData>(id, num, 0.0f, false));
        return true;
    }
    bool Append(TranTool::Awards awards) {
        // The subtraction cannot wrap, because neither Add nor Append lets m_out grow past the
        // cap. A batch that does not fit is refused whole.
        if (awards.size() > kMaxAwardRecordsPerCall - m_out.size()) {
            return false;
        }
        m_out.insert(m_out.end(), std::make_move_iterator(awards.begin()),
                     std::make_move_iterator(awards.end()));
        return true;
    }
    // The error of a refused Add or Append.
    Error Full() const {
        return Error{"award text " + Quoted(m_text) + " gives more than " +
                     std::to_string(kMaxAwardRecordsPerCall) + " records"};
    }
    std::string_view Text() const { return m_text; }
    // Moves the records out, so it has to be the last use of the object, as in Collect.
    TranTool::Awards Take() { return std::move(m_out); }

private:
    std::string_view m_text;
    TranTool::Awards m_out;
};

// Fields 0 .. N-1 of `selector` ('_'-separated) as 32-bit integers; fields past N are not
// read. Fewer than `least` fields is an error; the fields between `least` and N that are
// missing read as 0.
template <size_t N>
Result<std::array<int32_t, N>> SelectorFields(std::string_view selector, size_t least, std::string_view what,
                                              std::string_view text) {
    const std::vector<std::string_view> f = farsail::text::Split(selector, u'_');
    if (f.size() < least) {
        return Error{std::string(what) + " " + Quoted(selector) + " in " + Quoted(text) + " has fewer than " +
                     std::to_string(least) + " fields"};
    }
    // Starting from zeros is what gives missing fields their 0: "3_5" with N = 4 and least = 1
    // becomes {3, 5, 0, 0}.
    std::array<int32_t, N> out{};
    for (size_t i = 0; i < N && i < f.size(); ++i) {
        farsail::ParseResult<int32_t> value = farsail::ParseInt32(f[i]);
        if (!value) {
            return Error{std::string(what) + " " + Quoted(selector) + " in " + Quoted(text) + ": field " +
                         std::to_string(i) + " is not a number"};
        }
        out[i] = value.value;
    }
    return out;
}

// 0 in a filter accepts each cell value, so this test cannot select only the rows whose cell is 0.
bool Matches(int32_t filter, int32_t cell) {
    return filter == 0 || filter == cell;
}

// Walks `table` once per '&'-separated selector of `list` (N fields, at least `least`):
// `match(fields, row)` tells a matching row and `count(fields)` the count of its record.
template <size_t N, typename Table, typename Match, typename Count>
Result<void> Walk(Records& out, std::string_view list, size_t least, std::string_view what,
                  const Table& table, Match match, Count count) {
    // Selectors are handled independently, so a row that matches two of them is added twice.
    // Records come out in selector order and, within a selector, in the table's order.
    for (std::string_view selector : farsail::text::Split(list, u'&')) {
        Result<std::array<int32_t, N>> fields = SelectorFields<N>(selector, least, what, out.Text());
        if (!fields) {
            return Error{fields.error()};
        }
        // The count depends on the selector alone, so the rows it matches all get the same number.
        const int64_t num = count(*fields);
        for (const auto& [key, row] : *table) {
            if (match(*fields, *row) && !out.Add(key, num)) {
                return out.Full();
            }
        }
    }
    return {};
}

// The fields are quality, star, type and suit type, with 0 as a wildcard. "4_0_1_0" gives one of
// each equip row with quality 4 and type 1, whatever its star and suit type.
Result<void> Equip(Records& out, std::string_view list) {
    return Walk<4>(
        out, list, 4, "equipment selector", TableCache::Instance().equipTable(),
        [](const std::array<int32_t, 4>& s, const Table::equip& row) {
            return Matches(s[0], row.quality) && Matches(s[1], row.star) && Matches(s[2], row.equip_type) &&
                   Matches(s[3], row.equip_suit_type);
        },
        [](const std::array<int32_t, 4>&) { return int64_t{1}; });
}

// Fields are quality, star and count. "4_2_10" gives 10 of each row with rand_quality 4 and star
// 2. Only the quality takes 0 as a wildcard; star must be equal. exclusive selects the rows bound
// to a hero (heroId not 0) or the ones that are not.
Result<void> Ins(Records& out, std::string_view list, bool exclusive) {
    return Walk<3>(
        out, list, 3, "inscription selector", TableCache::Instance().inscriptionsTable(),
        [exclusive](const std::array<int32_t, 3>& s, const Table::inscriptions& row) {
            return (row.heroId != 0) == exclusive && Matches(s[0], row.rand_quality) && s[1] == row.star;
        },
        [](const std::array<int32_t, 3>& s) { return int64_t{s[2]}; });
}

// Fields are quality, profession and race, each with 0 as a wildcard: "5_0_2" gives one of each
// hero of quality 5 and race 2.
Result<void> Hero(Records& out, std::string_view list) {
    return Walk<3>(
        out, list, 3, "hero selector", TableCache::Instance().heroTable(),
        [](const std::array<int32_t, 3>& s, const Table::hero& row) {
            return Matches(s[0], row.hero_quality) && Matches(s[1], row.profession) &&
                   Matches(s[2], row.race);
        },
        [](const std::array<int32_t, 3>&) { return int64_t{1}; });
}

// Takes a single filter, not a '&' list, and compares only fields 1 and 2 with quality and star.
// "0_4_3" selects quality 4 and star 3, while "7" leaves both at 0 and so selects the whole table.
// Fields 0 and 3 are not compared but must still be numbers when present.
Result<void> EquipWithoutSuitType(Records& out, std::string_view filter) {
    Result<std::array<int32_t, 4>> f = SelectorFields<4>(filter, 1, "equipment filter", out.Text());
    if (!f) {
        return Error{f.error()};
    }
    for (const auto& [key, row] : *TableCache::Instance().equipTable()) {
        if (Matches((*f)[1], row->quality) && Matches((*f)[2], row->star) && !out.Add(key, 1)) {
            return out.Full();
        }
    }
    return {};
}

// Runs one selector reader over `str` and hands back its records.
template <typename Read>
Result<TranTool::Awards> Collect(std::string_view str, Read read) {
    Records out(str);
    // An empty text gives an empty list without calling the reader, so ToAwardSpc does not ask for
    // a '^' there. When the reader fails, the records gathered so far are discarded.
    if (!str.empty()) {
        if (Result<void> done = read(out); !done) {
            return Error{done.error()};
        }
    }
    return out.Take();
}

// One item of a usage text.
Result<void> UsageItem(Records& out, std::string_view item, std::string_view perStr) {
    // The part before the first '#' holds the kind and the last part holds the payload.
    // "1^3#0#4_2_10" ends with kind 3 and payload "4_2_10", which Ins reads as 10 of each matching
    // row.
    const std::vector<std::string_view> parts = farsail::text::Split(item, u'#');
    int32_t kind = 0;
    for (std::string_view number : farsail::text::Split(parts.front(), u'^')) {
        farsail::ParseResult<int32_t> value =
            number.empty() ? farsail::ParseResult<int32_t>{0, farsail::ParseError::None}
                           : farsail::ParseInt32(number);
        if (!value) {
            return Error{"usage item " + Quoted(item) + " in " + Quoted(out.Text()) + ": " + Quoted(number) +
                         " is not a number"};
        }
        // Each number overwrites the one before, so the last decides the kind, yet a bad number
        // earlier in the list still fails the item. An empty number counts as 0.
        kind = value.value;
    }
    const std::string_view payload = parts.back();
    switch (kind) {
        case 1: {
            // Kind 1 is the only one that uses perStr. ToAward returns its own list, which Append
            // then holds to the cap of the whole call.
            Result<TranTool::Awards> awards = TranTool::ToAward(payload, perStr, '&', true);
            if (!awards) {
                return Error{"usage item " + Quoted(item) + ": " + awards.error()};
            }
            return out.Append(std::move(awards).value()) ? Result<void>() : Result<void>(out.Full());
        }
        case 2:
        case 4:
            return Equip(out, payload);
        case 3:
            return Ins(out, payload, false);
        case 6:
            return Ins(out, payload, true);
        case 7:
            return Hero(out, payload);
        case 8:
            return EquipWithoutSuitType(out, payload);
        default:
            // Other kinds, 0 and 5 among them, add nothing and are not an error.
            return {};
    }
}

// One item "kind#x#payload" of a special award text.
Result<void> SpecialItem(Records& out, std::string_view item) {
    const std::vector<std::string_view> parts = farsail::text::Split(item, u'#');
    const std::string_view kind = parts.front();
    // The kind is compared as text, so "01" is not kind 1. Unknown kinds are passed over before
    // the payload test, so they may lack one.
    if (kind != "1" && kind != "2" && kind != "3") {
        return {};
    }
    if (parts.size() < 3) {
        return Error{"special award item " + Quoted(item) + " in " + Quoted(out.Text()) + " has no payload"};
    }
    const std::string_view payload = parts[2];
    if (kind == "1") {
        // The pairs are id and count: "1001_5&1002_1" gives 5 of 1001 and 1 of 1002. No table is
        // consulted for the ids.
        for (std::string_view pair : farsail::text::Split(payload, u'&')) {
            Result<std::array<int32_t, 2>> f = SelectorFields<2>(pair, 2, "special award", out.Text());
            if (!f) {
                return Error{f.error()};
            }
            if (!out.Add((*f)[0], (*f)[1])) {
                return out.Full();
            }
        }
        return {};
    }
    if (kind == "2") {
        // Fields are quality, star, suit type and count. Unlike in Equip, 0 is no wildcard:
        // "5_1_2_3" gives 3 of each row equal in all three cells.
        return Walk<4>(
            out, payload, 4, "special equipment selector", TableCache::Instance().equipTable(),
            [](const std::array<int32_t, 4>& s, const Table::equip& row) {
                return row.quality == s[0] && row.star == s[1] && row.equip_suit_type == s[2];
            },
            [](const std::array<int32_t, 4>& s) { return int64_t{s[3]}; });
    }
    // Compares prop_quality, where Ins compares rand_quality, and ignores heroId, so hero-bound
    // and other inscriptions both match.
    return Walk<3>(
        out, payload, 3, "special inscription selector", TableCache::Instance().inscriptionsTable(),
        [](const std::array<int32_t, 3>& s, const Table::inscriptions& row) {
            return row.prop_quality == s[0] && row.star == s[1];
        },
        [](const std::array<int32_t, 3>& s) { return int64_t{s[2]}; });
}

}  // namespace

Result<TranTool::Awards> TranTool::ToGetUsed(std::string_view str, std::string_view perStr) {
    return Collect(str, [&](Records& out) -> Result<void> {
        // All items write into one Records, so the cap covers the whole text, and the first
        // failing item ends the call with its error.
        for (std::string_view item : farsail::text::Split(str, u'|')) {
            if (Result<void> done = UsageItem(out, item, perStr); !done) {
                return done;
            }
        }
        return {};
    });
}

Result<TranTool::Awards> TranTool::GetEquip(std::string_view str) {
    return Collect(str, [&](Records& out) { return Equip(out, str); });
}

Result<TranTool::Awards> TranTool::GetIns(std::string_view str, bool exclusive) {
    return Collect(str, [&](Records& out) { return Ins(out, str, exclusive); });
}

Result<TranTool::Awards> TranTool::GetHero(std::string_view str) {
    return Collect(str, [&](Records& out) { return Hero(out, str); });
}

Result<TranTool::Awards> TranTool::GetEquipWithoutSuitType(std::string_view str) {
    return Collect(str, [&](Records& out) { return EquipWithoutSuitType(out, str); });
}

Result<TranTool::Awards> TranTool::ToAwardSpc(std::string_view str) {
    return Collect(str, [&](Records& out) -> Result<void> {
        const size_t caret = str.find('^');
        if (caret == std::string_view::npos) {
            return Error{"special award text " + Quoted(str) + " has no '^'"};
        }
        std::string_view second = str.substr(caret + 1);
        // Keeps only what lies between the first and second '^': "a^1#0#1001_5^b" leaves
        // "1#0#1001_5". Without a second '^' the find gives npos and substr keeps the rest.
        second = second.substr(0, second.find('^'));
        for (std::string_view item : farsail::text::Split(second, u'|')) {
            if (Result<void> done = SpecialItem(out, item); !done) {
                return done;
            }
        }
        return {};
    });
}
