// TaskData: the texts and goto targets of conditions (see TaskData.h).
//
// A condition's text is found by matching its fields against the patterns of
// `active_task_type`: first the whole field list, then with the last field dropped
// and one placeholder more, and so on. The fields kept are matched literally; the
// placeholder words of the pattern from there on are replaced in the row's text by
// the names or numbers of the condition's fields. Without a pattern a fixed text per
// kind is the fallback. A field that a text reads but the condition lacks never
// indexes past the list: the kind's text then reads as "开发中" with the fields.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "features/TaskData.h"
#include "features/guides/GuideMgr.h"
#include "features/tasks/ConditionParse.h"
#include "features/tasks/EnmuTool.h"
#include "features/tasks/TaskTexts.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIToolMain.h"
#include "util/ColorTool.h"

namespace texts = farsail::tasks::texts;

namespace {

// Row ids are 32-bit while condition fields are 64-bit. This check has to pass before any
// narrowing cast, or a large field could turn into the id of an unrelated row.
bool Fits32(std::int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

std::string Decimal(std::int64_t v) {
    return farsail::Format(v);
}

// Builds the literal half of a pattern key from the first `count` fields: {17, 3063, 4} with count
// 2 gives "17_3063". A count beyond the list is cut to its length, and count 0 gives an empty
// string.
std::string Join(const std::vector<std::int64_t>& arr, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < arr.size(); ++i) {
        if (i > 0) {
            out += '_';
        }
        out += Decimal(arr[i]);
    }
    return out;
}

// Row `id` of a table, or null; a missing row is logged once per table and id.
template <typename R>
std::shared_ptr<R> Lookup(const farsail::tables::TablePtr<R>& table, std::string_view tableName,
                          std::int64_t id) {
    // A null table, an id outside 32 bits and an absent row all end in the same null, so callers
    // need only one check.
    std::shared_ptr<R> row = table && Fits32(id) ? table->Get(static_cast<std::int32_t>(id)) : nullptr;
    if (!row) {
        // The set is a static of the function template, so there is one per row type. The table
        // name belongs to the pair because main and side tasks come through the same row type and
        // may share ids.
        static std::set<std::pair<std::string, std::int64_t>> logged;
        // `second` is true only when the pair is new, which keeps a text that is rebuilt often
        // from filling the log.
        if (logged.emplace(std::string(tableName), id).second) {
            farsail::engine::Log::Warning("TaskData: no " + std::string(tableName) + " row " + Decimal(id) +
                                          ", its name reads as empty");
        }
    }
    return row;
}

std::string HeroName(std::int64_t id) {
    auto row = Lookup(TableCache::Instance().heroTable(), "hero", id);
    return row ? row->name() : std::string();
}

// The task type picks the table through GetTaskTab. The "main" or "side" label serves only the log
// line, and every type other than main is logged as "side".
std::string TaskTitle(TaskType type, std::int64_t id) {
    auto row = Lookup(EnmuTool::GetTaskTab(type), type == TaskType::main ? "main" : "side", id);
    return row ? row->title() : std::string();
}

std::string SideMissionTitle(std::int64_t id) {
    auto row = Lookup(TableCache::Instance().side_missionTable(), "side_mission", id);
    return row ? row->title() : std::string();
}

// Last resort for a condition without a usable text: the translated prefix followed by the fields,
// so {99, 5} ends in "99_5". An empty list leaves just the prefix.
std::string InDevelopment(const std::vector<std::int64_t>& arr) {
    return StringTool::ChangeTextStr(texts::kInDevelopment) + Join(arr, arr.size());
}

// The fields of a condition text; nullopt when it does not parse.
const std::vector<std::int64_t>* Fields(std::string_view condition,
                                        std::shared_ptr<const farsail::tasks::ParsedCondition>& keep) {
    // The returned pointer points into the parse result that `keep` owns. The caller must hold
    // `keep` for as long as it reads the list, which is why it is an out parameter and not a
    // local.
    keep = farsail::tasks::ParseCondition(condition);
    return keep && keep->ok ? &keep->arr : nullptr;
}

}  // namespace

