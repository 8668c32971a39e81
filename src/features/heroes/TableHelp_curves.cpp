// TableHelp [curves]: experience curves of equipment (one equip_lv_up row per curve,
// entry L the cost from level L to L + 1) and of inscriptions (inscriptions_lv_up row k
// the cost of reaching level k), the hero star of a skill's next level, and the items
// an awakening reset gives back. A level outside a list that no guard covers fails.
#include <algorithm>
#include <utility>

#include "features/heroes/TableHelp.h"
#include "features/heroes/TableHelp_internal.h"
#include "platform/base/Concat.h"
#include "platform/base/Utf16.h"

using namespace farsail::heroes;
using farsail::Format;
template <typename T>
using Result = farsail::Result<T>;

namespace {

// The row is held next to its parsed entries so that error texts can name its id. Entries cover
// levels 0 to N() - 1, which makes N() both the entry count and the highest level the curve
// reaches.
struct Curve {
    std::shared_ptr<Table::equip_lv_up> row;
    std::vector<int32_t> need;  // NeedExps entries
    int32_t N() const { return static_cast<int32_t>(need.size()); }
};

// Goes from the equip row to its curve row, and the error names whichever of the two lookups
// failed. Methods that do not need the parsed NeedExps entries call this directly.
Result<std::shared_ptr<Table::equip_lv_up>> CurveRow(int32_t equitId) {
    auto equip = RowOf(Cache().equipTable(), equitId, "equip");
    if (!equip) {
        return farsail::Error{equip.error()};
    }
    return RowOf(Cache().equip_lv_upTable(), (*equip)->equip_lv_up, "equip_lv_up");
}

Result<Curve> EquipCurve(int32_t equitId) {
    auto row = CurveRow(equitId);
    if (!row) {
        return farsail::Error{row.error()};
    }
    Curve c{*row, {}};
    // An empty text is not parsed and gives a curve with N() of 0, so every caller has to cope
    // with an empty list. One entry that does not parse fails the whole curve, even when the level
    // asked for lies elsewhere.
    if (!c.row->NeedExps.empty()) {
        for (std::string_view piece : Split(c.row->NeedExps, u'|')) {
            auto v = ParseInt(piece, "equip_lv_up " + Format(c.row->id) + " NeedExps");
            if (!v) {
                return farsail::Error{v.error()};
            }
            c.need.push_back(*v);
        }
    }
    return c;
}

farsail::Error OutOfCurve(const Curve& c, int32_t lv) {
    return farsail::Error{"equip_lv_up " + Format(c.row->id) + ": level " + Format(lv) + " outside 0.." +
                          Format(c.N())};
}

// NeedExps of inscriptions_lv_up row k.
Result<int32_t> InsNeed(int32_t k) {
    auto row = RowOf(Cache().inscriptions_lv_upTable(), k, "inscriptions_lv_up");
    if (!row) {
        return farsail::Error{row.error()};
    }
    return (*row)->NeedExps;
}

int32_t InsRows() {
    auto table = Cache().inscriptions_lv_upTable();
    // A table that is not there counts as zero rows, so callers stop at their row-count tests
    // before looking up a row.
    return table ? static_cast<int32_t>(table->size()) : 0;
}

// NeedExps of rows from..to; past the row count the sum stops when stopPastRows, else fails.
Result<int32_t> InsNeedSum(int32_t from, int32_t to, bool stopPastRows) {
    const int32_t rows = InsRows();
    int32_t sum = 0;
    // Both ends are included and an empty range (from above to) sums to 0. The row count is used
    // as the highest row id, which relies on ids running from 1 without gaps; a gap inside the
    // range fails in InsNeed.
    for (int32_t k = from; k <= to && (!stopPastRows || k <= rows); ++k) {
        auto need = InsNeed(k);
        if (!need) {
            return need;
        }
        sum = Add32(sum, *need);
    }
    return sum;
}

// The level cap of an inscription: inscriptions_limit.limit of its quality_limit row.
Result<std::shared_ptr<Table::inscriptions_limit>> InsLimit(int32_t insId) {
    auto ins = RowOf(Cache().inscriptionsTable(), insId, "inscriptions");
    if (!ins) {
        return farsail::Error{ins.error()};
    }
    return RowOf(Cache().inscriptions_limitTable(), (*ins)->quality_limit, "inscriptions_limit");
}

}  // namespace

// ------------------------------------------------------------------ equipment curve

