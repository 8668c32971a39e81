/*
 * Turns raw pointer events into the handler calls of one object, gated by finger count and the
 * global locks. A press resets the per-press state and may start PressRoutine, which repeats
 * onPress while isPointerDown holds. The click that follows reads what the press, the exit and the
 * routine left behind (oldTime, isExit, longPressTriggered) to decide whether it counts. An
 * accepted click arms a counter that OnUpdate runs down. isPointerDown is static, so all listeners
 * share it.
 */
#include "ui/EventTriggerListener.h"

#include <algorithm>

#include "features/guides/GuideMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/MusicMgr.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "ui/Msg.h"
#include "ui/UIClickEffect.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
namespace input = farsail::engine::ui::input;

namespace {

float Now() {
    return Engine::Get().Time().time;
}

bool MoreThanOneFinger() {
    return input::TouchCount() > 1;
}

}  // namespace

bool EventTriggerListener::isFree() {
    const bool free =
        !IsFollowing && !IsLock && !IsCallingServer && !IsUIChanging && !isGuideLock && !IsSceneChanging;
    if (!free) {
        // Each call made while blocked logs again: with IsLock and IsUIChanging set, one call
        // writes two lines.
        const std::pair<bool, const char*> flags[] = {
            {IsFollowing, "IsFollowing:true"},         {IsLock, "IsLock:true"},
            {IsCallingServer, "IsCallingServer:true"}, {IsUIChanging, "IsUIChanging:true"},
            {isGuideLock, "isGuideLock:true"},         {IsSceneChanging, "IsSceneChanging:true"},
        };
        for (const auto& [set, line] : flags) {
            if (set) {
                Log::Info(line);
            }
        }
    }
    return free;
}

// ---------------------------------------------------------------------------
// [SECTION] Getting a listener
// ---------------------------------------------------------------------------

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
    return go != nullptr ? go->GetOrAddComponent<EventTriggerListener>() : nullptr;
}

EventTriggerListener* EventTriggerListener::Get(farsail::engine::Transform* tran) {
    return tran != nullptr ? Get(&tran->Owner()) : nullptr;
}

EventTriggerListener* EventTriggerListener::Get3D(GameObject* go) {
    EventTriggerListener* listener = Get(go);
    if (listener != nullptr) {
        listener->is3D = true;
        // A collider that is already there keeps its centre and size here, while WithBox
        // overwrites both on each call.
        go->GetOrAddComponent<farsail::engine::BoxCollider>();
    }
    return listener;
}

EventTriggerListener* EventTriggerListener::WithBox(GameObject* go, Vec3 center, Vec3 size) {
    EventTriggerListener* listener = Get(go);
    if (listener != nullptr) {
        listener->is3D = true;
        auto* box = go->GetOrAddComponent<farsail::engine::BoxCollider>();
        box->center = center;
        box->size = size;
    }
    return listener;
}

EventTriggerListener* EventTriggerListener::GetNoSkel3D(GameObject* go) {
    return WithBox(go, Vec3{19, 84, -1}, Vec3{210, 171, 1});
}

EventTriggerListener* EventTriggerListener::GetNoSkel3D(farsail::engine::Transform* tran) {
    return tran != nullptr ? GetNoSkel3D(&tran->Owner()) : nullptr;
}

EventTriggerListener* EventTriggerListener::GetLevelSkel3D(GameObject* go) {
    return WithBox(go, Vec3{19, -50, 0}, Vec3{300, 600, 1});
}

