/*
 * A polled state machine turns the nearness of characters into wing rotations. OnStart has to arm
 * the door first and poses it without a swing; after that OnUpdate passes each periodic answer of
 * CheckIsCanOpen to DoorOpen or DoorClose, which act only on a change. isOpened holds the state
 * aimed at, currentRotaY the angle reached so far and MoveIE the swing in progress, so a door can
 * count as open while its wings still move.
 */
#include "scene/SceneDoor.h"

#include <optional>

#include "scene/FollowMt.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneMainData.h"

namespace {

constexpr float kOpen = -90;
constexpr float kClosed = 0;
constexpr int kSwingFrames = 120;
constexpr int kCheckEvery = 20;
constexpr float kReach = 15;

bool PlayerHasNode() {
    return SceneMainData::OurItemPos && SceneMainData::OurItemPos->item.Get() != nullptr;
}

// The world x of a character's node, or none.
std::optional<float> WorldX(const ItemPosData& view) {
    farsail::engine::SceneObject* node = view.item.Get();
    if (node == nullptr) {
        return std::nullopt;
    }
    return node->GetTransform().Position().x;
}

}  // namespace

void SceneDoor::OnStart() {
    if (isInited || doorUp.Get() == nullptr) {
        return;
    }
    isInited = true;
    // Character floors are compared from 0, so a door authored on floor 1 matches characters on
    // floor 0.
    modifyFloor = floor - 1;
    if (PlayerHasNode()) {
        if (CheckIsCanOpen()) {
            SetDoorOpened();
        } else {
            SetDoorClosed();
        }
    }
}

void SceneDoor::OnUpdate() {
    if (!isInited || !PlayerHasNode()) {
        return;
    }
    if (++sum >= kCheckEvery) {
        sum = 0;
        if (CheckIsCanOpen()) {
            DoorOpen();
        } else {
            DoorClose();
        }
    }
}

// The difference is signed: with the door at 100, an x of 90 gives 10 and opens, 80 gives 20 and
// does not, and 300 gives -200 and opens.
bool SceneDoor::IsNeedOpen(float doorX, float otherX, std::int32_t inFloor) const {
    return inFloor == modifyFloor && doorX - otherX < kReach;
}

bool SceneDoor::CheckIsCanOpen() const {
    farsail::engine::SceneObject* up = doorUp.Get();
    if (up == nullptr) {
        return false;
    }
    const float doorX = up->GetTransform().Position().x;
    if (FollowMt* troop = FollowMt::Instance.Get()) {
        if (troop->father) {
            if (auto x = WorldX(*troop->father); x && IsNeedOpen(doorX, *x, troop->father->Floor)) {
                return true;
            }
        }
    }
    if (SceneMainData::OurItemPos) {
        if (auto x = WorldX(*SceneMainData::OurItemPos);
            x && IsNeedOpen(doorX, *x, SceneMainData::FloorIndex())) {
            return true;
        }
    }
    if (PathFinding* finder = PathFinding::Find()) {
        for (const auto& [id, other] : finder->OtherPlayerDatas) {
            // Empty entries, characters without a node and hidden nodes are passed over, so they
            // cannot hold the door open.
            farsail::engine::SceneObject* node = other ? other->item.Get() : nullptr;
            if (node == nullptr || !node->ActiveInHierarchy()) {
                continue;
            }
            if (IsNeedOpen(doorX, node->GetTransform().Position().x, other->Floor)) {
                return true;
            }
        }
    }
    return false;
}

void SceneDoor::SetDoorRota(float rotaY) {
    if (farsail::engine::SceneObject* up = doorUp.Get()) {
        up->GetTransform().SetLocalEulerAngles({0, rotaY, 0});
    }
    if (farsail::engine::SceneObject* down = doorDown.Get()) {
        down->GetTransform().SetLocalEulerAngles({0, -rotaY, 0});
    }
}

void SceneDoor::SetDoorOpened() {
    isOpened = true;
    currentRotaY = kOpen;
    SetDoorRota(kOpen);
}

void SceneDoor::SetDoorClosed() {
    isOpened = false;
    currentRotaY = kClosed;
    SetDoorRota(kClosed);
}

void SceneDoor::DoorOpen() {
    if (isOpened) {
        return;
    }
    // Set before the wings arrive, so the next check finds nothing to do and lets the swing run
    // on.
    isOpened = true;
    Swing(kOpen);
}

void SceneDoor::DoorClose() {
    if (!isOpened) {
        return;
    }
    isOpened = false;
    Swing(kClosed);
}

void SceneDoor::Swing(float target) {
    // Two live swings would both add to currentRotaY, so the old one is stopped first; the new one
    // starts from the angle it left.
    if (!MoveIE.Empty()) {
        StopRoutine(MoveIE);
        MoveIE = {};
    }
    MoveIE = StartRoutine(SwingIE(target));
}

farsail::engine::Routine SceneDoor::SwingIE(float target) {
    // From 0 to -90 the step is -0.75 degrees a frame; a swing turned back at -45 gets 0.375, so
    // it too takes 120 frames.
    const float step = (target - currentRotaY) / kSwingFrames;
    for (int frame = 1;; ++frame) {
        currentRotaY += step;
        if (step == 0 || frame >= kSwingFrames ||
            (step > 0 ? currentRotaY >= target : currentRotaY <= target)) {
            // The exact target replaces the sum of the steps, which may be off by rounding.
            currentRotaY = target;
            SetDoorRota(target);
            break;
        }
        SetDoorRota(currentRotaY);
        co_await farsail::engine::NextFrame{};
    }
    MoveIE = {};
}
