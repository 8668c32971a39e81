/*
 * Runs a pet that chases its owner's position on a view cloned from the owner's. Init sets the
 * distances, builds or re-skins the view and starts the routine that calls Step each frame; Step
 * advances currentPos, Place writes it to the transform, and the run and idle methods share
 * AniName as the current animation. The routine and the owner are held through plain pointers, so
 * the routine has to stop before either of them goes away.
 */
#include "scene/FollowPet.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/SkelLoad.h"
#include "scene/FollowChase.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

void SetShown(SceneObject* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

}  // namespace

FollowPet::~FollowPet() {
    TimeTool::Stop(Co);
}

void FollowPet::Init(const Node& role, const std::string& path, Vec2 startPos, bool, ItemPosData* owner,
                     bool showMount) {
    itemPosData = owner;
    defaultRole = role;
    SceneObject* roleView = role.Get();
    farsail::engine::Transform* parent = roleView != nullptr ? roleView->GetTransform().Parent() : nullptr;
    playParent = parent != nullptr ? &parent->Owner() : nullptr;
    skelPath = path;
    if (SceneMainData::sceneType == tableMenu::scene_type::Sea || SceneMainData::isInSceneStory ||
        skelPath.empty()) {
        return;
    }
    // Comes before the view is built because SetPos uses followDis; on a re-skin it also applies a
    // changed mount or scene type.
    SetDis(showMount);
    if (isSet) {
        Log::Error("ddd");
        if (SceneObject* figure = skel.Get()) {
            SkelLoad::LoadMeshSkel(&figure->GetTransform(), skelPath, 1, BossState::none);
        }
    } else {
        if (roleView == nullptr) {
            return;
        }
        isSet = true;
        runName = "run";
        SceneObject* view = Engine::Get().Clone(*roleView, parent);
        tran = view;
        SetShown(TranTool::ChildObject(view, "scale/Mount"), false);
        SceneObject* figure = TranTool::ChildObject(view, "scale/spine");
        skel = figure;
        // The clone brings the owner's click box along; without this the pet would take clicks
        // too.
        if (SceneObject* click = TranTool::ChildObject(view, "scale/click")) {
            click->RemoveComponent<farsail::engine::BoxCollider>();
        }
        Vec3 s;
        if (figure != nullptr) {
            figure->GetTransform().SetLocalPosition(Vec3{});
            figure->RemoveComponent<farsail::engine::AudioListener>();
            SkelLoad::LoadMeshSkel(&figure->GetTransform(), skelPath, 1, BossState::none);
            ske = figure->GetComponent<farsail::skeleton::SkeletonAnimation>();
            s = figure->GetTransform().LocalScale();
        }
        const Vec3 mirror{-s.x, s.y, s.z};
        // leftScale ends up with the positive x and rightScale with the negative one, whichever
        // way the clone faces: s.x of -0.5 gives 0.5 and -0.5, and so does 0.5.
        leftScale = s.x < 0 ? mirror : s;
        rightScale = s.x < 0 ? s : mirror;
        SortGroup = view->GetComponent<farsail::engine::SortingGroup>();
        if (SceneObject* scale = TranTool::ChildObject(view, "scale")) {
            const Vec3 e = scale->GetTransform().LocalEulerAngles();
            scale->GetTransform().SetLocalEulerAngles(Vec3{e.x, e.y, 0});
        }
        // Needs tran and followDis, both set above. With the owner at x 10 and followDis 3 the pet
        // starts at 7, or at 13 when the figure is mirrored.
        SetPos(startPos, s.x < 0);
        view->SetActive(true);
        SetShown(TranTool::ChildObject(view, "scale/fontscale"), false);
    }
    SetUpdate();
}

void FollowPet::SetDis(bool showMount) {
    switch (SceneMainData::sceneType) {
        case tableMenu::scene_type::Inscene:
            followSpeed = 40;
            followDis = showMount ? 6.0f : 4.0f;
            break;
        case tableMenu::scene_type::MainCity:
            followSpeed = 28;
            followDis = showMount ? 3.0f : 2.0f;
            break;
        default:
            followSpeed = 30;
            followDis = showMount ? 4.5f : 3.0f;
            break;
    }
}

