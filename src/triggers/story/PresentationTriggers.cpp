/*
 * Runs the visible and audible steps of a story graph: flights, effects, skeleton animations,
 * sounds, toasts and the timing signal. Execute starts the engine work and hands the trigger back
 * through the callback, at once or from a later wait, curve end or animation event. Closures that
 * outlive the call keep the trigger alive through a shared pointer and hold scene objects through
 * Ref, tested again before use because the object may be gone by then. The longest path is a
 * flight: Launch builds a carrier, Fly and RotaFly drive it, and a last wait destroys it.
 */
#include "triggers/story/PresentationTriggers.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/AssetLoadOld.h"
#include "resources/MusicMgr.h"
#include "scene/SceneMainData.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/curve/CurveData.h"
#include "triggers/story/StorySceneData.h"
#include "ui/Msg.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Template;
using farsail::engine::Transform;
using farsail::engine::Vec3;
using farsail::skeleton::SkeletonAnimation;
using farsail::skeleton::TrackEntry;

namespace {

// The result is not a position: its y slot holds the local x angle in degrees. Launch and Fly do
// their start, end and range arithmetic in this mixed form and must unpack it before writing to a
// transform.
Vec3 LocalXAngleZ(const Transform& t) {
    return Vec3(t.LocalPosition().x, t.LocalEulerAngles().x, t.LocalPosition().z);
}

// A free function, like Prefab below, so that Loaded can take either loader as a plain function
// pointer.
void TriggerPrefab(const std::string& path, const AssetLoadOld::PrefabFinish& finish) {
    AssetLoadOld::Instance().LoadTriggerPrefab(path, finish);
}

void Prefab(const std::string& path, const AssetLoadOld::PrefabFinish& finish) {
    AssetLoadOld::Instance().LoadPrefab(path, finish);
}

// The template that `load` hands over (the loader answers within the call); null when
// there is none.
Template* Loaded(void (*load)(const std::string&, const AssetLoadOld::PrefabFinish&),
                 const std::string& path) {
    // The lambda writes to this local by reference, which works only while the loader calls back
    // before load returns; a deferred answer would write to a dead stack slot.
    Template* prefab = nullptr;
    load(path, [&prefab](Template* t) { prefab = t; });
    return prefab;
}

}  // namespace

// ------------------------------------------------------------------ 飞行物

void SAIFlyTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    Launch(Loaded(TriggerPrefab, prefabName), std::move(callback));
}

