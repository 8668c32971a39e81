/*
 * Resolves a skeleton path to a data asset and binds it to a world or interface component. Both
 * binders first check whether the component already shows the figure, then go through
 * BuildSkeletonDataAsset, where Build loads the asset by way of ModifyPath and AssetLoadOld and
 * may retry with a default figure. The binder's callback then assigns the data, initialises the
 * component and adds effects. Local variables are captured by reference throughout, so this works
 * only with a loader that calls back before it returns.
 */
#include "resources/SkelLoad.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "resources/AssetLoadOld.h"
#include "resources/EffectMgr.h"
#include "resources/HotMgr.h"
#include "resources/SkelTool.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIDepth.h"
#include "util/GameTools.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SkeletonDataAsset;
using farsail::engine::Vec3;
using farsail::skeleton::SkeletonAnimation;
using farsail::skeleton::SkeletonGraphic;

namespace {

// Appended when a data asset is loaded and stripped from the bound asset's name when LoadMeshSkel
// compares figures, so both uses have to keep the same text.
constexpr std::string_view kDataSuffix = "_SkeletonData";
constexpr std::string_view kBoneEffectFolder = "Res/effect/prefab/spineFX/";
constexpr std::string_view kRageEffect = "ef_buff_boss_kuangbao";
constexpr int32_t kRageDepthOrder = 101;
constexpr int32_t kRageBoss = 110400;
constexpr int32_t kRageBossScene = 2003;
constexpr int32_t kDefaultFashion = 380001;

// Default figure of each kind word, tested in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kDefaults{{
    {"lihui", "lihui/100001"},
    {"big", "big/100001"},
    {"middle", "middle/140006"},
    {"small", "small/140006"},
}};

// Segment `index` of a '/'-separated path, or "".
std::string Segment(std::string_view path, size_t index) {
    std::vector<std::string_view> parts = farsail::text::Split(path, u'/');
    return index < parts.size() ? std::string(parts[index]) : std::string();
}

// The figure id of a skeleton path (its second segment) as a number, when it is one.
std::optional<int32_t> FigureNumber(std::string_view path) {
    farsail::ParseResult<int32_t> id = farsail::ParseInt32(Segment(path, 1));
    if (!id) {
        return std::nullopt;
    }
    return id.value;
}

bool Live(const farsail::engine::Transform* tran) {
    return tran != nullptr && tran->Owner().Alive();
}

void Build(std::string_view skeletonPath, const SkelLoad::DataFinish& callback, bool isFallback) {
    const std::string full = Config::SkelPath() + std::string(skeletonPath);
    SkeletonDataAsset* found = nullptr;
    // `found` stays null both when the loader passes null and when it never calls back, so either
    // counts as missing.
    SkelLoad::LoadSkelSkeleData(full, [&](SkeletonDataAsset* data) { found = data; });
    if (found != nullptr) {
        if (callback) {
            callback(found, nullptr);
        }
        return;
    }
    // Ends the recursion: a default figure is built with isFallback set, so a missing default
    // cannot ask for another default.
    if (isFallback) {
        // The default figure itself is missing: one line, nothing bound.
        Log::Error("找不到默认骨骼:" + full);
        return;
    }
    // The loop does not stop at the first match. A missing "middle/999" calls back once with
    // "middle/140006", but a path containing two kind words calls back for each default found, and
    // the last one stays bound. A path with none of the words binds nothing and logs nothing.
    for (const auto& [kind, fallback] : kDefaults) {
        if (full.find(kind) != std::string::npos) {
            Build(fallback, callback, true);
        }
    }
}

