#include "triggers/skill/kinds/PresentationKinds.h"

#include <vector>

#include "platform/engine/Log.h"
#include "resources/AssetLoadOld.h"
#include "resources/MusicMgr.h"
#include "triggers/skill/SkillSystem.h"
#include "util/GameTools.h"
#include "util/NumberFormat.h"

void HeroTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

void HeroTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                          Callback callback) {
    if (callback) {
        callback(shared_from_this(), false);
    }
}

void AniEventTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

PlaySoundTrigger::PlaySoundTrigger() {
    valuesDefault["musicName"] = std::make_shared<TriggerTen>("声音路径", "string", false, 0.0f, "");
    valuesDefault["volume"] = std::make_shared<TriggerTen>("声音大小", "float", false, 1.0f, "");
    valuesDefault["volumeType"] = std::make_shared<TriggerTen>(
        "声音类型", "enmu", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"暂停背景", "声音"}),
        "声音");
    valuesDefault["isLoop"] = std::make_shared<TriggerTen>("是否循环", "bool", false, 0.0f, "");
    valuesDefault["playTime"] = std::make_shared<TriggerTen>("持续时间", "float", false, 0.0f, "");
    valuesDefault["channel"] = std::make_shared<TriggerTen>("声音频道", "int", 0);
}

void PlaySoundTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "musicName")) {
        musicName = p->Text();
    }
    if (const TriggerTen* p = Param(values, "volume")) {
        volume = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "volumeType")) {
        volumeType = p->Text();
    }
    if (const TriggerTen* p = Param(values, "isLoop")) {
        isLoop = p->boolValue;
    }
    if (const TriggerTen* p = Param(values, "playTime")) {
        playTime = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "channel")) {
        channel = p->intValue + 10;
    }
}

std::string PlaySoundTrigger::NameAtSpeed(const std::string& name, float speed) {
    if (speed == 1.0f) {
        return name;
    }
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t dot = name.find('.', from);
        parts.push_back(name.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) {
            break;
        }
        from = dot + 1;
    }
    if (parts.size() < 2) {
        // No extension to put the speed before: the name stays as it is.
        return name;
    }
    return parts[0] + "_" + farsail::Format(speed) + "." + parts[1];
}

void PlaySoundTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                               Callback callback) {
    const std::string name = NameAtSpeed(musicName, GameTools::speed);
    const std::string type = volumeType;
    const bool loop = isLoop;
    const float level = volume;
    const float seconds = playTime;
    const int32_t onChannel = channel;
    AssetLoadOld::Instance().LoadTriggerClip(
        name, [name, type, loop, level, seconds, onChannel](farsail::engine::AudioClip* clip) {
            if (clip == nullptr) {
                farsail::engine::Log::Error(name);
                return;
            }
            MusicMgr::Instance().PlaySkill(clip, type, loop, level, seconds, onChannel,
                                           SkillSystem::Instance().PlaySpeed());
        });
    if (callback) {
        callback(shared_from_this(), false);
    }
}
