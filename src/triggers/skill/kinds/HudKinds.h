#pragma once
// Texts shown over the battle:
// - "显示技能名" (ShowSkillNameTrigger) shows the cast's skill name as a rising
//   banner over the caster; its children start once the banner has gone.
// - ShowOne is the banner itself (also the test banners of "时机" and "结束"): a copy
//   of the template, placed over `follow` (+ modify) in the interface root's space
//   under SkillSystem::HudParent, text on its child "skilltext"; one step per frame,
//   the first at once: up 1.5 units a step, fading by 1/48 a step from step 49, gone
//   at step 80, then `callback`. A banner destroyed meanwhile never calls back.
//   A template that is not delivered (or nothing to follow) shows nothing and calls
//   back at once, so a step waiting on it lets the cast go on.
// - ShowHUDTrigger is a HUD-number trigger no kind name is registered for.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "triggers/skill/AbstractSkillTrigger.h"

class ShowSkillNameTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "显示技能名";
    // Steps a banner lives, the step its fade starts at, and its rise per step.
    static constexpr int kBannerSteps = 80;
    static constexpr int kFadeFrom = 49;
    static constexpr float kRisePerStep = 1.5f;

    ShowSkillNameTrigger();

    std::string prefabName;
    float posx = 0;
    float posy = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;

    // The banner's routine handle (empty when nothing is shown).
    static farsail::engine::RoutineHandle ShowOne(
        const std::string& prefabName, const std::string& showName,
        const farsail::engine::Ref<farsail::engine::SceneObject>& follow, farsail::engine::Vec3 modify,
        std::function<void()> callback);
};

class ShowHUDTrigger : public AbstractSkillTrigger {
public:
    static constexpr int kNumberSteps = 100;

    ShowHUDTrigger();

    std::string isHpOrMp = "血量";
    std::string prefabName;
    float posx = 0;
    float posy = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    // Makes an unparented copy of the template (kept in `hud`) and reports.
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
    // The number routine: a random whole number 100..999 on the copy's text, up 2 units
    // and alpha down 0.01 a frame for 100 frames, then alpha 0 and `callback`.
    farsail::engine::RoutineHandle ShowNumber(std::function<void()> callback);

    farsail::engine::Ref<farsail::engine::SceneObject> hud;
};
