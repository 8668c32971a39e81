#pragma once
// SceneMainData: the shared state of the world scene. So far it holds what the
// task data reads: the cached role level, the editor-tool switch, the current
// scene's name, and the task look-ups that join the task tables.
#include <cstdint>
#include <string>
#include <vector>

enum class TaskType : std::int32_t;

class SceneMainData {
public:
    // The role level as last cached from Our.Role.Lv.
    static inline std::int32_t OurRoleLv = 0;
    // Set in the editor-tool mode.
    static inline bool isEditorTool = false;
    // The current scene (the scene being gone to while the loading scene "middle" is current).
    static inline std::string CurrentSceneName;

    // The condition text of a task: the side_mission row's for systemside, else the row of
    // the type's task table; "" when there is no such row.
    static std::string GetAssert(TaskType taskType, std::int32_t id);
    // The award text of a task: "" without a row, when the row's `open` is neither empty nor
    // "0#0#", or when its `scenebattleNpc` is set; otherwise the row's `awards`.
    static std::string GetAwardStr(TaskType taskType, std::int32_t id);
    // For a parsed kind-14 condition, the scene of monster arr[1]: its single Scenelink scene,
    // else the MonsterScene entry of the last role level not above ours; 0 for any other kind
    // or an unknown monster.
    static std::int32_t GetMonsterSceneId(const std::vector<std::int64_t>& arr);
};