void FollowPet::SetUpdate() {
    // Stopping the old routine first keeps one Step per frame; a second one would double the pet's
    // speed and its idle count.
    TimeTool::Stop(Co);
    Co = MonoTool::Instance().UpdateCall([this] { Step(); });
    SceneMainData::AddRuning(Co, {});
}

void FollowPet::SetPos(Vec2 position, bool isleft) {
    if (!tran) {
        return;
    }
    currentPos = Vec3{position.x + (isleft ? followDis : -followDis), position.y, 0};
    Place();
}

void FollowPet::DesPet() {
    if (SceneObject* view = tran.Get()) {
        Engine::Get().Destroy(view);
    }
    TimeTool::Stop(Co);
    // Makes the next Init clone a new view instead of re-skinning the destroyed one.
    isSet = false;
}

void FollowPet::Place() {
    if (SceneObject* view = tran.Get()) {
        view->GetTransform().SetLocalPosition(Vec3{currentPos.x, 0, 0});
        view->GetTransform().SetLocalEulerAngles(Vec3{currentPos.y, 0, 0});
    }
}

void FollowPet::Step() {
    if (!skel || itemPosData == nullptr) {
        return;
    }
    const Vec2 owner = itemPosData->currentPos;
    // False means the pet is near enough and has not moved, so its placement, facing and sorting
    // order stay as they were.
    if (!FollowChase::Step(currentPos, Vec3{owner.x, owner.y, 0}, velocity, followSpeed, followDis,
                           Engine::Get().Time().deltaTime)) {
        SetAniIdle();
        return;
    }
    Place();
    if (currentPos.x < owner.x) {
        SetLeft();
    } else {
        SetRight();
    }
    SetAniRun();
    // The angle is cut to a whole number first: 30.7 gives |100 - 30| = 70, and 130 gives 30.
    SceneMainData::SetSceneSortingGroup(SortGroup.Get(),
                                        std::abs(100 - static_cast<std::int32_t>(currentPos.y)));
}

void FollowPet::SetLeft() {
    FollowChase::SetScale(skel, leftScale);
}

void FollowPet::SetRight() {
    FollowChase::SetScale(skel, rightScale);
}

void FollowPet::SetAniRun() {
    FollowChase::PlayLoop(ske.Get(), AniName, runName);
}

void FollowPet::SetAniIdle() {
    farsail::skeleton::SkeletonAnimation* anim = ske.Get();
    if (anim == nullptr || anim->State() == nullptr) {
        return;
    }
    farsail::skeleton::AnimationState* state = anim->State();
    // Only frames already in idle count. Running does not reset the counter, so the frames add up
    // over several stops.
    if (AniName == "idle") {
        ++idleIndex;
    }
    if (idleIndex == kSpecialIdleFrames) {
        // Draws index 1 or 2, leaving out the plain idle at 0; the bounds must follow if the list
        // changes.
        const std::string& special = idleAnis[static_cast<std::size_t>(Engine::Get().Random().Range(1, 3))];
        std::shared_ptr<farsail::skeleton::TrackEntry> entry = state->SetAnimation(0, special, false);
        // AniName stays "idle" during the special animation, so counting goes on. From -300 it
        // takes 600 idle frames to reach 300 again, which leaves the animation time to finish and
        // set the counter to 0.
        idleIndex = -kSpecialIdleFrames;
        if (entry) {
            // The completion captures a plain this, so it must check the life token before it
            // touches a member.
            std::weak_ptr<int> life = m_life;
            entry->complete.Add(
                [this, life](farsail::skeleton::AnimationState& s, farsail::skeleton::TrackEntry&) {
                    if (life.expired()) {
                        return;
                    }
                    AniName = "idle";
                    s.SetAnimation(0, "idle", true);
                    idleIndex = 0;
                });
        }
        return;
    }
    FollowChase::PlayLoop(anim, AniName, "idle");
}