void SAIFlyTrigger::Launch(Template* prefab, Callback callback) {
    Ptr self = shared_from_this();
    // Holding self keeps the trigger alive through the flight and the stay, since the closures
    // below carry copies of this lambda.
    auto report = [self, callback] {
        if (callback) {
            callback(self);
        }
    };
    if (prefab == nullptr) {
        Log::Error("找不到飞行物:" + prefabName);
        report();
        return;
    }
    std::shared_ptr<StorySceneData> from = StoryActor(begin);
    std::shared_ptr<StorySceneData> target = StoryActor(to);
    SceneObject* fromItem = from ? from->item.Get() : nullptr;
    SceneObject* toItem = target ? target->item.Get() : nullptr;
    if (fromItem == nullptr || toItem == nullptr) {
        Log::Error("目标已被删除:" + (fromItem == nullptr ? begin : to));
        report();
        return;
    }
    const Transform& start = fromItem->GetTransform();
    // Saved on the first run only, so a later run starts from the same x and angle even if the
    // begin actor has moved since.
    if (!oldPosData) {
        oldPosData = OldPosData{start.LocalPosition().x, start.LocalEulerAngles().x, -60};
    }
    // Cloned under the begin actor's own parent, so the local coordinates saved above mean the
    // same for the carrier.
    SceneObject* carrier = Engine::Get().Clone(*fromItem, start.Parent());
    carrier->SetName("fly");
    TranTool::SetActive(&carrier->GetTransform(), false, "scale");
    SceneObject* shown = prefab->Instantiate(&carrier->GetTransform());
    shown->GetTransform().SetLocalPosition(Vec3(0, 0, -60));
    shown->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 0));
    shown->GetTransform().SetLocalScale(Vec3(scale, scale, scale));

    Transform& c = carrier->GetTransform();
    c.SetLocalPosition(Vec3(oldPosData->oldX + beginPosx, 0, beginPosz));
    c.SetLocalEulerAngles(Vec3(oldPosData->oldY + beginPosy, 0, 0));
    carrier->SetActive(true);
    c.SetLocalScale(Vec3(1, 1, 1));
    // Replaces all three angles, including the one set from oldY and beginPosy. Fly reads its
    // start angle from the carrier afterwards, so rota.x becomes the angle the flight starts from.
    if (rotaTyle == "固定旋转") {
        c.SetLocalEulerAngles(Vec3(rota.x, rota.y, rota.z));
    }
    std::shared_ptr<CurveData> set = curveData ? curveData : std::make_shared<CurveData>();
    // Local values of the target are compared with local values of the carrier, so the two actors'
    // parents need to share one local space for the flight to end on the target.
    const Vec3 there = LocalXAngleZ(toItem->GetTransform());
    // The curve's range is added to the target's place and so shifts the landing point: a target
    // at x 10 with an x range of 3 gives an end of x 13.
    const Vec3 endpos(there.x + TrackRange(set->sumCurveX), there.y + TrackRange(set->sumCurveY),
                      there.z + TrackRange(set->sumCurveZ));
    const Node carrierRef(carrier);
    const Node endRef(toItem);
    std::shared_ptr<StoryAndAICore> core = Score();
    // The rotation modes exclude each other because rotaTyle holds one value: fixed angles, this
    // curve, or the facing done inside Fly.
    if (rotaTyle == "曲线旋转") {
        RotaFly(core, 0.02f, carrierRef);
    }
    const float stay = stayTime;
    // The wait runs for a stopped flight too, so the carrier is destroyed either way; only the
    // report depends on isOverCall.
    Fly(core, 0.02f, carrierRef, endpos, endRef, [carrierRef, stay, report](bool isOverCall) {
        MonoTool::Instance().Wait(stay, [carrierRef, isOverCall, report] {
            if (SceneObject* gone = carrierRef.Get()) {
                Engine::Get().DestroyImmediate(gone);
            }
            if (!isOverCall) {
                report();
            }
        });
    });
}

void SAIFlyTrigger::Fly(const std::shared_ptr<StoryAndAICore>&, float delTime, const Node& beginNode,
                        Vec3 endpos, const Node& endTran, std::function<void(bool)> callback) {
    // The curve's end and a story stop may both arrive: the first one counts.
    auto ended = std::make_shared<bool>(false);
    // This lambda is copied into both the curve's end handler and the scene's running list, so the
    // flag sits behind a shared pointer that both copies see. It is set before the call, so a
    // callback that leads back here does nothing.
    auto once = [ended, callback = std::move(callback)](bool isOverCall) {
        if (*ended) {
            return;
        }
        *ended = true;
        if (callback) {
            callback(isOverCall);
        }
    };
    SceneObject* carrier = beginNode.Get();
    // Counts as a normal end, not a stop, so the caller still reports and the story goes on.
    if (carrier == nullptr) {
        once(false);
        return;
    }
    std::shared_ptr<CurveData> set = curveData ? curveData : std::make_shared<CurveData>();
    const Transform& t = carrier->GetTransform();
    const Vec3 start = LocalXAngleZ(t);
    // Each curve sample scales this span. With a start x of 2 and an end x of 13 the span is 11,
    // so a sample of 0.5 puts the carrier at 7.5 and a sample of 1 at 13.
    const Vec3 range = endpos - start;
    const bool facing = rotaTyle == "朝向目标";
    auto self = std::static_pointer_cast<SAIFlyTrigger>(shared_from_this());
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [self, beginNode, endTran, start, range, facing](float x, float y, float z, float) {
            SceneObject* object = beginNode.Get();
            if (object == nullptr) {
                return;
            }
            Transform& c = object->GetTransform();
            // Local y is held at 0; the curve's y sample drives the x angle below instead.
            c.SetLocalPosition(Vec3(start.x + range.x * x, 0, start.z + range.z * z));
            // Only the angle about the drum's axis: a rotation curve turns the other two.
            const Vec3 now = c.LocalEulerAngles();
            c.SetLocalEulerAngles(Vec3(start.y + range.y * y, now.y, now.z));
            // Must come after the angles are written, because LookAt replaces the whole rotation.
            if (facing) {
                self->LookAt(beginNode, endTran);
            }
        },
        [once](bool) { once(false); });
    // Registered with the routine handle, so that a new story start can stop the curve and still
    // reach the cleanup through once.
    SceneMainData::AddRuning(co, once);
}

