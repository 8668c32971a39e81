// SceneMainData: the task look-ups that join the task tables.
#include "scene/SceneMainData.h"

#include <climits>

#include "features/tasks/EnmuTool.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"

std::string SceneMainData::GetAssert(TaskType taskType, std::int32_t id) {
    if (taskType == TaskType::systemside) {
        auto row = TableCache::Instance().side_missionTable()->Get(id);
        return row ? row->condition : std::string();
    }
    auto table = EnmuTool::GetTaskTab(taskType);
    if (!table) {
        return {};
    }
    auto row = table->Get(id);
    return row ? row->condition : std::string();
}

std::string SceneMainData::GetAwardStr(TaskType taskType, std::int32_t id) {
    if (taskType == TaskType::systemside) {
        auto row = TableCache::Instance().side_missionTable()->Get(id);
        return row ? row->awards : std::string();
    }
    auto table = EnmuTool::GetTaskTab(taskType);
    auto row = table ? table->Get(id) : nullptr;
    if (!row || (!row->open.empty() && row->open != "0#0#") || !row->scenebattleNpc().empty()) {
        return {};
    }
    return row->awards;
}

namespace {

// A plain Scenelink's scene, else the MonsterScene entry of the last role level not above ours.
std::int32_t LinkedScene(const std::string& scenelink) {
    if (farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(scenelink)) {
        return scene.value;
    }
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitMonsterScene();
    std::int32_t found = 0;
    for (const auto& [lv, scene] : *mgr.MonsterScene) {
        if (lv <= SceneMainData::OurRoleLv) {
            found = scene;
        }
    }
    return found;
}

}  // namespace

std::int32_t SceneMainData::GetMonsterSceneId(const std::vector<std::int64_t>& arr) {
    if (arr.size() < 2 || arr[0] != 14 || arr[1] < INT32_MIN || arr[1] > INT32_MAX) {
        return 0;
    }
    auto monster = TableCache::Instance().monsterTable()->Get(static_cast<std::int32_t>(arr[1]));
    if (!monster) {
        return 0;
    }
    return LinkedScene(monster->Scenelink);
}

std::int32_t SceneMainData::GetMonsterSceneId(std::int32_t monsterId) {
    auto monster = TableCache::Instance().monsterTable()->Get(monsterId);
    if (!monster) {
        return 0;
    }
    return monster->Scenelink.empty() ? -1 : LinkedScene(monster->Scenelink);
}

std::optional<std::vector<std::int32_t>> SceneMainData::GetMonsterSceneIds(std::int32_t monsterId) {
    auto monster = TableCache::Instance().monsterTable()->Get(monsterId);
    if (!monster || monster->Scenelink.empty()) {
        return std::nullopt;
    }
    if (monster->Scenelink.find('_') == std::string::npos) {
        farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(monster->Scenelink);
        if (!scene) {
            return std::nullopt;
        }
        return std::vector<std::int32_t>{scene.value};
    }
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitMonsterScene();
    std::vector<std::int32_t> scenes;
    for (const auto& [lv, scene] : *mgr.MonsterScene) {
        scenes.push_back(scene);
    }
    return scenes;
}
