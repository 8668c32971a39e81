#pragma once
// SceneSer: the registry of the objects the server placed on the current sea or island
// scene. SetUpTrf empties it and takes the view templates; Init fills it from the player
// data's sea list, one record per frame; AddOne, RemoveOne and Reset keep it in step with
// the server while the scene lives. Views are destroyed only by RemoveOne (or with the
// scene). Main thread only.
//
// A record stays registered while its building picture loads, so a second AddOne of the
// same key is refused meanwhile; a record whose view cannot be built leaves the registry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "data/generated/TreeDataFwd.gen.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "scene/SerNpcData.h"

class ItemPosData;

class SceneSer : public Single2<SceneSer> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Record = std::shared_ptr<TreeData::MLstone>;
    using Action = std::function<void()>;

    farsail::OrderedMap<std::string, std::shared_ptr<SerNpcData>> SerInSceneDatas;
    Node SerNpcParent;
    Node npcOne;
    Node BuildParent;
    Node buildOne;
    Node SliderParent;
    Node SliderOne;
    double SliderWaitTime = 0;
    farsail::engine::RoutineHandle AddSerIE;
    std::int32_t TestKey = 100111;
    std::int32_t TextX = 10;
    std::string isSmallClickKey;
    std::string isDieScenePointKey;

    // Set-up for a new scene: the slider holder, the scene id (blackboard and player data),
    // the NPC parent and template, the back-checks in order, the routine that adds the sea
    // list, then the small spawns of the scene's points.
    void Init(const Node& eventParent, const Node& serNpcParent, std::int32_t sceneId);
    void SetUpTrf(const Node& serNpcParent, const Node& buildParent);
    void SetSliderParent();
    // `callback` runs once the view is complete, never for a refused record.
    void AddOne(const Record& one, Action callback);
    bool IsBattleNpc(const Record& one) const;
    void SetData(const Record& one, const std::shared_ptr<SerNpcData>& data, bool isBattleNpc, bool canClick,
                 std::int32_t battleId);
    void RemoveOne(const std::string& key);
    void Reset(const std::vector<Record>& list);
    void PlayerFindingSerOne(const std::string& serKey, std::function<void(bool)> findBegin, Action callback,
                             Action running);
    void TestAddBattleNpc();

    // Types 1, 7 and 10 are small objects (the level is not used).
    static bool CheckIsSmall(std::int32_t typeId, std::int32_t lv);
    void AddSmallClick(std::int32_t typeId, std::int32_t lv);
    // After a battle: a win keeps the small-object key for the monster points.
    void CheckIsOverSmallPoint(bool isSucc);

    // The collecting slider over a character: 10 s for "collect", 5 s for any other kind.
    void AddOurSlider(const std::shared_ptr<ItemPosData>& data, Action callback, const std::string& kind);
    // The opening slider over a chest, stored in the record.
    void AddOneSlider(std::int32_t endTime, const std::shared_ptr<SerNpcData>& data, const Node& father,
                      Action callback);
    // Runs one slider over `father` until endTime (server seconds). The slider ends when its
    // time is up or when `father` goes away first; either way the slider is destroyed,
    // `callback` runs and the player's search pose is cleared.
    farsail::engine::RoutineHandle PlayerSlider(const Node& father, const Node& slider, std::int32_t endTime,
                                                farsail::engine::Vec3 modify, double waitTime,
                                                Action callback);

    // The back-checks after a battle: each opens its window when its condition holds.
    static void CheckInBackByBattlePirata();
    static void CheckInBackByEptNewMain();
    static void CheckInBackByLadderMian();
    static void CheckInBackByUnionPkMain();
    static void CheckInBackByUnionWarMian();

private:
    void FinishOrDrop(const std::string& key, const std::shared_ptr<SerNpcData>& data, Action callback);
};
