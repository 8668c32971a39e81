/*
 * Hands a running story over to a battle on the script side and picks it up afterwards. Execute
 * stores the callback, the starting scene and the battle ids, then calls the script. When the
 * battle ends, BattleOverNextIsOver reads the result and either completes the branch or requests a
 * scene change, and BattleOver rebuilds the story scene before it completes. The steps after the
 * battle find their state through StoryAndAISystem and the static fields, so a new entry replaces
 * the previous one.
 */
#include "triggers/story/GotoBattleTrigger.h"

#include "boot/Launch.h"
#include "features/tasks/EnmuTool.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAISystem.h"
#include "ui/Msg.h"
#include "util/MonoTool.h"

namespace {

// A failed call is only logged and not returned, so the flags a caller set beforehand stay set.
void CallScript(const std::string& fun) {
    farsail::Result<void> called = Launch::CallHotFixFun(fun, "MainCallFix", {});
    if (!called) {
        farsail::engine::Log::Error("MainCallFix." + fun + ": " + called.error());
    }
}

}  // namespace

void GotoBattleTrigger::Init(TriggerValues& values, bool isHaveChild) {
    InitParams(values, isHaveChild);
    // The trigger initialised last holds the slot, which is why Execute claims it again.
    StoryAndAISystem::Instance().gotoBattleTrigger =
        std::static_pointer_cast<GotoBattleTrigger>(shared_from_this());
}

// Looks at direct children only; an end trigger deeper in the branch does not count.
bool GotoBattleTrigger::HasBackChild() const {
    if (!childs) {
        return false;
    }
    for (const Ptr& child : *childs) {
        if (child && child->GetTypeName() == "结束") {
            return true;
        }
    }
    return false;
}

int32_t GotoBattleTrigger::GetBattleId() const {
    // A node value of 0 means "not set" and sends the lookup to the task row.
    if (battleId != 0) {
        return battleId;
    }
    const std::shared_ptr<StoryAndAICore> core = Score();
    farsail::tables::TablePtr<Table::main> table = core ? EnmuTool::GetTaskTab(core->taskType) : nullptr;
    std::shared_ptr<Table::main> row = table ? table->Get(core->OnRootIndex) : nullptr;
    if (!row) {
        return kDefaultBattleId;
    }
    // The split fields are views into this string, so it has to stay alive until the number is
    // parsed.
    const std::string text = row->scenebattleNpc();
    std::vector<std::string_view> fields = farsail::text::Split(text, u'_');
    if (fields.size() < 4) {
        return kDefaultBattleId;
    }
    // A row text of "1_2_3_205" gives 205; fewer than four fields or a fourth one that is not a
    // number gives the default.
    auto parsed = farsail::ParseInt32(fields[3]);
    return parsed ? *parsed : kDefaultBattleId;
}

void GotoBattleTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    // Set before the script is called, because BattleOverNextIsOver answers false while this flag
    // is down.
    system.isStoryGotoBattle = true;
    system.gotoBattleTrigger = std::static_pointer_cast<GotoBattleTrigger>(shared_from_this());
    gotoBattleCallback = std::move(callback);
    isHaveBackTrigger = HasBackChild();

    const std::shared_ptr<StoryAndAICore> core = Score();
    farsail::tables::TablePtr<Table::main> table = core ? EnmuTool::GetTaskTab(core->taskType) : nullptr;
    std::shared_ptr<Table::main> row = table ? table->Get(core->OnRootIndex) : nullptr;

    SceneMainData::taskBattleId = GetBattleId();
    SceneMainData::myBattleId = row ? row->myBattleId : 0;
    SceneMainData::isEditorTool = false;
    SceneMainData::isGoingToStoryScene = true;
    // Read before the script call, which may change the scene; a win without an end child returns
    // here.
    beginSceneId = SceneMainData::CurrentSceneName();
    CallScript("TaskBattle");
}

bool GotoBattleTrigger::BattleOverNextIsOver() {
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    std::shared_ptr<GotoBattleTrigger> trigger = system.gotoBattleTrigger;
    if (!system.isStoryGotoBattle || !trigger) {
        return false;
    }
    if (SceneMainData::isTaskBattleWin) {
        if (trigger->HasBackChild()) {
            // Lowered before the callback, so a battle entered from inside the callback keeps the
            // flag it raises.
            system.isStoryGotoBattle = false;
            SceneMainData::isGoingToStoryScene = true;
            if (gotoBattleCallback) {
                gotoBattleCallback(trigger);
            }
            isHaveBackTrigger = false;
            return true;
        }
        // Nothing is reported on this path and the battle flag stays up; BattleOver lowers it and
        // completes once the scene is back.
        SceneMainData::willGotoSceneId = beginSceneId;
        SceneMainData::isGoingToStoryScene = true;
        CallScript("GotoSceneBase");
        return true;
    }
    MonoTool& mono = MonoTool::Instance();
    mono.Wait(0.1f, [] { Msg::Show("战斗失败, 任务失败!"); });
    // Both waits count from now, so the toast shows for about 1.9 s before the switch. The
    // captured pointer keeps this trigger and its fallback scene even if another takes the slot
    // meanwhile.
    mono.Wait(2.0f, [trigger] {
        StoryAndAISystem& later = StoryAndAISystem::Instance();
        later.checkingData = std::make_shared<CheckingData>();
        SceneMainData::willGotoSceneId = trigger->oldId;
        later.isStoryGotoBattle = false;
        isHaveBackTrigger = true;
        StoryAndAISystem::isPlayingStory(false);
        SceneMainData::isGoingToStoryScene = true;
        CallScript("GotoSceneBase");
    });
    return true;
}

void GotoBattleTrigger::BattleOver(const std::string& ourSkelPath) {
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    system.isStoryGotoBattle = false;
    std::shared_ptr<GotoBattleTrigger> trigger = system.gotoBattleTrigger;
    if (!trigger) {
        // Called after a re-login, or a second time: nothing to rebuild or complete.
        farsail::engine::Log::Warning("GotoBattleTrigger.BattleOver: 没有进入战斗的触发器");
        isHaveBackTrigger = false;
        return;
    }
    // Only a win rebuilds and completes; after a loss just the flags are reset.
    if (SceneMainData::isTaskBattleWin) {
        SceneMainData::isGoingToStoryScene = true;
        const Vector3Asset& pos = trigger->oldSceneBeginPos;
        SceneReadyTrigger::SetDataByStr(
            system.gotoBattleSceneReadyOnIndex, trigger->oldSceneNpcBytes, trigger->oldSceneOtherBytes,
            farsail::engine::Vec3(pos.x, pos.y, pos.z), SceneMainData::CurrentSceneNameInt(), ourSkelPath,
            trigger->oldFloorIndex, trigger->oldField);
        if (gotoBattleCallback) {
            gotoBattleCallback(trigger);
        }
    }
    isHaveBackTrigger = false;
}
