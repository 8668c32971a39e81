#pragma once
// SceneMainData: the shared state of the world scene, all static. What is here so
// far is what the battle replay reads and writes of it: the registry of running
// story and skill routines, the battle slot positions and the end-of-cast hook.
// Main thread only.
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "util/GameMono.h"

class SceneMainData {
public:
    SceneMainData() = delete;

    // Running story and skill routines with their optional completion actions.
    static inline std::vector<RoutineAndCallBack> runingFun;
    // Battle slot positions: 0 to 8 one side, 9 to 17 the other.
    static inline std::vector<farsail::engine::Vec3> ItemPoses;
    // Set by the script assembly: whether the end of a cast waits before returning.
    static inline std::function<bool()> SkillBackInBattleSceneCallBack;

    static void AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback);
};
