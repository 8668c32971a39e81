#pragma once
// UnionData: the cache of union records by union id, filled from "Common/GetUnions".
// Only the cache and its fetch live here so far; the union state, the window gates and
// the war phases come with the rest of the union features. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/OrderedMap.h"

namespace TreeData {
class Unionsone;
}

class UnionData : public Single2<UnionData> {
public:
    // The union war phase (1 sign-up, 2 prepare).
    int32_t curUnionWarState = 0;
    bool hasUnionWar() const { return curUnionWarState == 2; }
    // The cache: union id to record, in the order the records arrived.
    farsail::OrderedMap<std::string, std::shared_ptr<TreeData::Unionsone>> dic;

    // Makes sure the records of `unionIds` are cached, then runs `callback`. Empty ids are
    // skipped; with `pull` every other id is fetched again, otherwise only the ids not
    // cached. With nothing to fetch `callback` runs at once and nothing is sent; otherwise
    // the ids go out through "Common/GetUnions" and `callback` runs after its reply.
    void InitUnions(int32_t pull, const std::vector<std::string>& unionIds, std::function<void()> callback);
    // Puts records into the cache under their Key, replacing one with the same id. Each
    // record's SerId is reduced modulo 10000; 0 becomes the player's own server id
    // modulo 10000.
    void SetUnion(const std::vector<std::shared_ptr<TreeData::Unionsone>>& unions);
    // The cached record, or a placeholder that is not stored (Key the id, level 1, the
    // rest empty or 0).
    std::shared_ptr<TreeData::Unionsone> GetUnion(const std::string& unionId) const;

    // The player's union id (All.Union.MyUnionId); empty without a union or a data tree.
    std::string myUnionId() const;
    // The player has a union: myUnionId is not empty.
    bool HaveUnion() const;
    // GetUnion(myUnionId): never absent, a level-1 placeholder when not cached.
    std::shared_ptr<TreeData::Unionsone> myUnionData() const;

    // The player's union position (All.Union.Pos, 0 none, smaller ranks higher) may do
    // `demand`: it is not 0, not beyond the union_member_type of the union_permission row,
    // and, when `indexPos` is not 0, ranks above `indexPos`. A missing row allows nothing
    // (logged).
    bool GetLimits(tableMenu::union_permission demand, std::int32_t indexPos) const;
    // The translated names of the positions allowed `demand` (union_member_type rows in
    // table order whose id is at most the permission's union_member_type), joined by the
    // translated "和"; empty when none qualifies or the permission row is missing.
    std::string GetLimitsPosName(tableMenu::union_permission demand) const;
};
