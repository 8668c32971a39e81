#include "data/RechargeItem.h"

#include <limits>

#include "data/DataCenterTool.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

std::vector<RechargeItem> RechargeItem::FromTable() {
    std::vector<RechargeItem> levels;
    for (const auto& [id, row] : *TableCache::Instance().recharge_total_awardTable()) {
        RechargeItem& level = levels.emplace_back();
        level.Target = std::numeric_limits<float>::infinity();
        if (!row) {
            continue;
        }
        level.Awards = row->awards;
        auto numbers = TextTool::SplitToLong(DataCenterTool::GetRecharge_total_award(row->id), u'_');
        if (numbers && numbers->size() >= 4 && (*numbers)[3] != 0) {
            // Both numbers become float before the division: dividing wider and narrowing the
            // quotient rounds twice and differs once a number passes 2^24.
            level.Target = static_cast<float>((*numbers)[2]) / static_cast<float>((*numbers)[3]);
        }
    }
    return levels;
}
