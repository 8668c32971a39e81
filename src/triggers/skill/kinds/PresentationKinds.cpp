/*
 * Reads trigger parameters into fields and carries out four presentation steps: a pass-through, a
 * marker, a sound and an effect. Init copies the merged parameter values into fields, and Execute
 * then works from those fields alone. The sound reports without waiting for its load, while the
 * effect moves its callback into a shared run object that reports once, whether reached from an
 * early exit, the end of the wait or a completion. Effect copies are created, registered with
 * SkillSystem, placed and turned in a single pass, and the side-corrected offset travels to that
 * pass through the posx field.
 */
#include "triggers/skill/kinds/PresentationKinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "resources/AssetLoadOld.h"
#include "resources/MusicMgr.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/SkillTriggerMgr.h"
#include "triggers/skill/TriggerRuningData.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

void HeroTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

void HeroTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                          Callback callback) {
    // The report passes shared_from_this, so the trigger must already be owned by a shared_ptr
    // when it fires.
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
        "声音类型", "enmu",
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"暂停背景", "声音"}), "声音");
    valuesDefault["isLoop"] = std::make_shared<TriggerTen>("是否循环", "bool", false, 0.0f, "");
    valuesDefault["playTime"] = std::make_shared<TriggerTen>("持续时间", "float", false, 0.0f, "");
    valuesDefault["channel"] = std::make_shared<TriggerTen>("声音频道", "int", 0);
}

// A parameter that Param does not find leaves its field at the value it had before.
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
        // Parameter 0 gives channel 10, the same as the field's initial value, and 3 gives 13.
        channel = p->intValue + 10;
    }
}

// Splits the name at its dots and rejoins the first two pieces with the speed between them, so
// "hit.mp3" at 1.5 becomes "hit_1.5.mp3". Exactly 1 returns the name untouched, so normal speed
// needs no suffixed sound.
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
    // The fields are copied into locals that the load callback captures by value, so the callback
    // needs neither the trigger to be alive nor its fields to be unchanged when the clip arrives.
    const std::string name = NameAtSpeed(musicName, GameTools::speed);
    const std::string type = volumeType;
    const bool loop = isLoop;
    const float level = volume;
    const float seconds = playTime;
    const int32_t onChannel = channel;
    AssetLoadOld::Instance().LoadTriggerClip(
        name, [name, type, loop, level, seconds, onChannel](farsail::engine::AudioClip* clip) {
            // The log gets the name with the speed suffix, which is the one that was requested. A
            // failed load only costs the sound, as the report below does not depend on it.
            if (clip == nullptr) {
                farsail::engine::Log::Error(name);
                return;
            }
            // Two speeds are involved: GameTools::speed chose which sound to load, while PlaySpeed
            // is read here, when the clip arrives.
            MusicMgr::Instance().PlaySkill(clip, type, loop, level, seconds, onChannel,
                                           SkillSystem::Instance().PlaySpeed());
        });
    if (callback) {
        callback(shared_from_this(), false);
    }
}

// ------------------------------------------------------------------ 播放特效

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

const std::vector<std::string> PlayEffectTrigger::noHaveEffect{
    "CFX3_Hit_Misc_A (Orange)",
    "CFX2_Soul Green",
    "CFX3_Hit_Electric_A_Air (Red)",
    "CFX3_Shield_Rays (Green)",
    "Lightning Spark",
    "fx_magic_lightning_ball_proj_withLightningTrail_blue",
    "projectile03"};

PlayEffectTrigger::PlayEffectTrigger() {
    valuesDefault["rotaEnemy"] = std::make_shared<TriggerTen>(
        "敌方旋转", "enmu",
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"-1", "180", "无"}), "-1");
    // The choices are a copy of the manager's target list taken at construction, so later changes
    // to that list do not reach this trigger.
    valuesDefault["begin"] = std::make_shared<TriggerTen>(
        "方位", "enmu", std::make_shared<std::vector<std::string>>(SkillTriggerMgr::Instance().targetLst),
        "出手方");
    valuesDefault["prefabName"] = std::make_shared<TriggerTen>("预制路径", "string", false, 0.0f, "");
    valuesDefault["time"] = std::make_shared<TriggerTen>("持续时间", "float", false, 1.0f, "");
    valuesDefault["posx"] = std::make_shared<TriggerTen>("开始位置x", "float", false, 0.0f, "");
    valuesDefault["posy"] = std::make_shared<TriggerTen>("开始位置y", "float", false, 0.0f, "");
    valuesDefault["posz"] = std::make_shared<TriggerTen>("深度z", "float", false, 0.0f, "");
    valuesDefault["scale"] = std::make_shared<TriggerTen>("特效大小", "float", false, 1.0f, "");
    valuesDefault["rota"] = std::make_shared<TriggerTen>("旋转", "vector3", false, 0.0f, "");
}

void PlayEffectTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "rotaEnemy")) {
        rotaEnemy = p->Text();
    }
    if (const TriggerTen* p = Param(values, "begin")) {
        begin = SkillTriggerMgr::Instance().GetTargetIndex(p->Text());
    }
    if (const TriggerTen* p = Param(values, "prefabName")) {
        prefabName = p->Text();
    }
    if (const TriggerTen* p = Param(values, "time")) {
        time = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "posx")) {
        // The raw offset is kept apart from posx because Execute derives posx from it again on
        // each run; writing the corrected value back here would flip the sign repeatedly.
        defaultPosX = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "posy")) {
        posy = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "posz")) {
        // The sign is flipped on reading: a depth parameter of 3 is stored as -3.
        posz = -p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "scale")) {
        scale = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "rota"); p != nullptr && p->vecValue) {
        rota = Vec3(p->vecValue->x, p->vecValue->y, p->vecValue->z);
    }
}

// With an offset of 50, types 0, 6, 7 and 8 give 50 on both sides, and types 1 and 9 to 14 give
// -50 on both. Type 4 gives -50 for the hero side and 50 for the other; remaining types do the
// reverse.
float PlayEffectTrigger::SideX(int32_t posType, bool isHeroSide, float defaultPosX) {
    auto among = [posType](std::initializer_list<int32_t> types) {
        return std::find(types.begin(), types.end(), posType) != types.end();
    };
    if (isHeroSide) {
        return among({1, 4, 9, 10, 11, 12, 13, 14}) ? -defaultPosX : defaultPosX;
    }
    return among({0, 4, 6, 7, 8}) ? defaultPosX : -defaultPosX;
}

namespace {

// The effects of one run and its pending report.
struct EffectRun {
    std::vector<PlayEffectTrigger::Unit> effects;
    ISkillTrigger::Callback callback;
    // Weak, so a pending run does not keep its trigger alive; the callback receives a null pointer
    // if the trigger has gone by then.
    std::weak_ptr<ISkillTrigger> trigger;
    bool done = false;

    void Finish() {
        if (done) {
            return;
        }
        // Set before anything is destroyed or reported, so a second call, even one made from
        // inside the callback, returns at once.
        done = true;
        for (const PlayEffectTrigger::Unit& effect : effects) {
            // Handles that AddOne returned empty for a missing anchor are skipped here.
            if (SceneObject* object = effect.Get()) {
                farsail::engine::Engine::Get().DestroyImmediate(object);
            }
        }
        effects.clear();
        if (callback) {
            callback(trigger.lock(), false);
        }
    }
};

}  // namespace

void PlayEffectTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                                const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    auto run = std::make_shared<EffectRun>();
    run->trigger = shared_from_this();
    run->callback = std::move(callback);
    const bool heroSide = skillCore && skillCore->IsHeroOrEnemy();
    // Must precede the AddOne calls, which read posx from the field.
    posx = SideX(begin, heroSide, defaultPosX);
    for (const std::string& hidden : noHaveEffect) {
        // A substring match: a path that merely contains a listed name is skipped too. The run
        // then finishes with no effects, so the report still goes out at once.
        if (prefabName.find(hidden) != std::string::npos) {
            run->Finish();
            return;
        }
    }
    farsail::engine::Template* prefab = nullptr;
    // The callback writes to a local by reference and the result is tested straight after, so this
    // relies on the load calling back before it returns.
    AssetLoadOld::Instance().LoadTriggerPrefab(prefabName,
                                               [&prefab](farsail::engine::Template* t) { prefab = t; });
    if (prefab == nullptr) {
        farsail::engine::Log::Info("找不到预制:" + prefabName);
        run->Finish();
        return;
    }
    // Without a core or running data nothing is shown, but the wait below still runs and the
    // report comes after `time` seconds.
    if (skillCore && runingData) {
        for (const Unit& anchor : runingData->GetNewParent(begin, heroSide)) {
            run->effects.push_back(AddOne(*skillCore, anchor, *prefab));
        }
    }
    // Both lambdas share ownership of the run, keeping it alive after Execute returns. Whichever
    // comes first does the work and the other finds `done` set.
    SkillSystem::Instance().AddRuning(MonoTool::Instance().Wait(time, [run] { run->Finish(); }),
                                      [run](bool) { run->Finish(); });
}

