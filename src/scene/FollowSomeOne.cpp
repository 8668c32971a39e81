#include "scene/FollowSomeOne.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/FollowChase.h"
#include "scene/ItemPosData.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneNpcData.h"

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

void FollowSomeOne::Init(std::shared_ptr<SceneNpcData> npc, const std::shared_ptr<ItemPosData>& followed) {
    followData = std::move(npc);
    followedData = followed;
    isInited = true;
    followAniName = "idle";
    followSkel = nullptr;
    followAni = nullptr;
    SceneObject* view = followData ? followData->tran.Get() : nullptr;
    // Without a first child holding "spine" the figure and animation stay empty; the NPC still
    // moves but does not turn.
    if (view != nullptr && view->GetTransform().ChildCount() > 0) {
        if (Transform* spine = view->GetTransform().Child(0)->Find("spine")) {
            followSkel = &spine->Owner();
            followAni = spine->Owner().GetComponent<farsail::skeleton::SkeletonAnimation>();
        }
    }
    if (folloPosData) {
        folloPosData->item = nullptr;
    }
    folloPosData = std::make_shared<ItemPosData>();
    folloPosData->item = followData ? followData->tran : Node();
}

void FollowSomeOne::OnDestroyed() {
    if (folloPosData) {
        folloPosData->item = nullptr;
    }
}

void FollowSomeOne::OnUpdate() {
    if (!isInited || !followData) {
        return;
    }
    SceneObject* view = followData->tran.Get();
    std::shared_ptr<ItemPosData> followed = followedData.lock();
    if (view == nullptr || !followed) {
        return;
    }
    const Vec3 target{followed->currentPos.x, followed->currentPos.y, 0};
    // A reference into the record, so the chasing step writes the NPC's position there directly.
    Vec3& at = followData->currentPos;
    if (FollowChase::Step(at, target, velocity, followSpeed, kFollowDistance,
                          farsail::engine::Engine::Get().Time().deltaTime)) {
        view->GetTransform().SetLocalPosition(Vec3{at.x, 0, 0});
        view->GetTransform().SetLocalEulerAngles(Vec3{at.y, 0, 0});
        if (Transform* scale = view->GetTransform().Find("scale")) {
            scale->SetLocalEulerAngles(SceneMainData::onFloorRota);
        }
        SetDir(at.x > target.x);
        SetAniRun();
    } else {
        SetAniIdle();
    }
    // Runs after the view is placed, because that sets the local y to 0 and would wipe out the
    // height SceneHigh gives.
    followData->floorIndex = SceneMainData::GetRealOnFloorIndex(at.y, 0);
    folloPosData->currentPos = Vec2{at.x, at.y};
    folloPosData->Floor = followData->floorIndex;  // the height areas are per floor
    SceneHigh::Instance().SetPosByBegin(*folloPosData);
}

void FollowSomeOne::SetskeAni() {
    SceneObject* figure = followSkel.Get();
    // A non-zero skelDifscale.x marks the scale as recorded. Taking the absolute value makes the
    // first facing irrelevant: x of -0.8 or 0.8 gives 0.8 for skelscale and -0.8 for skelDifscale.
    if (skelDifscale.x != 0 || figure == nullptr) {
        return;
    }
    const Vec3 s = figure->GetTransform().LocalScale();
    skelscale = Vec3{std::fabs(s.x), s.y, s.z};
    skelDifscale = Vec3{-std::fabs(s.x), s.y, s.z};
}

void FollowSomeOne::SetDir(bool isLeft) {
    // Must come before SetScale, which would otherwise apply scales not yet recorded.
    SetskeAni();
    FollowChase::SetScale(followSkel, isLeft ? skelDifscale : skelscale);
}

void FollowSomeOne::SetAniRun() {
    FollowChase::PlayLoop(followAni.Get(), followAniName, "run");
}

void FollowSomeOne::SetAniIdle() {
    FollowChase::PlayLoop(followAni.Get(), followAniName, "idle");
}
