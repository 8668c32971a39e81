// The player's walks and the approaches: the walk routine runs on the PathFinding
// component, one frame per step, and turns the world at each bridge's crossing strip.
#include <cmath>
#include <string>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/AllScenePathFind.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SerNpcData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIManager.h"
#include "util/ListTool.h"
#include "util/MonoTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Vec2;
using farsail::engine::Vec4;

// The rect packs its x range in x and y and its y range in z and w, with all four edges inclusive:
// (2, 5, -1, 1) contains the point (5, 0) but not (5.1, 0).
bool InStrip(Vec2 p, const Vec4& r) {
    return r.x <= p.x && p.x <= r.y && r.z <= p.y && p.y <= r.w;
}

// With no SceneMove instance the world counts as still, so walks start at once instead of being
// held.
bool Turning() {
    SceneMove* drum = SceneMove::Instance();
    return drum != nullptr && drum->isChangingWorld;
}

// Data that is still alive but has lost its item counts as gone too. The locked pointer keeps the
// object alive while item is read.
template <class T>
bool Exists(const std::weak_ptr<T>& w) {
    std::shared_ptr<T> p = w.lock();
    return p != nullptr && p->item != nullptr;
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// isNear wins over the scene type, so a near approach closes to 0.1 even at sea, while others stop
// at 8 there and at 4 elsewhere.
float ApproachLimit(bool isNear) {
    if (isNear) {
        return 0.1f;
    }
    return SceneMainData::sceneType == tableMenu::scene_type::Sea ? 8.0f : 4.0f;
}

void StopAndIdle() {
    SceneMainData::StopFinding();
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->SetAniIdle();
    }
}

// Waits frame by frame while both exist and stand farther apart than limit; then, when
// both still exist, stops finding, sets the player idle and runs callback.
template <class To>
farsail::engine::RoutineHandle StartApproach(std::weak_ptr<ItemPosData> b, std::weak_ptr<To> t, float limit,
                                             std::function<void()> callback) {
    // Both routines hold weak pointers, so a pending approach keeps neither side alive. The wait
    // also ends when one side disappears, which is why the action tests both again: in that case
    // the callback is dropped.
    return MonoTool::Instance().StartRoutine(
        DelegateCenter::CallRoutine([b, t, limit] {
            // The Exists tests must come first, because their short circuit guards the two lock()
            // dereferences. Positions are read afresh on each check, so a moving target is
            // followed; at limit 4 a distance of exactly 4 ends the wait.
            return Exists(b) && Exists(t) && Distance(b.lock()->currentPos, t.lock()->currentPos) > limit;
        }),
        MonoTool::Action([b, t, callback = std::move(callback)] {
            if (Exists(b) && Exists(t)) {
                StopAndIdle();
                if (callback)
                    callback();
            }
        }));
}

}  // namespace

// Replays the destination that PlayerFinding or PlayerFindingNear held back during a turn. The end
// point is all that was kept, so the walk starts without callbacks.
void PathFinding::WorldChangeOver() {
    PathFinding* self = Find();
    if (self == nullptr || !self->isHaveCacheEnd) {
        return;
    }
    self->isHaveCacheEnd = false;
    // An arrival callback left from an earlier walk would otherwise fire when this one ends.
    self->PlayerFindingOverEvent = nullptr;
    self->StartPlayerWalk(self->CacheFindEndPos, {}, {}, false);
}

void PathFinding::PlayerFinding(Vec2 end, BeginCall beginFindCall, Action callback, Action runingcall,
                                bool isMtMove) {
    // A later request during the same turn overwrites the held end point, so the last one wins.
    if (Turning()) {
        CacheFindEndPos = end;
        isHaveCacheEnd = true;
        return;
    }
    if (SceneMainData::isPicking) {
        return;
    }
    // The caller's arrival callback is kept before the walk can start.
    PlayerFindingOverEvent = std::move(callback);
    StartPlayerWalk(end, std::move(beginFindCall), std::move(runingcall), isMtMove);
}