// The `EffectName` of the portrait's hero-skin or role-fashion row, or "".
void ShowPortraitEffect(farsail::engine::Transform* tran, int32_t id) {
    // Ids 350000 to 359999 are looked up directly as hero skins; ids 1300000 to 1399999 are
    // portraits of role fashions and are matched through spineId. Other ids show no effect.
    if (id > 349999 && id < 360000) {
        auto skins = TableCache::Instance().hero_skinTable();
        auto row = skins->find(id);
        if (row != skins->end() && !row->second->EffectName.empty()) {
            EffectMgr::PlayerHeroEffect(tran, row->second->EffectName, SceneMainData::TipCount());
        }
        return;
    }
    if (id > 1299999 && id <= 1399999) {
        auto fashions = TableCache::Instance().fashionTable();
        int32_t fashionId = kDefaultFashion;
        for (const auto& [key, row] : *fashions) {
            // A row with spineId 14 has base 140 and so matches the portraits 1300141 and 1300142.
            // The product is taken in 64 bits so that a large spineId cannot overflow. Without a
            // match the default fashion's effect is used, and if several rows match, the last one
            // counts.
            const int64_t base = static_cast<int64_t>(row->spineId) * 10;
            if (base + 1300001 == id || base + 1300002 == id) {
                fashionId = row->id;
            }
        }
        auto row = fashions->find(fashionId);
        if (row != fashions->end() && !row->second->EffectName.empty()) {
            EffectMgr::PlayerRoleEffect(tran, row->second->EffectName, SceneMainData::TipCount());
        }
    }
}

}  // namespace

// ================================================================ binding

void SkelLoad::BuildSkeletonDataAsset(std::string_view skeletonPath, const DataFinish& callback) {
    Build(skeletonPath, callback, false);
}

void SkelLoad::LoadMeshSkel(Transform* tran, std::string_view path, float timeScale, BossState bossState) {
    if (!Live(tran)) {
        return;
    }
    SkeletonAnimation* anim = tran->Owner().GetComponent<SkeletonAnimation>();
    if (anim == nullptr) {
        Log::Error("没有骨骼组件:" + tran->Owner().Name());
        return;
    }
    // Time scale and the state reset apply on both paths below, also when the figure is already
    // bound and just restarts.
    anim->timeScale = timeScale;
    anim->ClearState();
    const std::string id = Segment(path, 1);
    const SkeletonDataAsset* bound = anim->skeletonDataAsset.Get();
    std::string boundName =
        bound == nullptr ? std::string() : farsail::text::ReplaceAll(bound->Name(), kDataSuffix, "");
    // A bound asset named "140006_SkeletonData" compares as "140006" with the second segment of
    // the path. After a fallback the names differ, so the next call for the missing figure tries
    // to load it again.
    if (bound != nullptr && anim->State() != nullptr && boundName == id) {
        SkelTool::PlayAni(anim, "idle", true);
    } else {
        Ref<SkeletonAnimation> target(anim);
        const std::string skeletonPath(path);
        BuildSkeletonDataAsset(path, [&](SkeletonDataAsset* data, farsail::engine::Material*) {
            if (target == nullptr) {
                return;
            }
            // The data has to be in place before Initialize, and the animation can start only on
            // the newly built skeleton. Bone effects come last because they attach to its bones,
            // and they are looked up by the requested path even when a default figure was bound.
            target->skeletonDataAsset = data;
            target->Initialize(true);
            SkelTool::PlayAni(target.Get(), "idle", true);
            LoadSkelEffect(target.Get(), skeletonPath);
        });
    }
    // Anchors and rage state are handled on every call with a numeric figure id, whether or not a
    // figure was loaded. An id that is not a number skips them.
    const std::optional<int32_t> number = FigureNumber(path);
    if (!number) {
        return;
    }
    // Runs before the rage state, which copies its place from the "middle" anchor. BossState::none
    // leaves an existing rage object as it is.
    GameTools::SetSkelPos(*number, tran);
    if (bossState == BossState::open) {
        LoadBossSkelRageState(tran, *number);
    } else if (bossState == BossState::close) {
        StopBossSkelRageState(tran);
    }
}

