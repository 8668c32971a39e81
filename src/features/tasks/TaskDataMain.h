#pragma once
// TaskDataMain: the flat copies of the owned heroes, the equipment and the
// inscriptions that the hero condition kinds and the hero badges read, and the
// evaluator of the condition kinds over them. TaskData refreshes the copies from
// the server values (TaskData_caches.cpp); records are replaced whole, and a
// hero's Equips and InsDic share the record objects of userEquips and userInss.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "features/HaveHeroDiconeMain.h"
#include "platform/base/OrderedMap.h"

class TaskDataMain : public Single2<TaskDataMain> {
public:
    template <typename V>
    using Map = farsail::OrderedMap<std::string, std::shared_ptr<V>>;
    // A progress dictionary: counter key -> value; a missing key reads as 0.
    using Dic = farsail::OrderedMap<std::int32_t, std::int64_t>;

    // Hero id text -> the owned hero.
    Map<HaveHeroDiconeMain> haveHeros;
    // Equipment serial text -> the piece.
    Map<UserEquipsoneMain> userEquips;
    // Inscription serial text -> the inscription.
    Map<InsDiconeMain> userInss;

    // The value of the hero-cache kinds (3, 4, 5, 6, 12, 23, 26, 27, and 17 with a dictionary
    // and sub-kind 3062-3070, 3092 or 3093); the no-value marker for every other condition
    // and for a malformed one.
    std::int64_t GetAssertValue(std::string_view assertStr, const Dic* dic);
    std::int64_t GetAssertValue(const std::vector<std::int64_t>& arr, const Dic* dic);

    // Whether an unworn inscription exclusive to the hero exists.
    bool CheckHaveHeroIns(std::int32_t heroId);
    // Hero id text -> per equipment quality tier (0, 1, 2), 1 when the line-up hero could
    // wear a better spare piece of its class in a slot of that tier it leaves empty. Every
    // owned hero has an entry; heroes outside `inBattleHeros` keep zeros. Tier 1 needs
    // unlock 32 open, tier 2 unlock 33.
    farsail::OrderedMap<std::string, std::array<std::int32_t, 3>> CheckHeroEquip(
        const std::vector<std::string>& inBattleHeros);
};