void SAIFlyTrigger::RotaFly(const std::shared_ptr<StoryAndAICore>&, float delTime, const Node& beginNode) {
    // Without a rotation curve the carrier keeps the angles Launch gave it.
    if (!curveRotaData) {
        return;
    }
    // Allocated before the routine starts because the step closure needs the handle that the call
    // has yet to return.
    auto handle = std::make_shared<farsail::engine::RoutineHandle>();
    // Further steps may run before the stop takes effect at the frame's end; the flag keeps them
    // from queuing it again.
    auto stopping = std::make_shared<bool>(false);
    *handle = curveRotaData->ExcuteRotaCurveMove(delTime, [beginNode, handle, stopping](Vec3 angles) {
        if (SceneObject* object = beginNode.Get()) {
            object->GetTransform().SetLocalEulerAngles(angles);
            return;
        }
        // The carrier is gone: the rotation ends (outside its own step).
        if (!*stopping) {
            *stopping = true;
            MonoTool::Instance().WaitEndFrame([handle] { TimeTool::Stop(*handle); });
        }
    });
}

void SAIFlyTrigger::LookAt(const Node& beginNode, const Node& end) {
    SceneObject* object = beginNode.Get();
    SceneObject* target = end.Get();
    if (object == nullptr || target == nullptr) {
        return;
    }
    const Vec3 from = object->GetTransform().Position();
    Vec3 to = target->GetTransform().Position();
    // The same shift as in Launch's endpos, so the carrier faces the landing point rather than the
    // actor. Here the y range is used as a height, and z is left out because only the x-y plane
    // matters.
    if (curveData) {
        to = to + Vec3(TrackRange(curveData->sumCurveX), TrackRange(curveData->sumCurveY), 0);
    }
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // With both points in one place there is no direction, so the last rotation is kept.
    if (dx == 0 && dy == 0) {
        return;
    }
    // atan2 covers all four quadrants: dx 0 with dy 5 gives 90 degrees, and dx -3 with dy 0 gives
    // 180. SetRotation works in world space, to match the world positions read above.
    const float degrees = std::atan2(dy, dx) * 180.0f / 3.14159265358979f;
    object->GetTransform().SetRotation(farsail::engine::Quat::Euler(0, 0, degrees));
}

// ------------------------------------------------------------------ 播放特效

void SAIPlayEffectTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    Ptr self = shared_from_this();
    auto report = [self, callback] {
        if (callback) {
            callback(self);
        }
    };
    Template* prefab = Loaded(TriggerPrefab, prefabName);
    if (prefab == nullptr) {
        Log::Error("找不到预制:" + prefabName);
        report();
        return;
    }
    std::shared_ptr<StorySceneData> actor = StoryActor(target);
    SceneObject* item = actor ? actor->item.Get() : nullptr;
    if (item == nullptr) {
        Log::Error("目标已被删除:" + target);
        report();
        return;
    }
    // The effect hangs under the actor's "scale" node when there is one, otherwise under the
    // object itself; the offset, angles and scale below are relative to that parent.
    Transform* holder = item->GetTransform().Find("scale");
    SceneObject* copy = prefab->Instantiate(holder != nullptr ? holder : &item->GetTransform());
    Transform& t = copy->GetTransform();
    t.SetLocalEulerAngles(Vec3(rota.x, rota.y, rota.z));
    t.SetLocalScale(Vec3(scale, scale, scale));
    t.SetLocalPosition(Vec3(posx, posy, posz));
    copy->SetActive(true);
    const Ref<SceneObject> shown(copy);
    // Reports even when the effect has already gone, for example together with its actor, so the
    // story does not stall. The copy is destroyed before the next step runs.
    MonoTool::Instance().Wait(time, [shown, report] {
        if (SceneObject* gone = shown.Get()) {
            Engine::Get().DestroyImmediate(gone);
        }
        report();
    });
}

// ------------------------------------------------------------------ 播放动画

