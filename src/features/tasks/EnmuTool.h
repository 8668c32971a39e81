#pragma once
// EnmuTool: what depends on a task type: its task table and talk table, its tab
// name, its one-character mark and its display colour.
//
// Two spellings exist and both are kept: the tab names ("unionbuild",
// "unionmanage", all small letters) that story content uses, and the type names
// of GetTaskTabStr ("unionBuild", "unionManage"). Unknown types give no task
// table, the main talk table, the main mark "(剧)" and uncoloured text; an
// unknown tab name gives -1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "features/tasks/TaskType.h"
#include "tables/TableDict.h"
#include "tables/rows/RowsFwd.gen.h"

class EnmuTool {
public:
    // The tab name of each task type, in the order of the enumeration.
    static const std::vector<std::string>& TaskTabNames();

    static std::int32_t GetTaskTypeInt(TaskType taskType) { return static_cast<std::int32_t>(taskType); }
    static TaskType GetTaskTypeInt(std::int32_t taskType) { return static_cast<TaskType>(taskType); }

    static bool IsTaskTabName(std::string_view tabName);
    // The task type of a tab name, as a number; -1 for any other text.
    static std::int32_t GetTaskTypeByTabName(std::string_view tabName);

    // The task table of the type; null for systemside, day and unknown numbers.
    static farsail::tables::TablePtr<Table::main> GetTaskTab(TaskType taskType);
    // The task table by type name: "main", "side", "pub", "unionBuild", "unionManage".
    static farsail::tables::TablePtr<Table::main> GetTaskTabStr(std::string_view taskType);
    // The talk table of the type; main_talk for every type without its own.
    static farsail::tables::TablePtr<Table::main_talk> GetTaskTalkTab(TaskType taskType);
    // The type's mark, translated.
    static std::string GetTaskChinese(TaskType taskType);
    // The mark followed by `str`, in the type's colour (uncoloured for a type without one).
    static std::string SetColorByTaskType(std::string_view str, TaskType taskType);
};
