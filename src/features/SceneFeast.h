#pragma once
// SceneFeast: the banquet of the pub. So far only what position sync asks of it: the views
// of the players eating at the banquet by role id; they keep their views when the sync no
// longer reports them.
#include <cstdint>
#include <memory>

#include "util/OrderedMap.h"

class ItemPosData;

class SceneFeast {
public:
    static inline farsail::OrderedMap<std::int64_t, std::shared_ptr<ItemPosData>> EatPlayerDatas;
};
