#pragma once
// What TableMgr's lookups read of parts of the client that sit above the
// tables and are filled in by them once they exist: the award text parser
// (TranTool.ToAward), the world scene's state (SceneMainData.sceneType and
// modifyNorLv, AllScenePathFind.AllScenePos) and the window manager's PC flag
// (UIManager.isPC). A function that is not filled reads as "nothing": no
// awards, not at sea, no scene for an NPC, and the PC flag goes nowhere.
// modifyNorLv holds its fixed sizes from the start. Main thread only.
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
    // SceneMainData.sceneType: the tableMenu.scene_type of the current scene (Sea is 2).
    std::function<int32_t()> SceneType;
    // SceneMainData.modifyNorLv: exploration enemy kind -> size of one difficulty bucket.
    farsail::OrderedMap<int32_t, int32_t> modifyNorLv{{1, 50}, {4, 10}, {7, 10}, {10, 15}};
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
