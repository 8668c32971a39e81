// ScenePortalData: the target from the tables, the binding of the view, the scene gate
// and the use of a portal.
#include "scene/ScenePortalData.h"

#include <algorithm>
#include <cmath>

#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneRecords.h"
#include "scene/TableInt.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

// Init hides this node whole when the target has no name, so an empty plate never hangs over a
// door.
constexpr const char* kPlate = "scale/fontscale/namebg";

// An integer cell of this portal's rows.
std::int32_t ReadInt(const std::string& text, const char* what, std::int32_t id) {
    // The label names the cell being read: id 12 with "use_need_lv" gives "portal 12's
    // use_need_lv".
    return farsail::scene::ReadTableInt(text, "portal " + farsail::Format(id) + "'s " + what);
}

// A null object or one without children gives null, so Init can chain look-ups through a view that
// lacks a part.
SceneObject* FirstChild(SceneObject* object) {
    if (object == nullptr || object->GetTransform().ChildCount() == 0) {
        return nullptr;
    }
    return &object->GetTransform().Child(0)->Owner();
}

// Compares the view handle within one floor's list, not the id. Empty list entries are skipped.
bool IsRegistered(std::int32_t floor, const farsail::engine::Ref<SceneObject>& tran) {
    auto list = SceneMainData::OnSceneTrans.find(floor);
    return list != SceneMainData::OnSceneTrans.end() &&
           std::any_of(
               list->second.begin(), list->second.end(),
               [&](const std::shared_ptr<SceneItemData>& item) { return item && item->Tran == tran; });
}

}  // namespace

// Each early return leaves the remaining fields as they were. A missing row changes nothing but
// Id, the values -1 and -2 set a fixed name and level without a target scene, and a missing event
// stops after funEvent has been stored.
void ScenePortalData::SetById(std::int32_t id) {
    Id = id;
    std::shared_ptr<Table::portal> row = TableCache::Instance().portalTable()->Get(id);
    if (!row) {
        return;
    }
    funEvent = ReadInt(row->gotoScene, "gotoScene", id);
    if (funEvent == -1) {
        gotoName = StringTool::ChangeTextStr(std::string_view("起点"));
        needRoleLv = 1;
        return;
    }
    if (funEvent == -2) {
        std::shared_ptr<Table::npc> npc = TableCache::Instance().npcTable()->Get(31);
        gotoName = npc ? npc->name() : std::string();
        needRoleLv = 1;
        return;
    }
    std::shared_ptr<Table::fun_event> event = TableCache::Instance().fun_eventTable()->Get(funEvent);
    if (!event) {
        Log::Error("找不到事件Id:" + farsail::Format(funEvent));
        return;
    }
    gotoSceneId = ReadInt(event->param(), "target scene", id);
    std::shared_ptr<Table::scene> scene = TableCache::Instance().sceneTable()->Get(gotoSceneId);
    // An unknown scene gives an empty name, which Init later takes as the sign to hide the plate.
    gotoName = scene ? scene->name() : std::string();
    needRoleLv = ReadInt(row->use_need_lv, "use_need_lv", id);
}

// Id, pos, rota and tran must be set beforehand, and the record must already be held by a shared
// pointer, or the click listener gets an empty weak pointer and does nothing. The floor is
// computed before the portal is shown, because registration files the view under floorIndex.
void ScenePortalData::Init(std::function<void(std::int32_t)> outClick, const std::string& protalName) {
    SetById(Id);
    ProtalName = protalName;
    floorIndex = SceneMainData::GetRealOnFloorIndex(rota->x, 0);
    OutClick = std::move(outClick);
    SceneObject* view = tran.Get();
    if (view != nullptr) {
        // The door is placed like everything else on the drum: pos gives the local position and
        // rota.x the turn about the x axis.
        view->GetTransform().SetLocalPosition(Vec3{pos->x, pos->y, pos->z});
        view->GetTransform().SetLocalEulerAngles(Vec3{rota->x, 0, 0});
    }
    needArrow = protalName == "scene";
    if (needArrow) {
        scaleTran = TranTool::ChildObject(view, "scale");
        // Every step of this chain may come back null. An icon without a child leaves skelEffect
        // empty, and ClickItem then skips the effect and its wait.
        SceneObject* icon = FirstChild(TranTool::ChildObject(view, "scale/pic"));
        skelEffect = FirstChild(icon);
        skelPic = TranTool::ChildObject(icon, "sceneicon");
    }
    if (gotoName.empty()) {
        if (SceneObject* plate = TranTool::ChildObject(view, kPlate)) {
            plate->SetActive(false);
        }
    } else if (SceneObject* text = TranTool::ChildObject(view, "scale/fontscale/namebg/name")) {
        TranTool::SetNameBgName(text->GetComponent<farsail::engine::TextMesh>(), gotoName, false, 0, 0);
    }
    // An indoor entrance gets no listener, since the player enters it by walking in.
    if (protalName != "Indoorscene") {
        if (SceneObject* click = TranTool::ChildObject(view, "scale/click")) {
            // The listener holds the record weakly, so a click on a view that outlives its record
            // has no effect.
            std::weak_ptr<ScenePortalData> self = weak_from_this();
            EventTriggerListener::Get3D(click)->onClick = [self](SceneObject* btn) {
                if (std::shared_ptr<ScenePortalData> portal = self.lock()) {
                    portal->ClickItem(btn);
                }
            };
        }
    }
    // With the editor tool on, a portal is shown even when its scene is still closed.
    if (SceneMainData::IsUseEditorTool || !GetIsLock()) {
        SetPortalTrue();
        if (SceneMainData::isGoToUnionWarIsland) {
            Show(false);  // the registrations stay
        }
    } else {
        Show(false);
    }
}

