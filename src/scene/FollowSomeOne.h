#pragma once
// FollowSomeOne: keeps a world-scene NPC (its SceneNpcData record and view) next to a
// character view. Each frame after Init: farther than 2 from the followed (x, angle, 0)
// the NPC runs the shared chasing step (its depth damped towards 0), turned to the way
// it goes; otherwise it idles. Every frame the record's floor follows its angle and its
// height is set from the scene's height areas. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::skeleton {
class SkeletonAnimation;
}
class ItemPosData;
class SceneNpcData;

class FollowSomeOne : public farsail::engine::Behaviour {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec3 = farsail::engine::Vec3;

    static constexpr float kFollowDistance = 2;

    // ---- fields, in declaration order
    std::shared_ptr<ItemPosData> folloPosData;  // stands for the NPC in the height placement
    std::shared_ptr<SceneNpcData> followData;
    std::weak_ptr<ItemPosData> followedData;
    Vec3 skelscale, skelDifscale;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> followAni;
    std::string followAniName;
    Node followSkel;
    Vec3 velocity;
    float followSpeed = 50;
    bool isInited = false;

    void Init(std::shared_ptr<SceneNpcData> npc, const std::shared_ptr<ItemPosData>& followed);
    // isLeft: the mirrored scale.
    void SetDir(bool isLeft);
    // Records the skeleton's scale once.
    void SetskeAni();
    void SetAniRun();
    void SetAniIdle();

protected:
    void OnUpdate() override;
    // The stand-in record lets go of the NPC's view first, so its end leaves the NPC's
    // click box alone.
    void OnDestroyed() override;
};
