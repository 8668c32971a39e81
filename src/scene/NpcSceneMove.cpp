/*
 * Moves NPCs around a centre point, one step per frame, in coordinates where x is a position and y
 * an angle. Init stores the range, speed and skeleton, and Step then runs the shared cycle,
 * calling the derived classes to read and write the position, face the target and choose the
 * animation. The counter num drives the cycle, and setting it to kCycle forces a new target on the
 * next step. NpcSceneMove also hooks into the release of the joystick to stay near the player.
 */
#include "scene/NpcSceneMove.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

// ================================================================ [cycle]

farsail::skeleton::AnimationState* NpcWalker::ani() const {
    if (auto* anim = m_anim.Get()) {
        return anim->State();
    }
    if (auto* graphic = m_graphic.Get()) {
        return graphic->State();
    }
    return nullptr;
}

void NpcWalker::InitBase(Vec2 wanderRange, const Node& skelObject, float givenSpeed) {
    range = wanderRange;
    skel = skelObject;
    speed = givenSpeed;
    // The limits for later draws: a given speed of 4 yields speeds between 2 and 6.
    beginSpeed = givenSpeed - givenSpeed * 0.5f;
    endSpeed = givenSpeed + givenSpeed * 0.5f;
    isInit = true;
    m_anim = nullptr;
    m_graphic = nullptr;
    if (farsail::engine::SceneObject* object = skel.Get()) {
        m_anim = object->GetComponent<farsail::skeleton::SkeletonAnimation>();
        if (!m_anim) {
            m_graphic = object->GetComponent<farsail::skeleton::SkeletonGraphic>();
        }
    }
    // Only logged: the walker is still initialised and moves, while PlayOnce does nothing.
    if (ani() == nullptr) {
        Log::Error("NpcWalker: no skeleton animation on " + (skel ? skel->Name() : std::string("(none)")));
    }
}

void NpcWalker::PlayOnce(const std::string& name) {
    farsail::skeleton::AnimationState* state = ani();
    // Asking again for the current name doesn't restart its loop. The name is stored only when a
    // state exists, so a request made without one can succeed later.
    if (state == nullptr || AniName == name) {
        return;
    }
    AniName = name;
    state->SetAnimation(0, name, true);
}

void NpcWalker::ResetNum() {
    isInit = false;
    num = kCycle;
    // The walker may be destroyed during the wait, so the callback holds a Ref and checks it
    // instead of capturing this.
    farsail::engine::Ref<NpcWalker> self(this);
    MonoTool::Instance().Wait(2.0f, [self] {
        if (NpcWalker* walker = self.Get()) {
            walker->isInit = true;
        }
    });
}

float NpcWalker::DrawSpeed() const {
    return Engine::Get().Random().Range(beginSpeed, endSpeed);
}

void NpcWalker::PlaceObject(Vec2 p) {
    if (farsail::engine::SceneObject* owner = Owner()) {
        farsail::engine::Transform& t = owner->GetTransform();
        t.SetLocalPosition(Vec3{p.x, 0, 0});
        // The second coordinate is applied as a rotation about the x axis, not as a height: (12,
        // 30) gives position (12, 0, 0) and an x angle of 30.
        t.SetLocalEulerAngles(Vec3{p.y, 0, 0});
    }
}

void NpcWalker::Step() {
    if (!CanStep()) {
        return;
    }
    farsail::engine::RandomSource& random = Engine::Get().Random();
    if (num == kCycle) {
        if (random.Range(0, 4) != 0) {
            speed = DrawSpeed();
            SetAniRun();
        } else {
            // Zero speed also marks the standing state, which the kRest test below looks for.
            speed = 0;
            SetAniIdle();
        }
        // The increment further down makes this 0 within the same frame.
        num = -1;
        endPos = Vec2{random.Range(oldPos.x - range.x, oldPos.x + range.x),
                      random.Range(oldPos.y - range.y, oldPos.y + range.y)};
        Face(endPos);
    }
    if (num == kRest && speed == 0) {
        SetAniRun();
        speed = DrawSpeed();
    }
    ++num;
    const Vec2 from = GetPos();
    const float dx = endPos.x - from.x;
    const float dy = endPos.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = speed * Engine::Get().Time().deltaTime;
    Vec2 to = endPos;
    // The last step lands exactly on the target instead of overshooting, and the zero check
    // prevents a division by zero. From (0, 0) to (3, 4) the distance is 5, so a step of 1 leads
    // to (0.6, 0.8). At zero speed the position doesn't change.
    if (distance > step && distance > 0) {
        to = Vec2{from.x + dx / distance * step, from.y + dy / distance * step};
    }
    SetPosValue(to);
    PlaceObject(to);
}

