/*
 * Drives the manager's start-up from one constant table of step names and member pointers, and
 * holds the table path check and the menu and punctuation helpers. Init walks that table, tells
 * the optional observer the step's name and then calls the step, both inside one guard.
 * InitStepNames reads the same table, so the listed names match what runs. GetMenuName reads a
 * table's text, or its own argument when that text is empty, and passes both forms through
 * AddMenuEntry, so bad and repeated keys are treated alike.
 */
#include "tables/manager/TableMgr.h"

#include <exception>
#include <iterator>

#include "boot/ConfigHost.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "tables/TableBytes.h"
#include "tables/TableReader.h"
#include "tables/rows/Punctuation.gen.h"
#include "util/StringTool.h"

namespace farsail::tables {
namespace {

// Built on first use, so it does not depend on the start order of other static objects. It belongs
// to the process, not to a manager, and stays set when a manager is dropped.
InitStepObserver& Observer() {
    static InitStepObserver observer;
    return observer;
}

}  // namespace

// An empty function turns the notifications off, since Init tests the observer before calling it.
void SetInitStepObserver(InitStepObserver observer) {
    Observer() = std::move(observer);
}

bool IsSafeTablePath(std::string_view path, std::string_view folder) {
    auto refuse = [&](std::string_view why) {
        engine::Log::Error("refused table path \"" + std::string(path) + "\": " + std::string(why));
        return false;
    };
    // This is a plain prefix comparison, so the folder should end in '/': given "battle", the path
    // "battlefield/x" would match too. The folder alone, with nothing after it, is refused.
    if (path.substr(0, folder.size()) != folder || path.size() == folder.size()) {
        return refuse("not under " + std::string(folder));
    }
    if (path.find_first_of("\\:") != std::string_view::npos) {
        return refuse("backslash or colon");
    }
    size_t start = 0;
    // Running while start equals the size lets a trailing slash show up as an empty segment:
    // "battle/a/" is refused on its last pass. Without one, start ends at size + 1 and the loop
    // stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return refuse("empty or dot segment");
        }
        start = end + 1;
    }
    return true;
}

}  // namespace farsail::tables

// ------------------------------------------------------------ [state]

TableMgr::TableMgr() = default;
TableMgr::~TableMgr() = default;

std::string TableMgr::TableByteReadPath() {
    // The qualified name is needed: unqualified, the call would find this member itself and
    // recurse without end.
    return farsail::tables::TableByteReadPath();
}

std::string TableMgr::TableByteSavePath() {
    return farsail::tables::TableByteSavePath();
}

std::string TableMgr::tablePath() {
    // The path ends in '/', so a file name can be appended directly.
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/Script/table/tabscr/";
}

std::string TableMgr::tableScritPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/Script/table/";
}

// ------------------------------------------------------------ [init]

struct TableMgr::InitStep {
    // Refers to a string literal, so names handed out by InitStepNames stay valid after the call.
    std::string_view name;
    // Null: a step with nothing to run.
    void (TableMgr::*run)();
};

