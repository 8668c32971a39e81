/*
 * Turns named play requests into calls on a skeleton component's animation state. The Transform
 * forms look the component up first; the forms differ in the component type and the PlayKind they
 * send, and they meet in the template Play, where a missing state stops the request.
 * PlayOpenLockAni on a Transform does more: it sets the speed and may keep the animation that is
 * already running. SkelBoneAddMesh stands apart and acts only in editor builds.
 */
#include "resources/SkelTool.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "util/GameTools.h"

using farsail::skeleton::AnimationState;
using farsail::skeleton::PlayKind;
using farsail::skeleton::SkeletonAnimation;
using farsail::skeleton::SkeletonGraphic;
using farsail::skeleton::TrackEntry;

namespace {

// The pointer and then its owner are tested before the lookup, so a null or destroyed object gives
// null. Callers pass that null on, and StateOf turns it into the error line.
template <class C>
C* ComponentOf(farsail::engine::Transform* item) {
    return item == nullptr || !item->Owner().Alive() ? nullptr : item->Owner().GetComponent<C>();
}

// The state of a live component, or null with the error line.
template <class C>
AnimationState* StateOf(C* component) {
    AnimationState* state = component == nullptr || !component->Alive() ? nullptr : component->State();
    if (state == nullptr) {
        farsail::engine::Log::Error("加载动画报错");
    }
    return state;
}

// A play without a callback passes null for entry, and an empty function is skipped too. With no
// state the callback does not run at all, so a caller can't count on one call per request.
template <class C>
void Play(C* component, PlayKind kind, std::string_view name, bool loop,
          const SkelTool::EntryCallback* entry) {
    AnimationState* state = StateOf(component);
    if (state == nullptr) {
        return;
    }
    std::shared_ptr<TrackEntry> started = state->Play(kind, name, loop);
    if (entry != nullptr && *entry) {
        (*entry)(std::move(started));
    }
}

}  // namespace

void SkelTool::PlayAni(Anim* ani, std::string_view aniName, bool isLoop) {
    Play(ani, PlayKind::Ordinary, aniName, isLoop, nullptr);
}
void SkelTool::PlayAni(Transform* item, std::string_view aniName, bool isLoop) {
    PlayAni(ComponentOf<SkeletonAnimation>(item), aniName, isLoop);
}
void SkelTool::PlayAniUI(Graphic* ani, std::string_view aniName, bool isLoop) {
    Play(ani, PlayKind::Ordinary, aniName, isLoop, nullptr);
}
void SkelTool::PlayUIAni(Transform* item, std::string_view aniName, bool isLoop) {
    PlayAniUI(ComponentOf<SkeletonGraphic>(item), aniName, isLoop);
}
void SkelTool::PlayLockAni(Anim* ani, std::string_view aniName, bool isLoop) {
    Play(ani, PlayKind::Lock, aniName, isLoop, nullptr);
}
void SkelTool::PlayLockAni(Transform* item, std::string_view aniName, bool isLoop) {
    PlayLockAni(ComponentOf<SkeletonAnimation>(item), aniName, isLoop);
}

void SkelTool::PlayOpenLockAni(Transform* item, std::string_view aniName, bool isLoop, bool isReplace,
                               const EntryCallback& entry, float speed) {
    SkeletonAnimation* ani = ComponentOf<SkeletonAnimation>(item);
    // The speed is set before the state and the name are checked, so it changes even when the
    // running animation is kept.
    if (ani != nullptr) {
        ani->timeScale = speed;
    }
    AnimationState* state = StateOf(ani);
    if (state == nullptr) {
        return;
    }
    std::shared_ptr<TrackEntry> current = state->GetCurrent(0);
    // With isReplace false, asking for "walk" while "walk" is on track 0 leaves it running; asking
    // for "idle", or finding the track empty, starts a play.
    if (isReplace || current == nullptr || current->AnimationName() != aniName) {
        Play(ani, PlayKind::OpenLock, aniName, isLoop, &entry);
    }
}

void SkelTool::PlayOpenLockAni(Anim* ani, std::string_view aniName, bool isLoop, const EntryCallback& entry) {
    Play(ani, PlayKind::OpenLock, aniName, isLoop, &entry);
}
void SkelTool::PlayOpenAni(Anim* ani, std::string_view aniName, bool isLoop, const EntryCallback& entry) {
    Play(ani, PlayKind::Open, aniName, isLoop, &entry);
}
void SkelTool::PlayOpenAni(Transform* item, std::string_view aniName, bool isLoop,
                           const EntryCallback& entry) {
    PlayOpenAni(ComponentOf<SkeletonAnimation>(item), aniName, isLoop, entry);
}

void SkelBoneAddMesh::Reset() {
    if constexpr (GameTools::isEditor) {
        if (auto* anim = Owner()->GetComponent<SkeletonAnimation>()) {
            anim->Owner()->GetOrAddComponent<farsail::skeleton::SkeletonUtility>()->SpawnHierarchy(true, true,
                                                                                                   true);
        }
    }
}