void PathFinding::PlayerFindingNear(Vec2 end, BeginCall beginFindCall, Action callback, Action runingcall,
                                    bool isMtMove) {
    // PlayerFinding makes this same test, but it has to come before isMoveToMin is raised, or a
    // request that is merely held would already change the flag.
    if (Turning()) {
        CacheFindEndPos = end;
        isHaveCacheEnd = true;
        return;
    }
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->isMoveToMin = true;
    }
    // The caller's callback is wrapped so that isMoveToMin is lowered on arrival before the
    // caller's own code runs, which may start another walk.
    PlayerFinding(
        end, std::move(beginFindCall),
        [callback = std::move(callback)] {
            if (SceneMainData::OurItemPos) {
                SceneMainData::OurItemPos->isMoveToMin = false;
            }
            if (callback) {
                callback();
            }
        },
        std::move(runingcall), isMtMove);
}

void PathFinding::PlayerFindingOtherPlayer(std::int64_t otherPlayerId) {
    auto other = OtherPlayerDatas.find(otherPlayerId);
    if (other == OtherPlayerDatas.end() || other->second == nullptr) {
        Log::Info("寻路失败，找不到玩家：" + farsail::Format(otherPlayerId));
        return;
    }
    // The position is read once, so the walk goes to where the other player stood at the call and
    // does not follow them.
    PlayerFinding(other->second->currentPos);
}

void PathFinding::GetPoses(ItemPosData& data, Vec2 endPos, bool isPlayer, bool isMtMove) {
    data.isMtMove = isMtMove;
    if (isMtMove) {
        data.isCanAddMt = true;
    }
    // Replaces the whole route of data, starting from its current position.
    data.posesRef() = Finding(data.currentPos, endPos, isPlayer, false);
}

void PathFinding::StopFinding() {
    SceneMainData::StopFinding();
}

void PathFinding::StartPlayerWalk(Vec2 end, BeginCall beginFindCall, Action runingcall, bool isMtMove) {
    if (SceneMainData::isPicking) {
        return;
    }
    std::shared_ptr<ItemPosData> player = SceneMainData::OurItemPos;
    if (!player) {
        Log::Error("PathFinding: no player view to walk");
        return;
    }
    GetPoses(*player, end, true, isMtMove);
    // The old walk is stopped before a new one starts, since two routines would both step the same
    // player along one route.
    if (!SceneMainData::OurPlayerMoveCo.Empty()) {
        StopRoutine(SceneMainData::OurPlayerMoveCo);
        SceneMainData::OurPlayerMoveCo = {};
    }
    if (!SceneMainData::isInGamePlaying) {
        Log::Error("调用了PathFinding");
        return;
    }
    SceneMainData::OurPlayerMoveCo = StartRoutine(
        MoveIE(player, std::move(beginFindCall), std::move(runingcall), [this] { PlayerFindingOver(); }),
        "PlayerMove");
}

// Gathers the strips of the bridges on the route, in crossing order, for MoveIE to consume from
// the front. PlayerIsDownToUp must already match the route, as it picks both the direction through
// allpath and the end of the bridge to compare.
void PathFinding::CollectStrips(const Route& route) {
    std::size_t index = 0;
    auto visit = [&](const PathTree& node) {
        if (!node.isBridge || index >= route.size()) {
            return;
        }
        const Vec2 foot = PlayerIsDownToUp ? node.downLoadPos : node.upLoadPos;
        if (foot == route[index]) {
            ourMoveTo.push_back(node.rectModify);
            // A crossing takes up two route points, its near and far ends. After a match at index
            // 0 the next bridge is compared with point 2; a bridge that does not match leaves
            // index alone.
            index += 2;
        }
    };
    if (PlayerIsDownToUp) {
        for (const auto& node : allpath) visit(*node);
    } else {
        for (auto it = allpath.rbegin(); it != allpath.rend(); ++it) visit(**it);
    }
}

