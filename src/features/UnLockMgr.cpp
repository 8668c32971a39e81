/*
 * Decides whether a system is open by the sign of its unlock id: a negative id compares the cached
 * role level with a table row, and any other id hands the condition lists of its row to TaskData
 * for evaluation.
 */
#include "features/UnLockMgr.h"

#include <cstdlib>

#include "features/TaskData.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

bool UnLockMgr::IsUIOpenSystem(std::int32_t unLockId) {
    TableCache& cache = TableCache::Instance();
    if (unLockId < 0) {
        // -INT32_MIN has no 32-bit value: no such row.
        auto row = unLockId == INT32_MIN ? nullptr : cache.moblvlockTable()->Get(-unLockId);
        return row && SceneMainData::OurRoleLv >= row->RoleLv;
    }
    auto row = cache.unlockTable()->Get(unLockId);
    if (!row) {
        return true;
    }
    TaskData& data = TaskData::Instance();
    return data.MultiAndAssert(row->OpenCondition1, nullptr) || data.MultiAndAssert(row->OpenCondition2, nullptr);
}
