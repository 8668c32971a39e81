#pragma once
// The kinds of task: the story line and its side lines, the pub, the system side
// tasks, the union's building and management tasks and the daily tasks. The
// numbers are those the server and the tables use.
#include <cstdint>

enum class TaskType : std::int32_t {
    main = 0,
    side = 1,
    pub = 2,
    systemside = 3,
    unionBuild = 4,
    unionManage = 5,
    day = 10,
};

// Every task type in the order of the enumeration.
inline constexpr TaskType kAllTaskTypes[] = {
    TaskType::main,       TaskType::side,        TaskType::pub, TaskType::systemside,
    TaskType::unionBuild, TaskType::unionManage, TaskType::day};
