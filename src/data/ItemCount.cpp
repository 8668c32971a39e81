/*
 * Finds an item's entry in the player's tree and adds the count of the item bound to it through
 * back_prop.
 */
#include "data/ItemCount.h"

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"

namespace farsail {
namespace {

std::shared_ptr<TreeData::Itemlistone> Entry(std::int64_t id) {
    const auto& root = AllValueData::Instance().rootData;
    // Checks each level, so a partly built tree reads as no entry.
    if (!root || !root->Our() || !root->Our()->Item() || !root->Our()->Item()->Itemlist()) {
        return nullptr;
    }
    return root->Our()->Item()->Itemlist()->Find(Format(id));
}

}  // namespace

std::int64_t GetOwnItemNum(std::int64_t id) {
    auto entry = Entry(id);
    return entry ? entry->Num() : 0;
}

std::int64_t GetItemNum(std::int64_t id) {
    auto entry = Entry(id);
    if (!entry) {
        return 0;
    }
    std::int64_t back = 0;
    // The table takes 32-bit ids; without this test 4294967297 would narrow to 1 and pick another
    // item's row.
    if (id >= INT32_MIN && id <= INT32_MAX) {
        if (auto row = TableCache::Instance().back_propTable()->Get(static_cast<std::int32_t>(id))) {
            // Calling GetItemNum here instead could recurse without end if two rows bound each
            // other.
            back = GetOwnItemNum(row->BindProp);
        }
    }
    return entry->Num() + back;
}

}  // namespace farsail
