/*
 * Shows short-lived texts over the battle and reports to the skill player. The banner path loads a
 * template, projects the followed object's world position into interface space, places a copy
 * there and lets a per-frame routine raise, fade and destroy it; the callback given to ShowOne
 * fires at the end, which is what holds back the steps after it. The number path is split in two:
 * Execute makes the copy and reports at once, and ShowNumber animates that copy, so Execute has to
 * run first.
 */
#include "triggers/skill/kinds/HudKinds.h"

#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::RoutineHandle;
using farsail::engine::SceneObject;
using farsail::engine::Template;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::CanvasGroup;

namespace {

std::shared_ptr<TriggerTen> FloatParam(const char* caption) {
    return std::make_shared<TriggerTen>(caption, "float", false, 0.0f, "");
}

std::shared_ptr<TriggerTen> TextParam(const char* caption) {
    return std::make_shared<TriggerTen>(caption, "string", false, 0.0f, "");
}

// The keys must match the ones ReadBannerParams looks up; both trigger kinds share this pair of
// helpers.
void AddBannerDefaults(TriggerValues& defaults) {
    defaults["prefabName"] = TextParam("预制路径");
    defaults["posx"] = FloatParam("开始位置x");
    defaults["posy"] = FloatParam("开始位置y");
}

// The template and start offset of the banner kinds.
void ReadBannerParams(const TriggerValues& values, std::string& prefabName, float& posx, float& posy) {
    // Gives null for an absent key, and the caller's variable then stays as it was.
    auto find = [&values](const char* key) -> const TriggerTen* {
        auto found = values.find(key);
        return found != values.end() ? found->second.get() : nullptr;
    };
    if (const TriggerTen* p = find("prefabName")) {
        prefabName = p->Text();
    }
    if (const TriggerTen* p = find("posx")) {
        posx = p->floatValue;
    }
    if (const TriggerTen* p = find("posy")) {
        posy = p->floatValue;
    }
}

// The interface-root local point over a world point (zero without the root's rectangle).
Vec2 HudPoint(Vec3 world) {
    // The root is looked up on each call, so a root that has been replaced or destroyed is
    // noticed.
    SceneObject* root = UIManager::Root.Get();
    farsail::engine::ui::RectTransform* rect =
        root != nullptr ? farsail::engine::ui::RectTransform::Of(&root->GetTransform()) : nullptr;
    if (rect == nullptr) {
        return Vec2(0, 0);
    }
    // Two cameras are involved: the main camera takes the world point to the screen, the interface
    // camera takes the screen point into the root's rectangle. A conversion without a result gives
    // zero.
    const Vec2 screen =
        farsail::engine::ui::rect_util::WorldToScreenPoint(farsail::engine::ui::Camera::Main(), world);
    return farsail::engine::ui::rect_util::ScreenPointToLocalPointInRectangle(*rect, screen,
                                                                              UIManager::UICamera.Get())
        .value_or(Vec2(0, 0));
}

// Holds references instead of pointers and resolves them again on every step, since the banner can
// be destroyed between two frames. In that case the routine ends without the callback.
Routine BannerIE(Ref<SceneObject> banner, Ref<CanvasGroup> group, std::function<void()> callback) {
    int step = 0;
    for (;;) {
        SceneObject* object = banner.Get();
        if (object == nullptr) {
            co_return;
        }
        farsail::engine::Transform& t = object->GetTransform();
        // The move is relative to the current position, so the rise adds up to 80 x 1.5 = 120
        // units.
        t.SetLocalPosition(t.LocalPosition() + Vec3(0, ShowSkillNameTrigger::kRisePerStep, 0));
        ++step;
        CanvasGroup* alpha = group.Get();
        // The counter has already been raised, so the first step is 1. Steps 49 to 80 take off
        // 32/48 in all: a banner that began at alpha 1 is near 1/3 when the last step sets it to
        // 0.
        if (alpha != nullptr && step >= ShowSkillNameTrigger::kFadeFrom) {
            alpha->alpha -= 1.0f / 48.0f;
        }
        if (step >= ShowSkillNameTrigger::kBannerSteps) {
            if (alpha != nullptr) {
                alpha->alpha = 0;
            }
            // Destroyed before the callback, so whatever the callback starts no longer finds the
            // banner on screen.
            Engine::Get().DestroyImmediate(object);
            if (callback) {
                callback();
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace

// ------------------------------------------------------------------ 显示技能名

ShowSkillNameTrigger::ShowSkillNameTrigger() {
    AddBannerDefaults(valuesDefault);
}

void ShowSkillNameTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    ReadBannerParams(values, prefabName, posx, posy);
}

void ShowSkillNameTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                                   const std::shared_ptr<TriggerRuningData>&, Callback callback) {
    Ptr self = shared_from_this();
    // Holds the trigger by shared pointer, which keeps it alive until the banner has finished and
    // it can be passed to the callback.
    auto report = [self, callback]() {
        if (callback) {
            callback(self, false);
        }
    };
    if (!skillCore) {
        report();
        return;
    }
    ShowOne(prefabName, skillCore->SkillName, skillCore->Our(), Vec3(posx, posy, 0), report);
}

RoutineHandle ShowSkillNameTrigger::ShowOne(const std::string& prefabName, const std::string& showName,
                                            const Ref<SceneObject>& follow, Vec3 modify,
                                            std::function<void()> callback) {
    Template* prefab = nullptr;
    // The lambda writes to a local variable, so the loader has to deliver the template before it
    // returns.
    AssetLoadOld::Instance().LoadTriggerPrefab(prefabName, [&prefab](Template* t) { prefab = t; });
    SceneObject* target = follow.Get();
    if (prefab == nullptr || target == nullptr) {
        // Nothing to show: whoever waits on the banner goes on.
        if (prefab == nullptr) {
            farsail::engine::Log::Info("找不到预制:" + prefabName);
        }
        if (callback) {
            callback();
        }
        return RoutineHandle();
    }
    SceneObject* parent = SkillSystem::Instance().HudParent.Get();
    SceneObject* copy = prefab->Instantiate(parent != nullptr ? &parent->GetTransform() : nullptr);
    // The offset is added in world space, before the projection; posx and posy are therefore world
    // units, not interface units.
    const Vec2 point = HudPoint(target->GetTransform().Position() + modify);
    copy->GetTransform().SetLocalPosition(Vec3(point.x, point.y, 0));
    // Added when the template has none, so that the fade has something to act on.
    CanvasGroup* group = copy->GetOrAddComponent<CanvasGroup>();
    TranTool::SetText(&copy->GetTransform(), showName, "skilltext");
    // The callback is moved into the routine, which keeps it for the banner's lifetime.
    return MonoTool::Instance().StartRoutine(
        BannerIE(Ref<SceneObject>(copy), Ref<CanvasGroup>(group), std::move(callback)), "ShowOne");
}

// ------------------------------------------------------------------ HUD numbers

ShowHUDTrigger::ShowHUDTrigger() {
    valuesDefault["isHpOrMp"] = std::make_shared<TriggerTen>(
        "类型", "enmu", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"血量", "蓝量"}),
        "");
    AddBannerDefaults(valuesDefault);
}

void ShowHUDTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "isHpOrMp")) {
        isHpOrMp = p->Text();
    }
    ReadBannerParams(values, prefabName, posx, posy);
}

