// TableMgr: ship, skill and monster-level lookups: shipyard rooms by level
// condition, the round schedule of the three ship-skill slots, the shipyard
// that owns a ship skill, the skill book of a skill, and the role level that
// unlocks a monster type in a scene.
#include "tables/manager/TableMgr_lookups.h"

using namespace farsail::tables::lookups;

void TableMgr::InitShipLvCondition() {
    lvCondition.emplace();
    for (const auto& [key, row] : *Cache().shipyard_roomTable()) {
        (*lvCondition)[row->lvCondition].push_back(row->name());
    }
}

void TableMgr::InitShipSkillRound() {
    ShipSkillRound.emplace();
    constexpr int32_t kResidue[] = {1, 0, 2};
    for (int32_t slot = 0; slot < 3; ++slot) {
        std::vector<int32_t> rounds;
        for (int32_t r = 1; r <= 15; r += 2) {
            if (r % 3 == kResidue[slot]) {
                rounds.push_back(r);
            }
        }
        ShipSkillRound->emplace(slot, std::move(rounds));
    }
}

void TableMgr::InitMobLvLock() {
    MoblvLock.emplace();
    for (const auto& [key, row] : *Cache().moblvlockTable()) {
        // The joined key has no separator, so scene 1 type 23 and scene 12 type 3 meet.
        AddFirst(*MoblvLock, farsail::Format(row->sceneId) + row->MonsType, row->RoleLv,
                 "moblvlock " + farsail::Format(key));
    }
}

std::string TableMgr::GetShipSkillYardName(int32_t skillId) {
    if (!shipSkillYardName) {
        shipSkillYardName.emplace();
        for (const auto& [key, row] : *Cache().shipyard_typeTable()) {
            (*shipSkillYardName)[row->SkillId] = row->name();
        }
    }
    auto it = shipSkillYardName->find(skillId);
    return it == shipSkillYardName->end() ? std::string() : it->second;
}

std::shared_ptr<Table::skillbooks> TableMgr::GetSkillBook(int32_t skillId) {
    if (!SkillBookName) {
        SkillBookName.emplace();
        for (const auto& [key, row] : *Cache().skillbooksTable()) {
            (*SkillBookName)[row->skill] = row;
        }
    }
    auto it = SkillBookName->find(skillId);
    return it == SkillBookName->end() ? nullptr : it->second;
}
