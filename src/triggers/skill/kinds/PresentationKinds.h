#pragma once
// Presentation kinds that need no scene object of their own:
// - "显示立绘" (HeroTrigger) only passes on to its children: it reports at once.
// - "事件帧" (AniEventTrigger) is a marker under a "播放动画" node: its children run at
//   the animation's hit event; firing the marker itself does nothing and never reports.
// - "播放声音" (PlaySoundTrigger) loads the sound for the battle speed (a/b.mp3 is
//   a/b_2.mp3 at speed 2, a/b_1.5.mp3 at 1.5) and plays it on channel `channel`
//   (the parameter + 10); it reports right after starting the load.
#include <cstdint>
#include <memory>
#include <string>

#include "triggers/skill/AbstractSkillTrigger.h"

class HeroTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "显示立绘";

    float delTime = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore, const std::shared_ptr<TriggerRuningData>& runingData,
                 Callback callback) override;
};

class AniEventTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "事件帧";

    float delTime = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&, Callback) override {}
};

class PlaySoundTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "播放声音";

    PlaySoundTrigger();

    std::string musicName;
    bool isLoop = false;
    float volume = 1;
    std::string volumeType = "声音";
    float playTime = 0;
    int32_t channel = 10;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore, const std::shared_ptr<TriggerRuningData>& runingData,
                 Callback callback) override;

    // The sound name at the battle speed factor `speed`.
    static std::string NameAtSpeed(const std::string& name, float speed);
};
