#pragma once
// EffectMgr: particle effects in windows and in the world. An effect template is
// loaded by name from one of five effect folders (Config::UIEffectPath and its
// siblings), copied under an anchor object and given a sorting depth (UIDepth).
//
// The anchor's children are the only state: the re-triggering plays treat the anchor's
// first child as its effect and restart it by hiding and showing it; the hero-skin and
// role-fashion effects are the anchor's child "EFName", replaced by the next one.
// One-shot effects are destroyed by timers on MonoTool (1 s, 1.5 s, 2 s) through weak
// handles, so an effect or anchor destroyed before its timer is left alone. The loader
// completes each load inside the call, so an anchor holds its new effect when a play
// returns. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace farsail::engine {
class SceneObject;
class Transform;
}  // namespace farsail::engine

class EffectMgr {
public:
    using Transform = farsail::engine::Transform;
    using EffectCallback = std::function<void(farsail::engine::SceneObject* effect)>;

    // Window effect: restarts the anchor's effect, or loads it and sets the anchor's
    // depth with `tipCount`.
    static void PlayerEffect(Transform* item, std::string_view name, int32_t tipCount);
    // Hero-skin (order 100) and role-fashion (order 700) effects as the child "EFName",
    // scale 101, in renderer mode; a missing template logs "没有特效" + folder + name.
    static void PlayerHeroEffect(Transform* item, std::string_view name, int32_t tipCount);
    static void PlayerRoleEffect(Transform* item, std::string_view name, int32_t tipCount);
    // Window effect at a world position; a new non-looping one is removed after 1 s.
    static void PlayerEffect(Transform* item, std::string_view name, farsail::engine::Vec3 pos, bool isLoop);
    // A fresh copy every call at a world position, removed after 1.5 s.
    static void PlayerEffectOnce(Transform* item, std::string_view name, farsail::engine::Vec3 pos);
    // A fresh world effect with its own scale and order, removed after 2 s.
    static void PlayerSceneEffect(Transform* item, std::string_view name, float scale, int32_t depthnum);
    static void PlayerEffect(Transform* item, std::string_view name, bool isPlayFirst,
                             EffectCallback callback);
    // Loads the template at the full asset path into an empty anchor; an anchor with an
    // effect restarts it unless isPlayFirst. Either way the effect goes to `callback`.
    static void PlayEffectBase(Transform* item, const std::string& fullName, bool isPlayFirst,
                               EffectCallback callback);
    static void PlayerBuffEffect(Transform* item, std::string_view name, bool isPlayFirst);
    // Hides the anchor's effect (its first child) or its "EFName" child; they stay.
    static void CloseEffect(Transform* item);
    static void CloseSpcLihuiEffect(Transform* item);
    static void PlayerAnimationFix(Transform* item, std::string_view name, float x, float y) {}
};