void SkelLoad::LoadUISkel(Transform* tran, std::string_view path, bool mustReLoad) {
    if (!Live(tran)) {
        return;
    }
    auto* graphic = tran->Owner().GetComponent<SkeletonGraphic>();
    if (graphic == nullptr) {
        return;
    }
    if (const SkeletonDataAsset* bound = graphic->skeletonDataAsset.Get(); bound != nullptr && !mustReLoad) {
        const std::string& name = bound->Name();
        // Compares the part of the asset name before the first '_', so "140006_SkeletonData"
        // matches "middle/140006". A name without '_' is compared whole. Only the id counts, not
        // the kind folder.
        if (name.substr(0, name.find('_')) == Segment(path, 1)) {
            return;
        }
    }
    Ref<SkeletonGraphic> target(graphic);
    const bool portrait = path.find("lihui") != std::string_view::npos;
    const std::optional<int32_t> number = FigureNumber(path);
    BuildSkeletonDataAsset(path, [&](SkeletonDataAsset* data, farsail::engine::Material*) {
        if (target == nullptr) {
            return;
        }
        if (portrait) {
            // The effect of the previous portrait is closed before a new one is shown. The id
            // comes from the requested path, so a portrait that fell back to the default figure
            // still gets the effect of the one asked for.
            EffectMgr::CloseSpcLihuiEffect(tran);
            if (number) {
                ShowPortraitEffect(tran, *number);
            }
        }
        // Data and skin name are set first so that Initialize runs with the values of the new
        // figure.
        target->skeletonDataAsset = data;
        target->initialSkinName = "default";
        target->Initialize(true);
    });
}

// ================================================================ rage state and bone effects

void SkelLoad::LoadBossSkelRageState(Transform* tran, int32_t skelId) {
    if (!Live(tran)) {
        return;
    }
    // The copy is made once and reused afterwards, so its position, scale and depth order are
    // settled at creation and do not follow later changes of "middle".
    Transform* rage = tran->Find("newmiddle");
    if (rage == nullptr) {
        Transform* middle = tran->Find("middle");
        if (middle == nullptr) {
            Log::Error("狂暴状态找不到middle位置");
            return;
        }
        rage = TranTool::CopyOne(middle);
        if (rage == nullptr) {
            return;
        }
        rage->Owner().SetName("newmiddle");
        rage->SetLocalPosition(middle->LocalPosition());
        const Vec3 scale = middle->LocalScale();
        // With "middle" at scale 0.5 an ordinary boss gets 60. Boss 110400 gets 7.5 in scene 2003
        // and the fixed 250, 150, 150 in other scenes, whatever the scale of "middle".
        if (skelId == kRageBoss) {
            rage->SetLocalScale(SceneMainData::CurrentSceneNameInt() == kRageBossScene ? scale * 15.0f
                                                                                       : Vec3{250, 150, 150});
        } else {
            rage->SetLocalScale(scale * 120.0f);
        }
        UIDepth* depth = rage->Owner().AddComponent<UIDepth>();
        depth->isUI = false;
        depth->order = kRageDepthOrder;
    }
    // StopBossSkelRageState only hides the object, so a reused one has to be switched on again
    // before the effect is played.
    rage->Owner().SetActive(true);
    EffectMgr::PlayerBuffEffect(rage, kRageEffect, false);
}

void SkelLoad::StopBossSkelRageState(Transform* tran) {
    if (!Live(tran)) {
        return;
    }
    if (Transform* rage = tran->Find("newmiddle")) {
        rage->Owner().SetActive(false);
    }
}

void SkelLoad::LoadSkelEffect(SkeletonAnimation* anim, std::string_view path) {
    if (anim == nullptr || !anim->Alive()) {
        return;
    }
    const auto& table = TableMgr::Instance().skelEffectPaths;
    if (!table) {
        return;
    }
    auto entry = table->find(path);
    if (entry == table->end()) {
        return;
    }
    auto* utility = anim->Owner()->GetOrAddComponent<farsail::skeleton::SkeletonUtility>();
    // The bone objects have to exist before FindBoneObject can look them up below, so nothing is
    // loaded when spawning fails.
    if (utility->SpawnHierarchy(true, true, true) == nullptr) {
        return;
    }
    const std::vector<std::string> bones = entry->second;
    for (const std::string& bone : bones) {
        // Path "middle/140006" with bone "head" gives the prefab name "middle_140006_head". The
        // follower is looked up by the bone name unchanged, so a '/' in it is replaced for the
        // prefab only.
        const std::string name = farsail::text::ReplaceAll(std::string(path) + "_" + bone, "/", "_");
        AssetLoadOld::Instance().LoadPrefabAsset(
            std::string(kBoneEffectFolder) + name, name, "", [&](farsail::engine::Template* effect) {
                if (effect == nullptr) {
                    Log::Error("找不到:" + name);
                    // Leaves just this callback, so the remaining bones still get their effects.
                    return;
                }
                farsail::engine::SceneObject* follower = utility->FindBoneObject(bone);
                if (follower == nullptr) {
                    Log::Error("找不到:" + bone);
                    return;
                }
                effect->Instantiate(&follower->GetTransform());
            });
    }
}

