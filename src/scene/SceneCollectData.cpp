/*
 * Fills prepared collectable objects with a picture and a position, then reports an award when one
 * is clicked. Init walks trans, loads the itemName picture into each live node and places it by
 * the point with the same index. ClickItem hides the clicked node, schedules its return and passes
 * a drawn award count to OutClick.
 */
#include "scene/SceneCollectData.h"

#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "scene/SceneMainData.h"
#include "ui/Msg.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;

constexpr const char* kFolder = "Res/Prefab/Scene/caijiwu/";
constexpr const char* kDefault = "ef_sc_caijiwu";

// The lambda writes to a local by reference, so the result relies on the loader calling it before
// LoadBasePrefab returns.
farsail::engine::Template* LoadTemplate(const std::string& path) {
    farsail::engine::Template* found = nullptr;
    AssetLoadOld::Instance().LoadBasePrefab(path, [&found](farsail::engine::Template* t) { found = t; });
    return found;
}

}  // namespace

void SceneCollectData::Init(Click outClick) {
    OutClick = std::move(outClick);
    for (const auto& [index, node] : trans) {
        SceneObject* item = node.Get();
        if (item == nullptr) {
            continue;
        }
        LoadPrefab(itemName, item);
        auto at = posLsts.find(index);
        if (at != posLsts.end() && at->second) {
            // A stored point packs position and angle: x and z go to the local position, y becomes
            // the x rotation. A point of (12, 30, 1) gives position (12, 0, 1) and angles (30, 0,
            // 0).
            item->GetTransform().SetLocalPosition({at->second->x, 0, at->second->z});
            item->GetTransform().SetLocalEulerAngles({at->second->y, 0, 0});
        }
        if (SceneObject* plate = TranTool::ChildObject(item, "scale/fontscale/namebg")) {
            plate->SetActive(false);
        }
    }
}

void SceneCollectData::LoadPrefab(const std::string& name, SceneObject* item) {
    farsail::engine::Template* found = LoadTemplate(kFolder + (name.empty() ? std::string(kDefault) : name));
    // An empty name has already asked for the default, so only a named template gets this second
    // try.
    if (found == nullptr && !name.empty()) {
        found = LoadTemplate(farsail::Concat(kFolder, kDefault));
    }
    SceneObject* pic = TranTool::ChildObject(item, "scale/pic");
    if (found == nullptr || pic == nullptr) {
        return;
    }
    if (SceneObject* copy = found->Instantiate(&pic->GetTransform())) {
        copy->SetActive(true);
    }
}

void SceneCollectData::LoadSkel(SceneObject* item) {
    if (skelId == 0) {
        skelId = 140038;
    }
    if (SceneObject* spine = TranTool::ChildObject(item, "scale/spine")) {
        SkelLoad::LoadMeshSkel(&spine->GetTransform(), "middle/" + farsail::Format(skelId), 1,
                               BossState::none);
    }
}

void SceneCollectData::ClickItem(SceneObject* tran) {
    Log::Info("clickBuilding");
    if (SceneMainData::IsUseEditorTool) {
        Msg::Show("采集");
        return;
    }
    if (tran == nullptr) {
        return;
    }
    // The timer holds a Ref, not the raw pointer, because the object may be destroyed within the
    // 15 seconds.
    farsail::engine::Ref<SceneObject> picked = tran;
    tran->SetActive(false);
    MonoTool::Instance().Wait(15, [picked] {
        if (SceneObject* again = picked.Get()) {
            again->SetActive(true);
        }
    });
    std::int64_t count = awardMin;
    if (awardMin > awardMax) {
        Log::Warning("SceneCollectData: collectable " + farsail::Format(Id) + " has awardMin " +
                     farsail::Format(awardMin) + " above awardMax " + farsail::Format(awardMax) +
                     "; awardMin is reported");
    } else {
        // The upper bound is left out of the draw, hence the + 1: awardMin 2 and awardMax 4 give
        // 2, 3 or 4.
        count = farsail::engine::Engine::Get().Random().Range(awardMin, awardMax + 1);
    }
    if (OutClick) {
        OutClick(TranTool::ChildObject(tran, "scale/click"), tran->GetTransform().LocalPosition().x, Id,
                 awardItemId, count);
    }
}
