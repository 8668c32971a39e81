#include "features/CrossAreaAccessor.h"

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"

bool CrossAreaAccessor::IsCross(std::int32_t typ) const {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->All() || !root->All()->Global() || !root->All()->Global()->CrossArea()) {
        return false;
    }
    auto entry = root->All()->Global()->CrossArea()->Find(farsail::Format(typ));
    if (!entry) {
        return false;
    }
    return entry->AreaIds().size() >= farsail::Format(root->Our()->Role()->SerId()).size();
}

farsail::Result<bool> CrossAreaAccessor::RankIsCross(std::int32_t rankId) const {
    auto row = TableCache::Instance().rank_typeTable()->Get(rankId);
    if (!row) {
        return farsail::Result<bool>::Fail("rank_type: no row " + farsail::Format(rankId));
    }
    return row->IsCross != 0 && rankCrossActive;
}
