/*
 * Plays effects by hanging template copies under an anchor and reading the anchor's children to
 * decide what to do next. Each play first drops out on a dead anchor, then either reuses or
 * replaces the child it finds, or goes straight to loading a template and copying it inside the
 * load callback. Those callbacks capture locals by reference, so they depend on the load finishing
 * within the call. Timed copies are handed to MonoTool, which outlasts the play that started them.
 */
#include "resources/EffectMgr.h"

#include <string>

#include "boot/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Template.h"
#include "resources/AssetLoadOld.h"
#include "ui/UIDepth.h"
#include "util/MonoTool.h"

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Template;
using farsail::engine::Transform;
using farsail::engine::Vec3;

namespace {

// Lifetimes in seconds, counted from the moment the copy is made: the first for the positioned
// play without looping, the second for PlayerEffectOnce, the third for PlayerSceneEffect.
constexpr float kEffectOnceLife = 1.0f;
constexpr float kFreshOnceLife = 1.5f;
constexpr float kSceneEffectLife = 2.0f;
constexpr float kPortraitEffectScale = 101;
constexpr int32_t kHeroEffectOrder = 100;
constexpr int32_t kRoleEffectOrder = 700;

// The null test has to come first because Owner() is called through the pointer. A non-null
// transform still fails when its owning object is no longer alive.
bool Live(const Transform* item) {
    return item != nullptr && item->Owner().Alive();
}

// Hide and show again, which restarts its particle systems.
void Retrigger(Transform& effect) {
    effect.Owner().SetActive(false);
    effect.Owner().SetActive(true);
}

// The anchor's depth applied again at its stored order; nothing without one.
void ReapplyDepth(Transform& item) {
    if (UIDepth* depth = item.Owner().GetComponent<UIDepth>()) {
        depth->SetDepth();
    }
}

// A copy of the template under the anchor.
Transform& CopyUnder(const Template& effect, Transform& item) {
    // The returned reference belongs to the new copy, not to the template, so callers may move,
    // scale and rename it without touching the loaded asset.
    return effect.Instantiate(&item)->GetTransform();
}

// Destroys the effect after `seconds` unless it is gone by then.
void RemoveLater(Transform& effect, float seconds) {
    // The handle is captured by value because the lambda runs long after this function has
    // returned. Get() gives null once the object is gone, which turns the timer into a no-op.
    Ref<SceneObject> target(&effect.Owner());
    MonoTool::Instance().Wait(seconds, [target] {
        if (SceneObject* live = target.Get()) {
            farsail::engine::Engine::Get().Destroy(live);
        }
    });
}

// A copy under the anchor at the world position, at the anchor's depth; removed after
// `life` seconds unless `life` is 0.
void PlaceAt(const Template& effect, Transform& item, Vec3 pos, float life) {
    Transform& copy = CopyUnder(effect, item);
    ReapplyDepth(item);
    copy.SetPosition(pos);
    // A looping play passes 0, so no timer is started and the copy stays until something else
    // destroys it. A one-shot passes 1 or 1.5 and gets its own timer.
    if (life > 0) {
        RemoveLater(copy, life);
    }
}

// Shared by the hero and role plays, which differ only in folder and order. Both use the same
// child name, so a role effect played on an anchor that holds a hero effect replaces it.
void PlayPortraitEffect(Transform* item, const std::string& folder, std::string_view name, int32_t tipCount,
                        int32_t order) {
    if (!Live(item)) {
        return;
    }
    if (item->ChildCount() > 0) {
        // Looked up by name, so other children of the anchor are left alone. The old effect goes
        // at once, before the new copy takes the same name, so a later Find cannot meet two of
        // them. It also goes before the load, so a missing template leaves the anchor without an
        // effect.
        if (Transform* old = item->Find("EFName")) {
            farsail::engine::Engine::Get().DestroyImmediate(&old->Owner());
        }
    }
    const std::string path = folder + std::string(name);
    // Set inside the load callback and read right after the load call, which works only because
    // the loader answers before it returns.
    bool arrived = false;
    AssetLoadOld::Instance().LoadBasePrefab(path, [&](Template* effect) {
        if (effect == nullptr) {
            return;
        }
        arrived = true;
        Transform& copy = CopyUnder(*effect, *item);
        copy.Owner().SetName("EFName");
        copy.SetLocalPosition(Vec3::Zero());
        copy.SetLocalScale({kPortraitEffectScale, kPortraitEffectScale, kPortraitEffectScale});
        // The depth component sits on the copy here, not on the anchor. Mode and order are stored
        // before the depth call so that it already finds them.
        UIDepth* depth = copy.Owner().GetOrAddComponent<UIDepth>();
        depth->isUI = false;
        depth->order = order;
        depth->SetDepthByTipCount(tipCount);
    });
    if (!arrived) {
        farsail::engine::Log::Error("没有特效" + path);
    }
}

}  // namespace

void EffectMgr::PlayerEffect(Transform* item, std::string_view name, int32_t tipCount) {
    if (!Live(item)) {
        return;
    }
    // A restart keeps whatever effect is there: neither the name nor tipCount is looked at, and
    // nothing is loaded. For example, asking for a second effect on an anchor that already has a
    // child replays the first one.
    if (item->ChildCount() > 0) {
        Retrigger(*item->Child(0));
        return;
    }
    AssetLoadOld::Instance().LoadBasePrefab(Config::UIEffectPath() + std::string(name),
                                            [&](Template* effect) {
                                                if (effect == nullptr) {
                                                    return;
                                                }
                                                CopyUnder(*effect, *item).SetLocalPosition(Vec3::Zero());
                                                // This depth belongs to the anchor and is optional;
                                                // without the component the copy is still placed,
                                                // just with no depth set here.
                                                if (UIDepth* depth = item->Owner().GetComponent<UIDepth>()) {
                                                    depth->SetDepthByTipCount(tipCount);
                                                }
                                            });
}