Result<int32_t> TableHelp::EuqopLvNeedExp(int32_t equitId, int32_t lv) {
    auto c = EquipCurve(equitId);
    if (!c) {
        return farsail::Error{c.error()};
    }
    // The test for N() of 0 is needed because level 0 of an empty curve passes the range tests and
    // would then call back() on an empty vector.
    if (lv < 0 || lv > c->N() || c->N() == 0) {
        return OutOfCurve(*c, lv);
    }
    // The top level has no entry of its own and repeats the last cost: with "10|20|30", levels 2
    // and 3 both give 30.
    return lv == c->N() ? c->need.back() : c->need[static_cast<size_t>(lv)];
}

Result<int32_t> TableHelp::EuqopLvNeedExp(int32_t equitId, int32_t oldlv, int32_t lv) {
    auto c = EquipCurve(equitId);
    if (!c) {
        return farsail::Error{c.error()};
    }
    // Tested before the range check, so a piece already at the top costs 0 whatever target is
    // passed. Below the top, a target above N() is an error and is not cut down.
    if (oldlv >= c->N()) {
        return 0;
    }
    if (oldlv < 0 || lv > c->N()) {
        return OutOfCurve(*c, oldlv < 0 ? oldlv : lv);
    }
    // The target's own entry is left out, since it pays for the level after it: with "10|20|30",
    // going from 0 to 2 costs 10 + 20 = 30. A target at or below oldlv gives 0.
    int32_t sum = 0;
    for (int32_t i = oldlv; i < lv; ++i) {
        sum = Add32(sum, c->need[static_cast<size_t>(i)]);
    }
    return sum;
}

Result<int32_t> TableHelp::EquipLvFullNeedExp(int32_t equitId, int32_t lv) {
    auto c = EquipCurve(equitId);
    if (!c) {
        return farsail::Error{c.error()};
    }
    // Level N() is allowed here and gives 0, as nothing is left to pay.
    if (lv < 0 || lv > c->N()) {
        return OutOfCurve(*c, lv);
    }
    int32_t sum = 0;
    for (int32_t i = lv; i < c->N(); ++i) {
        sum = Add32(sum, c->need[static_cast<size_t>(i)]);
    }
    return sum;
}

Result<int32_t> TableHelp::EquipLvLastNeedExp(int32_t equitId, int32_t lv) {
    auto c = EquipCurve(equitId);
    if (!c) {
        return farsail::Error{c.error()};
    }
    if (lv < 0) {
        return OutOfCurve(*c, lv);
    }
    // At or above the top the result is the largest 32-bit value, where EuqopLvNeedExp repeats the
    // last cost. Adding to this result would overflow, so compare with it only.
    return lv < c->N() ? c->need[static_cast<size_t>(lv)] : 2147483647;
}

Result<int32_t> TableHelp::EuqopMaxLv(int32_t equitId) {
    auto row = CurveRow(equitId);
    if (!row) {
        return farsail::Error{row.error()};
    }
    return static_cast<int32_t>(farsail::utf16::Length((*row)->NeedExps));
}

Result<int64_t> TableHelp::EuqopLvGiveExp(int32_t equitId, int32_t lv) {
    auto row = CurveRow(equitId);
    if (!row) {
        return farsail::Error{row.error()};
    }
    std::vector<std::string_view> give = Split((*row)->giveExps, u'|');
    if ((*row)->giveExps.empty() || lv < 0 || static_cast<size_t>(lv) >= give.size()) {
        return farsail::Error{"equip_lv_up " + Format((*row)->id) + ": no giveExps entry " + Format(lv)};
    }
    return ParseLong(give[static_cast<size_t>(lv)], (*row)->giveExps);
}

Result<int32_t> TableHelp::EquipNextLv(int32_t equitId, int64_t sumExp, int32_t lv) {
    auto c = EquipCurve(equitId);
    if (!c) {
        return farsail::Error{c.error()};
    }
    if (lv < 0) {
        return OutOfCurve(*c, lv);
    }
    // sumExp is counted from the start of lv, not from level 0. With "10|20|30", lv 0 and sumExp
    // 35, paying 10 and 20 leaves 5, which is less than 30, so the result is 2. A level above N()
    // comes back unchanged.
    while (lv < c->N() && sumExp >= c->need[static_cast<size_t>(lv)]) {
        sumExp -= c->need[static_cast<size_t>(lv)];
        ++lv;
    }
    return lv;
}