// Asked afresh on each call, so SetIsLock picks up a scene that has opened since Init.
bool ScenePortalData::GetIsLock() const {
    return !UnLockMgr::IsSceneOpen(farsail::Format(SceneMainData::GetProtalSceneId(Id)));
}

bool ScenePortalData::SetIsLock() {
    if (!GetIsLock()) {
        SetPortalTrue();
        return false;
    }
    Show(false);
    return true;
}

// The flag is stored even without a view, so isShowing records the last request rather than what
// is on screen.
void ScenePortalData::Show(bool show) {
    isShowing = show;
    if (SceneObject* view = tran.Get()) {
        view->SetActive(show);
    }
}

void ScenePortalData::SetPortalTrue() {
    Show(true);
    // An id already recorded is left alone. Showing the portal again therefore keeps the isbeginIn
    // found the first time instead of measuring from where the player stands now.
    if (ProtalName == "Indoorscene" && SceneMainData::NoClickPortalPos &&
        SceneMainData::NoClickPortalPos->find(Id) == SceneMainData::NoClickPortalPos->end()) {
        auto entrance = std::make_shared<NoClickPortalData>();
        entrance->pos = Vec2{pos->x, SceneMainData::ModifyRota(rota->x)};
        const Vec2 player = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos : Vec2{};
        // Distance over x and angle taken together, with a strict limit of 6. An entrance at (3,
        // 4) and a player at (0, 0) are 5 apart, so the flag is set; at exactly 6 it is not.
        // Without player data the origin stands in for the player.
        entrance->isbeginIn =
            std::hypot(player.x - entrance->pos.x, player.y - entrance->pos.y) < kBeginInDistance;
        entrance->FunEventId = funEvent;
        entrance->floor = floorIndex;
        entrance->tran = tran;
        // Hides just the "scale" child of this portal. The view itself stays active and the
        // entrance is still recorded below.
        if (Id == 86) {
            if (SceneObject* scale = TranTool::ChildObject(tran.Get(), "scale")) {
                scale->SetActive(false);
            }
        }
        SceneMainData::NoClickPortalPos->insert_or_assign(Id, entrance);
    }
    // Registered once: SetIsLock may show the portal again.
    if (ProtalName == "scene" && !IsRegistered(floorIndex, tran)) {
        SceneMainData::AddOneSceneTran(floorIndex, tran, false, farsail::Format(Id), 0);
    }
}

void ScenePortalData::ClickItem(SceneObject*) {
    Log::Info("clickProtal:" + farsail::Format(Id));
    // A portal on another floor of the drum ignores the click.
    if (SceneMainData::FloorIndex() != floorIndex) {
        return;
    }
    SceneObject* effect = skelEffect.Get();
    // Without an effect there is nothing to wait for, so the receiver runs at once and input is
    // never locked.
    if (effect == nullptr) {
        if (OutClick) {
            OutClick(funEvent);
        }
        return;
    }
    // Input is locked before the wait starts, so a second click cannot use the portal again while
    // the effect plays.
    EventTriggerListener::IsLock = true;
    effect->SetActive(true);
    if (SceneObject* icon = skelPic.Get()) {
        icon->SetActive(false);
    }
    std::weak_ptr<ScenePortalData> self = weak_from_this();
    // funEvent and OutClick are read when the 1.5 seconds are over, not at the click, so a change
    // made in between takes effect.
    MonoTool::Instance().Wait(kUseEffectTime, [self] {
        if (std::shared_ptr<ScenePortalData> portal = self.lock()) {
            if (portal->OutClick) {
                portal->OutClick(portal->funEvent);
            }
        }
        EventTriggerListener::IsLock = false;  // released even when the portal is gone
    });
}