// Turns each row's Demo into a search key: integer parts stay, every other part becomes "*", so
// "17_3063_N" is stored as "17_3063_*". When two rows give the same key, the later one in table
// order replaces the earlier.
void TaskData::InitActiveTaskTypeCache() {
    // Filled before the table is checked, so a missing table leaves an empty cache that counts as
    // built. GetActiveTaskNameDesc then does not try again and uses the fixed texts.
    activeTaskTypeCache.emplace();
    auto table = TableCache::Instance().active_task_typeTable();
    if (!table) {
        return;
    }
    for (const auto& [id, row] : *table) {
        if (!row) {
            continue;
        }
        std::string key;
        bool first = true;
        for (std::string_view part : farsail::text::Split(row->Demo, '_')) {
            key += first ? "" : "_";
            key += StringTool::IsInt(part) ? std::string(part) : std::string("*");
            first = false;
        }
        (*activeTaskTypeCache)[key] = row->id;
    }
}

// Builds the text in stages: the progress string, the search for a pattern row, two special texts
// that bypass the row's wording, then the placeholder words, and last the "xxx" and "yyy" slots.
// Without a row the work passes to GetTitle, which gets the finished progress string.
std::string TaskData::GetActiveTaskNameDesc(const std::vector<std::int64_t>& arr, std::int64_t cur,
                                            std::int64_t max, std::string_view color, bool isServer,
                                            bool isSystemTask, bool showprocess) {
    (void)isServer;
    std::string progress = "(" + StringTool::ChangeNum(cur) + "/" + StringTool::ChangeNum(max) + ")";
    if (!color.empty()) {
        progress = "<color=" + std::string(color) + ">" + progress + "</color>";
    }
    // Only system tasks can read as done here; for the others the counter keeps its form even when
    // `cur` has reached `max`.
    const bool done = isSystemTask && cur >= max;
    if (done) {
        // The caller's colour tag is stripped before the green one is applied, otherwise the two
        // tags would nest and the inner colour would remain.
        progress = ColorTool::ChangeGreen(StringTool::RemoveColor(progress)) +
                   StringTool::ChangeTextStr(texts::kDone);
    }
    const std::string shown = showprocess ? progress : std::string();
    if (!activeTaskTypeCache) {
        InitActiveTaskTypeCache();
    }

    const std::size_t count = arr.size();
    std::int32_t rowId = 0;
    bool found = false;
    std::size_t kept = count;
    // Tries the most specific key first. For {17, 3063, 4} the keys are "17_3063_4", "17_3063_*",
    // "17_*_*" and "_*_*_*". One placeholder is added for each field dropped, so a pattern matches
    // only conditions with the same number of fields. `kept` stays at the number of literal fields
    // of the hit and later tells which parts are placeholders.
    for (std::size_t i = 0; i <= count; ++i) {
        kept = count - i;
        std::string key = Join(arr, kept);
        for (std::size_t k = 0; k < i; ++k) {
            key += "_*";
        }
        auto it = activeTaskTypeCache->find(key);
        if (it != activeTaskTypeCache->end()) {
            rowId = it->second;
            found = true;
            break;
        }
    }
    // A hit must have kept at least one literal field; a match on placeholders alone is treated
    // like no match.
    std::shared_ptr<Table::active_task_type> row =
        found && kept > 0 ? TableCache::Instance().active_task_typeTable()->Get(rowId) : nullptr;
    if (!row) {
        return GetTitle(arr, shown);
    }

    std::string text;
    // The size test comes first so that arr[3] exists, and the zero test protects the division.
    // With arr[2] = 600 and arr[3] = 100 the text receives 6. If the divisor is 0, `text` stays
    // empty and the row's own wording is used.
    if (count >= 4 && arr[1] == 3095 && arr[3] != 0) {
        const double amount = static_cast<double>(arr[2]) / static_cast<double>(arr[3]);
        text = StringTool::ChangeTextStr1(texts::kRechargeTotal, amount);
    } else if (count >= 5 && (arr[1] == 3001 || arr[1] == 3002) && arr[2] == arr[3]) {
        // Taken only when fields 2 and 3 are equal, and the text gets field 4 first, then field 2:
        // {1, 3001, 5, 5, 20} passes 20 and 5. When they differ, the row's wording below is used
        // instead.
        text = StringTool::ChangeTextStr2(
            arr[1] == 3001 ? texts::kKillNormalMonsters : texts::kKillEliteMonsters, arr[4], arr[2]);
    }
    const std::string mark = done ? StringTool::ChangeTextStr(texts::kDone) : std::string();
    // An empty `text` means that neither special case applied. The row then supplies the wording,
    // in one version for system tasks and another for the rest.
    if (text.empty()) {
        text = isSystemTask ? row->DemoShow() : row->ActiveShow();
        std::size_t j = 0;
        for (std::string_view part : farsail::text::Split(row->Demo, '_')) {
            // Parts before `kept` were matched literally and are no placeholders. With "17_3063_N"
            // and `kept` 2, only "N" at index 2 is replaced, at every place it occurs in the text.
            // The test against `count` keeps GetReplace and arr[j] inside the list, and an empty
            // part is skipped because it names nothing to search for.
            if (j >= kept && j < count && !part.empty()) {
                std::string name = GetReplace(arr, j);
                // An empty name from GetReplace means that the field is a plain number or its row
                // is missing, so the number itself is shown.
                text = farsail::text::ReplaceAll(text, part,
                                                 name.empty() ? StringTool::ChangeNum(arr[j]) : name);
            }
            ++j;
        }
    }
    // These two patterns hide the counter even when the caller asked for it. The slot is still
    // replaced, by nothing, so "xxx" does not remain in the visible text.
    const bool hideProgress = row->Demo == "1_410025_N" || row->Demo == "17_3098_N";
    text = farsail::text::ReplaceAll(text, "xxx", hideProgress ? std::string() : shown);
    // "yyy" is the slot for the done mark alone. It is filled even when showprocess is false, so a
    // finished system task can still show that it is done.
    return farsail::text::ReplaceAll(text, "yyy", mark);
}

