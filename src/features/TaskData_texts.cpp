// TaskData: the player-facing texts of conditions.
#include "features/TaskData.h"

#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextSplit.h"

std::string TaskData::GetLockTitle(std::string_view condition) {
    for (const auto& [key, row] : *TableCache::Instance().active_task_typeTable()) {
        if (row && row->Demo == condition) {
            std::string text = farsail::text::ReplaceAll(row->DemoShow(), "xxx", "0/1");
            return farsail::text::ReplaceAll(text, "yyy", "");
        }
    }
    return {};
}