std::span<const TableMgr::InitStep> TableMgr::Steps() {
    // Static storage lets the returned span outlive the call. Steps run from top to bottom, so one
    // that reads another step's result must stand below it. GetPropName is overloaded, and the
    // cast picks the form without arguments.
    static constexpr InitStep kSteps[] = {
        {"InitGameMscs", &TableMgr::InitGameMscs},
        {"InitConfigMscs", &TableMgr::InitConfigMscs},
        {"InitPrefabMscs", &TableMgr::InitPrefabMscs},
        {"InitGuideMscs", &TableMgr::InitGuideMscs},
        {"InitStoryMscs", &TableMgr::InitStoryMscs},
        {"InitSceneClickBoxes", &TableMgr::InitSceneClickBoxes},
        {"InitLinkHeros", &TableMgr::InitLinkHeros},
        {"InitModifyHeros", &TableMgr::InitModifyHeros},
        {"InitModifyInss", &TableMgr::InitModifyInss},
        {"InitLevelIds", &TableMgr::InitLevelIds},
        {"InitPieceInss", &TableMgr::InitPieceInss},
        {"InitNpcHeros", &TableMgr::InitNpcHeros},
        {"InitPropInss", &TableMgr::InitPropInss},
        {"InitSkillLvData", &TableMgr::InitSkillLvData},
        {"InitScoreIds", &TableMgr::InitScoreIds},
        {"InitMonsterScene", &TableMgr::InitMonsterScene},
        {"InitSkelNames", &TableMgr::InitSkelNames},
        {"InitMergeItemDatas", &TableMgr::InitMergeItemDatas},
        {"InitAchieveDatas", &TableMgr::InitAchieveDatas},
        {"InitSideTaskDatas", &TableMgr::InitSideTaskDatas},
        {"InitSideStoryLast", &TableMgr::InitSideStoryLast},
        {"InitSideStoryFirst", &TableMgr::InitSideStoryFirst},
        {"InitSideStoryNeedMain", &TableMgr::InitSideStoryNeedMain},
        {"InitTreasureDatas", &TableMgr::InitTreasureDatas},
        {"InitPicPlaceDatas", &TableMgr::InitPicPlaceDatas},
        {"AddSkelPos", &TableMgr::AddSkelPos},
        {"InitTaskNearData", &TableMgr::InitTaskNearData},
        {"InitExplorePirate", &TableMgr::InitExplorePirate},
        {"InitExploreNpcType", &TableMgr::InitExploreNpcType},
        {"InitOpenBattleSpeedLv", &TableMgr::InitOpenBattleSpeedLv},
        {"InitExploreIsLandAward", &TableMgr::InitExploreIsLandAward},
        {"InitHeroSkin", &TableMgr::InitHeroSkin},
        {"InitSkinName", &TableMgr::InitSkinName},
        {"GetPropName", static_cast<void (TableMgr::*)()>(&TableMgr::GetPropName)},
        {"GetStoryLastIds", &TableMgr::GetStoryLastIds},
        {"InitSceneMonster", &TableMgr::InitSceneMonster},
        {"InitEquipAwaken", &TableMgr::InitEquipAwaken},
        {"InitMainNextTabId", &TableMgr::InitMainNextTabId},
        {"ReadSkelEffect", &TableMgr::ReadSkelEffect},
        {"InitMonsterType", &TableMgr::InitMonsterType},
        {"InitLockInsNum", &TableMgr::InitLockInsNum},
        {"InitSceneMainSea", &TableMgr::InitSceneMainSea},
        {"InitShipLvCondition", &TableMgr::InitShipLvCondition},
        {"InitInsTypes", &TableMgr::InitInsTypes},
        {"InitUpStarFild", &TableMgr::InitUpStarFild},
        {"InitShipSkillRound", &TableMgr::InitShipSkillRound},
        {"InitMobLvLock", &TableMgr::InitMobLvLock},
        {"InitExploreData", &TableMgr::InitExploreData},
        {"InitExploreId", &TableMgr::InitExploreId},
        {"InitBattleId", &TableMgr::InitBattleId},
        {"InitBattleAward", &TableMgr::InitBattleAward},
        {"InitEquipAdditions", &TableMgr::InitEquipAdditions},
        {"InitBackProp", &TableMgr::InitBackProp},
        {"InitModifyEquip", &TableMgr::InitModifyEquip},
        {"InitMounts", &TableMgr::InitMounts},
        {"InitPcUI", &TableMgr::InitPcUI},
        {"InitHeroExamPos", &TableMgr::InitHeroExamPos},
    };
    // Adding or removing a step stops the build until this number is changed too.
    static_assert(std::size(kSteps) == 57, "Init has 57 steps");
    return kSteps;
}

std::vector<std::string_view> TableMgr::InitStepNames() {
    std::vector<std::string_view> names;
    for (const InitStep& step : Steps()) {
        names.push_back(step.name);
    }
    return names;
}

void TableMgr::Init() {
    if (isInited) {
        return;
    }
    // Set before the loop, so an Init call from inside a step returns at once, and a later call
    // does not retry a failed step.
    isInited = true;
    for (const InitStep& step : Steps()) {
        // The observer shares the guard: if it throws, the error is logged under this step's name
        // and the step itself is not run. Whatever a step stored before throwing stays in the
        // members.
        try {
            if (const auto& observer = farsail::tables::Observer()) {
                observer(step.name);
            }
            if (step.run != nullptr) {
                (this->*step.run)();
            }
        } catch (const std::exception& e) {
            farsail::engine::Log::Error("TableMgr.Init: step " + std::string(step.name) +
                                        " failed: " + e.what());
        } catch (...) {
            farsail::engine::Log::Error("TableMgr.Init: step " + std::string(step.name) + " failed");
        }
    }
}