Result<int32_t> TableHelp::GetEquipTrainLv(const TreeData::UserEquipsone& equipData, int32_t SumExp,
                                           int32_t addlv) {
    auto c = EquipCurve(equipData.Id());
    if (!c) {
        return farsail::Error{c.error()};
    }
    // -1 marks a piece already at the top and must be told apart from 0, which a target at or
    // below the current level gives.
    if (equipData.Lv() >= c->N()) {
        return -1;
    }
    if (equipData.Lv() < 0) {
        return OutOfCurve(*c, equipData.Lv());
    }
    int32_t sum = 0;
    for (int32_t i = equipData.Lv(); i < addlv && i < c->N(); ++i) {
        int32_t entry = c->need[static_cast<size_t>(i)];
        // SumExp is taken off once, from the current level's entry. With "10|20|30", Lv 1, SumExp
        // 5 and addlv 3, the result is (20 - 5) + 30 = 45. A target past the curve is cut at N().
        sum = Add32(sum, i == equipData.Lv() ? Add32(entry, -SumExp) : entry);
    }
    return sum;
}

Result<int32_t> TableHelp::GetEquipNextLvByExp(const TreeData::UserEquipsone& equipData, int64_t useExp) {
    auto c = EquipCurve(equipData.Id());
    if (!c) {
        return farsail::Error{c.error()};
    }
    const int32_t lv = equipData.Lv();
    // With nothing to spend the level stays as it is, capped at N(). This comes before the check
    // for a negative level, so that check applies only when useExp is not 0.
    if (useExp == 0) {
        return lv + 1 <= c->N() ? lv : c->N();
    }
    if (lv < 0) {
        return OutOfCurve(*c, lv);
    }
    for (int32_t a = lv; a < c->N(); ++a) {
        // An exact payment reaches the next level, because only a negative remainder stops the
        // walk: with "10|20|30" from level 0, useExp 10 gives 1 and useExp 9 gives 0.
        useExp -= c->need[static_cast<size_t>(a)];
        if (useExp < 0) {
            return a;
        }
    }
    return c->N();
}

// ------------------------------------------------------------------ inscription curve

Result<int32_t> TableHelp::InsLvNeedExp(int32_t insId, int32_t lv) {
    // Levels above InsMaxLv are charged as that last row; a level without a row fails.
    return InsNeed(std::min(InsMaxLv(), lv));
}

Result<int32_t> TableHelp::InsLvFullNeedExp(int32_t insId, int32_t lv, int32_t canUpMaxLv) {
    // Row lv itself is included, so lv is the first level to be paid for: lv 3 with a cap of 5
    // adds rows 3, 4 and 5. An lv above the cap gives the cap's row alone, and a cap past the
    // table fails.
    return InsNeedSum(std::min(canUpMaxLv, lv), canUpMaxLv, false);
}

Result<int32_t> TableHelp::InsGiveExp(int32_t insId, int32_t lv) {
    auto limit = InsLimit(insId);
    if (!limit) {
        return farsail::Error{limit.error()};
    }
    // The value depends on the quality_limit row alone and is the same at every level.
    return (*limit)->giveExps;
}

Result<int32_t> TableHelp::InsNextLv(int32_t insId, int64_t sumExp, int32_t lv) {
    int32_t r = std::min(InsMaxLv(), lv);
    const int32_t rows = InsRows();
    // Each pass pays for row r + 1 and ends at the row count or the first row sumExp cannot cover.
    // From level 2 with 50 and rows 3, 4 and 5 costing 20, 25 and 40, 5 is left and the result is
    // 4. The quality limit is not applied here.
    while (true) {
        int32_t k = r + 1;
        if (rows < k) {
            return r;
        }
        auto need = InsNeed(k);
        if (!need) {
            return need;
        }
        if (sumExp < *need) {
            return r;
        }
        sumExp -= *need;
        r = k;
    }
}

Result<int32_t> TableHelp::GetInsLvNeedExp(const UserInssoneMain& insData, int32_t SumExp, int32_t addlv) {
    auto limit = InsLimit(insData.Id);
    if (!limit) {
        return farsail::Error{limit.error()};
    }
    // Leaving here for a capped inscription or a target not above the current level keeps SumExp
    // from being subtracted from an empty sum. The limit is compared with the current level only;
    // addlv is cut by the row count, not by the limit.
    if (insData.Lv >= (*limit)->limit || addlv < insData.Lv + 1) {
        return 0;
    }
    auto sum = InsNeedSum(insData.Lv + 1, addlv, true);
    if (!sum) {
        return sum;
    }
    // The experience already gathered counts once, against the first row taken.
    return insData.Lv + 1 <= InsRows() ? Add32(*sum, -SumExp) : *sum;
}

