/*
 * Turns a stored building into a live scene object that can be clicked. Init is the entry point
 * and needs tran set beforehand: it reads the table row through SetById, labels and places the
 * view, requests the pictures and wires the click to ClickItem, which passes Id and funEvent on to
 * OutClick unless the building is locked. SetFindPosTrue reuses the same view as a marker by
 * overwriting pos and rota and placing it again. Child nodes are looked up by path, and a step
 * whose node is not found is skipped.
 */
#include "scene/SceneBuidingData.h"

#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/widgets/Motion.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

// A shown copy of the template under `parent`; false when the template is missing.
bool PutCopy(farsail::engine::Template* found, SceneObject* parent) {
    if (found == nullptr || parent == nullptr) {
        return false;
    }
    if (SceneObject* copy = found->Instantiate(&parent->GetTransform())) {
        copy->SetActive(true);
        return true;
    }
    return false;
}

void SetBox(SceneObject* click, Vec3 center, Vec3 size) {
    if (click == nullptr) {
        return;
    }
    // An existing collider is reused, so a second call replaces the earlier size instead of adding
    // another box.
    auto* box = click->GetOrAddComponent<farsail::engine::BoxCollider>();
    box->center = center;
    box->size = size;
}

}  // namespace

void SceneBuidingData::SetById(std::int32_t id) {
    Id = id;
    TableCache& cache = TableCache::Instance();
    auto row = cache.buildingTable()->Get(id);
    // Without a row only funEvent changes; the name, picture and other fields keep what they held
    // before. -1 differs from 0, the value that disables the click in Init.
    if (!row) {
        funEvent = -1;
        return;
    }
    isShowBuildName = row->showname == 1;
    funEvent = row->fun_event;
    buildName = row->name();
    buildPic = row->pic;
    if (funEvent != 0) {
        auto event = cache.fun_eventTable()->Get(funEvent);
        if (event) {
            // The event's parameter is read as a scene id. Text that does not parse leaves
            // gotoName as it was, while a number without a scene row empties it.
            if (farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(event->param())) {
                auto sceneRow = cache.sceneTable()->Get(scene.value);
                gotoName = sceneRow ? sceneRow->name() : std::string();
            }
        }
        farsail::ParseResult<std::int32_t> lv = farsail::ParseInt32(row->use_need_lv);
        needRoleLv = lv ? lv.value : 0;
    }
}

void SceneBuidingData::SetName(const std::string& strName) {
    SceneObject* node = tran.Get();
    if (strName.empty()) {
        if (SceneObject* plate = TranTool::ChildObject(node, "scale/fontscale/namebg")) {
            plate->SetActive(false);
        }
        return;
    }
    if (SceneObject* label = TranTool::ChildObject(node, "scale/fontscale/namebg/name")) {
        TranTool::SetNameBgName(label->GetComponent<farsail::engine::TextMesh>(), strName);
    }
}

void SceneBuidingData::Place() {
    if (SceneObject* node = tran.Get()) {
        node->GetTransform().SetLocalPosition({pos->x, pos->y, pos->z});
        node->GetTransform().SetLocalEulerAngles({rota->x, rota->y, rota->z});
    }
}

