#pragma once
// The wandering walkers of world-scene NPCs. Every 401 frames a walker picks a new
// target around its wander centre (x and angle each within the range), then runs to it
// at a speed drawn from half to one and a half times its given speed (three chances in
// four) or stands for 50 frames and runs from the 51st; it faces the way it goes.
//
// NpcSceneMove moves an NPC record's view (SceneNpcData) and keeps the record's
// position; it can also keep the NPC near the player (OnPointUp). NpcMove is the older
// walker of any skeleton object and keeps its own position; it stands still while a
// story scene runs. Both are components: a disabled walker stands still. Random draws
// come from the engine's seedable source. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::skeleton {
class AnimationState;
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace farsail::skeleton

class SceneNpcData;

// The wander cycle both walkers share.
class NpcWalker : public farsail::engine::Behaviour {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    // Frame of the cycle at which a new target is drawn, and the rest of a standing start.
    static constexpr std::int32_t kCycle = 400;
    static constexpr std::int32_t kRest = 50;

    Vec2 range;  // half-size of the wander area (x, angle)
    float speed = 1;
    float beginSpeed = 0, endSpeed = 0;
    Vec2 endPos;
    bool isInit = false;
    Vec2 oldPos;  // centre of the wander area
    Node skel;
    std::string AniName;
    std::int32_t num = kCycle;

    // The animation state of the skeleton (its world skeleton, else its interface
    // skeleton graphic); null without either.
    farsail::skeleton::AnimationState* ani() const;

    virtual void SetAniRun() = 0;
    virtual void SetAniIdle() = 0;
    // Stands 2 s (isInit off, the cycle back at its draw frame), then starts a new cycle.
    void ResetNum();

protected:
    // Stores the speeds and the skeleton; true when an animation state was found.
    void InitBase(Vec2 wanderRange, const Node& skelObject, float givenSpeed);
    // Plays `name` looping on track 0 unless it is the name set last.
    void PlayOnce(const std::string& name);
    // One frame of the cycle.
    void Step();

    virtual Vec2 GetPos() const = 0;
    virtual void SetPosValue(Vec2 p) = 0;
    virtual void Face(Vec2 target) = 0;
    // Whether the cycle runs this frame.
    virtual bool CanStep() const { return isInit; }

    // Places the walker's object at (x, 0, 0) turned by the angle.
    void PlaceObject(Vec2 p);
    float DrawSpeed() const;

    void OnUpdate() override { Step(); }

private:
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> m_anim;
    farsail::engine::Ref<farsail::skeleton::SkeletonGraphic> m_graphic;
};

class NpcSceneMove : public NpcWalker {
public:
    // How close the walker is pulled to the player and where its centre goes then.
    static constexpr float kFollowDistance = 30;

    std::weak_ptr<SceneNpcData> npcData;
    bool isFollowRole = false;
    std::string runName;
    Vec3 skelscale, skelDifscale;

    // Sets the walker up and chains OnPointUp onto SceneMainData::OnRolePointUp (the
    // chained call does nothing once this walker is destroyed).
    void Init(Vec2 wanderRange, const std::shared_ptr<SceneNpcData>& npc, const Node& skelObject,
              float givenSpeed, const std::string& run, bool followRole);

    // The NPC record's position (x, angle); written back with depth 0.
    Vec2 currentPos() const;
    void currentPos(Vec2 p);

    void SetAniRun() override;
    void SetAniIdle() override;
    // isLeft (moving toward smaller x) shows the mirrored scale.
    void SetDir(bool isLeft);
    // Records the skeleton's scale once.
    void SetskeAni();
    // The player released the move input.
    void OnPointUp();

protected:
    Vec2 GetPos() const override { return currentPos(); }
    void SetPosValue(Vec2 p) override;
    void Face(Vec2 target) override { SetDir(GetPos().x > target.x); }

private:
    Vec2 m_ownPos;  // used while the walker has no record
};

class NpcMove : public NpcWalker {
public:
    Vec2 currentPos;

    void Init(Vec2 wanderRange, Vec2 startPos, const Node& skelObject, float givenSpeed);
    void SetAniRun() override { PlayOnce("run"); }
    void SetAniIdle() override { PlayOnce("idle"); }
    // Kept for the scripts; does nothing.
    void SetPos() {}

protected:
    Vec2 GetPos() const override { return currentPos; }
    void SetPosValue(Vec2 p) override;
    void Face(Vec2 target) override;
    bool CanStep() const override;
};
