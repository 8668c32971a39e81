/*
 * Shows the dialogue forms of a story and turns their end into the trigger's report. A bubble is
 * built at the end of the frame and then follows its actor through a per-frame routine. The window
 * forms pass what to show as one text, open UIStory and wait for its answer, which is stored in
 * the play's ChooseButtonIndex before the children start. A main-task table dialogue whose key is
 * not kWindowKey goes to the script side instead, with the callback handed to MainStoyrMgr. A
 * missing prefab, actor or table row leads to an immediate report, so the branch goes on.
 */
#include "triggers/story/DialogueTriggers.h"

#include <string_view>
#include <utility>
#include <vector>

#include "boot/Launch.h"
#include "features/tasks/EnmuTool.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/TalkMsc.h"
#include "triggers/story/OptionsTrigger.h"
#include "triggers/story/StorySceneData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Template;

namespace {

constexpr const char* kStoryWindow = "UIStory";
// Splits the window's parameter into fields, so a text put into it must not contain this
// character; WithoutMarks sees to that.
constexpr std::string_view kFieldMark = "\u2195";  // ↕

// The running story's task type, main without one.
TaskType StoryTaskType() {
    const std::shared_ptr<StoryAndAICore> core = AbstractStoryAndAITrigger::Score();
    return core ? core->taskType : TaskType::main;
}

// Where a story trigger stands, for log lines: its kind, the story id and the step id.
std::string TriggerPlace(const AbstractStoryAndAITrigger& trigger) {
    const std::shared_ptr<StoryAndAICore> core = AbstractStoryAndAITrigger::Score();
    std::string place = trigger.GetTypeName();
    if (core) {
        place += ":" + farsail::Format(core->StoryAndAIId()) + ":" + farsail::Format(core->OnRootIndex);
    }
    return place;
}

// The dialogue window with `param`; its answer clears the input lock, closes the window,
// sets the chosen index (decimal text only) and calls back once.
void OpenStoryWindow(const std::shared_ptr<AbstractStoryAndAITrigger>& self, const std::string& param,
                     const std::shared_ptr<StoryTriggerRuningData>& runingData,
                     AbstractStoryAndAITrigger::Callback callback) {
    UIManager::OpenTip(
        kStoryWindow, param, [self, runingData, callback = std::move(callback)](const std::string& answer) {
            EventTriggerListener::IsUIChanging = false;
            UIManager::CloseTip("", kStoryWindow, {}, false, true);
            if (auto index = farsail::ParseInt32(answer)) {
                if (runingData) {
                    runingData->ChooseButtonIndex = *index;
                }
            } else {
                Log::Error("UIStory的回答不是数字:" + answer + " (" + TriggerPlace(*self) + ")");
            }
            // Runs after the index is set, because the children it starts may depend on the chosen
            // button. A non-numeric answer keeps the earlier index and still gets here.
            if (callback) {
                callback(self);
            }
        });
}

// `text` with every one of `marks` replaced by a space; `changed` set when one was there.
std::string WithoutMarks(const std::string& text, const std::vector<std::string_view>& marks, bool& changed) {
    std::string out = text;
    for (std::string_view mark : marks) {
        if (out.find(mark) != std::string::npos) {
            out = farsail::text::ReplaceAll(out, mark, " ");
            // Only ever set, never cleared, so one flag can gather the result of several calls.
            changed = true;
        }
    }
    return out;
}

// Null when the bubble has no child named "text".
farsail::engine::ui::Text* TextChild(SceneObject* bubble) {
    farsail::engine::Transform* child = bubble->GetTransform().Find("text");
    return child != nullptr ? child->Owner().GetComponent<farsail::engine::ui::Text>() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ "对话"

void ShowMscTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    auto self = std::static_pointer_cast<ShowMscTrigger>(shared_from_this());
    MonoTool::Instance().WaitEndFrame([self, callback = std::move(callback)]() {
        auto done = [self, callback]() {
            if (callback) {
                callback(self);
            }
        };
        Template* prefab = nullptr;
        // prefab is a local filled through a reference, so this relies on the loader calling back
        // before it returns; otherwise the check below sees null.
        AssetLoadOld::Instance().LoadTriggerPrefab(self->prefabName, [&prefab](Template* t) { prefab = t; });
        if (prefab == nullptr) {
            Log::Error("找不到预制:" + self->prefabName);
            done();
            return;
        }
        const std::shared_ptr<StoryAndAICore> core = Score();
        // Looked up before the bubble is created, so a missing actor leaves no stray bubble on
        // screen.
        std::shared_ptr<StorySceneData> actor =
            core ? core->GetStoryData(core->OnRootIndex, self->target) : nullptr;
        if (!actor) {
            Log::Error("找不到目标:" + self->target);
            done();
            return;
        }
        SceneObject* root = UIManager::Root.Get();
        SceneObject* bubble = prefab->Instantiate(root != nullptr ? &root->GetTransform() : nullptr);
        bubble->GetTransform().SetLocalScale({1, 1, 1});

        auto talk = std::make_shared<TalkMsc>();
        talk->go = bubble;
        talk->ShowTextResHaveBg(TextChild(bubble), self->msc, kCharSeconds, self->onelineNum, done,
                                kHoldSeconds, false);

        // The trigger keeps one follow routine: a replay stops the earlier one before Co is
        // overwritten, as its handle would otherwise be lost.
        TimeTool::Stop(self->Co);
        const Ref<SceneObject> held = bubble;
        self->Co = MonoTool::Instance().UpdateCall([self, held, actor]() {
            SceneObject* shown = held.Get();
            if (shown == nullptr) {
                TimeTool::Stop(self->Co);
                return;
            }
            // Fetched anew every frame, so the bubble keeps up with its actor. The height offset
            // follows the actor's scale, the sideways one does not: posy 100 with a changScale of
            // 0.5 gives 50.
            SceneObject* anchor = actor->InUIPos().Get();
            TranTool::SetBattleHUD(&shown->GetTransform(),
                                   anchor != nullptr ? &anchor->GetTransform() : nullptr,
                                   {self->posx, self->posy * actor->changScale, 0}, false);
        });
    });
}

// ------------------------------------------------------------------ "UI对话"

std::string ShowUIMscTrigger::OpenParam() const {
    // Builds six fields in a fixed order: side, skelId, skelname, msc, options and face, for
    // example True↕7↕hero↕Hi↕Yes:0_No:2↕smile. An empty field keeps its separators, so the later
    // ones do not shift.
    bool changed = false;
    const std::vector<std::string_view> fieldMarks{kFieldMark};
    // Option names sit in a nested list, so they also lose the ":" and "_" that divide it: "a_b"
    // is sent as "a b".
    const std::vector<std::string_view> optionMarks{kFieldMark, ":", "_"};
    std::string options;
    if (childs) {
        for (size_t i = 0; i < childs->size(); ++i) {
            auto option = std::dynamic_pointer_cast<OptionsTrigger>((*childs)[i]);
            if (!option) {
                continue;
            }
            // The number is the position among all children, not among the options: an option, a
            // child of another kind and a second option give Yes:0_No:2.
            options += WithoutMarks(option->btnName, optionMarks, changed) + ":" +
                       farsail::Format(static_cast<int32_t>(i)) + "_";
        }
    }
    if (!options.empty()) {
        options.pop_back();
    }
    std::string param = isLeft ? "True" : "False";
    param += std::string(kFieldMark) + farsail::Format(skelId);
    param += std::string(kFieldMark) + WithoutMarks(skelname, fieldMarks, changed);
    param += std::string(kFieldMark) + WithoutMarks(msc, fieldMarks, changed);
    param += std::string(kFieldMark) + options;
    param += std::string(kFieldMark) + WithoutMarks(face, fieldMarks, changed);
    if (changed) {
        Log::Warning("对话参数中的分隔符已换成空格:" + TriggerPlace(*this));
    }
    return param;
}

void ShowUIMscTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) {
    OpenStoryWindow(shared_from_this(), OpenParam(), runingData, std::move(callback));
}