farsail::engine::Routine PathFinding::MoveIE(std::shared_ptr<ItemPosData> data, BeginCall beginFindCall,
                                             Action runingcall, Action over) {
    SceneMainData::isFinding = true;
    ourMoveTo.clear();
    if (data->poses().empty()) {
        // An empty route is reported through beginFindCall(false) alone; over is not run. The
        // callback may itself stop the walk, as the one from MoveToSerNear does, so the state is
        // tested again afterwards.
        if (beginFindCall) {
            beginFindCall(false);
        }
        // Nothing to walk: the walk ends here, whoever else stops it finds nothing left.
        if (SceneMainData::isFinding && SceneMainData::OurItemPos == data) {
            SceneMainData::OurPlayerMoveCo = {};
            SceneMainData::StopFindingBase();
        }
        co_return;
    }
    if (beginFindCall) {
        beginFindCall(true);
    }
    if (data->poses().size() >= 2) {
        CollectStrips(data->poses());
    }
    while (true) {
        if (runingcall) {
            runingcall();
        }
        SceneMove* drum = SceneMove::Instance();
        if (drum != nullptr) {
            drum->SetActiveByCamera();
        }
        // While the world turns the player takes no step, though runingcall and the camera update
        // still run each frame.
        if (drum != nullptr && drum->isChangingWorld) {
            co_await NextFrame{};
            continue;
        }
        if (!data->StepPos()) {
            // The handle is emptied before over runs, because over may start a new walk and
            // StartPlayerWalk would then stop the very routine it is being called from.
            SceneMainData::OurPlayerMoveCo = {};
            if (over) {
                over();
            }
            // The slot is emptied before the call, so a callback that stores a new one there does
            // not lose it.
            if (Action after = std::exchange(SceneMainData::FindingCallBack, nullptr)) {
                after();
            }
            SceneMainData::isFinding = false;
            co_return;
        }
        // Testing just the front strip keeps the turns in route order.
        if (!ourMoveTo.empty() && InStrip(data->currentPos, ourMoveTo.front()) && drum != nullptr) {
            if (!data->isRemovePosTrue && !data->poses().empty()) {
                (void)ListTool::RemoveFirstSavePos(data->posesRef());
            }
            // The strip leaves the list when MoveToOther runs this callback, not here. The list
            // may have been cleared by a new walk in the meantime, hence the empty test.
            drum->MoveToOther(PlayerIsDownToUp, [this] {
                if (!ourMoveTo.empty()) {
                    ourMoveTo.erase(ourMoveTo.begin());
                }
            });
        }
        co_await NextFrame{};
    }
}

void PathFinding::PlayerFindingOver() {
    // Outside the main UI, unless a story is playing, arrival just stops the walk and the stored
    // callback is not run.
    if (!UIManager::IsInMainUI() && !SceneMainData::isPlayingStoryC) {
        StopFinding();
        return;
    }
    AllScenePathFind::Instance().FindingClickPortal();
    if (PlayerFindingOverEvent) {
        // A copy is called because the callback may start another walk, which assigns
        // PlayerFindingOverEvent and would destroy the function while it is running.
        Action call = PlayerFindingOverEvent;
        call();
    }
}

void PathFinding::MoveToSerNear(const std::shared_ptr<ItemPosData>& begin,
                                const std::shared_ptr<SerNpcData>& to, Action callback) {
    if (!begin || !to) {
        return;
    }
    std::weak_ptr<ItemPosData> b = begin;
    std::weak_ptr<SerNpcData> t = to;
    // The player uses the ordinary walk and its arrival callback, so the approach limits do not
    // apply to this branch.
    if (begin->isMe) {
        PlayerFinding(
            to->currentPos,
            [callback](bool found) {
                // A missing route is treated like an arrival, so the caller's action still runs.
                if (!found) {
                    StopAndIdle();
                    if (callback)
                        callback();
                }
            },
            [b, t, callback] {
                if (Exists(b) && Exists(t)) {
                    StopAndIdle();
                    if (callback)
                        callback();
                }
            });
        return;
    }
    GetPoses(*begin, to->currentPos, false, false);
    // The route ends where the target stood at the call, while the wait compares live positions
    // and so can end before the route does.
    begin->MoveToNear = StartApproach(b, t, ApproachLimit(false), std::move(callback));
}

void PathFinding::MoveToSerNear(const std::shared_ptr<ItemPosData>& begin,
                                const std::shared_ptr<ItemPosData>& to, Action callback, bool isNear) {
    if (!begin || !to) {
        return;
    }
    std::weak_ptr<ItemPosData> b = begin;
    std::weak_ptr<ItemPosData> t = to;
    if (begin->isMe) {
        // Unlike the overload for SerNpcData, no begin callback is passed, so callback does not
        // run when no route is found. isNear has no effect for the player.
        PlayerFinding(to->currentPos, {}, [callback] {
            StopAndIdle();
            if (callback)
                callback();
        });
        return;
    }
    GetPoses(*begin, to->currentPos, false, false);
    begin->MoveToNear = StartApproach(b, t, ApproachLimit(isNear), std::move(callback));
}
