#pragma once
// FollowMt: a troop led by a leader from floor to floor (a scene component; the last
// one initialised is Instance). Init builds the leader and the followers as character
// views under the given parent: the followers stand in two files behind the leader,
// even ones on one side and odd ones on the other, one space.x further back every
// second follower. Then the troop walks for ever: the leader goes to the left or right
// end of a randomly drawn other floor and the followers copy its route, offset by their
// angle; at the end the leader walks back along the troop by its length (difTopX) to
// take the head on the other side, and the next floor is drawn.
//
// A layout with fewer than two floors, or a troop without followers, cannot walk that
// way: the troop then stands where it was built (one log line). The routines run on
// MonoTool and are stopped when the component is destroyed. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class ItemPosData;
class SecneFloorData;

class FollowMt : public farsail::engine::Copyable<FollowMt, farsail::engine::Behaviour> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;

    static inline farsail::engine::Ref<FollowMt> Instance;

    FollowMt() = default;
    // A copy takes the scene's settings, not the troop.
    FollowMt(const FollowMt& other);

    // ---- fields, in declaration order
    Vec2 BeginPos;
    std::int32_t fatherNpcId = 0;
    std::vector<std::int32_t> childNpcIds;
    Vec2 space;
    std::shared_ptr<ItemPosData> father;
    std::vector<std::shared_ptr<ItemPosData>> childs;
    std::vector<farsail::engine::RoutineHandle> IEs;
    farsail::engine::RoutineHandle FatherIE;
    bool isMoving = false;
    std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>> floorDatas;
    float difTopX = 0;
    float speed = 4;
    Vec2 endPos;
    std::int32_t floor = 0;
    bool isMoveToTopOver = false;

    // Nothing while a story plays or in a story scene. npcParent's first child is the
    // template of every view.
    void Init(const Node& npcParent);
    void SetActive(bool isActive);

    // ---- inner steps
    Vec2 TopPos() const;
    void BeginGotoFloor();
    void MoveToTarget(Vec2 target);
    void FatherMoveTo();
    void MoveOne(ItemPosData& child);
    void SetPoses(ItemPosData& child);
    void BeginMoveTo(const std::shared_ptr<ItemPosData>& child);
    void FatherMoveOver();

protected:
    void OnDestroyed() override;

private:
    std::shared_ptr<ItemPosData> NewView(const Node& npcParent, std::int32_t npcId, Vec2 at);
    bool CanWalk() const;
    void StopAll();

    bool m_inMoveOver = false;
};
