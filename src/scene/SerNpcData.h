#pragma once
// SerNpcData: one object the server placed on the current sea or island scene (a monster,
// pirate ship, vortex, cave, resource or chest), with its view and where it stands.
// Owned by the SceneSer registry; it owns its view. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "data/generated/TreeDataFwd.gen.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class SerNpcData {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    SerNpcData() = default;
    // Floor -1; the system id and level from the explore_pirate row of one->NpcId.
    SerNpcData(std::shared_ptr<TreeData::MLstone> one, bool isBattleNpc);

    std::int32_t typeId = 0;
    bool isBattleNpc = false;
    // The object's view; reads as missing once destroyed.
    Node item;
    std::shared_ptr<TreeData::MLstone> serData;
    Node skel;
    std::string buildName;
    std::int32_t lv = 0;
    std::int32_t Floor = -1;
    farsail::engine::Vec2 currentPos;  // (x, angle)
    std::string sceneId;
    std::int32_t iconId = 0;
    farsail::engine::RoutineHandle sliderCo;
    farsail::engine::RoutineHandle CheckingIsNearCo;
    Node slider;
    Node scaleTran;
    std::int32_t systemId = 0;

    // Places the view on its floor, sets its plate, click box and skeleton.
    void SetItem(std::int32_t buildType, bool canClick, std::int32_t battleId);
    void SetClickBox(std::int32_t buildType);
    // Shown exactly when Floor is the current floor.
    void SetActiveByChangeFloor();
    // Shown when Floor is the current floor; never hidden.
    void SetFloorTrue();
};