PlayEffectTrigger::Unit PlayEffectTrigger::AddOne(const SkillCore& skillCore, const Unit& target,
                                                  const farsail::engine::Template& go) {
    SceneObject* anchor = target.Get();
    if (anchor == nullptr) {
        return Unit();
    }
    SceneObject* copy = go.Instantiate(&anchor->GetTransform());
    Transform& t = copy->GetTransform();
    // Clears the template's own offset and rotation, so the position added below counts from the
    // anchor itself.
    t.SetLocalPosition(Vec3());
    t.SetLocalRotation(farsail::engine::Quat::Identity());
    Unit effect(copy);
    SkillSystem& system = SkillSystem::Instance();
    system.AddRuningObject(effect);
    system.effectGos.push_back(effect);
    copy->SetActive(true);
    // Depth is rounded to a whole number, with halves going to the even neighbour in the default
    // rounding mode: -2.5 becomes -2. An anchor on the enemy side gets the opposite sign, 2.
    const float depth = std::nearbyint(posz);
    t.SetLocalPosition(t.LocalPosition() + Vec3(posx, posy, IsEnemy(target) ? -depth : depth));
    SetDir(rotaEnemy, scale, skillCore, t, rota);
    return effect;
}

bool PlayEffectTrigger::IsEnemy(const Unit& target) {
    SceneObject* anchor = target.Get();
    Transform* up = anchor != nullptr ? anchor->GetTransform().Parent() : nullptr;
    // The search starts at the parent, so the anchor's own name is not tested. An "enemy" object
    // five levels up is not found.
    for (int level = 0; level < 4 && up != nullptr; ++level, up = up->Parent()) {
        if (up->Owner().Name() == "enemy") {
            return true;
        }
    }
    return false;
}

// Mirroring follows the caster's side, whereas the depth sign in AddOne follows the anchor's. For
// a caster not on the hero side, "-1" negates the x scale and "180" adds half a turn about y;
// other values do neither. With scaleDir 1.5 and EffectScale 2, "-1" gives (-3, 3, 3). `rota` is a
// by-value copy, so the added turn does not build up in the trigger's field.
void PlayEffectTrigger::SetDir(const std::string& isRotaEnemy, float scaleDir, const SkillCore& skillCore,
                               Transform& tran, Vec3 rota) {
    Vec3 mirror(1, 1, 1);
    if (isRotaEnemy == "-1") {
        if (!skillCore.IsHeroOrEnemy()) {
            mirror = Vec3(-1, 1, 1);
        }
    } else if (isRotaEnemy == "180" && !skillCore.IsHeroOrEnemy()) {
        rota = rota + Vec3(0, 180, 0);
    }
    const float size = scaleDir * static_cast<float>(SkillSystem::Instance().EffectScale);
    tran.SetLocalScale(Vec3(mirror.x * size, mirror.y * size, mirror.z * size));
    tran.SetEulerAngles(rota);
    SetDepth(tran);
}

void PlayEffectTrigger::SetDepth(Transform& tran) {
    for (farsail::engine::Renderer* renderer :
         tran.Owner().GetComponentsInChildren<farsail::engine::Renderer>(true)) {
        // Each renderer gets the same value, replacing whatever order the template's renderers had
        // among themselves.
        renderer->sortingOrder = 100;
    }
}
