/*
 * Moves a troop over the scene's floors by filling route lists that per-frame routines walk off.
 * Init builds the views and starts the first walk; after that the end of a leader routine calls
 * FatherMoveOver, which starts the next one. isMoveToTopOver alternates a walk of the whole troop
 * to a new floor with a walk of the leader alone. Followers get lasting routines on the first
 * walk, and later walks just append points to their routes.
 */
#include "scene/FollowMt.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;

// Fields missing from this list start at their defaults, so a copy needs its own Init, and a new
// setting must be added here to be copied.
FollowMt::FollowMt(const FollowMt& other)
    : Copyable(other),
      BeginPos(other.BeginPos),
      fatherNpcId(other.fatherNpcId),
      childNpcIds(other.childNpcIds),
      space(other.space),
      speed(other.speed) {}

// Returns a record even when no node could be made, because father and the entries of childs are
// dereferenced without a null check.
std::shared_ptr<ItemPosData> FollowMt::NewView(const Node& npcParent, std::int32_t npcId, Vec2 at) {
    auto view = std::make_shared<ItemPosData>();
    SceneObject* parent = npcParent.Get();
    farsail::engine::Transform* made =
        parent != nullptr ? TranTool::AddChildOne(&parent->GetTransform()) : nullptr;
    if (made == nullptr) {
        return view;
    }
    view->SetTran(&made->Owner(), "middle/" + farsail::Format(npcId), 0, "", nullptr, true, false);
    view->SetGroundCurrentPos(at);
    view->speedX = speed;
    view->speedY = speed * SceneMainData::SpeedModfiy;
    made->Owner().SetActive(true);
    view->defaultRunName = "walk";
    return view;
}

void FollowMt::Init(const Node& npcParent) {
    if (SceneMainData::isPlayingStoryC || SceneMainData::isInSceneStory) {
        return;
    }
    Instance = this;
    StopAll();
    father = NewView(npcParent, fatherNpcId, BeginPos);
    childs.clear();
    for (std::size_t i = 0; i < childNpcIds.size(); ++i) {
        // The integer division puts two followers in a row: with BeginPos (50, 10) and space (3,
        // 1), followers 0 and 1 stand at (47, 9) and (47, 11), follower 2 at (44, 9).
        const float back = space.x + space.x * static_cast<float>(i / 2);
        const float side = -space.y + 2 * space.y * static_cast<float>(i % 2);
        childs.push_back(NewView(npcParent, childNpcIds[i], Vec2{BeginPos.x - back, BeginPos.y + side}));
    }
    // With space.x 3, three followers give 3 + 3 * 1 = 6, the distance of their last row; four
    // give 9, one row beyond theirs.
    difTopX = space.x + space.x * static_cast<float>(childs.size() / 2);
    floorDatas = SceneMainData::sceneData ? SceneMainData::sceneData->floorDatas : nullptr;
    if (!CanWalk()) {
        Log::Error("FollowMt: a troop needs two floors and a follower to walk; it stands (floors " +
                   farsail::Format(static_cast<std::int32_t>(floorDatas ? floorDatas->size() : 0)) +
                   ", followers " + farsail::Format(static_cast<std::int32_t>(childs.size())) + ")");
        return;
    }
    BeginGotoFloor();
}

bool FollowMt::CanWalk() const {
    return floorDatas && floorDatas->size() >= 2 && !childs.empty();
}

void FollowMt::SetActive(bool isActive) {
    auto show = [isActive](const std::shared_ptr<ItemPosData>& view) {
        if (SceneObject* node = view ? view->item.Get() : nullptr) {
            node->SetActive(isActive);
        }
    };
    show(father);
    for (const auto& child : childs) {
        show(child);
    }
}

Vec2 FollowMt::TopPos() const {
    // The first follower tells which side the troop is on: with endPos.x 20 and difTopX 6, a
    // leader at 20 goes to 14 if that follower is at 17, and to 26 if it is at 23.
    const bool ahead = father && !childs.empty() && father->currentPos.x > childs.front()->currentPos.x;
    return ahead ? Vec2{endPos.x - difTopX, endPos.y} : Vec2{endPos.x + difTopX, endPos.y};
}