void EffectMgr::PlayerHeroEffect(Transform* item, std::string_view name, int32_t tipCount) {
    PlayPortraitEffect(item, Config::UIHeroEffectPath(), name, tipCount, kHeroEffectOrder);
}

void EffectMgr::PlayerRoleEffect(Transform* item, std::string_view name, int32_t tipCount) {
    PlayPortraitEffect(item, Config::UIRoleEffectPath(), name, tipCount, kRoleEffectOrder);
}

void EffectMgr::PlayerEffect(Transform* item, std::string_view name, Vec3 pos, bool isLoop) {
    if (!Live(item)) {
        return;
    }
    if (item->ChildCount() > 0) {
        // The existing child is restarted and moved to the new world position instead of being
        // copied again. The name and isLoop matter only on the loading path below.
        Transform& effect = *item->Child(0);
        Retrigger(effect);
        effect.SetPosition(pos);
        return;
    }
    AssetLoadOld::Instance().LoadBasePrefab(Config::UIEffectPath() + std::string(name),
                                            [&](Template* effect) {
                                                if (effect == nullptr) {
                                                    return;
                                                }
                                                PlaceAt(*effect, *item, pos, isLoop ? 0.0f : kEffectOnceLife);
                                            });
}

// Children are not checked, so overlapping plays pile up and each copy has its own timer: plays at
// 0 s and 0.5 s end at 1.5 s and 2 s.
void EffectMgr::PlayerEffectOnce(Transform* item, std::string_view name, Vec3 pos) {
    if (!Live(item)) {
        return;
    }
    AssetLoadOld::Instance().LoadBasePrefab(Config::UIEffectPath() + std::string(name),
                                            [&](Template* effect) {
                                                if (effect == nullptr) {
                                                    return;
                                                }
                                                PlaceAt(*effect, *item, pos, kFreshOnceLife);
                                            });
}

void EffectMgr::PlayerSceneEffect(Transform* item, std::string_view name, float scale, int32_t depthnum) {
    if (!Live(item)) {
        return;
    }
    AssetLoadOld::Instance().LoadBasePrefab(Config::SceneEffectPath() + std::string(name),
                                            [&](Template* effect) {
                                                if (effect == nullptr) {
                                                    return;
                                                }
                                                Transform& copy = CopyUnder(*effect, *item);
                                                copy.SetLocalScale({scale, scale, scale});
                                                // A template that brings its own UIDepth keeps its
                                                // isUI setting; only a component added here is
                                                // switched to isUI false. The order from the caller
                                                // is applied in both cases.
                                                UIDepth* depth = copy.Owner().GetComponent<UIDepth>();
                                                if (depth == nullptr) {
                                                    depth = copy.Owner().AddComponent<UIDepth>();
                                                    depth->isUI = false;
                                                }
                                                depth->SetDepth(depthnum);
                                                copy.SetLocalPosition(Vec3::Zero());
                                                RemoveLater(copy, kSceneEffectLife);
                                            });
}

void EffectMgr::PlayerEffect(Transform* item, std::string_view name, bool isPlayFirst,
                             EffectCallback callback) {
    PlayEffectBase(item, Config::UIEffectPath() + std::string(name), isPlayFirst, std::move(callback));
}

// Common path of the callback play and the buff play, which only choose the folder. A failed load
// ends quietly without calling the callback, so callers cannot count on it being called.
void EffectMgr::PlayEffectBase(Transform* item, const std::string& fullName, bool isPlayFirst,
                               EffectCallback callback) {
    if (!Live(item)) {
        return;
    }
    if (item->ChildCount() == 0) {
        AssetLoadOld::Instance().LoadBasePrefab(fullName, [&](Template* effect) {
            if (effect == nullptr) {
                return;
            }
            Transform& copy = CopyUnder(*effect, *item);
            copy.SetLocalPosition(Vec3::Zero());
            ReapplyDepth(*item);
            // Runs last, so the callback receives an effect that is already placed and has had the
            // anchor's depth reapplied. The test is needed because PlayerBuffEffect passes
            // nullptr, and calling an empty std::function throws.
            if (callback) {
                callback(&copy.Owner());
            }
        });
        return;
    }
    Transform& effect = *item->Child(0);
    // With isPlayFirst the child is left exactly as it is, so one hidden by CloseEffect is not
    // shown again here; the callback still receives it.
    if (!isPlayFirst) {
        Retrigger(effect);
    }
    if (callback) {
        callback(&effect.Owner());
    }
}

void EffectMgr::PlayerBuffEffect(Transform* item, std::string_view name, bool isPlayFirst) {
    PlayEffectBase(item, Config::BuffEffectPath() + std::string(name), isPlayFirst, nullptr);
}

// Hiding keeps the child under the anchor, so the next restarting play finds it and shows it again
// without a load.
void EffectMgr::CloseEffect(Transform* item) {
    if (Live(item) && item->ChildCount() > 0) {
        item->Child(0)->Owner().SetActive(false);
    }
}

void EffectMgr::CloseSpcLihuiEffect(Transform* item) {
    if (!Live(item) || item->ChildCount() == 0) {
        return;
    }
    // Found by name because the portrait effect need not be the first child. The next portrait
    // play destroys this hidden copy and makes a new one.
    if (Transform* effect = item->Find("EFName")) {
        effect->Owner().SetActive(false);
    }
}
