// The floor change: the drum turns by the sector of the floor left behind (going up)
// or re-entered (going down) while the player's figure turns the other way, the old
// floor fades out and the new one in. The last frame's step is shortened so that the
// drum turns exactly the sector and the player exactly its counter-turn.
#include <cmath>

#include "boot/Launch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/GameTools.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using Vec2 = farsail::engine::Vec2;
using Vec3 = farsail::engine::Vec3;
using SceneType = tableMenu::scene_type;

void SceneMove::MoveToOther(bool isChangeToNext, Action callback) {
    isChangingWorld = true;
    // The floor index has to change before ChangeWorld, because the routine reads it as the
    // destination and derives the floor left behind as F - 1 going up or F + 1 going down.
    if (isChangeToNext) {
        SceneMainData::AddFloor();
    } else {
        SceneMainData::CutFloor();
    }
    ChangeWorld(isChangeToNext, std::move(callback));
}

void SceneMove::ChangeWorld(bool IsChangeToNext, Action callback) {
    SetAniRun();
    if (MoveAnotherIE.Running()) {
        StopRoutine(MoveAnotherIE);
        // The replaced turn's floor change stands: its own caller is told.
        if (Action replaced = std::exchange(m_turnCallback, nullptr)) {
            replaced();
        }
    }
    // The callback is kept in the member and the routine gets null, so that a replacing turn can
    // still run it and Clear can drop it.
    m_turnCallback = std::move(callback);
    MoveAnotherIE = StartRoutine(MoveToAnotherDoor(IsChangeToNext, nullptr), "MoveToAnotherDoor");
}

void SceneMove::Clear() {
    if (MoveAnotherIE.Running()) {
        StopRoutine(MoveAnotherIE);
    }
    MoveAnotherIE = {};
    m_turnCallback = nullptr;
    isChangingWorld = false;
    Velocity = Vec2{};
}