EventTriggerListener* EventTriggerListener::GetLevelSkel3D(farsail::engine::Transform* tran) {
    return tran != nullptr ? GetLevelSkel3D(&tran->Owner()) : nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Pointer events
// ---------------------------------------------------------------------------

bool EventTriggerListener::PassesLocks() const {
    // The element's exemption is tested first, so an exempt element neither waits for the locks
    // nor logs them.
    UIClickEffect* effect = Owner()->GetComponent<UIClickEffect>();
    if (effect != nullptr && !effect->isLockByEventListen) {
        return true;
    }
    return isFree();
}

void EventTriggerListener::OnPointerDown(farsail::engine::ui::PointerEventData&) {
    if (MoreThanOneFinger()) {
        return;
    }
    if (!is3D) {
        SceneMainData::isDragScroll = true;
    }
    // Cleared before the lock test, so even a refused press drops the marks of the press before
    // it; otherwise the next click would be judged by an old long press or exit.
    longPressTriggered = false;
    isExit = false;
    if (!PassesLocks()) {
        return;
    }
    GameObject* self = Owner();
    if (UIClickEffect* effect = self->GetComponent<UIClickEffect>()) {
        oldTime = Now();
        effect->ClickBig();
    }
    if (onDown) {
        onDown(self);
    }
    // The whole name must match: "_active" gets sound 2, "btn_active" gets sound 1.
    const bool active =
        std::find(ActiveBtnName.begin(), ActiveBtnName.end(), self->Name()) != ActiveBtnName.end();
    MusicMgr::Instance().PlaySound(active ? 2 : 1);
    if (onPress) {
        oldTime = Now();
        // Must be set before the routine starts, because its loop tests the flag on entry and
        // would end at once.
        isPointerDown = true;
        StartRoutine(PressRoutine(), "Press");
        // Iterates over a copy, so an action may change oldClick without invalidating the loop.
        for (const Action& action : std::vector<Action>(oldClick)) {
            if (action) {
                action(self);
            }
        }
    }
}

farsail::engine::Routine EventTriggerListener::PressRoutine() {
    while (isPointerDown) {
        // oldTime is not moved after a firing, so the test stays true for the rest of the hold. A
        // press at 10.0 s first fires on the frame past 10.4 s.
        if (Now() - oldTime > 0.4f) {
            longPressTriggered = true;
            // Tested again on each round because the handler can be cleared during the hold.
            if (onPress) {
                onPress(Owner());
            }
            // The 0.3 s and then one more frame before the time is looked at again: a
            // one-second hold fires twice.
            co_await farsail::engine::WaitSeconds{0.3f};
            co_await farsail::engine::NextFrame{};
        } else {
            co_await farsail::engine::NextFrame{};
        }
    }
}

void EventTriggerListener::OnPointerClick(farsail::engine::ui::PointerEventData&) {
    GameObject* self = Owner();
    Log::Info("Click:" + self->Name());
    if (MoreThanOneFinger()) {
        return;
    }
    // Comes before PassesLocks, so an escort refuses the click with a toast even on an element
    // exempt from the locks.
    if (IsFollowing) {
        Msg::Show("护送中,无法行动...");
        return;
    }
    if (!PassesLocks()) {
        return;
    }
    UIClickEffect* effect = self->GetComponent<UIClickEffect>();
    // Both conditions are needed: a quick click still counts after the pointer has left, and so
    // does a slow one that stayed inside.
    if (isExit && Now() - oldTime > UIClickEffect::validTime) {
        if (effect != nullptr) {
            effect->ClickSmall();
        }
        return;
    }
    // onUp belongs to the click, not to OnPointerUp, and it also runs when a long press keeps
    // onClick from running.
    if (onUp) {
        onUp(self);
    }
    GuideMgr::Instance().Stop();
    if (SceneMainData::EmptyClose) {
        SceneMainData::EmptyClose(self);
    }
    if (onClick && !longPressTriggered) {
        // Non-zero while OnUpdate is still counting from the last accepted click.
        if (sum != 0) {
            return;
        }
        start = true;
        sum = 0;
        SceneMainData::TipsTaskHand = false;
        if (SceneMainData::OurItemPos) {
            SceneMainData::OurItemPos->idleTaskIndex = 0;
        }
        // The handler may assign a new onClick while it runs; the copy keeps the running function
        // alive.
        Action click = onClick;
        click(self);
        for (const Action& action : std::vector<Action>(oldClick)) {
            if (action) {
                action(self);
            }
        }
    }
    // The actions above may have taken the object away, so the owner is asked for again.
    if (effect != nullptr && Owner() != nullptr) {
        effect->ClickSmall();
    }
}

void EventTriggerListener::OnPointerExit(farsail::engine::ui::PointerEventData&) {
    if (MoreThanOneFinger()) {
        return;
    }
    GameObject* self = Owner();
    if (UIClickEffect* effect = self->GetComponent<UIClickEffect>()) {
        effect->ClickSmall();
    }
    // Recorded before the lock test, so the later click knows about the exit even if the locks
    // were held.
    isExit = true;
    if (isFree()) {
        if (onExit) {
            onExit(self);
        }
        if (onPress) {
            isPointerDown = false;
        }
    }
}

void EventTriggerListener::OnPointerEnter(farsail::engine::ui::PointerEventData&) {
    if (MoreThanOneFinger()) {
        return;
    }
    GameObject* self = Owner();
    if (UIClickEffect* effect = self->GetComponent<UIClickEffect>()) {
        effect->ClickSmall();
    }
    if (isFree() && onEnter) {
        onEnter(self);
    }
}

void EventTriggerListener::OnPointerUp(farsail::engine::ui::PointerEventData&) {
    // No finger or lock test here: a release must end the hold in any state, or PressRoutine would
    // keep firing.
    if (onPress) {
        isPointerDown = false;
    }
}

void EventTriggerListener::OnUpdate() {
    if (start) {
        ++sum;
        // Counts 1 to 9 refuse clicks; the tenth update returns to 0 and opens the listener again.
        if (sum >= 10) {
            sum = 0;
            start = false;
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Shrink animation
// ---------------------------------------------------------------------------

farsail::engine::Routine EventTriggerListener::ChangeImageBlack() {
    // The object can be destroyed between frames, so the routine holds a Ref and resolves it again
    // after each wait.
    farsail::engine::Ref<GameObject> self = Owner();
    GameObject* o = self.Get();
    if (o == nullptr) {
        co_return;
    }
    farsail::engine::Transform& t = o->GetTransform();
    auto* rect = farsail::engine::ui::RectTransform::Of(o);
    oldSize = t.LocalScale();
    oldPos = t.Position();
    if (rect != nullptr) {
        oldanchorMin = rect->AnchorMin();
        oldanchorMax = rect->AnchorMax();
        oldpivot = rect->Pivot();
        // Read before the anchors and pivot change, as those can move the rectangle.
        const auto corners = rect->GetWorldCorners();
        rect->SetAnchors(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f});
        rect->SetPivot(Vec2{0.5f, 0.5f});
        // Corners 0 and 2 are opposite, so their midpoint is the centre: (100, 40) and (300, 120)
        // give (200, 80).
        t.SetPosition(Vec3{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0});
    }
    float factor = 1;
    for (;;) {
        co_await farsail::engine::NextFrame{};
        o = self.Get();
        if (o == nullptr) {
            co_return;
        }
        // At the default speed of 0.02 the seventh step gives 0.86 and the eighth 0.84, which ends
        // the loop. `speed` must be positive for the loop to end.
        factor -= speed;
        o->GetTransform().SetLocalScale(Vec3{factor, factor, factor});
        if (factor <= 0.85f) {
            break;
        }
    }
    o->GetTransform().SetLocalScale(oldSize);
    if (auto* r = farsail::engine::ui::RectTransform::Of(o)) {
        r->SetAnchors(oldanchorMin, oldanchorMax);
        r->SetPivot(oldpivot);
    }
    // Position goes back last, so that restoring the anchors and pivot cannot shift it.
    o->GetTransform().SetPosition(oldPos);
}