void SceneBuidingData::Init(std::function<void(std::int32_t, std::int32_t)> outClick) {
    SceneObject* node = tran.Get();
    if (node == nullptr) {
        Log::Error("SceneBuidingData.Init: building " + farsail::Format(Id) + " has no view");
        return;
    }
    node->SetName(farsail::Format(Id));
    if (Id == 40) {
        if (SceneObject* font = TranTool::ChildObject(node, "scale/fontscale")) {
            font->GetTransform().SetLocalPosition({0, 2.7f, 0.2f});
        }
    }
    // SetById has to come before SetName, since it loads buildName from the table; with no row the
    // stored buildName is used.
    SetById(Id);
    SetName(buildName);
    OutClick = std::move(outClick);
    // These buildings stay hidden and get neither placement nor click, though OutClick is already
    // stored. Outside the editor tool an Id of -10000 is hidden by this test, while -9999 is not.
    if (buildName == "任务地点" || (!SceneMainData::IsUseEditorTool && Id < -9999)) {
        node->SetActive(false);
        return;
    }
    scaleTran = TranTool::ChildObject(node, "scale");
    Place();
    if (!SceneMainData::IsUseEditorTool) {
        if (SceneObject* font = TranTool::ChildObject(node, "scale/fontscale")) {
            font->SetActive(isShowBuildName);
        }
    }
    SceneObject* click = TranTool::ChildObject(node, "scale/click");
    SetBox(click, {0, 0, -0.11f}, {1, 2.5f, 1});
    SceneObject* pic = TranTool::ChildObject(node, "scale/pic");
    if (Id == 8 || Id == 9) {
        AssetLoadOld::Instance().LoadBasePrefab(
            "Res/Prefab/Scene/pvpopen", [pic](farsail::engine::Template* found) { PutCopy(found, pic); });
        node->GetOrAddComponent<Flotage>();
        // Runs after the general SetBox call, so for Ids 8 and 9 this smaller box wins.
        SetBox(click, {-0.1f, -0.52f, 0}, {0.68f, 0.68f, 0.01f});
    }
    if (!buildPic.empty()) {
        AssetLoadOld::Instance().LoadBasePrefab(
            "Res/Prefab/Scene/" + buildPic, [pic](farsail::engine::Template* found) { PutCopy(found, pic); });
    }
    // On an island scene, unless the union war island flag is set, Ids of 0 and below lose their
    // click whatever their funEvent: Id 0 with funEvent -1 is disabled here, though -1 alone would
    // leave it clickable.
    const bool islandRule = SceneMainData::sceneType == tableMenu::scene_type::Island &&
                            !SceneMainData::isGoToUnionWarIsland && Id < 1;
    if (islandRule || funEvent == 0) {
        if (click != nullptr) {
            click->SetActive(false);
        }
        return;
    }
    if (click != nullptr) {
        EventTriggerListener::Get3D(click)->onClick = [this](SceneObject* btn) { ClickItem(btn); };
    }
}

void SceneBuidingData::ClickItem(SceneObject* btn) {
    (void)btn;
    Log::Info("clickBuilding" + farsail::Format(Id));
    if (Id > 101010) {
        if (SceneObject* node = tran.Get()) {
            node->SetActive(false);
        }
    }
    auto row = TableCache::Instance().buildingTable()->Get(Id);
    // An unlockId of 0 means no lock condition. A locked building shows its reason and does not
    // reach OutClick.
    if (row && row->unlockId != 0 && !UnLockMgr::IsUIOpenSystem(row->unlockId)) {
        Msg::Show(StringTool::LockDesc(row->unlockId, true));
        return;
    }
    if (OutClick) {
        OutClick(Id, funEvent);
    }
}

void SceneBuidingData::SetFindPosTrue(std::int32_t posId, Vec3 outpos, Vec3 outrota) {
    (void)posId;
    SceneObject* node = tran.Get();
    if (node != nullptr) {
        node->SetActive(true);
    }
    if (outpos.x == 0 && outrota.x == 0) {
        const auto& layout = SceneMainData::sceneData;
        const auto& floors = layout ? layout->floorDatas : nullptr;
        if (!floors || floors->empty()) {
            Log::Warning("SceneBuidingData.SetFindPosTrue: the layout has no floors; the given spot is kept");
        } else {
            farsail::engine::RandomSource& random = farsail::engine::Engine::Get().Random();
            // Integer ranges leave out the upper bound, so slot is 1 to 4 and floor is a valid
            // index: 0 to 2 for three floors. An empty list has no index to draw, which is why it
            // is handled above.
            const int slot = random.Range(1, 5);
            const int floor = random.Range(0, static_cast<int>(floors->size()));
            const Vec3 b = SceneMainData::GetBasePos(5, slot, floor, floors);
            outpos = {b.x, 0, 0};
            outrota = {b.y, 0, 0};
        }
    }
    // The new spot is written into pos and rota before Place, because Place reads only those two;
    // currentPos then reports it too.
    pos->set_vec(outpos);
    rota->set_vec(outrota);
    Place();
    SetName(StringTool::ChangeTextStr("可疑之地"));
    if (SceneObject* plate = TranTool::ChildObject(node, "scale/fontscale/namebg")) {
        plate->GetTransform().SetLocalPosition({0, 0.36f, 0});
    }
    SceneObject* pic = TranTool::ChildObject(node, "scale/pic");
    // The effect is added only while the picture node has no children, which keeps later calls
    // from stacking copies once one is there.
    if (pic != nullptr && pic->GetTransform().ChildCount() == 0) {
        AssetLoadOld::Instance().LoadPrefab("Scene/caijiwu/ef_sc_caijiwu",
                                            [pic](farsail::engine::Template* found) {
                                                if (found != nullptr) {
                                                    found->Instantiate(&pic->GetTransform());
                                                }
                                            });
    }
}