// Gives the name that stands for field `i`, or an empty string that tells the caller to print the
// number. For kinds 1 and 13 the index is not looked at: any placeholder of such a pattern gets
// the name taken from arr[2]. The other kinds answer only for the one index that holds an id.
std::string TaskData::GetReplace(const std::vector<std::int64_t>& arr, std::size_t i) {
    // The lines below read arr[0] and arr[1] without a further check, so shorter lists leave here.
    if (arr.size() < 2) {
        return {};
    }
    const std::int64_t kind = arr[0];
    const std::int64_t sub = arr[1];
    const bool third = arr.size() >= 3;
    TableCache& cache = TableCache::Instance();
    if (kind == 1 && third) {
        if (sub == 410026) {
            auto level = Lookup(cache.levelTable(), "level", arr[2]);
            return level ? farsail::FormatComposite(texts::kLevelName,
                                                    {level->chapter, level->section, level->gate})
                         : std::string();
        }
        if (sub == 410069) {
            return TaskTitle(TaskType::main, arr[2]);
        }
        if (sub == 410092) {
            return TaskTitle(TaskType::side, arr[2]);
        }
        return {};
    }
    if (kind == 13 && third) {
        if (sub == 410069) {
            return TaskTitle(TaskType::main, arr[2]);
        }
        // These digits come back as a finished name, so the caller does not pass them through
        // ChangeNum as it does with other numbers.
        return sub == 410026 ? Decimal(arr[2]) : std::string();
    }
    // Only field 1 is a hero id in these kinds; a placeholder at a later index falls through to
    // the empty result and shows its number.
    if ((kind == 12 || kind == 26 || kind == 27) && i == 1) {
        return HeroName(sub);
    }
    if (kind == 17 && i == 2 && third) {
        // The sub type decides which table arr[2] is an id of, so the same number can stand for a
        // quality, a resource or a side mission.
        switch (sub) {
            case 3063: {
                // Reads the table directly instead of through Lookup, so an absent row is not
                // logged and the number is shown. The range check therefore has to be made here.
                auto row = Fits32(arr[2]) ? cache.hero_qualityTable()->Get(static_cast<std::int32_t>(arr[2]))
                                          : nullptr;
                return row ? row->name() : std::string();
            }
            case 3065:
            case 3070:
            case 3071: {
                auto row = Lookup(cache.prop_qualityTable(), "prop_quality", arr[2]);
                return row ? row->name : std::string();
            }
            case 3079: {
                auto row = Lookup(cache.resourceTable(), "resource", arr[2]);
                return row ? row->name() : std::string();
            }
            case 3104:
                return SideMissionTitle(arr[2]);
            default:
                return {};
        }
    }
    return {};
}