void SAIPlayAnimationTrigger::Init(TriggerValues& values, bool isHaveChild) {
    InitParams(values, isHaveChild);
    // A missing key and a null value both read as empty text, so either one lets the choice fall
    // through to aniName0.
    auto text = [&values](const char* key) -> std::string {
        auto found = values.find(key);
        return found != values.end() && found->second ? found->second->Text() : std::string();
    };
    const std::string named = text("aniName1");
    aniName = named.empty() ? text("aniName0") : named;
}

void SAIPlayAnimationTrigger::Report() {
    // Taken out before the call, so that a callback which runs this trigger again can store a new
    // action without it being cleared afterwards. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    Callback callback = std::move(ExecuteCallBack);
    ExecuteCallBack = nullptr;
    if (callback) {
        callback(shared_from_this());
    }
}

void SAIPlayAnimationTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    // Stored first, because the early exits below go through Report.
    ExecuteCallBack = std::move(callback);
    std::shared_ptr<StorySceneData> actor = StoryActor(target);
    if (!actor) {
        Report();
        return;
    }
    // The skeleton is looked up on first need; the second check below catches actors that have
    // none.
    if (actor->skeAni.Get() == nullptr) {
        actor->SetskeAni();
    }
    SkeletonAnimation* skeleton = actor->skeAni.Get();
    if (skeleton == nullptr || skeleton->State() == nullptr) {
        // A building or portal has nothing to animate: the story goes on.
        Log::Warning("播放动画: 没有骨骼动画:" + target);
        Report();
        return;
    }
    std::shared_ptr<TrackEntry> entry = skeleton->State()->SetAnimation(0, aniName, isLoop);
    if (aniName == "die") {
        actor->SetNameActive(false);
    }
    // The speed belongs to the skeleton, not to this animation, so it would carry over to later
    // ones; End and Over put it back to 1.
    skeleton->timeScale = PlaySpeed;
    if (isLoop || !entry) {
        return;
    }
    auto self = std::static_pointer_cast<SAIPlayAnimationTrigger>(shared_from_this());
    const Ref<SkeletonAnimation> skel(skeleton);
    // The handler has to remove itself by an id that exists only once Add has returned, hence the
    // shared cell filled in afterwards.
    auto id = std::make_shared<int>(0);
    *id = entry->complete.Add([self, skel, id](farsail::skeleton::AnimationState&, TrackEntry& done) {
        done.complete.Remove(*id);
        self->End(skel, done);
    });
}

void SAIPlayAnimationTrigger::End(const Ref<SkeletonAnimation>& skeleton, TrackEntry& entry) {
    // A death skips both the hold time and the return to the default animation, so the actor does
    // not go back to its idle loop.
    if (entry.AnimationName() == "die") {
        if (SkeletonAnimation* s = skeleton.Get()) {
            s->timeScale = 1;
        }
        Report();
        return;
    }
    auto self = std::static_pointer_cast<SAIPlayAnimationTrigger>(shared_from_this());
    MonoTool::Instance().Wait(time, [self, skeleton] { self->Over(skeleton); });
}

void SAIPlayAnimationTrigger::Over(const Ref<SkeletonAnimation>& skeleton) {
    if (SkeletonAnimation* s = skeleton.Get()) {
        s->timeScale = 1;
        farsail::skeleton::AnimationState* state = s->State();
        std::shared_ptr<TrackEntry> current = state != nullptr ? state->GetCurrent(0) : nullptr;
        // Another step may have started an animation on track 0 during the hold; the default is
        // set only when nothing is playing, so that one is not cut off.
        if (isUseDefaultAniByEnd && state != nullptr && (!current || !current->StillPlaying())) {
            state->SetAnimation(0, StoryAndAISystem::Instance().DefaultAniName, true);
        }
    }
    // Outside the skeleton check, so the story continues even if the actor vanished during the
    // hold.
    Report();
}

// ------------------------------------------------------------------ 播放声音

void SAIPlaySoundTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    // Copied to locals so that the [=] closure holds values; naming the members inside it would
    // capture a raw this, which could dangle if the clip arrives after the trigger is gone.
    const std::string type = volumeType;
    const bool loop = isLoop;
    const float level = volume;
    const float length = playTime;
    const int32_t onChannel = channel;
    AssetLoadOld::Instance().LoadTriggerClip(musicName, [=](farsail::engine::AudioClip* clip) {
        if (clip != nullptr) {
            MusicMgr::Instance().PlaySkill(clip, type, loop, level, length, onChannel, 1);
        }
    });
    // Does not wait for the clip, so a slow or failed load cannot hold up the story.
    if (callback) {
        callback(shared_from_this());
    }
}

// ------------------------------------------------------------------ 飘字

void SAIShowSkillNameTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    Msg::Show(showName);
    Ptr self = shared_from_this();
    MonoTool::Instance().Wait(showTime, [self, callback] {
        if (callback) {
            callback(self);
        }
    });
}

// ------------------------------------------------------------------ 时机

void SAITimingTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    Log::Info("时机");
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    // In test mode the label takes the place of the event; the handler is not called.
    if (system.IsStoryAndAITest) {
        ShowHUDTiming(Score());
    } else if (system.TimingEvent) {
        // Called through a copy, so a handler that replaces or clears TimingEvent does not destroy
        // the function while it runs.
        std::function<void()> event = system.TimingEvent;
        event();
    }
    if (callback) {
        callback(shared_from_this());
    }
}

namespace {

// The Refs are taken by value so that they live in the coroutine's own frame across the waits.
// Each frame adds 2 to y and takes 0.01 off alpha: 100 frames raise the label by 200 and fade it
// from 1 to 0, so kLabelFrames and the alpha step have to change together.
farsail::engine::Routine RiseAndFade(Ref<SceneObject> label, Ref<farsail::engine::ui::CanvasGroup> group) {
    for (int frame = 0; frame < SAITimingTrigger::kLabelFrames; ++frame) {
        SceneObject* object = label.Get();
        if (object == nullptr) {
            co_return;
        }
        Transform& t = object->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3(0, 2, 0));
        if (farsail::engine::ui::CanvasGroup* g = group.Get()) {
            g->alpha -= 0.01f;
        }
        co_await farsail::engine::NextFrame{};
    }
    // Clears the rounding left by the repeated subtraction of 0.01.
    if (farsail::engine::ui::CanvasGroup* g = group.Get()) {
        g->alpha = 0;
    }
    if (SceneObject* object = label.Get()) {
        Engine::Get().DestroyImmediate(object);
    }
}

}  // namespace

void SAITimingTrigger::ShowHUDTiming(const std::shared_ptr<StoryAndAICore>& core) {
    Template* prefab = Loaded(Prefab, "HUD/StoryAndAIname");
    if (prefab == nullptr) {
        Log::Error("找不到预制:HUD/StoryAndAIname");
        return;
    }
    SceneObject* parent = StoryAndAISystem::Instance().HudParent.Get();
    SceneObject* copy = prefab->Instantiate(parent != nullptr ? &parent->GetTransform() : nullptr);
    Vec3 screen;
    const SceneObject* our = core ? core->Our().Get() : nullptr;
    if (const farsail::engine::ui::Camera* camera = farsail::engine::ui::Camera::Main();
        camera != nullptr && our) {
        screen = camera->WorldToScreenPoint(our->GetTransform().Position());
    }
    const int halfWidth = farsail::engine::FrameBuffer::Width() / 2;
    const int halfHeight = farsail::engine::FrameBuffer::Height() / 2;
    // Screen points count from a corner, while this local position counts from the middle of the
    // screen, so half the size is subtracted; the 100 lifts the label above the actor. At 1920 by
    // 1080, a screen point of (1200, 600) becomes (240, 160).
    copy->GetTransform().SetLocalPosition(
        Vec3(screen.x - static_cast<float>(halfWidth), screen.y - static_cast<float>(halfHeight) + 100, 0));
    // Added when the template has none, since the fade works through this group's alpha.
    auto* group = copy->GetOrAddComponent<farsail::engine::ui::CanvasGroup>();
    TranTool::SetText(&copy->GetTransform(), StringTool::ChangeTextStr("时机"), "StoryAndAItext");
    MonoTool::Instance().StartRoutine(
        RiseAndFade(Ref<SceneObject>(copy), Ref<farsail::engine::ui::CanvasGroup>(group)), "ShowHUDTiming");
}
