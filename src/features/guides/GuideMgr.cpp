// GuideMgr, GuideOne and GuideWaitAni: the soft guide's chains, markers and the wait for a
// window's opening animation.
//
// [SECTION] markers
// [SECTION] chains
// [SECTION] playing one marker
#include "features/guides/GuideMgr.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/AllValueData.h"
#include "data/LocalState.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "ui/UIToolMain.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;

namespace {

// Guide compares this with GuidingId before it runs ScoreTaskCheck, and only for a marker whose
// sort is 0.
constexpr int32_t kScoreTaskChain = 43;
// CheckEnd lets chain 40 end even while IsGoScene is set; other chains are held open by that flag.
constexpr int32_t kSceneChainWithoutHold = 40;
constexpr float kPressStep = 0.011f;
constexpr float kPointerStep = 0.005f;
constexpr float kSwellTop = 1.2f;

// Chain 43's parameter: a forced guide's row (its one-time mark decides) or the check itself.
struct ScoreTask {
    std::string_view param;
    int32_t compelRow;  // 0: set CheckGuide outright
};
// The text must equal GuideMgr::param exactly: "4" leads to row 29 and that guide decides, "2" has
// row 0 and sets CheckGuide at once, and a text outside the list, such as "5", leaves the marker
// unchanged.
constexpr std::array kScoreTasks{
    ScoreTask{"1", 26},  ScoreTask{"4", 29}, ScoreTask{"7", 32}, ScoreTask{"10", 31},
    ScoreTask{"13", 34}, ScoreTask{"2", 0},  ScoreTask{"3", 0},  ScoreTask{"6", 0},
    ScoreTask{"9", 0},   ScoreTask{"11", 0}, ScoreTask{"12", 0},
};

bool Holds(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string JoinIds(const std::vector<int32_t>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ",";
        out += farsail::Format(ids[i]);
    }
    return out;
}

// Null until the root data exists, so callers test it before they touch Guided. The pointer is
// borrowed from the data tree and is fetched anew for each use, not stored.
TreeData::Local* LocalTree() {
    TreeData::Root* root = AllValueData::Instance().rootData.get();
    return root != nullptr ? root->Local().get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] markers
// ---------------------------------------------------------------------------

void GuideOne::OnCreate() {
    if (!Enabled())
        return;
    GuideMgr::Instance().AddOneGuide(this);
    farsail::engine::Ref<GuideOne> self(this);
    // By the end of the frame gotoIds also holds ids filled in after creation. A marker of the
    // running chain that appears without a new window sets needAddActice, which keeps CheckEnd
    // from ending the chain and lets the press in Swell collect again.
    MonoTool::Instance().WaitEndFrame([self] {
        if (!self || !GuideMgr::Exists())
            return;
        GuideMgr& mgr = GuideMgr::Instance();
        if (!mgr.IsHaveOpenNewUI && mgr.isGuiding && Holds(self->gotoIds, mgr.GuidingId)) {
            mgr.needAddActice = true;
        }
    });
}

void GuideOne::SetGuideIsDestory(int32_t eventId) {
    if (!uiEventIds.empty() && !Holds(uiEventIds, eventId)) {
        // The marker is gone after this call, so no member may be touched below it. Its reference
        // stays in guideDatas until GetNeedGuids sweeps it out.
        Engine::Get().DestroyImmediate(this);
    }
}

void GuideOne::SetUIStoryBtnCanDestory(const std::string& eventId) {
    AddGoToId();
    // Text that is not an integer gives no id, so it destroys the marker just as an unknown row
    // does.
    const auto id = farsail::ParseInt32(eventId);
    if (id && TableCache::Instance().fun_eventTable()->Get(*id) != nullptr) {
        return;
    }
    Engine::Get().DestroyImmediate(this);
}

void GuideOne::SetMoreBtnCanDestory(bool needDel) {
    if (needDel)
        Engine::Get().DestroyImmediate(this);
}

void GuideOne::SetChildItem(SceneObject* item) {
    childItem = item;
    // Null clears the flag, and Guide falls back to the owner. A child that was given and later
    // destroyed leaves it set, so Guide finds no element and cuts the chain short.
    m_childSet = item != nullptr;
}

void GuideOne::AddGoToId() {
    GuideMgr& mgr = GuideMgr::Instance();
    gotoIds.push_back(mgr.GuidingId);
    mgr.AddOneGuide(this);
}

void GuideWaitAni::Anifinl() {
    if (AniFinl) {
        // The copy keeps the callable alive if the call replaces AniFinl or destroys this
        // component.
        std::function<void()> call = AniFinl;
        call();
    }
}

void GuideMgr::AddOneGuide(GuideOne* one) {
    if (one == nullptr || !one->Alive())
        return;
    farsail::engine::Ref<GuideOne> ref(one);
    if (std::find(guideDatas.begin(), guideDatas.end(), ref) == guideDatas.end())
        guideDatas.push_back(ref);
}

// ---------------------------------------------------------------------------
// [SECTION] chains
// ---------------------------------------------------------------------------

void GuideMgr::Begin(int32_t gotoId) {
    isGuiding = true;
    GuidingId = gotoId;
    IsGoScene = false;
    GuidedIds.clear();
    // GuidedIds is a snapshot for this run: Swell uses it to choose the number of swells and End
    // to avoid recording an id twice.
    if (TreeData::Local* local = LocalTree(); local != nullptr && local->Guided()) {
        for (const auto& entry : *local->Guided()) {
            if (entry)
                GuidedIds.push_back(entry->Key());
        }
    }
    GetNeedGuids(gotoId);
}

void GuideMgr::GetNeedGuids(int32_t id) {
    // Dropping dead references first lets the loop below use each marker without testing it.
    std::erase_if(guideDatas, [](const farsail::engine::Ref<GuideOne>& one) { return !one || one->Dying(); });
    for (const farsail::engine::Ref<GuideOne>& one : guideDatas) {
        if (!Holds(one->gotoIds, id))
            continue;
        // A marker listed earlier in this chain keeps its done flag, so collecting again after a
        // new window does not replay it.
        if (std::any_of(NeedGuides.begin(), NeedGuides.end(), [&](const auto& e) { return e.first == one; }))
            continue;
        const std::string& name = one->Owner()->Name();
        // An inactive element is still listed, but as done, so Play passes over it.
        bool skipped = !one->Owner()->ActiveInHierarchy();
        // These three elements ignore whether they are active: "eptchoose" is played in chain 43
        // regardless, while "3" in chain 27 and "4" in chain 26 depend on unlocks 16 and 17.
        if (id == 43 && name == "eptchoose")
            skipped = false;
        if (id == 27 && name == "3")
            skipped = !UnLockMgr::IsUIOpenSystem(16);
        if (id == 26 && name == "4")
            skipped = !UnLockMgr::IsUIOpenSystem(17);
        NeedGuides.emplace_back(one, skipped);
    }
    // Markers with equal sort keep the order in which they were collected; one destroyed meanwhile
    // counts as 0, and Play skips it.
    std::stable_sort(NeedGuides.begin(), NeedGuides.end(), [](const auto& a, const auto& b) {
        const int32_t sa = a.first ? a.first->sort : 0;
        const int32_t sb = b.first ? b.first->sort : 0;
        return sa < sb;
    });
    EventTriggerListener::IsLock = true;
    // Both flags are cleared before Play, because a press made during Play may set them again and
    // that must not be lost.
    IsHaveOpenNewUI = false;
    needAddActice = false;
    Play();
}

void GuideMgr::Play() {
    if (!isGuiding)
        return;
    for (auto& [one, done] : NeedGuides) {
        if (done)
            continue;
        // Marked before Guide runs, since its callback enters Play again and would otherwise pick
        // the same marker.
        done = true;
        if (!one)
            continue;
        one->Guide([] {
            if (GuideMgr::Exists())
                GuideMgr::Instance().Play();
        });
        // One marker per call; the callback brings the next. Guide may also have called End, which
        // clears NeedGuides, so the loop must not go on.
        return;
    }
    // Nothing is left to play. A pending end check is replaced, and the two frames give a window
    // opened by the last press time to set IsHaveOpenNewUI before CheckEnd reads it.
    TimeTool::Stop(EndIE);
    EndIE = MonoTool::Instance().WaitTwoFrame([] {
        if (!GuideMgr::Exists())
            return;
        GuideMgr& mgr = GuideMgr::Instance();
        mgr.EndIE = {};
        mgr.CheckEnd();
    });
}

void GuideMgr::ContinueBegin() {
    // Several calls within two frames collapse into one collection, because the earlier wait is
    // dropped.
    TimeTool::Stop(WaitIE);
    WaitIE = {};
    if (!isGuiding)
        return;
    WaitIE = MonoTool::Instance().WaitTwoFrame([] {
        if (!GuideMgr::Exists())
            return;
        GuideMgr& mgr = GuideMgr::Instance();
        mgr.WaitIE = {};
        if (mgr.isGuiding)
            mgr.GetNeedGuids(mgr.GuidingId);
    });
}

void GuideMgr::StopSwells() {
    // The routines stop before the scales are restored, or they could write a swelled scale
    // afterwards. LastItem and LastScale are parallel lists filled by Swell, so they are cleared
    // together.
    for (RoutineHandle& handle : BigAndSmallIE) TimeTool::Stop(handle);
    for (size_t i = 0; i < LastItem.size() && i < LastScale.size(); ++i) {
        if (SceneObject* item = LastItem[i].Get())
            item->GetTransform().SetLocalScale(LastScale[i]);
    }
    BigAndSmallIE.clear();
    LastItem.clear();
    LastScale.clear();
}

void GuideMgr::Stop() {
    StopSwells();
    if (isGuiding)
        CheckEnd();
}

void GuideMgr::CheckEnd() {
    // GetNeedGuids resets both flags, so a chain held here goes on through ContinueBegin or is
    // tested again by a later Stop.
    if (!isGuiding || IsHaveOpenNewUI || needAddActice)
        return;
    if (IsGoScene && GuidingId != kSceneChainWithoutHold)
        return;
    End();
}

void GuideMgr::End(bool record) {
    const int32_t id = GuidingId;
    // Cleared before the callback, so that a Stop or Play reached from it finds no running chain
    // and does not enter End again.
    isGuiding = false;
    if (endCallBack) {
        auto callback = endCallBack;
        callback(id, onceGuide);
    }
    Log::Info("引导结束");
    NeedGuides.clear();
    if (record && !Holds(GuidedIds, id)) {
        if (TreeData::Local* local = LocalTree()) {
            // The list may not exist yet when the first chain is recorded.
            if (!local->Guided())
                local->Guided(std::make_shared<farsail::TreeList<TreeData::Guidedone>>());
            farsail::MarkGuideDone(*local, id);
        }
    }
    GuidingId = 0;
    EventTriggerListener::IsLock = false;
}

void GuideMgr::clear() {
    StopSwells();
    TimeTool::Stop(WaitIE);
    TimeTool::Stop(EndIE);
    // The lock is released only for a running chain; with none running it is left as it stands.
    if (isGuiding)
        EventTriggerListener::IsLock = false;
    // The base drops the instance, so this stays the last step.
    Single2<GuideMgr>::clear();
}

// ---------------------------------------------------------------------------
// [SECTION] playing one marker
// ---------------------------------------------------------------------------

void GuideOne::ScoreTaskCheck() {
    const std::string& param = GuideMgr::Instance().param;
    for (const ScoreTask& task : kScoreTasks) {
        if (task.param != param)
            continue;
        if (task.compelRow == 0) {
            CheckGuide = true;
            return;
        }
        auto row = TableCache::Instance().guide_compelTable()->Get(task.compelRow);
        if (row == nullptr) {
            Log::Error("GuideOne: no guide_compel row " + farsail::Format(task.compelRow));
            return;
        }
        // With onceGuide set, 0 is passed in place of the row's onceId.
        const int32_t onceId = GuideMgr::Instance().onceGuide ? 0 : row->onceId;
        // When the guide does not start, CheckGuide is set and the manager's check function is
        // asked instead.
        if (!UIToolMain::Guide(row->csvFile, onceId, 0, {}, nullptr, false))
            CheckGuide = true;
        return;
    }
}

void GuideOne::Guide(Action callback) {
    GuideMgr& mgr = GuideMgr::Instance();
    Transform* element = nullptr;
    // A live child comes first, then the owner if no child was given. Without either the chain
    // ends unrecorded and the callback is not run.
    if (childItem) {
        element = &childItem->GetTransform();
    } else if (SceneObject* own = Owner(); !m_childSet && own != nullptr && !own->Dying()) {
        element = &own->GetTransform();
    }
    if (element == nullptr) {
        Log::Error("item为空gotoIds:" + JoinIds(gotoIds));
        mgr.End(false);
        return;
    }
    const float step = canClick ? kPressStep : kPointerStep;
    // This must come before the test below, which reads the CheckGuide it may set.
    if (mgr.GuidingId == kScoreTaskChain && sort == 0)
        ScoreTaskCheck();
    if (CheckGuide && mgr.CheckGuide) {
        // The check runs only when the marker asks for it and the manager has a function. The copy
        // stays valid if the function replaces the member.
        auto check = mgr.CheckGuide;
        if (!check(mgr.GuidingId, mgr.onceGuide)) {
            Log::Info("GuideOne: the check stopped chain " + farsail::Format(mgr.GuidingId));
            mgr.End(false);
            return;
        }
    }
    if (needWaitUIAni) {
        SceneObject* current = UIManager::CurrentGo.Get();
        GuideWaitAni* wait = current != nullptr ? current->GetComponent<GuideWaitAni>() : nullptr;
        if (wait != nullptr) {
            // The marker or the element can be destroyed before the animation ends, so references
            // are captured and tested instead of raw pointers.
            farsail::engine::Ref<GuideOne> self(this);
            Node target = &element->Owner();
            wait->AniFinl = [self, target, step, callback] {
                if (self && target)
                    self->Swell(&target->GetTransform(), step, callback);
            };
            return;
        }
        Log::Info("GuideOne: the current window has no opening animation to wait for");
    }
    Swell(element, step, std::move(callback));
}

void GuideOne::Swell(Transform* element, float step, Action callback) {
    GuideMgr& mgr = GuideMgr::Instance();
    // The scale is saved before BigToSmall changes it, so StopSwells can put it back.
    mgr.LastScale.push_back(element->LocalScale());
    mgr.LastItem.emplace_back(&element->Owner());
    const bool pressable = canClick;
    // A pressable element of a chain already in GuidedIds gets 0 swells; a first run, or a
    // pointer, gets 1.
    const int32_t times = pressable && Holds(mgr.GuidedIds, mgr.GuidingId) ? 0 : 1;
    Node target = &element->Owner();
    auto completion = [pressable, target, callback = std::move(callback)] {
        if (pressable && target) {
            EventTriggerListener* listener = target->GetComponent<EventTriggerListener>();
            if (listener != nullptr && listener->Enabled()) {
                // The handlers are copied because a press can close the window and destroy the
                // listener; target is tested again before each extra action for the same reason.
                const auto handler = listener->onClick;
                const auto extra = listener->oldClick;
                if (handler)
                    handler(target.Get());
                for (const auto& action : extra) {
                    if (action && target)
                        action(target.Get());
                }
                MonoTool::Instance().WaitTwoFrame([] {
                    if (GuideMgr::Exists() && GuideMgr::Instance().needAddActice)
                        GuideMgr::Instance().ContinueBegin();
                });
            }
        }
        // Runs even when there was nothing to press, so Play moves on to the next marker.
        if (callback)
            callback();
    };
    farsail::engine::RoutineHandle handle =
        TranTool::BigToSmall(element, kSwellTop, step, completion, !pressable, times);
    if (!handle.Empty())
        mgr.BigAndSmallIE.push_back(handle);
}
