#pragma once
// SkelTool: named plays on skeletons, all on track 0, honouring the play lock of the
// animation state (platform/skeleton/Skeleton.h): an ordinary play is ignored while
// the state is locked; a lock play locks unless locked already; an open-lock play locks
// and plays; an open play unlocks and plays. A component without an animation state
// logs "加载动画报错" and plays nothing. `item` forms use the component on the object.
//
// SkelBoneAddMesh prepares bone followers on a skeleton only in the authoring tool; in
// the game it does nothing. Main thread only.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/Object.h"

namespace farsail::skeleton {
class SkeletonAnimation;
class SkeletonGraphic;
class TrackEntry;
}  // namespace farsail::skeleton

class SkelTool {
public:
    using Transform = farsail::engine::Transform;
    using Anim = farsail::skeleton::SkeletonAnimation;
    using Graphic = farsail::skeleton::SkeletonGraphic;
    // Receives the new entry (null when the animation is unknown).
    using EntryCallback = std::function<void(std::shared_ptr<farsail::skeleton::TrackEntry>)>;

    static void PlayAni(Anim* ani, std::string_view aniName, bool isLoop);
    static void PlayAni(Transform* item, std::string_view aniName, bool isLoop);
    static void PlayAniUI(Graphic* ani, std::string_view aniName, bool isLoop);
    static void PlayUIAni(Transform* item, std::string_view aniName, bool isLoop);
    static void PlayLockAni(Anim* ani, std::string_view aniName, bool isLoop);
    static void PlayLockAni(Transform* item, std::string_view aniName, bool isLoop);
    // Sets the component's time scale to `speed`; then, unless isReplace is false and the
    // current animation already has that name, an open-lock play.
    static void PlayOpenLockAni(Transform* item, std::string_view aniName, bool isLoop, bool isReplace,
                                const EntryCallback& entry, float speed);
    static void PlayOpenLockAni(Anim* ani, std::string_view aniName, bool isLoop, const EntryCallback& entry);
    static void PlayOpenAni(Anim* ani, std::string_view aniName, bool isLoop, const EntryCallback& entry);
    static void PlayOpenAni(Transform* item, std::string_view aniName, bool isLoop,
                            const EntryCallback& entry);
};

class SkelBoneAddMesh : public farsail::engine::Copyable<SkelBoneAddMesh> {
public:
    // The authoring tool's add and reset notice: spawns the bone hierarchy of the world
    // skeleton on this object, following position, rotation and scale. Nothing in the game.
    void Reset();
};