void TableMgr::InitExploreData() {
    // Appends rather than assigns, so a second call on the same manager would double both lists;
    // the isInited check in Init prevents that.
    sceneExplore.insert(sceneExplore.end(), {1, 2, 3, 10, 11, 12});
    vortexExplore.insert(vortexExplore.end(), {9, 7});
}

// ------------------------------------------------------------ [menu]

namespace {

std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    // Once a non-space is found, the search from the back must succeed too, so the length below
    // cannot wrap. The result is a view into the caller's text.
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Adds key -> text; a bad key or a key seen before is logged and left out.
void AddMenuEntry(farsail::OrderedMap<int32_t, std::string>& menu, std::string_view tabName,
                  std::string_view keyText, std::string_view text) {
    farsail::ParseResult<int32_t> key = farsail::ParseInt32(keyText);
    if (!key.has_value()) {
        farsail::engine::Log::Error("GetMenuName " + std::string(tabName) + ": bad key \"" +
                                    std::string(keyText) + "\"");
        return;
    }
    // emplace leaves an existing entry alone, so the first text of a key is kept.
    if (!menu.emplace(key.value, std::string(text)).second) {
        farsail::engine::Log::Error("GetMenuName " + std::string(tabName) + ": repeated key " +
                                    farsail::Format(key.value));
    }
}

}  // namespace

farsail::OrderedMap<int32_t, std::string> TableMgr::GetMenuName(std::string_view tabName, bool hasAll) const {
    farsail::OrderedMap<int32_t, std::string> menu;
    if (hasAll) {
        // Entered before any row, so a later row with key -2 is logged as repeated and this entry
        // stays.
        menu.emplace(-2, StringTool::ChangeTextStr(std::string_view("全部")));
    }
    std::string text = farsail::tables::LoadTableText(tabName);
    // A table that exists but is empty also takes this branch. Its name is then parsed as a list,
    // and a name without '_' is logged and adds nothing.
    if (text.empty()) {
        // Not a table: a literal "key_text|key_text" list.
        size_t start = 0;
        while (start <= tabName.size()) {
            size_t end = tabName.find('|', start);
            if (end == std::string_view::npos) {
                end = tabName.size();
            }
            std::string_view item = tabName.substr(start, end - start);
            size_t cut = item.find('_');
            if (item.empty()) {
                // An empty list, or "||": no entry.
            } else if (cut == std::string_view::npos) {
                farsail::engine::Log::Error("GetMenuName: item without text \"" + std::string(item) + "\"");
            } else {
                // The text ends at a second '_' if there is one: for "1_A_x", cut is 1 and next is
                // 3, so one character, "A", is taken. For "1_A", next is npos and substr clips the
                // oversized count to the end.
                size_t next = item.find('_', cut + 1);
                AddMenuEntry(menu, tabName, item.substr(0, cut), item.substr(cut + 1, next - cut - 1));
            }
            start = end + 1;
        }
        return menu;
    }
    // Rows and cells are views into the local text, which must live until the loop ends;
    // AddMenuEntry copies what it keeps.
    for (std::string_view row : farsail::tables::SplitRows(text)) {
        std::string_view cells[2];
        // Trimming the whole row removes line breaks left at its ends, which would otherwise
        // become part of the key or the text.
        if (farsail::tables::SplitCells(TrimSpace(row), cells, 2) < 2) {
            farsail::engine::Log::Error("GetMenuName " + std::string(tabName) + ": row without text \"" +
                                        std::string(row) + "\"");
            continue;
        }
        AddMenuEntry(menu, tabName, cells[0], cells[1]);
    }
    return menu;
}

std::vector<char16_t> TableMgr::GetCharLst(std::string_view str) {
    std::vector<char16_t> found;
    // Works on UTF-16 units, so a character outside the basic plane is tested as two separate
    // surrogates.
    for (char16_t unit : farsail::utf16::FromUtf8(str)) {
        if (!farsail::tables::IsPunctuationUnit(unit)) {
            continue;
        }
        for (char16_t seen : found) {
            if (seen == unit) {
                // The first repeat ends the whole walk, not just this unit: with ',', '.' and '!'
                // as punctuation, "a,b.c,d!" gives ',' and '.', and the '!' is never reached.
                return found;
            }
        }
        found.push_back(unit);
    }
    return found;
}
