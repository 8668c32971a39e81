// GuideManager: guide texts, the start queue, binding markers to steps, advancing and
// finishing, the wait for new windows and the mask rule with its quit dialog.
//
// [SECTION] markers
// [SECTION] guide texts
// [SECTION] starting and the queue
// [SECTION] binding and advancing
// [SECTION] mask rule and quit dialog
// [SECTION] re-login reset
#include "features/guides/GuideManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "features/guides/GuideManager_rules.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "ui/widgets/NewScrollRect.h"
#include "util/MonoTool.h"
#include "util/PathTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using guide_rules::Has;
using guide_rules::Rule;

namespace {

constexpr int32_t kDescLineLength = 20;
// The error text in SetInfo spells this number out, so the two must change together.
constexpr size_t kFields = 7;

// Splits on '\n' after the CR LF pairs became plain line ends; empty pieces dropped.
std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only a CR directly before an LF is dropped; a lone CR stays in the text. "A", CR LF, CR
        // LF, "B" gives the two pieces "A" and "B".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;  // the CR of a CR LF pair
        }
        if (c == '\n') {
            if (!current.empty())
                out.push_back(std::move(current));
            // A moved-from string has an unspecified value; clear() makes it empty for the next
            // line.
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

// Keeps empty fields, unlike NonEmptyLines: "a__b" gives "a", "" and "b", and a trailing '_' adds
// an empty last field. The field count therefore shows a missing or extra separator, and a
// description cannot contain '_' itself.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> out;
    size_t begin = 0;
    while (true) {
        const size_t end = line.find('_', begin);
        out.push_back(line.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] markers
// ---------------------------------------------------------------------------

void CompelGuideOne::OnCreate() {
    if (Enabled()) {
        GuideManager::Instance().AddOneGuide(this);
    }
}

// Ignores null, dead and already registered markers. The list is not tied to the running guide:
// FinishGuide leaves it alone, so a marker created before its guide starts is still found by Next.
void GuideManager::AddOneGuide(CompelGuideOne* one) {
    if (one == nullptr || !one->Alive())
        return;
    farsail::engine::Ref<CompelGuideOne> ref(one);
    if (std::find(guideDatas.begin(), guideDatas.end(), ref) == guideDatas.end()) {
        guideDatas.push_back(ref);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] guide texts
// ---------------------------------------------------------------------------

farsail::Result<std::vector<GuideManager::GuideLine>> GuideManager::SetInfo(const std::string& name,
                                                                            const std::string& text) {
    std::vector<GuideLine> out;
    const std::vector<std::string> rows = NonEmptyLines(text);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Counts from 1 over the non-empty lines, so blank lines in the text make this number
        // smaller than the line number in an editor.
        const std::string where = "guide " + name + " line " + farsail::Format(static_cast<int32_t>(i + 1));
        const std::vector<std::string> f = SplitFields(rows[i]);
        if (f.size() != kFields) {
            return farsail::Error{where + ": " + farsail::Format(static_cast<int32_t>(f.size())) +
                                  " fields instead of 7: " + rows[i]};
        }
        GuideLine line;
        line.desc =
            StringTool::InsertLine(StringTool::ChangeGuideStr(std::string_view(f[0])), kDescLineLength);
        auto descPos = TextTool::StringToVector2(std::string_view(f[1]));
        auto handPos = TextTool::StringToVector2(std::string_view(f[2]));
        auto handRota = TextTool::StringToVector3(std::string_view(f[3]));
        auto arrowNum = farsail::ParseInt32(f[4]);
        auto arrowPos = TextTool::StringToVector2(std::string_view(f[5]));
        auto arrowRota = TextTool::StringToVector3(std::string_view(f[6]));
        // One bad value refuses the whole guide, since steps are addressed by line position and a
        // skipped line would shift the later ones. An arrow count of 0 is accepted.
        if (!descPos || !handPos || !handRota || !arrowNum || !arrowPos || !arrowRota || *arrowNum < 0) {
            return farsail::Error{where + ": a number or vector does not parse: " + rows[i]};
        }
        line.descPos = *descPos;
        line.handPos = *handPos;
        line.handRota = *handRota;
        line.arrowNum = *arrowNum;
        line.arrowPos = *arrowPos;
        line.arrowRota = *arrowRota;
        out.push_back(std::move(line));
    }
    if (out.empty()) {
        return farsail::Error{"guide " + name + ": the text holds no step"};
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] starting and the queue
// ---------------------------------------------------------------------------

void GuideManager::Init(const std::string& CsvFile, int32_t index, Action callback, GameObject* item) {
    // The request is dropped here, not queued, and its callback never runs.
    if (CsvFile == "firstbattleGuide" || SceneMainData::isEditorTool) {
        return;
    }
    if (Start) {
        // Only the running guide's name is compared. The repeated request loses its callback,
        // while a name that is merely waiting can enter the queue twice.
        if (CsvFile == nowCsvFile) {
            return;  // the running guide asked again
        }
        // The three vectors form one queue and must grow and shrink together. The item is not
        // stored, so a queued guide starts without one.
        NextCsvFile.push_back(CsvFile);
        NextIndex.push_back(index);
        NextCallBack.push_back(std::move(callback));
        return;
    }
    // Text and parse are both checked before any guide state changes. On failure the next queued
    // guide gets its turn; each such attempt uses up one entry, so the chain of calls ends when a
    // guide starts or the queue is empty.
    std::optional<std::string> text = PathTool::TryGuideRecord(CsvFile);
    if (!text) {
        Log::Error("GuideManager: guide " + CsvFile + " has no text; not started");
        StartQueued();
        return;
    }
    farsail::Result<std::vector<GuideLine>> parsed = SetInfo(CsvFile, *text);
    if (!parsed) {
        Log::Error("GuideManager: " + parsed.error() + "; not started");
        StartQueued();
        return;
    }
    SceneMainData::SetGuideCamera(true);
    m_cameraOn = true;
    otherItem = item;
    // Must be set before Next(), because GoNext returns at once while Start is false.
    Start = true;
    isFinish = false;
    FinishCallback = std::move(callback);
    nowCsvFile = CsvFile;
    nowIndex = index;
    lines = std::move(parsed).value();
    bound.clear();
    BindMaskPress();
    Next();
}

void GuideManager::StartQueued() {
    if (NextCsvFile.empty())
        return;
    // The entry is copied out and erased before Init runs, since a failing Init calls StartQueued
    // again and must find the following entry at the front.
    std::string file = NextCsvFile.front();
    int32_t index = NextIndex.front();
    Action callback = std::move(NextCallBack.front());
    NextCsvFile.erase(NextCsvFile.begin());
    NextIndex.erase(NextIndex.begin());
    NextCallBack.erase(NextCallBack.begin());
    Init(file, index, std::move(callback), nullptr);
}

void GuideManager::BindMaskPress() {
    Transform* mask = Mask();
    if (mask == nullptr) {
        Log::Error("GuideManager: no mask \"CanvasWarn/guide\" under the window root");
        return;
    }
    // Captures nothing and looks the instance up at press time, because the mask can outlive the
    // singleton that clear() drops.
    EventTriggerListener::Get(mask)->onClick = [](GameObject* pressed) {
        if (!Exists())
            return;
        GuideManager& self = Instance();
        if (self.isFinish || !self.Start)
            return;
        // A press reported for the target itself is not a press on the mask, so it must not end
        // the step or open the quit dialog.
        if (self.CurTrf && pressed == self.CurTrf.Get())
            return;
        self.Finish();
    };
}

// ---------------------------------------------------------------------------
// [SECTION] binding and advancing
// ---------------------------------------------------------------------------

int32_t GuideManager::FindNearNpc() {
    // Compares horizontal distance only. With the player at x = 10 and NPCs at 7 and 14, the
    // distances are 3 and 4 and the first wins. A result of 0 makes Next bind an ordinary
    // interface step.
    const std::shared_ptr<SceneData>& scene = SceneMainData::sceneData;
    if (!scene || !SceneMainData::OurItemPos)
        return 0;
    const float ourX = SceneMainData::OurItemPos->currentPos.x;
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& [id, npc] : scene->npcDatas) {
        if (!StringTool::IsHeroId(id) || !SceneMainData::NeedClickNpcIds.contains(id) || !npc)
            continue;
        // An NPC without a position gets an infinite distance, which the strict comparison below
        // never accepts. The same comparison leaves a tie with the NPC met first.
        const float distance =
            npc->pos ? std::fabs(npc->pos->x - ourX) : std::numeric_limits<float>::infinity();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = id;
        }
    }
    return best;
}

// A binding pass: drops dead markers, takes up new ones of this guide, binds those whose turn has
// come, then advances. It runs at the start, after a release and after a wait for a window.
void GuideManager::Next() {
    // Must come before the sort, whose comparison dereferences both markers.
    std::erase_if(guideDatas,
                  [](const farsail::engine::Ref<CompelGuideOne>& one) { return !one || one->Dying(); });
    // Registration order is kept among equal sorts.
    std::stable_sort(guideDatas.begin(), guideDatas.end(),
                     [](const farsail::engine::Ref<CompelGuideOne>& a,
                        const farsail::engine::Ref<CompelGuideOne>& b) { return a->sort < b->sort; });
    for (const farsail::engine::Ref<CompelGuideOne>& one : guideDatas) {
        if (one->CsvFile != nowCsvFile)
            continue;
        // A marker seen in an earlier pass keeps its entry and shown flag; a second entry would
        // let a finished step bind again.
        auto held =
            std::find_if(NeedGuides.begin(), NeedGuides.end(), [&](const auto& e) { return e.first == one; });
        if (held == NeedGuides.end())
            NeedGuides.emplace_back(one, false);
    }
    for (auto& [one, shownFlag] : NeedGuides) {
        if (!one || one->Dying() || shownFlag || one->CsvFile != nowCsvFile)
            continue;
        // Read afresh for each marker, since every binding raises it. With one step bound and
        // nowIndex 1, the marker with sort 1 binds, while sort 2 waits for a later pass because 2
        // > 1.
        const int32_t count = static_cast<int32_t>(bound.size());
        if (count >= static_cast<int32_t>(lines.size()) || one->sort > count || one->sort > nowIndex)
            continue;
        if (one->sort < 0) {
            Log::Error("GuideManager: marker " + one->Owner()->Name() + " of " + nowCsvFile +
                       " has a negative sort");
            continue;
        }
        Transform* element = &one->Owner()->GetTransform();
        // The marker may sit on a list whose children are the real targets. If the child is not
        // there yet, the marker stays unbound and unflagged, so a later pass tries it again.
        if (one->childItem) {
            if (one->childIndex < 0 || one->childIndex >= element->ChildCount()) {
                Log::Error("GuideManager: marker " + one->Owner()->Name() + " of " + nowCsvFile +
                           " has no child " + farsail::Format(one->childIndex));
                continue;
            }
            element = element->Child(one->childIndex);
        }
        BoundStep step;
        step.Array = &element->Owner();
        step.goNext = one->goNext;
        step.needCopy = one->needCopy;
        step.DragNext = one->DragNext;
        step.childGoNext = one->childGoNext;
        step.followItem = one->followItem;
        step.needGuidesKey = one;
        // FindNearNpc wins over sceneOur, which wins over the fixed id. The nearest NPC is chosen
        // now, at binding, and is not looked up again when the step is shown.
        step.sceneNpcId = one->FindNearNpc ? FindNearNpc() : one->sceneOur ? -1 : one->sceneNpcId;
        step.sceneNpcCanClick = one->sceneNpcCanclick;
        step.noClick = one->noClick;
        bound.push_back(std::move(step));
    }
    if (Has(nowCsvFile, nowIndex, Rule::ScrollToOtherItem) && !bound.empty() && otherItem) {
        bound[0].Array = otherItem;
        Transform* target = &otherItem->GetTransform();
        Transform* parent = target->Parent();
        // The scroll view is expected two levels above the item: the item, its container, then the
        // object with NewScrollRect.
        Transform* grand = parent != nullptr ? parent->Parent() : nullptr;
        NewScrollRect* scroll = grand != nullptr ? grand->Owner().GetComponent<NewScrollRect>() : nullptr;
        if (scroll != nullptr) {
            // The callback does the advancing once the scroll call reports back, hence the return
            // below: falling through would call GoNext twice. Without a scroll view the guide
            // advances at once.
            scroll->MoveToItemY(target, 0, [] {
                if (Exists())
                    Instance().GoNext();
            });
            return;
        }
        Log::Error("GuideManager: the element of " + nowCsvFile + " is not in a scroll view");
    }
    GoNext();
}

void GuideManager::GoNext() {
    if (!Start)
        return;
    // FindUI works with the old value, so while step i is shown nowIndex is already i + 1; Finish
    // relies on this. The value -1 and an index past the last line both lead to FinishGuide.
    if (nowIndex != -1 && nowIndex < static_cast<int32_t>(lines.size())) {
        FindUI(nowIndex);
        ++nowIndex;
        return;
    }
    FinishGuide();
}

void GuideManager::FinishGuide() {
    // Makes a second call harmless to the callback, which runs once per started guide.
    if (!Start)
        return;
    SceneMainData::SetGuideCamera(false);
    m_cameraOn = false;
    if (Transform* mask = Mask())
        mask->Owner().SetActive(false);
    // Cleared before the callback, so that an Init called from it starts its guide instead of
    // queueing it.
    Start = false;
    isFinish = true;
    shown = Shown::None;
    // The finished guide's records are dropped before its callback, which may start another.
    sceneOnClick.clear();
    NeedGuides.clear();
    if (Has(nowCsvFile, 0, Rule::ContinueAfter))
        continueGuide = true;
    // Moved to a local first: the callback may call Init, which assigns FinishCallback for the
    // next guide while this one is still executing.
    Action callback = std::move(FinishCallback);
    FinishCallback = nullptr;
    if (callback)
        callback();
    Log::Info("Finish");
    StartQueued();
}

void GuideManager::FindUI(int32_t index) {
    WaitNewUI = false;
    SaveHooks();
    // Applies to interface steps only, as a scene step is shown through its NPC id. Erasing moves
    // later bound steps down by one, so the check below either finds the following step at this
    // index or starts waiting.
    if (index >= 0 && index < static_cast<int32_t>(bound.size()) &&
        bound[static_cast<size_t>(index)].sceneNpcId == 0 && !bound[static_cast<size_t>(index)].Array) {
        Log::Error("GuideManager: the element of step " + farsail::Format(index) + " of " + nowCsvFile +
                   " was destroyed");
        bound.erase(bound.begin() + index);
    }
    if (index >= 0 && index < static_cast<int32_t>(bound.size())) {
        BoundStep& step = bound[static_cast<size_t>(index)];
        // Flagged before the step is shown, so that later binding passes skip this marker.
        for (auto& entry : NeedGuides) {
            if (entry.first == step.needGuidesKey)
                entry.second = true;
        }
        if (step.sceneNpcId == 0) {
            ShowUI(index);
        } else {
            ShowScene(index);
        }
        return;
    }
    Log::Info("等待新界面");
    WaitNewUI = true;
    // Cancels the increment GoNext makes after this call. Waiting at step 2, nowIndex goes from 2
    // to 1 and back to 2, so the next pass tries the same step.
    --nowIndex;
    // With no step bound there is nothing to wait behind: the nested calls count nowIndex down to
    // -1, at which GoNext finishes the guide.
    if (bound.empty()) {
        GoNext();
    }
}

void GuideManager::ContinueGuide() {
    if (!WaitNewUI || isFinish || !Start)
        return;
    // A restart replaces the pending wait, so several windows appearing within two frames cause
    // one binding pass.
    TimeTool::Stop(m_waitIE);
    m_waitIE = MonoTool::Instance().WaitTwoFrame([] {
        if (!Exists())
            return;
        GuideManager& self = Instance();
        self.m_waitIE = {};
        // Checked again because the guide can finish or stop waiting during the two frames.
        if (self.WaitNewUI && self.Start && !self.isFinish)
            self.Next();
    });
}

void GuideManager::ShowHightLight(int32_t index) {
    FindUI(index);
}

// ---------------------------------------------------------------------------
// [SECTION] mask rule and quit dialog
// ---------------------------------------------------------------------------

void GuideManager::Finish() {
    // nowIndex is one past the shown step: with step 2 on screen it is 3, so last is 2.
    const int32_t last = nowIndex - 1;
    // A goNext step never reaches the quit question: if nothing is shown at the moment, the press
    // is simply swallowed by the return below.
    if (last >= 0 && last < static_cast<int32_t>(bound.size()) && bound[static_cast<size_t>(last)].goNext) {
        if (shown == Shown::Scene) {
            ReleaseScene(true);
        } else if (shown == Shown::Interface) {
            ReleaseUI(true);
        }
        return;
    }
    AskQuit();
}

void GuideManager::AskQuit() {
    // Input stays off while the dialog opens, so no press lands in between. It comes back at the
    // end of the frame, either through the dialog's arrival or through the fallback at the bottom.
    SetEventSystem(false);
    EventTriggerListener::IsUIChanging = false;
    // Shared ownership, because both lambdas must see the same flag and can run after this
    // function has returned.
    auto dialogArrived = std::make_shared<bool>(false);
    UIManager::ShowWarn(
        StringTool::ChangeTextStr(std::string_view("是否退出引导")),
        StringTool::ChangeTextStr(std::string_view("取 消")),
        StringTool::ChangeTextStr(std::string_view("确 定")),
        [](const std::string& answer) {
            if (!Exists())
                return;
            GuideManager& self = Instance();
            // The guide may have finished while the dialog was open; the answer then has no
            // effect.
            if (!self.Start)
                return;
            // Only "1" quits. Any other answer keeps the guide and lifts the current step again
            // two frames later, replacing a lift still pending from an earlier dialog.
            if (answer == "1") {
                self.EndGuide();
                Msg::Show("引导已结束");
                return;
            }
            TimeTool::Stop(self.m_askIE);
            self.m_askIE = MonoTool::Instance().WaitTwoFrame([] {
                if (Exists())
                    Instance().LiftAgain();
            });
        },
        [dialogArrived](GameObject* dialog) {
            *dialogArrived = true;
            if (!Exists())
                return;
            GuideManager& self = Instance();
            if (self.shown == Shown::Scene && self.sceneFigure) {
                SceneMainData::SetMaskGuideHIghtShow(self.sceneFigure, false);
            }
            if (dialog != nullptr) {
                // Above the depth of 2500 used for a lifted target, on the same sorting layer, so
                // the dialog covers the step.
                TranTool::SetDepth(&dialog->GetTransform(), 2600);
                if (auto* depth = dialog->GetComponent<UIDepth>())
                    depth->SetSortingLayer("msg");
            }
            MonoTool::Instance().WaitEndFrame([] {
                if (Exists())
                    Instance().SetEventSystem(true);
            });
        });
    // No dialog object by the end of this frame (the dialog may refuse to open): input back on,
    // the step stays shown.
    MonoTool::Instance().WaitEndFrame([dialogArrived] {
        if (!*dialogArrived && Exists()) {
            Log::Info("GuideManager: the quit dialog did not open; the step stays");
            Instance().SetEventSystem(true);
        }
    });
}

void GuideManager::EndGuide() {
    // Places the index past the last line, so the next GoNext finishes instead of showing a step.
    // With 5 lines nowIndex becomes 5, and 5 < 5 fails. Quitting thus takes the normal ending: the
    // finish callback runs and the queue moves on.
    nowIndex = static_cast<int32_t>(lines.size());
    if (shown == Shown::Scene) {
        ReleaseScene(true);
    } else if (shown == Shown::Interface) {
        ReleaseUI(true);
    } else {
        // Nothing is shown that a release could put back, for example while waiting for a window,
        // so the guide is advanced directly.
        GoNext();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] re-login reset
// ---------------------------------------------------------------------------

GuideManager::~GuideManager() = default;

void GuideManager::clear() {
    // Has to run first: it works on this instance's saved state, and the base clear() then drops
    // the instance.
    RestoreAfterReset();
    Single2<GuideManager>::clear();
}
