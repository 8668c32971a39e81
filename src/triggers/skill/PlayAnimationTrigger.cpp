/*
 * Plays one skeleton animation on the caster or on each target and reports back when it is over,
 * so that the cast can go on. Init turns the parameter map into fields, Execute picks the units,
 * and oneSke starts the animation and hooks two handlers to it. The "atk" event starts the
 * children of the event-frame child in mid-animation; completion leads, after the set wait, to the
 * report. The units of one Execute share a Run, so the callback fires at most once.
 */
#include "triggers/skill/PlayAnimationTrigger.h"

#include "platform/skeleton/Skeleton.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/TriggerRuningData.h"
#include "util/MonoTool.h"

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::skeleton::AnimationState;
using farsail::skeleton::Event;
using farsail::skeleton::SkeletonAnimation;
using farsail::skeleton::TrackEntry;

// Shared by the handlers of every unit of one Execute, so it lives until the last of them is
// released.
struct PlayAnimationTrigger::Run {
    std::weak_ptr<ISkillTrigger> trigger;
    Callback ExecuteCallBack;  // cleared once used
    std::shared_ptr<TriggerRuningData> RuningData;

    void Report() {
        // Taken out before the call, so a report made from inside the callback, or by a second
        // target, finds nothing left to call.
        Callback callback = std::move(ExecuteCallBack);
        ExecuteCallBack = nullptr;
        if (callback) {
            callback(trigger.lock(), false);
        }
    }
};

// These entries are both the editor's parameter list and the fallback values that Init merges into
// a node's map.
PlayAnimationTrigger::PlayAnimationTrigger() {
    auto options = [](std::initializer_list<const char*> names) {
        auto list = std::make_shared<std::vector<std::string>>();
        for (const char* name : names) {
            list->emplace_back(name);
        }
        return list;
    };
    valuesDefault["isOur"] =
        std::make_shared<TriggerTen>("位置", "enmu", options({"出手方", "受击方"}), "出手方");
    valuesDefault["aniName0"] =
        std::make_shared<TriggerTen>("可选动画", "enmu",
                                     options({"idle", "hit", "noratt", "noratt_1", "norskill", "norskill_1",
                                              "bigskill", "bigskill_1", "other", "hit", "explosion"}),
                                     "idle");
    valuesDefault["aniName1"] = std::make_shared<TriggerTen>("动画名字", "string", false, 0.0f, "");
    valuesDefault["time"] = std::make_shared<TriggerTen>("持续时间", "float", false, 0.0f, "");
    valuesDefault["PlaySpeed"] = std::make_shared<TriggerTen>("播放速度", "float", false, 1.0f, "");
    valuesDefault["isUseDefaultAniByEnd"] =
        std::make_shared<TriggerTen>("结束后是否使用待机动画", "bool", true, 0.0f, "");
}

void PlayAnimationTrigger::Init(TriggerValues& values) {
    // Has to run before the reads below, which then also find the parameters a stored node lacks.
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "isOur")) {
        isOur = p->Text() == "出手方";
    }
    const TriggerTen* named = Param(values, "aniName1");
    const TriggerTen* chosen = Param(values, "aniName0");
    // A typed name wins over the chosen one: "die" typed with "idle" chosen plays "die", and an
    // empty text leaves "idle".
    if (named != nullptr && !named->Text().empty()) {
        aniName = named->Text();
    } else if (chosen != nullptr) {
        aniName = chosen->Text();
    }
    if (const TriggerTen* p = Param(values, "time")) {
        time = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "PlaySpeed")) {
        PlaySpeed = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "isUseDefaultAniByEnd")) {
        isUseDefaultAniByEnd = p->boolValue;
    }
}

void PlayAnimationTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                                   const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    auto run = std::make_shared<Run>();
    run->trigger = shared_from_this();
    run->ExecuteCallBack = std::move(callback);
    if (!skillCore || skillCore->Our().Get() == nullptr) {
        // Nothing to animate: let the cast go on.
        run->Report();
        return;
    }
    run->RuningData = runingData;
    if (isOur) {
        // When nothing was started, no completion will ever come, so the report is made here.
        if (!oneSke(skillCore->Our(), run)) {
            run->Report();
        }
        return;
    }
    if (!runingData) {
        return;
    }
    for (const TriggerRuningData::Unit& target : runingData->targets) {
        // The first target that cannot be animated reports for the whole trigger and ends the
        // loop. Targets already started play on, but their own reports then do nothing.
        if (!oneSke(target, run)) {
            run->Report();
            return;
        }
    }
}

