#pragma once
// Presentation kinds that need no scene object of their own:
// - "显示立绘" (HeroTrigger) only passes on to its children: it reports at once.
// - "事件帧" (AniEventTrigger) is a marker under a "播放动画" node: its children run at
//   the animation's hit event; firing the marker itself does nothing and never reports.
// - "播放声音" (PlaySoundTrigger) loads the sound for the battle speed (a/b.mp3 is
//   a/b_2.mp3 at speed 2, a/b_1.5.mp3 at 1.5) and plays it on channel `channel`
//   (the parameter + 10); it reports right after starting the load.
// - "播放特效" (PlayEffectTrigger) shows one copy of an effect template at each anchor of
//   its position for `time` seconds, then destroys them and reports. That wait is
//   registered with the player: a clear stops it, and a clear that runs the
//   completions destroys the effects and reports as the wait would have.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include "triggers/skill/AbstractSkillTrigger.h"

namespace farsail::engine {
class Template;
}

class HeroTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "显示立绘";

    float delTime = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
};

class AniEventTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "事件帧";

    float delTime = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                 Callback) override {}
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
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;

    // The sound name at the battle speed factor `speed`.
    static std::string NameAtSpeed(const std::string& name, float speed);
};

class PlayEffectTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "播放特效";
    using Unit = farsail::engine::Ref<farsail::engine::SceneObject>;
    // Effect names that are never shown.
    static const std::vector<std::string> noHaveEffect;

    PlayEffectTrigger();

    int32_t begin = 0;
    std::string prefabName;
    float time = 1;
    float defaultPosX = 0;
    // The side-corrected x offset of the latest run.
    float posx = 0;
    float posy = 0;
    float posz = 0;
    float scale = 1;
    bool isUseMiddle = false;
    farsail::engine::Vec3 rota;
    std::string rotaEnemy = "-1";

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;

    // The x offset for a position type on a side.
    static float SideX(int32_t posType, bool isHeroSide, float defaultPosX);
    // The shown copy of `go` under `target`, or a missing handle for a missing anchor.
    Unit AddOne(const SkillCore& skillCore, const Unit& target, const farsail::engine::Template& go);
    // Whether an object named "enemy" is among the four objects above the anchor.
    static bool IsEnemy(const Unit& target);
    static void SetDir(const std::string& isRotaEnemy, float scaleDir, const SkillCore& skillCore,
                       farsail::engine::Transform& tran, farsail::engine::Vec3 rota);
    // Sorting order 100 on every renderer under `tran`, hidden ones included.
    static void SetDepth(farsail::engine::Transform& tran);
};