void FollowMt::BeginGotoFloor() {
    if (!CanWalk()) {
        return;
    }
    farsail::engine::RandomSource& random = Engine::Get().Random();
    const auto count = static_cast<std::int32_t>(floorDatas->size());
    std::int32_t drawn = floor;
    // With a single floor this draw would never end, which is why CanWalk asks for two. As floor
    // starts at 0, the first walk never goes to index 0.
    while (drawn == floor) {
        drawn = random.Range(0, count);
    }
    floor = drawn;
    const std::int32_t side = random.Range(0, 2);
    const auto& record = (*floorDatas)[static_cast<std::size_t>(floor)];
    Vec2 target;
    if (record && record->floor) {
        const auto& f = *record->floor;
        target = Vec2{side == 1 ? f.rightPos->x : f.leftPos->x, (f.upPos->x + f.downPos->x) / 2};
    }
    endPos = target;
    MoveToTarget(target);
}

// The leader's route must be set before the loop, since the followers copy it. isMoving is raised
// last, so MoveOne starts the follower routines on the first pass and only extends routes
// afterwards.
void FollowMt::MoveToTarget(Vec2 target) {
    father->posesRef() = PathFinding::Instance().Finding(father->currentPos, target, false, true);
    FatherMoveTo();
    for (const auto& child : childs) {
        MoveOne(*child);
    }
    isMoving = true;
}

void FollowMt::FatherMoveTo() {
    TimeTool::Stop(FatherIE);  // one leader routine at a time
    farsail::engine::Ref<FollowMt> self(this);
    std::shared_ptr<ItemPosData> leader = father;
    FatherIE = MonoTool::Instance().StartRoutine([leader] { return leader->StepPos(); },
                                                 [self] {
                                                     if (FollowMt* troop = self.Get()) {
                                                         troop->FatherMoveOver();
                                                     }
                                                 });
}

void FollowMt::MoveOne(ItemPosData& child) {
    SetPoses(child);
    if (!isMoving) {
        for (const auto& one : childs) {
            if (one.get() == &child) {
                BeginMoveTo(one);
            }
        }
    }
}

void FollowMt::SetPoses(ItemPosData& child) {
    const std::vector<Vec2>& route = father->poses();
    if (route.empty()) {
        return;
    }
    // A follower at angle 12 and a route starting at 10 give an offset of 2, so a route point at
    // 25 becomes 27 for that follower.
    const float dy = child.currentPos.y - route.front().y;
    for (const Vec2& p : route) {
        child.posesRef().push_back(Vec2{p.x, p.y + dy});
    }
}

void FollowMt::BeginMoveTo(const std::shared_ptr<ItemPosData>& child) {
    // The result of StepPos is ignored, so the routine outlasts an empty route and picks up points
    // appended later.
    IEs.push_back(MonoTool::Instance().UpdateCall([child] { child->StepPos(); }));
}

void FollowMt::FatherMoveOver() {
    if (m_inMoveOver) {
        // The leader had nowhere to walk and ended at once: go on next frame, not deeper.
        farsail::engine::Ref<FollowMt> self(this);
        MonoTool::Instance().Wait(0, 0, [self](int) {
            if (FollowMt* troop = self.Get()) {
                troop->FatherMoveOver();
            }
        });
        return;
    }
    m_inMoveOver = true;
    const bool toTop = isMoveToTopOver;
    isMoveToTopOver = !isMoveToTopOver;
    if (toTop) {
        BeginGotoFloor();
    } else {
        // The followers wait while the leader passes them, so the rest of their routes is dropped;
        // the next walk measures their offsets from where they stand.
        for (const auto& child : childs) {
            child->posesRef().clear();
        }
        TimeTool::Stop(FatherIE);
        father->posesRef() = PathFinding::Instance().Finding(father->currentPos, TopPos(), false, true);
        FatherMoveTo();
    }
    m_inMoveOver = false;
}

// Follower routines hold the views, not the component, so they would go on stepping after its end
// if their handles were not stopped here.
void FollowMt::StopAll() {
    for (const auto& handle : IEs) {
        TimeTool::Stop(handle);
    }
    IEs.clear();
    TimeTool::Stop(FatherIE);
}

void FollowMt::OnDestroyed() {
    StopAll();
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}