// ================================================================ paths and asset loads

std::string SkelLoad::ModifyPath(std::string_view path) {
    // Removes the root by length, without checking that the path starts with it, so a full path is
    // required; min keeps substr in range for shorter input. "Res/Spine/middle/140006" leaves
    // "middle/140006", and the result is "Res/Spine/middle1/140006/140006" with clothes or
    // "Res/Spine/middle/140006/140006" without.
    const std::string rest(path.substr(std::min(path.size(), Config::SkelPath().size())));
    const std::string kind = Segment(rest, 0);
    const std::string id = Segment(rest, 1);
    if (Config::IsSkelUseClothes && GameVersionSpace::HotMgr::Instance().IsHaveSkel(kind + "1", id)) {
        return Config::SkelPath() + kind + "1/" + id + "/" + id;
    }
    return std::string(path) + "/" + GameTools::GetLastPathName(path);
}

void SkelLoad::LoadAsset(std::string_view path, std::string_view end,
                         const std::function<void(farsail::engine::Asset*)>& finish) {
    AssetLoadOld::Instance().LoadAsset(path, end, finish);
}

void SkelLoad::LoadSkelText(std::string_view path,
                            const std::function<void(farsail::engine::Asset*)>& finish) {
    // This loader and the ones below call ModifyPath themselves. Pass the figure's full path, not
    // a base name that ModifyPath already returned, or the id would be appended once more.
    LoadAsset(ModifyPath(path) + ".atlas", "", finish);
}

void SkelLoad::LoadSkelBytes(std::string_view path,
                             const std::function<void(farsail::engine::Asset*)>& finish) {
    LoadAsset(ModifyPath(path) + ".skel", "", finish);
}

void SkelLoad::LoadSkelMat(std::string_view path,
                           const std::function<void(farsail::engine::Asset*)>& finish) {
    LoadAsset(ModifyPath(path) + "_Material", "", finish);
}

void SkelLoad::LoadSkelSkeleData(std::string_view path,
                                 const std::function<void(SkeletonDataAsset*)>& finish) {
    AssetLoadOld::Instance().LoadSkele(ModifyPath(path) + std::string(kDataSuffix), finish);
}

void SkelLoad::LoadSkelImage(std::string_view path,
                             const std::function<void(farsail::engine::Texture2D*)>& callback) {
    AssetLoadOld::Instance().LoadTextureImage(ModifyPath(path), callback);
}

void SkelLoad::LoadSkelShadow() {
    // Each call makes a new atlas and appends it; earlier entries stay in the list.
    auto* atlas = farsail::engine::NewAsset<farsail::engine::AtlasAsset>("skelShadow");
    atlas->materials.emplace_back(
        farsail::engine::NewAsset<farsail::engine::Material>("skelShadow", "UI/Default"));
    skelAltasAssets.emplace_back(atlas);
}

int32_t SkelLoad::GetNewSkelId(int32_t id) {
    std::string digits = farsail::Format(id);
    // A minus sign is skipped so that the same digits are dropped for negative ids: -110400 gives
    // -1400. The length check counts digits without the sign, so -12 comes back unchanged.
    const size_t first = digits.starts_with('-') ? 1 : 0;
    if (digits.size() < first + 3) {
        return id;
    }
    // Keeps the first digit and removes the next two: "110400" becomes "1400". Zeros left in front
    // vanish in the parse, so 100055 gives 1055 but 1000 gives 10.
    digits.erase(first + 1, 2);
    farsail::ParseResult<int32_t> number = farsail::ParseInt32(digits);
    return number ? number.value : id;
}
