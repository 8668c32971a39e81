#include "triggers/skill/PlayAnimationTrigger.h"

#include "platform/engine/Log.h"

PlayAnimationTrigger::PlayAnimationTrigger() {
    auto options = [](std::initializer_list<const char*> names) {
        auto list = std::make_shared<std::vector<std::string>>();
        for (const char* name : names) {
            list->emplace_back(name);
        }
        return list;
    };
    valuesDefault["isOur"] = std::make_shared<TriggerTen>("位置", "enmu", options({"出手方", "受击方"}), "出手方");
    valuesDefault["aniName0"] = std::make_shared<TriggerTen>(
        "可选动画", "enmu",
        options({"idle", "hit", "noratt", "noratt_1", "norskill", "norskill_1", "bigskill", "bigskill_1", "other",
                 "hit", "explosion"}),
        "idle");
    valuesDefault["aniName1"] = std::make_shared<TriggerTen>("动画名字", "string", false, 0.0f, "");
    valuesDefault["time"] = std::make_shared<TriggerTen>("持续时间", "float", false, 0.0f, "");
}

void PlayAnimationTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "isOur")) {
        isOur = p->Text() == "出手方";
    }
    const TriggerTen* named = Param(values, "aniName1");
    const TriggerTen* chosen = Param(values, "aniName0");
    if (named != nullptr && !named->Text().empty()) {
        aniName = named->Text();
    } else if (chosen != nullptr) {
        aniName = chosen->Text();
    }
    if (const TriggerTen* p = Param(values, "time")) {
        time = p->floatValue;
    }
}

void PlayAnimationTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                                   Callback) {
    farsail::engine::Log::Error("播放动画: animation playback is not available in this build");
}