// ------------------------------------------------------------------ "UI表格对话"

void ShowTabMscTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData,
                                Callback callback) {
    const Ptr self = shared_from_this();
    const TaskType taskType = StoryTaskType();
    farsail::tables::TablePtr<Table::main_talk> talks = EnmuTool::GetTaskTalkTab(taskType);
    // No row for the key means nothing to show, so the trigger reports at once and
    // OpenStoryTaskType stays as it was.
    if (!talks || !talks->Get(key)) {
        if (callback) {
            callback(self);
        }
        return;
    }
    SceneMainData::OpenStoryTaskType = taskType;
    // The window serves every task type other than main and, for main, just kWindowKey; it gets
    // the key alone as its parameter.
    if (key == kWindowKey || taskType != TaskType::main) {
        OpenStoryWindow(self, farsail::Format(key), runingData, std::move(callback));
        return;
    }
    SceneMainData::isGoingToStoryScene = true;
    if (farsail::engine::ui::EventSystem* dispatcher = SceneMainData::eventSystem()) {
        dispatcher->SetEnabled(false);
    }
    MainStoyrMgr& mgr = MainStoyrMgr::Instance();
    // Trigger and callback are handed over before the script call, so that they are already in
    // place when AddPlayStory runs. This method itself does not report on this path.
    mgr.abSAITrigger = std::static_pointer_cast<ShowTabMscTrigger>(self);
    mgr.SAICallback = std::move(callback);
    farsail::Result<void> called = Launch::CallHotFixFun("AddPlayStory", "MainCallFix", {});
    if (!called) {
        Log::Error("MainCallFix.AddPlayStory: " + called.error());
    }
}
