// SceneMainData: the per-floor registry of scene objects, showing, hiding and fading
// whole floors, and the end of a route walk.
#include <algorithm>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/PathFinding.h"
#include "scene/SceneMainData.h"
#include "scene/SceneTypesAll.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;

// Gives null both for a null node and for one without a direct "scale" child, so callers need a
// single test before using the result.
SceneObject* ScaleChild(SceneObject* node) {
    if (!node) {
        return nullptr;
    }
    farsail::engine::Transform* scale = node->GetTransform().Find("scale");
    return scale ? &scale->Owner() : nullptr;
}

// Ids are compared as exact text, not as numbers: "40" is ignored, "040" is not.
bool IsIgnoredId(const std::string& serId) {
    static const char* const kIgnored[] = {"40", "42", "43", "44", "45", "46"};
    return std::any_of(std::begin(kIgnored), std::end(kIgnored), [&](const char* id) { return serId == id; });
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Files one object under up to three structures: the floor's item list, the floor's list of scale
// nodes and the map from id to item. They treat repeats differently: the item list accepts the
// same SerId again, the scale list holds a node once, and the id map keeps the item that came
// first.
void SceneMainData::AddOneSceneTran(std::int32_t floor, const Node& tran, bool isOtherPlayer,
                                    const std::string& SerId, std::int32_t Type) {
    // Only whole-number ids can be dropped here: the ignored ones in any scene, and all of them in
    // a Level scene. An id such as "npc_3" passes in both cases. The test stands before the player
    // branch, so it covers other players too.
    if (StringTool::IsInt(SerId) && (IsIgnoredId(SerId) || sceneType == tableMenu::scene_type::Level)) {
        return;
    }
    SceneObject* scale = ScaleChild(tran.Get());
    // Other players belong to no floor list, so they leave before the floor check. Only their
    // scale node is kept, and the first one stored for an id stays.
    if (isOtherPlayer) {
        if (scale && otherScalePlayers.find(SerId) == otherScalePlayers.end()) {
            otherScalePlayers.insert_or_assign(SerId, Node(scale));
        }
        return;
    }
    if (!CheckFloor(floor, "AddOneSceneTran")) {
        return;
    }
    auto item = std::make_shared<SceneItemData>();
    item->serId = SerId;
    item->Type = Type;
    item->Tran = tran;
    item->isCanShowByStory = true;
    OnSceneTrans[floor].push_back(item);
    if (scale) {
        std::vector<Node>& scales = OnSceneScaleTrans[floor];
        const Node scaleRef(scale);
        if (std::find(scales.begin(), scales.end(), scaleRef) == scales.end()) {
            scales.push_back(scaleRef);
        }
    }
    if (OnSceneTransHaveKey.find(SerId) == OnSceneTransHaveKey.end()) {
        OnSceneTransHaveKey.insert_or_assign(SerId, item);
    }
}

// Undoes AddOneSceneTran for one id. The item is found by SerId but the scale node through tran,
// so both arguments must describe the same object.
void SceneMainData::RemoveOneSceneNpc(std::int32_t floor, const Node& tran, const std::string& SerId,
                                      std::int32_t) {
    if (!CheckFloor(floor, "RemoveOneSceneNpc")) {
        return;
    }
    std::vector<std::shared_ptr<SceneItemData>>& items = OnSceneTrans[floor];
    // The search runs from the back, so of several entries with this id the one added last goes.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it && (*it)->serId == SerId) {
            // A reverse iterator's base() points one element further on, hence the std::next. With
            // a match at index 1 of three items, it.base() is index 2 and std::next(it).base() is
            // index 1. The loop must end here, as erase invalidates the iterators it uses.
            items.erase(std::next(it).base());
            break;
        }
    }
    if (SceneObject* scale = ScaleChild(tran.Get())) {
        std::vector<Node>& scales = OnSceneScaleTrans[floor];
        scales.erase(std::remove(scales.begin(), scales.end(), Node(scale)), scales.end());
    }
    OnSceneTransHaveKey.erase(SerId);
}

void SceneMainData::AddSceneBuilding(std::int32_t floor, const Node& tran) {
    if (!CheckFloor(floor, "AddSceneBuilding")) {
        return;
    }
    OnBuildFloorTrans[floor].push_back(tran);
}

void SceneMainData::AddUIFloorActiveTran(std::int32_t floor, const Node& tran) {
    if (!CheckFloor(floor, "AddUIFloorActiveTran")) {
        return;
    }
    OnUIFloorTrans[floor].push_back(tran);
    if (SceneObject* node = tran.Get()) {
        // The node gets its visibility on registration, so one added for another floor does not
        // stay on screen until the next SetUIAllActive.
        node->SetActive(floor == FloorIndex());
    }
}