Result<int32_t> TableHelp::GetInsLvNeedExp(int32_t oldlv, int32_t SumExp, int32_t lv) {
    if (InsRows() < lv) {
        return -SumExp;
    }
    auto sum = InsNeedSum(oldlv + 1, lv, true);
    if (!sum) {
        return sum;
    }
    // SumExp comes off even when no row was summed, so the result can be negative.
    return Add32(*sum, -SumExp);
}

Result<int32_t> TableHelp::GetInsLvNeedExp(int32_t oldlv, int32_t lv) {
    // A target past the table gives 0 as a whole, not the sum of the rows that exist.
    if (InsRows() < lv || lv < oldlv + 1) {
        return 0;
    }
    return InsNeedSum(oldlv + 1, lv, true);
}

Result<int32_t> TableHelp::GetInsNextLvByExp(const UserInssoneMain& insData, int64_t useExp) {
    auto limit = InsLimit(insData.Id);
    if (!limit) {
        return farsail::Error{limit.error()};
    }
    const int32_t C = (*limit)->limit;
    int32_t i = insData.Lv + 1;
    if (useExp == 0) {
        // The result is the level being worked towards, not the one reached, so zero experience
        // already gives Lv + 1, capped at the limit.
        return std::min(C, i);
    }
    for (; i < C; ++i) {
        auto need = InsNeed(i);
        if (!need) {
            return need;
        }
        useExp -= *need;
        // At Lv 3 with useExp 120 and rows 4 and 5 costing 100 and 150, level 4 is paid and 20 is
        // left, so the result is 5. GetEquipNextLvByExp would give the reached level, 4, for the
        // same costs.
        if (useExp < 0) {
            return i;
        }
    }
    return C;
}

// ------------------------------------------------------------------ skills and awakening

Result<int32_t> TableHelp::GetSkillNextStar(int32_t skillId, int32_t skillLv) {
    auto skill = RowOf(Cache().skill_effectTable(), skillId, "skill_effect");
    if (!skill) {
        return farsail::Error{skill.error()};
    }
    const TableMgr& mgr = TableMgr::Instance();
    const bool big = (*skill)->skill_type == 1;
    const auto& stars = big ? mgr.bigSkillNextLvStars : mgr.norSkillNextLvStars;
    const char* name = big ? "bigSkillNextLvStars" : "norSkillNextLvStars";
    // The maps are keyed by the level to be reached, so a skill whose next level has no entry gets
    // an error, not a star of 0.
    if (!stars || !stars->contains(skillLv + 1)) {
        return farsail::Error{farsail::Concat(name, ": no star for skill level ", Format(skillLv + 1))};
    }
    return stars->at(skillLv + 1);
}

Result<farsail::OrderedMap<int32_t, int64_t>> TableHelp::GetEquipAwakenResetStone(
    const TreeData::UserEquipsone& equip) {
    auto row = RowOf(Cache().equipTable(), equip.Id(), "equip");
    if (!row) {
        return farsail::Error{row.error()};
    }
    const int32_t quality = (*row)->quality;
    const int32_t level = equip.AwakenLv();
    const TableMgr& mgr = TableMgr::Instance();
    farsail::OrderedMap<int32_t, int64_t> out;
    // The i-th band goes with the i-th cost, whatever their row ids.
    auto need = mgr.EquipAwakenNeed.begin();
    auto band = mgr.EquipAwakenLv.begin();
    for (; need != mgr.EquipAwakenNeed.end() && band != mgr.EquipAwakenLv.end(); ++need, ++band) {
        const std::vector<int32_t>& b = band->second;
        // Both levels are read by index just below, so a short band has to fail first.
        if (b.size() < 2) {
            return farsail::Error{"EquipAwakenLv " + Format(band->first) + ": band without two levels"};
        }
        const int32_t from = b[0];
        const int32_t to = b[1];
        if (from > level) {
            continue;
        }
        // Awards that repeat an id within a band are added together. A quality with no entry
        // leaves this empty, and the band then gives back nothing.
        farsail::OrderedMap<int32_t, int64_t> counts;
        if (auto items = need->second.find(quality); items != need->second.end()) {
            for (const auto& award : items->second) {
                counts[award->id] += award->num;
            }
        }
        // Counts the levels of the band that were gained, both ends included; -1 as the upper end
        // means the band has no end. At level 5, bands 1..3 and 4..-1 count 3 and 2 levels, so
        // costs of 2 and 5 of one item give back 6 + 10 = 16. Widening to 64 bits first keeps the
        // arithmetic from overflowing 32 bits.
        const int64_t m = (to == -1 || to >= level) ? int64_t{level} - from + 1 : int64_t{to} - from + 1;
        for (const auto& [id, c] : counts) {
            out[id] += c * m;
        }
    }
    return out;
}