// The text for conditions without a pattern row. Kinds that join a name and the progress are
// handled first; the rest go through a format chosen by kind. Every branch checks the field count
// it needs, and a list that is too short leaves its case and ends in InDevelopment.
std::string TaskData::GetTitle(const std::vector<std::int64_t>& arr, std::string_view process) {
    if (arr.empty()) {
        return InDevelopment(arr);
    }
    const std::int64_t kind = arr[0];
    const std::size_t count = arr.size();
    TableCache& cache = TableCache::Instance();
    const std::string p(process);
    // Has to come before the general test for kind 1, which would otherwise look up 410092 as a
    // role_core_value row and lose the side task's title.
    if (kind == 1 && count >= 3 && arr[1] == 410092) {
        return StringTool::ChangeTextStr(texts::kFinishSideTask) + TaskTitle(TaskType::side, arr[2]) + p;
    }
    if ((kind == 1 || kind == 13) && count >= 2) {
        auto row = Lookup(cache.role_core_valueTable(), "role_core_value", arr[1]);
        return (row ? row->name() : std::string()) + p;
    }
    if (kind == 24 && count >= 2) {
        return StringTool::ChangeTextStr(texts::kFinishSideTask) + SideMissionTitle(arr[1]) + p;
    }
    if (kind == 25 && count >= 2) {
        auto row = Lookup(cache.role_action_onceTable(), "role_action_once", arr[1]);
        return (row ? row->name() : std::string()) + p;
    }
    const std::string_view format = texts::KindFormat(kind);
    switch (kind) {
        case 6:
        case 23:
            return StringTool::ChangeTextStr1(format, p);
        case 2:
            if (count >= 2) {
                auto row = Lookup(cache.propTable(), "prop", arr[1]);
                return StringTool::ChangeTextStr2(format, row ? row->name() : std::string(), p);
            }
            break;
        // Field 1 is shown as a plain number in these kinds, so no table is asked.
        case 3:
        case 5:
            if (count >= 2) {
                return StringTool::ChangeTextStr2(format, arr[1], p);
            }
            break;
        case 4:
            if (count >= 2) {
                auto row = Lookup(cache.hero_qualityTable(), "hero_quality", arr[1]);
                return StringTool::ChangeTextStr2(format, row ? row->name() : std::string(), p);
            }
            break;
        case 7:
            // The id goes straight to GetIconName and not through Lookup, so the range is checked
            // here before the cast.
            if (count >= 2 && Fits32(arr[1])) {
                return StringTool::ChangeTextStr2(
                    format, UIToolMain::GetIconName(static_cast<std::int32_t>(arr[1]), -3), p);
            }
            break;
        case 12:
        case 26:
        case 27:
            if (count >= 3) {
                // The hero's name comes before the number here, while kind 14 below passes the
                // number first: {14, 101, 5} gives 5 and then the name of monster 101. The
                // argument order has to fit the format of the kind.
                return StringTool::ChangeTextStr3(format, HeroName(arr[1]), arr[2], p);
            }
            break;
        case 14:
            if (count >= 3) {
                auto row = Lookup(cache.monsterTable(), "monster", arr[1]);
                return StringTool::ChangeTextStr3(format, arr[2], row ? row->name() : std::string(), p);
            }
            break;
        default:
            break;
    }
    return InDevelopment(arr);
}

// Describes an unlock condition as a system task at 0 of 1. Since 0 is below 1, the text never
// carries the done mark, whatever the player's real state is.
std::string TaskData::GetLockTitle(std::string_view condition) {
    std::shared_ptr<const farsail::tasks::ParsedCondition> keep;
    const std::vector<std::int64_t>* arr = Fields(condition, keep);
    if (!arr) {
        // A condition that does not parse is shown raw behind the prefix, so the faulty table text
        // can be read on screen.
        return StringTool::ChangeTextStr(texts::kInDevelopment) + std::string(condition);
    }
    return GetActiveTaskNameDesc(*arr, 0, 1, {}, false, true, true);
}

std::string TaskData::GetSideDesc(std::string_view condition, std::int64_t cur, std::int64_t max,
                                  bool showprocess) {
    // An empty condition means there is nothing to describe; without this test it would go on to
    // the parser.
    if (condition.empty()) {
        return {};
    }
    std::shared_ptr<const farsail::tasks::ParsedCondition> keep;
    const std::vector<std::int64_t>* arr = Fields(condition, keep);
    if (!arr) {
        return StringTool::ChangeTextStr(texts::kInDevelopment) + std::string(condition);
    }
    // The colour applies only while the task is unfinished; once `cur` reaches `max` it is
    // stripped and replaced by green.
    return GetActiveTaskNameDesc(*arr, cur, max, "#EC4242", false, true, showprocess);
}

std::string TaskData::GetActiveDesc(std::string_view condition, std::int64_t cur, std::int64_t max) {
    std::shared_ptr<const farsail::tasks::ParsedCondition> keep;
    const std::vector<std::int64_t>* arr = Fields(condition, keep);
    if (!arr) {
        return StringTool::ChangeTextStr(texts::kInDevelopment) + std::string(condition);
    }
    // With isSystemTask false the row's ActiveShow wording is used and nothing reads as done. With
    // showprocess false the counter is left out too, so `cur` and `max` have no effect on the
    // result.
    return GetActiveTaskNameDesc(*arr, cur, max, {}, false, false, false);
}