// ================================================================ [scene walker]

void NpcSceneMove::Init(Vec2 wanderRange, const std::shared_ptr<SceneNpcData>& npc, const Node& skelObject,
                        float givenSpeed, const std::string& run, bool followRole) {
    npcData = npc;
    runName = run;
    isFollowRole = followRole;
    InitBase(wanderRange, skelObject, givenSpeed);
    // Needs npcData to be set already, because currentPos() reads the record through it.
    oldPos = currentPos();
    // The hook outlives walkers (it is emptied only by the scene set-up): the chained
    // call reaches this walker through a weak handle.
    farsail::engine::Ref<NpcSceneMove> self(this);
    // Each Init wraps the previous hook in a new one, so earlier listeners still run, and run
    // first.
    std::function<void()> previous = std::move(SceneMainData::OnRolePointUp);
    SceneMainData::OnRolePointUp = [previous = std::move(previous), self] {
        if (previous) {
            previous();
        }
        if (NpcSceneMove* walker = self.Get()) {
            walker->OnPointUp();
        }
    };
}

Vec2 NpcSceneMove::currentPos() const {
    if (std::shared_ptr<SceneNpcData> npc = npcData.lock()) {
        return Vec2{npc->currentPos.x, npc->currentPos.y};
    }
    return m_ownPos;
}

void NpcSceneMove::currentPos(Vec2 p) {
    if (std::shared_ptr<SceneNpcData> npc = npcData.lock()) {
        npc->currentPos = Vec3{p.x, p.y, 0};
    } else {
        m_ownPos = p;
    }
}

void NpcSceneMove::SetPosValue(Vec2 p) {
    currentPos(p);
}

void NpcSceneMove::SetAniRun() {
    PlayOnce(runName);
}

void NpcSceneMove::SetAniIdle() {
    PlayOnce("idle");
}

void NpcSceneMove::SetskeAni() {
    farsail::engine::SceneObject* object = skel.Get();
    // A nonzero mirrored x means the scales are already recorded. The absolute value makes the
    // result independent of the current facing: an x of -2 gives 2 and -2.
    if (skelDifscale.x != 0 || object == nullptr) {
        return;
    }
    const Vec3 s = object->GetTransform().LocalScale();
    skelscale = Vec3{std::fabs(s.x), s.y, s.z};
    skelDifscale = Vec3{-std::fabs(s.x), s.y, s.z};
}

void NpcSceneMove::SetDir(bool isLeft) {
    // Both scales must be recorded before one of them is applied.
    SetskeAni();
    if (farsail::engine::SceneObject* object = skel.Get()) {
        object->GetTransform().SetLocalScale(isLeft ? skelDifscale : skelscale);
    }
}

void NpcSceneMove::OnPointUp() {
    if (!isFollowRole || !SceneMainData::OurItemPos) {
        return;
    }
    const Vec2 player = SceneMainData::OurItemPos->currentPos;
    const Vec2 own = currentPos();
    if (std::fabs(own.x - player.x) > kFollowDistance) {
        num = kCycle;
        // The walker lands on the side it came from: with the player at 100, a walker at 20 goes
        // to 70 and one at 180 goes to 130.
        const float x = player.x > own.x ? player.x - kFollowDistance : player.x + kFollowDistance;
        const Vec2 jumped{x, player.y};
        currentPos(jumped);
        PlaceObject(jumped);
    }
    // The wander centre follows the player on every release, even when the walker was close enough
    // not to jump.
    oldPos = Vec2{player.x - 4, player.y + 2};
}

// ================================================================ [old walker]

void NpcMove::Init(Vec2 wanderRange, Vec2 startPos, const Node& skelObject, float givenSpeed) {
    currentPos = startPos;
    InitBase(wanderRange, skelObject, givenSpeed);
    oldPos = startPos;
}

void NpcMove::SetPosValue(Vec2 p) {
    currentPos = p;
}

void NpcMove::Face(Vec2 target) {
    if (farsail::engine::SceneObject* object = skel.Get()) {
        // Turns the object by rotation rather than by a mirrored scale; equal x values count as
        // left.
        object->GetTransform().SetLocalEulerAngles(currentPos.x < target.x ? SceneMainData::RightRota
                                                                           : SceneMainData::LeftRota);
    }
}

bool NpcMove::CanStep() const {
    // num doesn't advance during a story either, so the cycle resumes where it stopped.
    return isInit && !SceneMainData::isInSceneStory;
}
