#pragma once
// SkelLoad: binds skeleton figures to world skeleton components and interface skeleton
// graphics by a skeleton path, a kind folder and a figure id joined by '/'
// ("middle/140006").
//
// Theory of operation
// - The full path is Config::SkelPath() + the skeleton path; ModifyPath turns it into
//   the base name of the figure's assets: "Res/Spine/<kind>1/<id>/<id>" when the clothes
//   switch is on and the resource update lists the figure in the clothes folder, else
//   the full path + "/" + id. The data asset is base + "_SkeletonData", taken from its
//   bundle like every other asset (AssetLoadOld), so a binding is complete when the call
//   returns.
// - A missing data asset falls back once to the default figure of the kind words in the
//   path ("lihui/100001", "big/100001", "middle/140006", "small/140006", each tested on
//   its own); a default that is missing too binds nothing and logs one line.
// - A world binding plays "idle", attaches the figure's bone effects (table
//   "spineEffect") under bone followers, places the anchors "top", "middle" and "down"
//   and switches the boss rage state ("newmiddle", a copy of "middle"). An interface
//   portrait also shows its hero-skin or role-fashion effect (EffectMgr, child "EFName").
// - Binding the figure a component already shows only restarts "idle" (world) or does
//   nothing (interface, unless mustReLoad).
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace farsail::engine {
class Asset;
class AtlasAsset;
class Material;
class SkeletonDataAsset;
class Texture2D;
class Transform;
}  // namespace farsail::engine
namespace farsail::skeleton {
class SkeletonAnimation;
}

enum class BossState { none = 0, open = 1, close = 2 };

class SkelLoad {
public:
    using Transform = farsail::engine::Transform;
    using DataFinish =
        std::function<void(farsail::engine::SkeletonDataAsset* data, farsail::engine::Material* material)>;

    // Not set or read here.
    static inline farsail::engine::Ref<farsail::engine::Material> skelShadow;
    // Filled by LoadSkelShadow.
    static inline std::vector<farsail::engine::Ref<farsail::engine::AtlasAsset>> skelAltasAssets;

    // Binds the world skeleton component on `tran` (see the top of this file).
    static void LoadMeshSkel(Transform* tran, std::string_view path, float timeScale, BossState bossState);
    // Binds the interface skeleton graphic on `tran` with the skin "default".
    static void LoadUISkel(Transform* tran, std::string_view path, bool mustReLoad);
    // The data asset of a skeleton path, with the one fallback; the material is always null.
    static void BuildSkeletonDataAsset(std::string_view skeletonPath, const DataFinish& callback);
    // Shows "newmiddle" (made from "middle" on first use) with the rage effect; or hides it.
    static void LoadBossSkelRageState(Transform* tran, int32_t skelId);
    static void StopBossSkelRageState(Transform* tran);
    // The bone effects of a skeleton path under the component's bone followers.
    static void LoadSkelEffect(farsail::skeleton::SkeletonAnimation* anim, std::string_view path);
    // The asset base name of a full skeleton path.
    static std::string ModifyPath(std::string_view path);

    // ---- loads of one figure's assets by its full path
    static void LoadAsset(std::string_view path, std::string_view end,
                          const std::function<void(farsail::engine::Asset*)>& finish);
    static void LoadSkelText(std::string_view path,
                             const std::function<void(farsail::engine::Asset*)>& finish);
    static void LoadSkelBytes(std::string_view path,
                              const std::function<void(farsail::engine::Asset*)>& finish);
    static void LoadSkelMat(std::string_view path,
                            const std::function<void(farsail::engine::Asset*)>& finish);
    static void LoadSkelSkeleData(std::string_view path,
                                  const std::function<void(farsail::engine::SkeletonDataAsset*)>& finish);
    static void LoadSkelImage(std::string_view path,
                              const std::function<void(farsail::engine::Texture2D*)>& callback);
    // One new atlas asset whose only material uses the shader "UI/Default".
    static void LoadSkelShadow();
    static void LoadShadow(Transform* tran, farsail::engine::SkeletonDataAsset* data) {}

    // The id without its second and third decimal digits (110400 gives 1400); ids of
    // fewer than three digits stay as they are.
    static int32_t GetNewSkelId(int32_t id);
};