namespace {

// The skeleton sits on the unit's child "spine"; null when the unit is gone or has no such child.
SkeletonAnimation* SkeletonOf(const Ref<SceneObject>& unit) {
    SceneObject* object = unit.Get();
    if (object == nullptr) {
        return nullptr;
    }
    farsail::engine::Transform* spine = object->GetTransform().Find("spine");
    return spine != nullptr ? spine->Owner().GetComponent<SkeletonAnimation>() : nullptr;
}

}  // namespace

// True means the animation has started and the report is left to its completion; false means no
// handler was added and the caller has to report.
bool PlayAnimationTrigger::oneSke(const Ref<SceneObject>& target, const std::shared_ptr<Run>& run) {
    SkeletonAnimation* skeleton = SkeletonOf(target);
    if (skeleton == nullptr || skeleton->State() == nullptr) {
        return false;
    }
    AnimationState& state = *skeleton->State();
    std::shared_ptr<TrackEntry> entry = state.SetAnimation(0, aniName, false, target.Get()->Name());
    if (!entry) {
        return false;
    }
    // The speed belongs to the whole skeleton, not to this one animation, so the completion code
    // sets it back to 1.
    skeleton->timeScale = PlaySpeed;
    // The handlers run in later frames, when the unit may be destroyed or the trigger released, so
    // they hold references that can turn up empty.
    Ref<SkeletonAnimation> skel(skeleton);
    std::weak_ptr<ISkillTrigger> weakSelf = shared_from_this();

    // One hit event per started animation.
    auto eventId = std::make_shared<int>(0);
    *eventId =
        state.event.Add([weakSelf, run, skel, eventId](AnimationState& s, TrackEntry&, const Event& e) {
            if (e.name != "atk") {
                return;
            }
            // The id sits in a shared int because Add returns it only after the handler has been
            // built.
            s.event.Remove(*eventId);
            SkillSystem& system = SkillSystem::Instance();
            std::shared_ptr<ISkillTrigger> self = weakSelf.lock();
            if (!system.isBeginBattle || !self || !self->childs()) {
                return;
            }
            for (const ISkillTrigger::Ptr& child : *self->childs()) {
                // Only the first event-frame child counts. Its children get the same running data,
                // and so the same targets, as this trigger.
                if (child && child->GetTypeName() == "事件帧") {
                    system.AddRuning(
                        system.PlaySkillTrigger(child->childs(), run->RuningData, system.onSkillScore, child),
                        nullptr);
                    return;
                }
            }
        });

    // Copied, so the completion handler does not depend on the trigger still being alive.
    const float wait = time;
    const bool useDefault = isUseDefaultAniByEnd;
    auto completeId = std::make_shared<int>(0);
    *completeId =
        entry->complete.Add([run, skel, completeId, wait, useDefault](AnimationState&, TrackEntry& done) {
            done.complete.Remove(*completeId);
            SkillSystem& system = SkillSystem::Instance();
            if (!system.isBeginBattle) {
                return;
            }
            // A death skips the wait and the idle animation, so the unit is not put back on its
            // feet.
            if (done.AnimationName() == "die") {
                if (SkeletonAnimation* s = skel.Get()) {
                    s->timeScale = 1;
                }
                run->Report();
                return;
            }
            auto over = [run, skel, useDefault]() {
                SkillSystem& sys = SkillSystem::Instance();
                // Checked again because the battle can end during the wait; the cast is then not
                // continued.
                if (!sys.isBeginBattle) {
                    return;
                }
                if (SkeletonAnimation* s = skel.Get()) {
                    s->timeScale = 1;
                    std::shared_ptr<TrackEntry> current =
                        s->State() != nullptr ? s->State()->GetCurrent(0) : nullptr;
                    // Another step may have started an animation on this track during the wait;
                    // idle is set only when none is still playing.
                    if (useDefault && (!current || !current->StillPlaying())) {
                        s->loop = true;
                        s->SetAnimationName(sys.DefaultAniName);
                    }
                }
                // Outside the skeleton test on purpose of order: a unit destroyed during the wait
                // still lets the cast go on.
                run->Report();
            };
            system.AddRuning(MonoTool::Instance().Wait(wait, over), nullptr);
        });
    return true;
}
