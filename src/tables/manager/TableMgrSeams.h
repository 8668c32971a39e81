#pragma once
// What TableMgr's lookups read of parts of the client that sit above the
// tables and are filled in by them once they exist: the award text parser
// (TranTool.ToAward), the cross-scene route search (AllScenePathFind.AllScenePos)
// and the window manager's PC flag (UIManager.isPC). A function that is not filled
// reads as "nothing": no awards, no scene for an NPC, and the PC flag goes nowhere.
// The world scene's state is read from SceneMainData itself. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "tables/rows/AwardData.h"
#include "util/OrderedMap.h"

namespace farsail::tables {

struct LookupSeams {
    // TranTool.ToAward(str, perStr, split, CheckRank): one record per item of str, bonus applied.
    std::function<std::vector<std::shared_ptr<AwardData>>(std::string_view str, std::string_view perStr,
                                                          char split, bool checkRank)>
        ToAward;
    // AllScenePathFind.AllScenePos[0]: NPC id -> scene id.
    std::function<std::optional<int32_t>(int32_t npcId)> NpcScene;
    // UIManager.isPC is set from the channel row.
    std::function<void(bool isPC)> SetIsPC;
};

LookupSeams& LookupSeamsOf();
// Back to the unfilled seams (tests start and end with it).
void ResetLookupSeams();

// ToAward(str, "", '|', checkRank) through the seam; empty when it is not filled.
std::vector<std::shared_ptr<AwardData>> ToAward(std::string_view str, bool checkRank);
// The award of the text before the first '|' (TranTool.ToOneAward); null when there is none.
std::shared_ptr<AwardData> ToOneAward(std::string_view str, bool checkRank);

}  // namespace farsail::tables