void SceneMainData::SetUIAllActive() {
    const std::int32_t f = FloorIndex();
    for (auto& [floor, nodes] : OnUIFloorTrans) {
        for (const Node& node : nodes) {
            if (SceneObject* object = node.Get()) {
                object->SetActive(floor == f);
            }
        }
    }
}

// Here active is only a request: each item still passes through GetSceneActive, which can keep it
// hidden. During a scene story the call changes nothing.
void SceneMainData::SetFloorActive(std::int32_t index, bool active) {
    if (isInSceneStory || !CheckFloor(index, "SetFloorActive")) {
        return;
    }
    for (auto* registry : {&OnSceneTrans, &OnVotexTrans}) {
        auto found = registry->find(index);
        if (found == registry->end()) {
            // A floor missing from one registry must not end the loop, since the other may still
            // hold items for it.
            continue;
        }
        for (const std::shared_ptr<SceneItemData>& item : found.value()) {
            if (item) {
                SetSceneActive(*item, active);
            }
        }
    }
}

// The answer comes from the rules alone, so it is returned even when the node no longer exists and
// nothing could be switched.
bool SceneMainData::SetSceneActive(const SceneItemData& Item, bool active) {
    const bool shown = GetSceneActive(Item.Type, Item.serId, active, Item.isCanShowByStory);
    if (SceneObject* node = Item.Tran.Get()) {
        node->SetActive(shown);
    }
    return shown;
}

// Decides in a fixed order: the editor tool shows everything, then the story flag or an inactive
// floor hides, and only then do the type switches and hide lists count. Types other than 1 and 2
// have no switch of their own and are shown.
bool SceneMainData::GetSceneActive(std::int32_t type, const std::string& serId, bool active,
                                   bool isCanShowByStory) {
    if (isEditorTool) {
        return true;
    }
    if (!isCanShowByStory || !active) {
        return false;
    }
    // Between Clear and the next Init the hide lists are missing: nothing is hidden by them.
    auto hidden = [&](std::int32_t kind) {
        if (!HideSomeOne) {
            return false;
        }
        auto found = HideSomeOne->find(kind);
        return found != HideSomeOne->end() && Contains(found->second, serId);
    };
    // Hide lists are kept per type. With "7" listed under 2, a type 2 item "7" is hidden while a
    // type 1 item "7" still follows ShowPeople.
    if (type == 1) {
        return ShowPeople && !hidden(1);
    }
    if (type == 2) {
        return ShowMonster && !hidden(2);
    }
    return true;
}

void SceneMainData::AddAlphaTran(std::int32_t floor, const Node& fontItem, const Node& scaleItem,
                                 const Node& item) {
    if (!CheckFloor(floor, "AddAlphaTran")) {
        return;
    }
    // Repeats are not filtered out: a material reached through both the font and the scale node is
    // stored twice and later just receives the same tint twice.
    std::vector<farsail::engine::Material*> materials;
    if (SceneObject* font = fontItem.Get()) {
        for (farsail::engine::MeshRenderer* r :
             font->GetComponentsInChildren<farsail::engine::MeshRenderer>(true)) {
            if (farsail::engine::Material* m = r->GetMaterial()) {
                materials.push_back(m);
            }
        }
    }
    std::vector<farsail::skeleton::SkeletonAnimation*> skeletons;
    if (SceneObject* scale = scaleItem.Get()) {
        for (farsail::engine::Renderer* r : scale->GetComponentsInChildren<farsail::engine::Renderer>(true)) {
            if (farsail::engine::Material* m = r->GetMaterial()) {
                materials.push_back(m);
            }
        }
        skeletons = scale->GetComponentsInChildren<farsail::skeleton::SkeletonAnimation>(true);
    }
    // Objects registered for a floor other than the current one start fully faded, with tint and
    // skeleton alpha 0, until ChangeAlpha raises that floor.
    const bool otherFloor = floor != FloorIndex();
    std::vector<farsail::engine::Ref<farsail::engine::Material>>& floorMats = FloorMats[floor];
    for (farsail::engine::Material* m : materials) {
        floorMats.emplace_back(m);
        // The per-object list is kept in addition to the floor list, and only when an item was
        // given to serve as its key.
        if (item) {
            TranFloorMats[item].emplace_back(m);
        }
        if (otherFloor) {
            m->SetFloat("_Tint", 0);
        }
    }
    std::vector<farsail::engine::Ref<farsail::skeleton::SkeletonAnimation>>& floorSkes = FloorSkes[floor];
    for (farsail::skeleton::SkeletonAnimation* s : skeletons) {
        floorSkes.emplace_back(s);
        if (item) {
            TranFloorSkes[item].emplace_back(s);
        }
        if (otherFloor && s->GetSkeleton()) {
            s->GetSkeleton()->color = farsail::engine::Color{1, 1, 1, 0};
        }
    }
}

