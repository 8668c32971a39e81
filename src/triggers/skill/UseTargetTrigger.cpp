/*
 * Turns a slice of one target group into branches of the cast. Execute looks the group up, chooses
 * between one run for the whole slice and timed runs of one unit, and leaves the start to PlayRun,
 * which packs caster, targets and end flags into fresh run data and plays the children on it. The
 * flags come from the index one past the run, so the children's end step can tell whether more
 * runs or roots follow.
 */
#include "triggers/skill/UseTargetTrigger.h"

#include <algorithm>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/TriggerRuningData.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

UseTargetTrigger::UseTargetTrigger() {
    valuesDefault["delTime"] = std::make_shared<TriggerTen>("间隔时间", "float", false, 0.0f, "");
    valuesDefault["targetsIndex"] = std::make_shared<TriggerTen>("第几组目标", "int", 0);
    valuesDefault["begin"] = std::make_shared<TriggerTen>("开始", "int", 0);
    valuesDefault["len"] = std::make_shared<TriggerTen>("人数", "int", 1);
    valuesDefault["sort"] = std::make_shared<TriggerTen>("排序", "int", 0);
}

// A field whose parameter is absent keeps the value it had before.
void UseTargetTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "delTime")) {
        delTime = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "targetsIndex")) {
        targetsIndex = p->intValue;
    }
    if (const TriggerTen* p = Param(values, "begin")) {
        begin = p->intValue;
    }
    if (const TriggerTen* p = Param(values, "len")) {
        len = p->intValue;
    }
    if (const TriggerTen* p = Param(values, "sort")) {
        sort = p->intValue;
    }
}

// With begin 1 and len 2 in a group of five, index 2 gives false and index 3 true; in a group of
// two, index 2 is already true. A missing group counts as size 0. The 64-bit sum keeps begin + len
// from overflowing.
bool UseTargetTrigger::isOneOver(const SkillCore& skillCore, int32_t index) const {
    auto group = skillCore.Targetss.find(targetsIndex);
    const int64_t size = group == skillCore.Targetss.end() ? 0 : static_cast<int64_t>(group->second.size());
    return index >= size || static_cast<int64_t>(index) >= static_cast<int64_t>(begin) + len;
}

bool UseTargetTrigger::IsOver(const SkillCore& skillCore, int32_t index) const {
    return isOneOver(skillCore, index) && skillCore.OnRootIndex >= skillCore.LastRootIndex;
}

// The loop stops at the group's size: from 1 and count 3 in a group of two yields one target.
void UseTargetTrigger::PlayRun(const std::shared_ptr<SkillCore>& skillCore, int32_t from, int32_t count,
                               int32_t end) {
    auto group = skillCore->Targetss.find(targetsIndex);
    if (group == skillCore->Targetss.end()) {
        return;
    }
    auto data = std::make_shared<TriggerRuningData>();
    data->our = skillCore->Our();
    const SkillCore::Units& units = group->second;
    for (int64_t i = from; i < static_cast<int64_t>(from) + count && i < static_cast<int64_t>(units.size());
         ++i) {
        data->targets.push_back(units[static_cast<size_t>(i)]);
    }
    // Set before the children start, because BackTrigger reads both flags to decide how the cast
    // goes on.
    data->isOver = IsOver(*skillCore, end);
    data->isOneOver = isOneOver(*skillCore, end);
    auto self = std::static_pointer_cast<ISkillTrigger>(shared_from_this());
    SkillSystem& system = SkillSystem::Instance();
    system.AddRuning(system.PlaySkillTrigger(childs(), data, skillCore, self), nullptr);
}

void UseTargetTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                               const std::shared_ptr<TriggerRuningData>&, Callback) {
    farsail::engine::Log::Info("消耗目标");
    SkillSystem& system = SkillSystem::Instance();
    auto group = skillCore->Targetss.find(targetsIndex);
    if (group == skillCore->Targetss.end()) {
        system.PlayNextRootTrigger(skillCore);
        return;
    }
    GameTools::AppendRunLog("\n消耗目标:" + farsail::Format(targetsIndex) +
                            "begin:" + farsail::Format(begin) + "Len:" + farsail::Format(len));
    // The negative test comes first; cast to size_t, a negative begin would turn into a huge
    // index.
    if (begin < 0 || static_cast<size_t>(begin) >= group->second.size()) {
        // No unit at the first index: no branch could end this root.
        if (system.RemainIsHaveUseRootTrigger(*skillCore)) {
            system.PlayNextRootTrigger(skillCore);
        } else {
            system.EndCast();
        }
        return;
    }
    // The whole slice forms one branch here, and its end index is begin + len, so isOneOver holds
    // for it.
    if (delTime == 0) {
        PlayRun(skillCore, begin, len, begin + len);
        return;
    }
    auto self = std::static_pointer_cast<UseTargetTrigger>(shared_from_this());
    // Runs past the group's end would do nothing; they are not scheduled.
    const int64_t runs = std::min<int64_t>(len, static_cast<int64_t>(group->second.size()) - begin);
    for (int32_t i = 0; i < runs; ++i) {
        // Owns the root and the cast until its wait is over, and looks the group up again because
        // it may have changed by then. With begin 2, index 1 plays the unit at 3 with end index 4.
        auto run = [self, skillCore](int index) {
            const int32_t at = self->begin + index;
            auto group = skillCore->Targetss.find(self->targetsIndex);
            if (group == skillCore->Targetss.end() || static_cast<size_t>(at) >= group->second.size()) {
                return;
            }
            self->PlayRun(skillCore, at, 1, at + 1);
        };
        // With delTime 0.2, three units start after 0, 0.2 and 0.4 seconds.
        system.AddRuning(MonoTool::Instance().Wait(delTime * static_cast<float>(i), i, run), nullptr);
    }
}
