#pragma once
// SerNpcData: one object the server placed on the current sea or island scene (a monster,
// pirate ship, vortex, cave, resource or chest), with its view and where it stands.
// Owned by the SceneSer registry; it owns its view. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/generated/TreeDataFwd.gen.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Table {
struct explore_pirate;
}
class PointData;

class SerNpcData : public std::enable_shared_from_this<SerNpcData> {
public:
    // A request builder of the protocol centre: the continuation after the reply, the keys.
    using CallServer = std::function<void(std::function<void()>, const std::vector<std::int32_t>&)>;
    // Extra chest-reward requests allowed past the chest's opening time (0.5 s apart).
    static inline std::int32_t rewardRetryMargin = 20;

    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    SerNpcData() = default;
    // Floor -1; the system id and level from the explore_pirate row of one->NpcId.
    SerNpcData(std::shared_ptr<TreeData::MLstone> one, bool isBattleNpc);

    // The monster point the object stands on (the point holds the object).
    std::weak_ptr<PointData> pointData;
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

    // Places the view on its floor, sets its plate, click box and skeleton; battle NPCs
    // and ships (4 to 6) get a wandering walker.
    void SetItem(std::int32_t buildType, bool canClick, std::int32_t battleId);
    void SetClickBox(std::int32_t buildType);
    // Shown exactly when Floor is the current floor.
    void SetActiveByChangeFloor();
    // Shown when Floor is the current floor; never hidden.
    void SetFloorTrue();

    // The click of a battle NPC: walk up to it and hand the battle to the scripts.
    void ClickBattle(const std::shared_ptr<Table::explore_pirate>& row, std::int32_t type,
                     const std::string& battleText);
    // The click of a ship, vortex or cave.
    void ClickBuilding(std::shared_ptr<Table::explore_pirate> row, std::int32_t type);
    // The opening slider over the chest's picture; without a view `callback` runs at once.
    void PickOne(std::int32_t endTime, std::function<void()> callback);
    // Destroys the slider and stops the record's slider and nearness routines.
    void StopPicking();
    // Asks for a chest's reward until the server says it is open (bounded), then shows the
    // award tip. Every way out clears the picking and searching flags.
    void GetBuildingReward(CallServer callServer);

private:
    void SetNamePlate(std::int32_t buildType, const std::shared_ptr<Table::explore_pirate>& row);
    void AddWalker(std::int32_t buildType);
    void AskReward(CallServer callServer, std::int32_t asked);
};