void SceneMainData::ChangeAlpha(std::int32_t floor, float alpha) {
    if (floor == -1) {
        return;
    }
    auto mats = FloorMats.find(floor);
    // A floor without registered materials ends here, before its skeletons are looked at.
    if (mats == FloorMats.end() || mats->second.empty()) {
        return;
    }
    if (!CheckFloor(floor, "ChangeAlpha")) {
        return;
    }
    // Out-of-range fades are cut to the limits: 1.4 becomes 1 and -0.2 becomes 0. Materials and
    // skeletons then share the same value.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (const auto& m : mats->second) {
        if (farsail::engine::Material* material = m.Get()) {
            material->SetFloat("_Tint", alpha);
        }
    }
    auto skes = FloorSkes.find(floor);
    if (skes == FloorSkes.end()) {
        return;
    }
    for (const auto& s : skes->second) {
        farsail::skeleton::SkeletonAnimation* skeleton = s.Get();
        if (skeleton && skeleton->GetSkeleton()) {
            // The whole colour is replaced by white with this alpha, so a tint set on the skeleton
            // elsewhere does not survive a fade.
            skeleton->GetSkeleton()->color = farsail::engine::Color{1, 1, 1, alpha};
        }
    }
}

void SceneMainData::RemoveFollowTran(const Node& tran) {
    const std::int32_t count = floorDatas ? static_cast<std::int32_t>(floorDatas->size()) : 0;
    for (std::int32_t k = 0; k < count; ++k) {
        auto found = OnSceneTrans.find(k);
        if (found == OnSceneTrans.end()) {
            continue;
        }
        std::vector<std::shared_ptr<SceneItemData>>& items = found.value();
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (*it && (*it)->Tran == tran) {
                // Only the first match is removed, and the function returns from here because the
                // erase has invalidated the iterators.
                items.erase(it);
                if (SceneObject* node = tran.Get()) {
                    // Once out of the list the node is no longer switched by SetFloorActive
                    // through this entry, so it is left visible.
                    node->SetActive(true);
                }
                return;
            }
        }
    }
    if (auto* mats = TranFloorMats.Find(tran)) {
        for (auto& m : *mats) {
            m = nullptr;
        }
    }
    if (auto* skes = TranFloorSkes.Find(tran)) {
        for (auto& s : *skes) {
            s = nullptr;
        }
    }
}

void SceneMainData::SetGoToSceneAndCheckHero(const Node& gotoScene, const Node& checkHero) {
    for (const Node& node : {gotoScene, checkHero}) {
        if (SceneObject* object = node.Get()) {
            object->SetActive(false);
        }
    }
}

farsail::engine::ui::EventSystem* SceneMainData::eventSystem() {
    // A found event system is cached. As long as none is found each call searches again, and
    // callers must be ready for null.
    if (_eventSystem == nullptr) {
        farsail::engine::Engine* engine = farsail::engine::Engine::Current();
        SceneObject* carrier = engine ? engine->FindActive("EventSystem") : nullptr;
        if (carrier) {
            _eventSystem = carrier->GetComponent<farsail::engine::ui::EventSystem>();
        }
    }
    return _eventSystem.Get();
}

void SceneMainData::StopFinding() {
    if (isFinding) {
        StopFindingBase();
    }
}

void SceneMainData::StopFindingBase() {
    // The input lock is released whatever the callbacks below do.
    struct ReleaseLock {
        ~ReleaseLock() { EventTriggerListener::IsLock = false; }
    } releaseLock;
    // This callback runs first, while the flags and finding data still describe the walk being
    // stopped.
    if (FindStopEvent) {
        FindStopEvent();
    }
    FindingProtalData = nullptr;
    SceneNpcData::StopLookAt();
    isPicking = false;
    IsFindScene = false;
    // Cleared before StopFindCallBack runs, so a callback that calls StopFinding falls through its
    // guard instead of entering this function again.
    isFinding = false;
    moveDirX = MoveDirX::idle;
    if (!OurPlayerMoveCo.Empty()) {
        if (PathFinding* finder = PathFinding::Find()) {
            finder->StopRoutine(OurPlayerMoveCo);
        }
    }
    if (StopFindCallBack) {
        StopFindCallBack();
    }
    if (OurItemPos && !OurItemPos->MoveToNear.Empty()) {
        TimeTool::Stop(OurItemPos->MoveToNear);
        // Emptying the handle makes the next stop skip a timer that has already been stopped.
        OurItemPos->MoveToNear = {};
    }
    // A fresh object replaces the old one rather than being reset in place, so anyone still
    // holding the old pointer keeps the data unchanged.
    sceneFindData = std::make_shared<SceneFindingData>();
    if (PathFinding* finder = PathFinding::Find()) {
        finder->PlayerFindingOverEvent = nullptr;
    }
    // Dropped without being called: a walk stopped here does not report through it.
    FindingCallBack = nullptr;
}
