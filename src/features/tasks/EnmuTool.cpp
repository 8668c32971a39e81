/*
 * Maps a task type, or one of its two text spellings, to its tables, mark and colour. The lookups
 * are switches with a default, so an unlisted type gets a fallback instead of an error. The text
 * lookups end in the same type-based methods: tab names go through a position in a list, type
 * names through GetTaskTabStr. The display text is built by putting the translated mark in front
 * and colouring the whole.
 */
#include "features/tasks/EnmuTool.h"

#include <algorithm>

#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/ColorTool.h"
#include "util/StringTool.h"

// The order matters: GetTaskTypeByTabName uses a name's position as an index into kAllTaskTypes,
// so both lists must change together.
const std::vector<std::string>& EnmuTool::TaskTabNames() {
    static const std::vector<std::string> names = {"main",       "side",        "pub", "systemside",
                                                   "unionbuild", "unionmanage", "day"};
    return names;
}

bool EnmuTool::IsTaskTabName(std::string_view tabName) {
    const auto& names = TaskTabNames();
    return std::find(names.begin(), names.end(), tabName) != names.end();
}

// The match is exact, including case. "pub" stands at position 2 and gives 2, while "day" stands
// at position 6 and gives 10, so the position itself cannot serve as the result.
std::int32_t EnmuTool::GetTaskTypeByTabName(std::string_view tabName) {
    const auto& names = TaskTabNames();
    auto at = std::find(names.begin(), names.end(), tabName);
    if (at == names.end()) {
        return -1;
    }
    // The first six names stand at the position of their number; "day" is 10.
    return GetTaskTypeInt(kAllTaskTypes[at - names.begin()]);
}

farsail::tables::TablePtr<Table::main> EnmuTool::GetTaskTab(TaskType taskType) {
    TableCache& cache = TableCache::Instance();
    switch (taskType) {
        case TaskType::main:
            return cache.mainTable();
        case TaskType::side:
            return cache.sideTable();
        case TaskType::pub:
            return cache.pubTable();
        case TaskType::unionBuild:
            return cache.unionbuildTable();
        case TaskType::unionManage:
            return cache.unionmanageTable();
        default:
            return nullptr;
    }
}

// Knows only the type names, so the tab name "unionbuild" gives null here although
// GetTaskTypeByTabName accepts it.
farsail::tables::TablePtr<Table::main> EnmuTool::GetTaskTabStr(std::string_view taskType) {
    if (taskType == "main") {
        return GetTaskTab(TaskType::main);
    }
    if (taskType == "side") {
        return GetTaskTab(TaskType::side);
    }
    if (taskType == "pub") {
        return GetTaskTab(TaskType::pub);
    }
    if (taskType == "unionBuild") {
        return GetTaskTab(TaskType::unionBuild);
    }
    if (taskType == "unionManage") {
        return GetTaskTab(TaskType::unionManage);
    }
    return nullptr;
}

// Unlike GetTaskTab, the default is a real table, so systemside and day tasks get the main talk
// rows.
farsail::tables::TablePtr<Table::main_talk> EnmuTool::GetTaskTalkTab(TaskType taskType) {
    TableCache& cache = TableCache::Instance();
    switch (taskType) {
        case TaskType::side:
            return cache.side_talkTable();
        case TaskType::pub:
            return cache.pub_talkTable();
        case TaskType::unionBuild:
            return cache.unionbuild_talkTable();
        case TaskType::unionManage:
            return cache.unionmanage_talkTable();
        default:
            return cache.main_talkTable();
    }
}

namespace {

// main, systemside and day share the default mark.
const char* Mark(TaskType taskType) {
    switch (taskType) {
        case TaskType::side:
            return "(成)";
        case TaskType::pub:
            return "(酒)";
        case TaskType::unionBuild:
            return "(建)";
        case TaskType::unionManage:
            return "(经)";
        default:
            return "(剧)";
    }
}

}  // namespace

std::string EnmuTool::GetTaskChinese(TaskType taskType) {
    return StringTool::ChangeTextStr(std::string_view(Mark(taskType)));
}

// The mark is added before colouring, so it takes the same colour as the text.
std::string EnmuTool::SetColorByTaskType(std::string_view str, TaskType taskType) {
    std::string text = GetTaskChinese(taskType);
    text += str;
    switch (taskType) {
        case TaskType::main:
            return ColorTool::ChangeYellow2(text);
        case TaskType::side:
        // day is coloured like side but keeps the default mark, so the mark and the colour do not
        // group the types alike.
        case TaskType::day:
            return ColorTool::ChangeGreen(text);
        case TaskType::pub:
            return ColorTool::ChangePurple(text);
        case TaskType::unionBuild:
            return ColorTool::ChangeOrange(text);
        case TaskType::unionManage:
            return StringTool::ChangeBuleColor(text);
        default:
            return text;
    }
}
