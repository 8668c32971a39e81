#pragma once
// The count of an item that the player holds, as the item-count listeners and the
// handbook checks read it: the Num of the Our.Item.Itemlist entry under the id's
// decimal text plus the count of the back-pack item that the back_prop table binds
// to the id (the Num of that item's own entry; one step, never followed further).
// Without an entry for the id the count is 0. Reads the tree from the root at each
// call; no tree: 0.
#include <cstdint>

namespace farsail {

std::int64_t GetItemNum(std::int64_t id);
// The Num of the id's own Itemlist entry; 0 without one.
std::int64_t GetOwnItemNum(std::int64_t id);

}  // namespace farsail