std::string TaskData::GetTitle(TaskType taskType, std::int32_t id) {
    const std::string condition = SceneMainData::GetAssert(taskType, id);
    if (condition.empty()) {
        // Without a condition the award text decides: if there is one, the task reads as done,
        // otherwise the title is empty.
        return SceneMainData::GetAwardStr(taskType, id).empty() ? std::string()
                                                                : StringTool::ChangeTextStr(texts::kTaskDone);
    }
    std::shared_ptr<const farsail::tasks::ParsedCondition> keep;
    const std::vector<std::int64_t>* arr = Fields(condition, keep);
    if (!arr) {
        return StringTool::ChangeTextStr(texts::kInDevelopment) + condition;
    }
    std::int64_t cur = 0;
    std::int64_t max = 0;
    std::vector<std::shared_ptr<ResultData>> records = GetResultData(taskType, id);
    // Only the first record supplies the numbers, even if the condition has several.
    if (!records.empty() && records.front()) {
        cur = records.front()->CurrentNum;
        max = records.front()->MaxNum;
    }
    return GetActiveTaskNameDesc(*arr, cur, max, {}, false, true, true);
}

// Finds the first row, in table order, whose Demo starts with the same leading fields, and returns
// 0 for none. Unlike the text search it ignores how many fields follow, so {17, 3063, 4} and {17,
// 3063, 4, 1} reach the same row.
std::int32_t TaskData::GetTplId(const std::vector<std::int64_t>& list) {
    if (list.empty()) {
        return 0;
    }
    // For kinds 3 and 5 the second field is an amount and not a sub type, so only the kind itself
    // is compared; all other kinds need two equal fields.
    const std::size_t leading = list[0] == 3 || list[0] == 5 ? 1 : 2;
    if (list.size() < leading) {
        return 0;
    }
    auto table = TableCache::Instance().active_task_typeTable();
    if (!table) {
        return 0;
    }
    for (const auto& [id, row] : *table) {
        if (!row) {
            continue;
        }
        std::vector<std::string_view> parts = farsail::text::Split(row->Demo, '_');
        if (parts.size() < leading) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < leading && same; ++i) {
            // Compared as text, so a placeholder word in a leading position matches no number.
            same = parts[i] == Decimal(list[i]);
        }
        if (same) {
            return row->id;
        }
    }
    return 0;
}

// Returns the goto id as text and, as a side effect, leaves the matching parameter in GuideMgr. It
// asks the pattern row first, then a table for the kind, then the assert_type row. Both values are
// meant to be used together, so a later call replaces the parameter of an earlier one.
std::string TaskData::GetGotoId(std::string_view condition) {
    std::shared_ptr<const farsail::tasks::ParsedCondition> keep;
    const std::vector<std::int64_t>* fields = Fields(condition, keep);
    if (!fields) {
        return {};
    }
    const std::vector<std::int64_t>& arr = *fields;
    // A reference into the singleton: each assignment to `param` below is at once visible to the
    // guides.
    std::string& param = GuideMgr::Instance().param;
    TableCache& cache = TableCache::Instance();
    if (std::int32_t tpl = GetTplId(arr); tpl != 0) {
        if (auto row = cache.active_task_typeTable()->Get(tpl)) {
            param = row->param;
            return Decimal(row->GotoId);
        }
    }
    const std::int64_t kind = arr[0];
    std::string text;
    // A missing row leaves `text` empty, and the assert_type row at the end then answers for the
    // whole kind.
    if ((kind == 1 || kind == 13 || kind == 16) && arr.size() >= 2) {
        if (auto row = Lookup(cache.role_core_valueTable(), "role_core_value", arr[1])) {
            text = Decimal(row->GotoId);
            param = row->param;
        }
    } else if (kind == 14 && arr.size() >= 2) {
        // The target is the same for all conditions of this kind; what differs is the parameter,
        // which carries field 1.
        param = Decimal(arr[1]);
        text = "36";
    } else if (kind == 25 && arr.size() >= 2) {
        if (auto row = Lookup(cache.role_action_onceTable(), "role_action_once", arr[1])) {
            // This GotoId is used as it stands, without Decimal. If it is empty, the code goes on
            // to the assert_type row, which also overwrites the `param` set here.
            text = row->GotoId;
            param = row->prarm;
        }
    }
    if (!text.empty()) {
        return text;
    }
    auto type = Lookup(cache.assert_typeTable(), "assert_type", kind);
    if (!type) {
        return {};
    }
    param = Decimal(type->param);
    return Decimal(type->GotoId);
}
