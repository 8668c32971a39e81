// ItemMgrMain [slot choice]: which pieces of a built equipment list, or which
// inscriptions of a built inscription list, one slot of a hero may take, narrowed by
// the filter pop-up's choice of the wear view. Keys come in the order of the list.
#include "features/bag/ItemMgrMain.h"

#include "features/bag/ItemMgrMain_internal.h"

using namespace farsail::bag;
// A return type written ahead of ItemMgrMain:: is looked up outside the class, so the definitions
// below need this alias at file level.
template <typename T>
using Result = farsail::Result<T>;

Result<std::vector<int32_t>> ItemMgrMain::ShowHeroEquipByFilter(const EquipMap& datas,
                                                                const ChoiceMap& choose,
                                                                const std::vector<int32_t>& filts,
                                                                int32_t OnIndex) {
    // Guards the reads of filts[0] to filts[3] below; elements past the fourth are ignored.
    if (filts.size() < 4) {
        return Err{"slot choice needs quality, part type, equipment type and the key to leave out"};
    }
    auto table = Cache().equipTable();
    std::optional<int32_t> worn = Single(&choose, 1);
    std::optional<int32_t> star = Single(&choose, 2);
    std::optional<int32_t> appraisal = Single(&choose, 3);
    SubAttributePick subs(Multi(&choose, 4));

    std::vector<int32_t> out;
    for (const auto& [key, equip] : datas) {
        // The row is fetched before any test, so an owned id without one fails the whole call even
        // if the piece would have been filtered out.
        auto row = RowOf(table, equip->Id(), "equip");
        if (!row) {
            return Err{row.error()};
        }
        const Table::equip& e = **row;
        if (e.quality != filts[0] || e.equip_part_type != filts[1] || e.equip_type != filts[2]) {
            continue;
        }
        // Two separate keys are left out: the caller's filts[3] and OnIndex.
        if (key == filts[3] || key == OnIndex) {
            continue;
        }
        if (!PassWorn(worn, equip->HeroId())) {
            continue;
        }
        // Runs last because it can fail: a piece rejected above never reaches it and so cannot end
        // the call with its error.
        auto pass = PassEquipRest(e, *equip, star, appraisal, subs);
        if (!pass) {
            return Err{pass.error()};
        }
        // Here the test itself succeeded and its answer is no; the check above handled a test that
        // could not be made.
        if (!*pass) {
            continue;
        }
        out.push_back(key);
    }
    return out;
}

Result<std::vector<int32_t>> ItemMgrMain::ShowInsTipByFilter(const InsMap& datas, const ChoiceMap& choose,
                                                             int32_t OnIndex, int32_t posId, int32_t heroId,
                                                             int32_t type,
                                                             const std::vector<int32_t>& haveTypes) {
    auto table = Cache().inscriptionsTable();
    // Built once ahead of the loop, since the slots and type positions are the same for each
    // entry.
    InsSlots slots(&choose);

    std::vector<int32_t> out;
    for (const auto& [key, ins] : datas) {
        auto row = RowOf(table, ins->Id, "inscriptions");
        if (!row) {
            return Err{row.error()};
        }
        const Table::inscriptions& r = **row;
        if (key == OnIndex) {
            continue;
        }
        // The exclusive slot takes this hero's own inscriptions, the others common ones.
        if (r.heroId != (posId == 0 ? heroId : 0)) {
            continue;
        }
        // An exact match, applied on top of the pop-up's quality slot: if that slot names another
        // quality, the list comes out empty.
        if (r.prop_quality != type) {
            continue;
        }
        // With haveTypes {2, 5}, an inscription of type 5 is dropped; an empty haveTypes drops
        // none.
        if (std::find(haveTypes.begin(), haveTypes.end(), r.Inscriptions_type) != haveTypes.end()) {
            continue;
        }
        // Takes HeroId of the owned record, not the row's heroId compared above, which ties an
        // inscription to one hero.
        if (!slots.Pass(r, ins->HeroId)) {
            continue;
        }
        out.push_back(key);
    }
    // No match is a success with an empty list, not an error.
    return out;
}
