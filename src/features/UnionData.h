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
};
