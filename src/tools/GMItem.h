#pragma once
// One row of the developer's side-task list: the side-mission step shown, an
// optional main task row, the current values and targets of the step's
// conditions (same order) and whether all of them hold now (1) or not (0).
#include <cstdint>
#include <memory>
#include <vector>

#include "tables/rows/RowsFwd.gen.h"

class GMItem {
public:
    std::shared_ptr<Table::side_mission> GMTable;
    std::shared_ptr<Table::main> SGTable;
    std::vector<std::int64_t> Cur;
    std::vector<std::int64_t> Max;
    std::int32_t States = 0;

    GMItem() = default;
};