// Reports whether or not a template arrived, so the cast does not wait on this step. Without a
// template `hud` keeps its former value.
void ShowHUDTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                             Callback callback) {
    AssetLoadOld::Instance().LoadTriggerPrefab(prefabName, [this](Template* prefab) {
        if (prefab != nullptr) {
            hud = Ref<SceneObject>(prefab->Instantiate());
        }
    });
    if (callback) {
        callback(shared_from_this(), false);
    }
}

namespace {

// The number is chosen once, before the first frame. An empty or destroyed copy ends the routine
// within the loop, and the callback is then not called.
Routine NumberIE(Ref<SceneObject> hud, std::function<void()> callback) {
    if (SceneObject* object = hud.Get()) {
        if (auto* text = object->GetComponentInChildren<farsail::engine::ui::Text>(true)) {
            text->SetText(farsail::Format(Engine::Get().Random().Range(100, 1000)));
        }
    }
    for (int frame = 0; frame < ShowHUDTrigger::kNumberSteps; ++frame) {
        SceneObject* object = hud.Get();
        if (object == nullptr) {
            co_return;
        }
        farsail::engine::Transform& t = object->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3(0, 2, 0));
        CanvasGroup* group = object->GetOrAddComponent<CanvasGroup>();
        // 100 steps of 0.01 take alpha from 1 to about 0; the assignment after the loop removes
        // the rounding rest.
        group->alpha -= 0.01f;
        co_await NextFrame{};
    }
    // The copy may have gone during the last wait, hence the new lookup. The callback runs even
    // then, because all the steps were made.
    if (SceneObject* object = hud.Get()) {
        object->GetOrAddComponent<CanvasGroup>()->alpha = 0;
    }
    if (callback) {
        callback();
    }
}

}  // namespace

// The routine gets its own copy of the reference, so a later Execute that replaces `hud` does not
// redirect a number already running.
RoutineHandle ShowHUDTrigger::ShowNumber(std::function<void()> callback) {
    return MonoTool::Instance().StartRoutine(NumberIE(hud, std::move(callback)), "ShowHUDNumber");
}
