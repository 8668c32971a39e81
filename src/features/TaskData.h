#pragma once
// TaskData: the condition strings of tasks, activities, achievements and unlocks.
//
// So far only what the intake and the text helpers call is here. A condition is
// fields separated by '_', the condition kind first. GetLockTitle reads the
// `active_task_type` row whose `Demo` pattern is the condition itself; matching
// the placeholder words of a pattern and the task caches come with the task rules.
// All static; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TaskData {
public:
    // Brings the task caches up to date before the value of `key` lands in the tree.
    // The caches are not built yet: the call is kept in `refreshedKeys`.
    static void RefreshTaskDataMain(std::int32_t key, std::string_view value);
    // The node keys RefreshTaskDataMain was called with, in order.
    static std::vector<std::int32_t> refreshedKeys;

    // Player-facing text of one condition: the row's DemoShow with the progress "0/1"
    // in place of "xxx" and "yyy" removed; "" when no row has this pattern.
    static std::string GetLockTitle(std::string_view condition);
};