farsail::engine::Routine SceneMove::MoveToAnotherDoor(bool up, Action callback) {
    const std::int32_t F = SceneMainData::FloorIndex();
    // The sign sets the drum's direction, the magnitude degrees per second: 15, or 24 at sea.
    const float rotateSpeed =
        (up ? -15.0f : 15.0f) * (SceneMainData::sceneType == SceneType::Sea ? 1.6f : 1.0f);
    const float need = SceneMainData::GetFloorRota(up);
    const float playerTotal = SceneMainData::GetPlayerRota(up);
    const float seconds = std::fabs(need / rotateSpeed);
    // Spreads the player's turn over the same time as the drum's. With need 30 and playerTotal 10
    // going down off the sea, the turn lasts 2 seconds, the player's speed is 5 and alpha changes
    // by 0.5 per second.
    const float playerRotaSpeed = need != 0 ? playerTotal / (need / rotateSpeed) : 0;
    // With no angle to turn, the huge rate completes the fades on the first frame with any elapsed
    // time.
    const float alphaChange = seconds > 0 ? 1 / seconds : 1e6f;
    // The player's whole counter-turn, as the per-frame steps add up over the turn.
    const float playerTurn = need != 0 ? playerRotaSpeed * seconds : -playerTotal;
    float sum = 0;
    float playerSum = 0;
    float fadeIn = 0;
    float fadeOut = 1;

    if (up) {
        if (F == 1) {
            SetActiveThreeAndFour(true);
        }
        SetRotaActive(false, F - 1);
    } else {
        SetRotaActive(false, F);
    }
    // Undoes the hiding done at the end of a climb: arriving on floor 2 hides floor 0, and going
    // back down to floor 1 shows it again.
    if (!up && SceneMainData::IsGroud && F > 0) {
        if (auto it = FloorTran.find(F - 1); it != FloorTran.end() && it->second.Get() != nullptr) {
            it->second->SetActive(true);
        }
    }
    // A failing script is only logged; the turn carries on.
    if (farsail::Result<void> called = Launch::CallHotFixFun("SceneFloorChange", "MainCallFix", {});
        !called.ok()) {
        Log::Error("SceneFloorChange: " + called.error());
    }
    SceneMainData::SetAllActive(up);

    for (;;) {
        const float dt = farsail::engine::Engine::Get().Time().deltaTime;
        if (farsail::engine::Camera* cam = SceneMainData::MainCamera.Get()) {
            const Vec3 c = cam->Owner()->GetTransform().Position();
            // Refreshed each frame ahead of RotaBuilding below, as this is the point the
            // billboards face.
            RotaCamramPos = Vec3{0, c.y, c.z};
        }
        fadeIn += alphaChange * dt;
        fadeOut -= alphaChange * dt;
        if (fadeIn < 1) {
            SceneMainData::ChangeAlpha(F, fadeIn);
        }
        std::int32_t runIndex = F;
        if (up) {
            if (F == 1) {
                ChangeFloorDisAlpha(fadeIn);
            }
            ChangeAlpha(F - 1, fadeOut);
            SceneMainData::ChangeAlpha(F - 1, fadeOut);
            runIndex = F - 1;
        } else {
            if (F == 0) {
                ChangeFloorDisAlpha(fadeOut);
            }
            ChangeAlpha(F, fadeIn);
            SceneMainData::ChangeAlpha(F + 1, fadeOut);
        }
        RotaBuilding(runIndex, false);

        float step = rotateSpeed * dt;
        float playerStep = playerRotaSpeed * dt;
        // The last step is the one that would overshoot. With need 2 and steps of 1.5, the second
        // would reach 3, so it is cut to 0.5 with the sign of rotateSpeed. Landing exactly on need
        // takes one more frame with a zero step.
        const bool last = std::fabs(sum + step) > std::fabs(need);
        if (last) {
            step = std::copysign(std::fabs(need) - std::fabs(sum), rotateSpeed);
            // The remainder rather than a speed times time, so the player's steps add up to
            // playerTurn whatever the frame times were.
            playerStep = playerTurn - playerSum;
        }
        if (SceneObject* drum = world().Get()) {
            drum->GetTransform().Rotate(Vec3{1, 0, 0}, step, true);
        }
        if (ItemPosData* player = SceneMainData::OurItemPos.get()) {
            // The logical position and the figure's rotation change by the same amount, which
            // keeps them in step.
            player->currentPos.y -= playerStep;
            if (SceneObject* node = player->item.Get()) {
                node->GetTransform().Rotate(Vec3{1, 0, 0}, -playerStep, true);
            }
        }
        sum += step;
        playerSum += playerStep;
        // Leaving before the wait makes the closing work run in the same frame as the final step.
        if (last) {
            break;
        }
        co_await farsail::engine::NextFrame{};
    }

    SetRotaActive(false, F);
    if (SceneMainData::IsGroud && F > 1) {
        if (auto it = FloorTran.find(F - 2); it != FloorTran.end() && it->second.Get() != nullptr) {
            it->second->SetActive(false);
        }
    }
    if (F == 0) {
        SetActiveThreeAndFour(false);
    }
    Velocity = Vec2{};
    // Must be cleared before SetActiveByCamera, which does nothing while a floor change runs.
    isChangingWorld = false;
    SetActiveByCamera();
    SceneMainData::SetUIAllActive();
    SceneMainData::posEnmu = SceneMainData::PosEnmu::middle;
    // The run animation continues if the joystick is still held or a path search is moving the
    // player.
    if (!SceneMainData::isFinding && !GameTools::isPress) {
        SetAniIdle();
    }
    // The member is emptied before the callback runs, so the callback cannot be run a second time
    // by a later turn.
    Action done = callback ? std::move(callback) : std::exchange(m_turnCallback, nullptr);
    if (done) {
        done();
    }
    // These two actions are not cleared here, so they run after every completed turn, following
    // the turn's own callback.
    if (ChangeWorldEndOver) {
        ChangeWorldEndOver();
    }
    if (MoveToAnotherEvent) {
        MoveToAnotherEvent();
    }
}
