#pragma once
// FollowPet: the pet that trots after a character view (created, re-skinned, placed and
// removed by its ItemPosData). Init clones the owner's view as the pet's view (mount,
// plate and click box off), loads the pet's skeleton on its figure and starts the
// per-frame routine: the shared chasing step towards the owner, with the distance and
// smoothing by scene type and mount (SetDis), facing by the side it stands on, its
// sorting order by its angle, and a special idle ("spc" or "taunt") every 300 idle
// frames. No pet at sea, in story scenes or without a skeleton path.
//
// The routine is registered with the scene's running routines, so a story step stops
// it; DesPet, SetUpdate and the destructor stop it too. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::engine {
class SortingGroup;
}
namespace farsail::skeleton {
class SkeletonAnimation;
}
class ItemPosData;

class FollowPet {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;

    static constexpr std::int32_t kSpecialIdleFrames = 300;

    FollowPet() = default;
    ~FollowPet();
    FollowPet(const FollowPet&) = delete;
    FollowPet& operator=(const FollowPet&) = delete;

    // ---- fields, in declaration order
    Vec3 velocity;
    float followSpeed = 40;
    float followDis = 10;
    Vec3 currentPos;  // (x, angle, 0)
    Node skel;
    std::string AniName;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> ske;
    std::string runName;
    bool isHaved = false;  // not used by the pet
    Vec2 endPos;           // not used by the pet
    std::int32_t endFloor = 0;
    Node tran;  // the pet's view; none until the pet is set up
    Node IdleEffect, RunEffect;
    Vec3 leftScale, rightScale;
    Node playParent;
    Node defaultRole;
    std::string skelPath;
    bool isSet = false;
    farsail::engine::RoutineHandle Co;
    ItemPosData* itemPosData = nullptr;
    farsail::engine::Ref<farsail::engine::SortingGroup> SortGroup;
    std::int32_t idleIndex = 0;
    std::vector<std::string> idleAnis{"idle", "spc", "taunt"};

    // The owner's view, the skeleton path ("middle/" + id), where the owner stands, a
    // facing flag that is not used, the owner, whether it rides a mount.
    void Init(const Node& role, const std::string& path, Vec2 startPos, bool isLeft, ItemPosData* owner,
              bool showMount);
    // followSpeed and followDis by SceneMainData::sceneType: inside scenes 40 and 4 (6 with
    // a mount), the main city 28 and 2 (3), elsewhere 30 and 3 (4.5).
    void SetDis(bool showMount);
    void SetUpdate();
    // With a view: followDis to the owner's +x side when isleft, else to its -x side.
    void SetPos(Vec2 position, bool isleft);
    void DesPet();
    void SetLeft();
    void SetRight();
    void SetAniRun();
    void SetAniIdle();

private:
    void Step();
    void Place();

    // Tells a pending animation completion whether this pet still exists.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
