/*
 * Keeps the server-placed objects of the current scene, fighters and buildings alike, in a
 * registry by key and builds a view for each. Init starts a routine that feeds the records of the
 * sea list to AddOne one by one; AddOne filters a record, registers it, clones a template and
 * hands over to SetData, at once for a fighter and after the prefab has loaded for a building.
 * SetData has the record dress its view and then ties it to the floor, the fading and the scene
 * movement. SetUpTrf must have supplied the building template before buildings can be added.
 * RemoveOne undoes an entry, and Reset swaps the whole set for a new list.
 */
#include "scene/SceneSer.h"

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/ExploreData.h"
#include "features/world/SceneFeast.h"
#include "features/world/UnionData.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "scene/AllScenePathFind.h"
#include "scene/EnemyMove.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/ScenePoint.h"
#include "scene/SceneRecords.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/ColorTool.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;

// Used to pick the template under a parent node; null when the parent is missing or has no
// children.
SceneObject* FirstChild(SceneObject* node) {
    if (node == nullptr || node->GetTransform().ChildCount() == 0) {
        return nullptr;
    }
    return &node->GetTransform().Child(0)->Owner();
}

// The template must not be null, since it is dereferenced. A null parent is allowed and leaves the
// copy without one.
SceneObject* Clone(SceneObject* templ, SceneObject* parent) {
    return farsail::engine::Engine::Get().Clone(*templ,
                                                parent != nullptr ? &parent->GetTransform() : nullptr);
}

// May be null for an unknown type, so callers test the row before reading it.
std::shared_ptr<Table::explore_scene_npc_type> TypeRow(std::int32_t type) {
    return TableCache::Instance().explore_scene_npc_typeTable()->Get(type);
}

// Types that SceneMove does not turn. They are registered in a separate list and have their click
// box tilted instead.
bool LiesFlat(std::int32_t type) {
    return SceneMove::isUnNeedRota(type);
}

bool IsCave(std::int32_t type) {
    return type == 13 || type == 14 || type == 22;
}

// A battle id names a battle only when it is whole-number text: a lone sign is not one.
bool IsBattleIdText(const std::string& text) {
    return StringTool::IsInt(text) && farsail::ParseInt32(text).has_value();
}

// A script failure is logged and goes no further, so the C++ side of a removal still completes.
void CallScript(const std::string& function) {
    farsail::Result<void> status = Launch::CallHotFixFun(function, "MainCallFix", {});
    if (!status.ok()) {
        Log::Error("MainCallFix." + function + ": " + status.error());
    }
}

}  // namespace

// ------------------------------------------------------------------ record

SerNpcData::SerNpcData(std::shared_ptr<TreeData::MLstone> one, bool battle)
    : isBattleNpc(battle), serData(std::move(one)) {
    // A record without server data stays an empty shell, and SetItem returns early for it.
    if (!serData) {
        return;
    }
    // The level and the system id come from the tables once, here. If either row is missing, the
    // matching field keeps its default.
    if (auto row = TableMgr::Instance().GetNewEPTable(serData->NpcId())) {
        lv = row->Lv;
        if (auto type = TypeRow(row->explore_scene_npc_type)) {
            systemId = type->explore_type;
        }
    }
}

// Dresses a freshly cloned view and makes it clickable. The item node must be set first, and the
// record must be held by a shared pointer for the click listeners to reach it. A battleId of 0
// means the id is taken from the table row.
void SerNpcData::SetItem(std::int32_t buildType, bool canClick, std::int32_t battleId) {
    SceneObject* view = item.Get();
    if (view == nullptr || !serData) {
        return;
    }
    // -1 marks a floor not worked out yet; a floor that is already set is kept. This has to come
    // before the registration below, which files the view under it.
    if (Floor == -1) {
        Floor = SceneMainData::GetRealOnFloorIndex(serData->Y(), 0);
    }
    // Flat objects go into their own list, OnVotexTrans, with the same kind of entry: type 2, the
    // server key and the view.
    if (LiesFlat(buildType)) {
        TranTool::SetTranLayer(&view->GetTransform(), 0);
        auto entry = std::make_shared<SceneItemData>();
        entry->serId = serData->Key();
        entry->Type = 2;
        entry->Tran = item;
        entry->isCanShowByStory = true;
        SceneMainData::OnVotexTrans[Floor].push_back(entry);
    } else {
        SceneMainData::AddOneSceneTran(Floor, item, false, serData->Key(), 2);
    }
    // X runs along the drum and Y is the angle around it, so Y goes into the rotation and not into
    // the position.
    view->GetTransform().SetLocalPosition({serData->X(), 0, 0});
    view->GetTransform().SetLocalEulerAngles({serData->Y(), 0, 0});
    currentPos = {serData->X(), serData->Y()};
    view->SetName(farsail::Format(serData->NpcId()));
    view->SetActive(true);
    scaleTran = Node(TranTool::ChildObject(view, "scale"));
    SetClickBox(buildType);

    auto row = TableMgr::Instance().GetNewEPTable(serData->NpcId());
    // A fighter gets its click listener whatever canClick says; the flag matters for buildings
    // alone.
    if (isBattleNpc) {
        SceneObject* spine = TranTool::ChildObject(view, "scale/spine");
        skel = Node(spine);
        // A battleId other than 0 overrides the row. With battleId 0 and no row the text is empty,
        // so no skeleton is loaded, but the click is still wired with that text.
        std::string battleText =
            battleId != 0 ? farsail::Format(battleId) : (row ? row->npcIds : std::string());
        farsail::ParseResult<std::int32_t> battle = farsail::ParseInt32(battleText);
        if (spine != nullptr && battle.has_value()) {
            SkelLoad::LoadMeshSkel(&spine->GetTransform(),
                                   "middle/" + farsail::Format(TableMgr::GetOutBattleSkelID(*battle, true)),
                                   1, BossState::none);
        }
        if (SceneObject* click = TranTool::ChildObject(view, "scale/click")) {
            // The listener holds the record weakly and the table row strongly: a click after the
            // record is gone does nothing, and while the record lives the row is still there to
            // read.
            std::weak_ptr<SerNpcData> weak = weak_from_this();
            const std::string text = battleText;
            EventTriggerListener::Get3D(click)->onClick = [weak, row, buildType, text](SceneObject*) {
                if (auto self = weak.lock()) {
                    self->ClickBattle(row, buildType, text);
                }
            };
        }
    } else if (canClick) {
        if (SceneObject* click = TranTool::ChildObject(view, "scale/click")) {
            std::weak_ptr<SerNpcData> weak = weak_from_this();
            EventTriggerListener::Get3D(click)->onClick = [weak, row, buildType](SceneObject*) {
                if (auto self = weak.lock()) {
                    self->ClickBuilding(row, buildType);
                }
            };
        }
    }
    // The name must be stored before SetNamePlate, which reads buildName.
    buildName = row ? row->name() : std::string();
    SetNamePlate(buildType, row);
    AddWalker(buildType);
}

// Fighters and the building types 4 to 6 wander around their spot; everything else stands still.
// It runs after the skeleton and currentPos are set, since both are handed to EnemyMove.
void SerNpcData::AddWalker(std::int32_t buildType) {
    SceneObject* view = item.Get();
    const bool ship = buildType >= 4 && buildType <= 6;
    if (view == nullptr || (!isBattleNpc && !ship)) {
        return;
    }
    const bool sea = SceneMainData::sceneType == tableMenu::scene_type::Sea;
    // A building has no skeleton of its own in skel, so the first child of its picture node is
    // used.
    Node walkSkel = isBattleNpc ? skel : Node(FirstChild(TranTool::ChildObject(view, "scale/pic")));
    // At sea the range is 8 instead of 4, and the factor passed below is 1 instead of 0.5.
    const farsail::engine::Vec2 range = sea ? farsail::engine::Vec2{8, 0} : farsail::engine::Vec2{4, 0};
    view->GetOrAddComponent<EnemyMove>()->Init(range, currentPos, walkSkel, sea ? 1.0f : 0.5f, "walk", false);
}

// Here "fontscale" sits beside "scale" in the view, not below it. Types 17 to 20 show no plate at
// all.
void SerNpcData::SetNamePlate(std::int32_t buildType, const std::shared_ptr<Table::explore_pirate>& row) {
    SceneObject* view = item.Get();
    SceneObject* font = TranTool::ChildObject(view, "fontscale");
    if (buildType >= 17 && buildType <= 20) {
        if (font != nullptr) {
            font->SetActive(false);
        }
        return;
    }
    if (font == nullptr) {
        return;
    }
    // Cave types carry their plate at a fixed offset of their own; other types keep the template's
    // place.
    if (IsCave(buildType)) {
        font->GetTransform().SetLocalPosition({0, -2.5f, -60.5f});
    }
    font->SetActive(true);
    std::string lvText = farsail::Format(row ? row->Lv : 0);
    std::string nameText = buildName;
    auto type = TypeRow(buildType);
    const std::int32_t fight = type ? type->npc_fight_type : 0;
    // Tested before the colouring below, which may change the text so that it no longer equals
    // "0".
    const bool zero = lvText == "0";
    if (fight == 3) {
        lvText = ColorTool::ChangeRed(lvText);
        nameText = ColorTool::ChangeRed(nameText);
    } else if (fight == 2) {
        lvText = ColorTool::ChangeYellow(lvText);
        nameText = ColorTool::ChangeYellow(nameText);
    }
    if (SceneObject* lvNode = TranTool::ChildObject(view, "fontscale/namebg/lv")) {
        if (auto* mesh = lvNode->GetComponent<farsail::engine::TextMesh>()) {
            // Level 0, which is also what a missing row gives, shows as a plain "!" without
            // colour.
            mesh->text = zero ? std::string("!") : lvText;
        }
    }
    if (SceneObject* nameNode = TranTool::ChildObject(view, "fontscale/namebg/name")) {
        TranTool::SetNameBgName(nameNode->GetComponent<farsail::engine::TextMesh>(), nameText, false, 0, 0);
    }
}

// The three vectors of a type are the tilt and offset for flat objects, the centre of the box and
// its size. An entry with fewer than three is treated as missing.
void SerNpcData::SetClickBox(std::int32_t buildType) {
    SceneObject* click = TranTool::ChildObject(item.Get(), "scale/click");
    if (click == nullptr) {
        return;
    }
    const auto& boxes = TableMgr::Instance().SceneClickBoxes;
    const std::vector<farsail::engine::Vec3>* vectors = nullptr;
    if (boxes) {
        if (auto it = boxes->find(buildType); it != boxes->end() && it->second.size() >= 3) {
            vectors = &it->second;
        }
    }
    const farsail::engine::Vec3 first = vectors ? (*vectors)[0] : farsail::engine::Vec3{};
    // A flat object takes its tilt from the x of the first vector and its offset from the y; with
    // no entry both are 0. Other objects have the click node moved to the origin.
    if (LiesFlat(buildType)) {
        click->GetTransform().SetLocalPosition({0, first.y, 0});
        click->GetTransform().SetLocalEulerAngles({first.x, 0, 0});
    } else {
        click->GetTransform().SetLocalPosition({0, 0, 0});
    }
    // Without an entry the collider is left as the template has it.
    if (vectors == nullptr) {
        return;
    }
    auto* box = click->GetComponent<farsail::engine::BoxCollider>();
    if (box == nullptr) {
        box = click->AddComponent<farsail::engine::BoxCollider>();
    }
    box->center = (*vectors)[1];
    box->size = (*vectors)[2];
}

// Shows or hides by floor, while SetFloorTrue below can only show.
void SerNpcData::SetActiveByChangeFloor() {
    if (SceneObject* view = item.Get()) {
        view->SetActive(Floor == SceneMainData::FloorIndex());
    }
}

void SerNpcData::SetFloorTrue() {
    if (SceneObject* view = item.Get(); view != nullptr && Floor == SceneMainData::FloorIndex()) {
        view->SetActive(true);
    }
}

// ------------------------------------------------------------------ registry

void SceneSer::Init(const Node&, const Node& serNpcParent, std::int32_t sceneId) {
    // Sets SliderWaitTime and starts loading the slider before any record is added.
    SetSliderParent();
    SceneMainData::SceneId = sceneId;
    // The scene id is mirrored into the data tree as text, when the tree has a scene node.
    if (TreeData::Scene* scene = farsail::treewalk::Scene(AllValueData::Instance().rootData.get())) {
        scene->SceneId(farsail::Format(sceneId));
    }
    SerNpcParent = serNpcParent;
    // The first child of the parent serves as the template for fighters; without it AddOne gives
    // up on them.
    npcOne = Node(FirstChild(serNpcParent.Get()));
    CheckInBackByBattlePirata();
    CheckInBackByEptNewMain();
    CheckInBackByLadderMian();
    CheckInBackByUnionPkMain();
    CheckInBackByUnionWarMian();
    // The counter is shared so that it survives between the steps of the routine.
    auto index = std::make_shared<std::size_t>(0);
    AddSerIE = MonoTool::Instance().StartRoutine(
        [this, index]() {
            // The list is looked up again on each step instead of being held, so a replaced or
            // emptied list is noticed. Returning false ends the routine, which happens when the
            // list is missing or the counter has reached its end.
            TreeData::Sea* sea = farsail::treewalk::Sea(AllValueData::Instance().rootData.get());
            if (sea == nullptr || !sea->MLst() || *index >= sea->MLst()->size()) {
                return false;
            }
            AddOne((*sea->MLst())[*index], {});
            ++*index;
            return true;
        },
        {});
    ScenePoint::Instance().AddSmallMaster();
    SceneFeast::Instance().Init();
}

// Empties the registry without going through RemoveOne, so no script is called and no view is
// destroyed here. The first child of each parent becomes the template for its kind.
void SceneSer::SetUpTrf(const Node& serNpcParent, const Node& buildParent) {
    SerInSceneDatas.clear();
    SerNpcParent = serNpcParent;
    npcOne = Node(FirstChild(serNpcParent.Get()));
    BuildParent = buildParent;
    buildOne = Node(FirstChild(buildParent.Get()));
}

void SceneSer::SetSliderParent() {
    if (auto row = TableCache::Instance().explore_systemTable()->Get(1)) {
        SliderWaitTime = row->CaveBoxGetTime;
    }
    SceneObject* root = UIManager::Root.Get();
    if (root == nullptr) {
        return;
    }
    SceneObject* holder = farsail::engine::Engine::Get().CreateObject("SliderParent", &root->GetTransform());
    holder->GetTransform().SetLocalScale({1, 1, 1});
    if (auto* rect = holder->AddComponent<farsail::engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }
    holder->GetTransform().SetAsFirstSibling();
    SliderParent = Node(holder);
    AssetLoadOld::Instance().LoadBasePrefab(
        "Res/Prefab/Scene/sceneslider", [this](farsail::engine::Template* t) {
            // The prefab may arrive after the holder is gone, so the parent is read again here and
            // not captured.
            SceneObject* parent = SliderParent.Get();
            if (t == nullptr || parent == nullptr) {
                return;
            }
            SceneObject* one = t->Instantiate(&parent->GetTransform());
            if (one == nullptr) {
                return;
            }
            if (SceneObject* text = TranTool::ChildObject(one, "text")) {
                if (auto* label = text->GetComponent<farsail::engine::ui::Text>()) {
                    label->SetText(StringTool::ChangeTextStr("打开中..."));
                }
            }
            // Kept inactive because it is a template, like npcOne and buildOne.
            one->SetActive(false);
            one->GetTransform().SetLocalPosition({0, 35, 0});
            SliderOne = Node(one);
        });
}

// A record counts as a fighter when its row's npcIds is a whole number; a missing row counts as a
// building.
bool SceneSer::IsBattleNpc(const Record& one) const {
    auto row = one ? TableMgr::Instance().GetNewEPTable(one->NpcId()) : nullptr;
    if (!row) {
        Log::Error("找不到npcId:" + farsail::Format(one ? one->NpcId() : 0));
        return false;
    }
    return IsBattleIdText(row->npcIds);
}

// The callback runs once the view is dressed. It is not called when the record is refused or its
// picture fails to load.
void SceneSer::AddOne(const Record& one, Action callback) {
    if (!one) {
        return;
    }
    auto row = TableMgr::Instance().GetNewEPTable(one->NpcId());
    if (!row) {
        return;  // the look-up logged the id
    }
    const std::int32_t type = row->explore_scene_npc_type;
    auto typeRow = TypeRow(type);
    if (!typeRow) {
        Log::Error("找不到探险Id:" + farsail::Format(type));
        return;
    }
    const std::int32_t lock = TextTool::GetMonsterTypeLock(SceneMainData::SceneId, type);
    // Nothing is added below the level the type needs in this scene, in the editor tool or during
    // a battle.
    if (SceneMainData::OurRoleLv < lock || SceneMainData::isEditorTool ||
        SceneMainData::CurrentSceneName() == "Battle") {
        return;
    }
    // The first record under a key wins. Since a building is registered before its prefab has
    // loaded, this also stops a second copy while the load is running.
    if (SerInSceneDatas.contains(one->Key())) {
        return;
    }
    const bool battle = IsBattleNpc(one);
    auto data = std::make_shared<SerNpcData>(one, battle);
    data->typeId = type;
    // Registered before the view exists, so each failure below has to free the key again.
    SerInSceneDatas[one->Key()] = data;
    const std::string key = one->Key();
    if (battle) {
        SceneObject* templ = npcOne.Get();
        SceneObject* parent = SerNpcParent.Get();
        if (templ == nullptr || parent == nullptr) {
            // Frees the key so that the record can be added later, once the template is there.
            SerInSceneDatas.erase(key);
            return;
        }
        data->item = Node(Clone(templ, parent));
        SetData(one, data, false, true, 0);
        if (callback) {
            callback();
        }
        return;
    }
    SceneObject* templ = buildOne.Get();
    if (templ == nullptr) {
        SerInSceneDatas.erase(key);
        return;
    }
    data->item = Node(Clone(templ, BuildParent.Get()));
    const std::string prefab = typeRow->prefabname;
    // Held weakly, so that removing the record during the load lets it go and the late callback
    // finds nothing to fill.
    std::weak_ptr<SerNpcData> weak = data;
    AssetLoadOld::Instance().LoadBasePrefab(
        "Res/Prefab/Scene/" + prefab, [this, weak, key, prefab, one, callback](farsail::engine::Template* t) {
            auto held = weak.lock();
            if (!held || held->item.Get() == nullptr) {
                return;
            }
            SceneObject* pic = TranTool::ChildObject(held->item.Get(), "scale/pic");
            if (t == nullptr || pic == nullptr) {
                Log::Error(prefab + "存在未开发的图片");
                // No picture: the view stays without click, and the key is free again.
                if (auto it = SerInSceneDatas.find(key); it != SerInSceneDatas.end() && it->second == held) {
                    SerInSceneDatas.erase(key);
                }
                return;
            }
            if (SceneObject* copy = t->Instantiate(&pic->GetTransform())) {
                copy->SetActive(true);
            }
            SetData(one, held, false, true, 0);
            if (callback) {
                callback();
            }
        });
}

// The order matters. SetItem works out the floor and scaleTran that the later calls use, and it
// switches the view on, so the check against the current floor has to follow it. The record and
// the first flag are not used.
void SceneSer::SetData(const Record&, const std::shared_ptr<SerNpcData>& data, bool, bool canClick,
                       std::int32_t battleId) {
    data->sceneId = farsail::Format(SceneMainData::SceneId);
    ScenePoint::Instance().AddOneOnPoint(data);
    data->SetItem(data->typeId, canClick, battleId);
    SceneObject* view = data->item.Get();
    SceneMainData::AddAlphaTran(data->Floor, Node(TranTool::ChildObject(view, "fontscale")),
                                Node(TranTool::ChildObject(view, "scale")), Node());
    data->SetActiveByChangeFloor();
    if (SceneMove* move = SceneMove::Instance()) {
        move->SetSerOne(data->typeId, data->scaleTran);
    }
}

void SceneSer::RemoveOne(const std::string& key) {
    if (SceneMainData::CurrentSceneName() == "Battle") {
        return;
    }
    auto it = SerInSceneDatas.find(key);
    if (it == SerInSceneDatas.end()) {
        std::string line = "场景上没有key为x的怪物";
        // The literal holds exactly one x, so the search finds it and the key takes its place.
        line.replace(line.find('x'), 1, key);
        Log::Info(line);
        return;
    }
    // A copy of the pointer keeps the record alive after the registry lets it go, since the steps
    // below still need it and its view.
    std::shared_ptr<SerNpcData> data = it->second;
    // Written before the script call, which takes no arguments and so has to find the key in
    // SceneMainData.
    SceneMainData::scenenearRemoveOne = data->serData ? data->serData->Key() : key;
    CallScript("SceneNearRemoveOne");
    // Always leaves the registry, so a record that never got a view can be added again.
    SerInSceneDatas.erase(key);
    ScenePoint::Instance().RemoveOnOnePoint(data);
    if (SceneObject* view = data->item.Get()) {
        farsail::engine::Engine::Get().Destroy(view);
    }
}

void SceneSer::Reset(const std::vector<Record>& list) {
    // The keys are copied first because RemoveOne erases from the map, which would break a loop
    // running over it.
    std::vector<std::string> keys;
    for (const auto& [key, data] : SerInSceneDatas) {
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        RemoveOne(key);
    }
    // Outside a union war the ids 700000 to 799999, both ends included, are left out; 800000 is
    // added as usual. During a battle a reset changes nothing, because RemoveOne and AddOne both
    // return early.
    const bool war = UnionData::Instance().hasUnionWar();
    for (const Record& one : list) {
        if (!one) {
            continue;
        }
        if (!war && one->NpcId() >= 700000 && one->NpcId() <= 799999) {
            continue;
        }
        AddOne(one, {});
    }
}

void SceneSer::PlayerFindingSerOne(const std::string& serKey, std::function<void(bool)> findBegin,
                                   Action callback, Action) {
    // When the key is gone the player gets a message and neither findBegin nor callback runs.
    auto it = SerInSceneDatas.find(serKey);
    if (it == SerInSceneDatas.end()) {
        Msg::Show("已消亡!");
        return;
    }
    // Quick travel applies when both flags are off. findBegin(true) is then called before the
    // search starts, and the call has to come before findBegin is moved into the search.
    const bool quick = !SceneMainData::IsGroud && !SceneMainData::isGoToUnionWarIsland;
    if (quick && findBegin) {
        findBegin(true);
    }
    AllScenePathFind::Instance().PlayerFindingSceneAndPos(SceneMainData::SceneId, it->second->currentPos,
                                                          std::move(callback), quick, std::move(findBegin));
}

void SceneSer::TestAddBattleNpc() {
    // Both counters grow with every call, so each test fighter has a new key and stands 4 further
    // along x than the last.
    TestKey += 1;
    TextX += 4;
    auto one = std::make_shared<TreeData::MLstone>();
    one->Key(farsail::Format(TestKey));
    one->NpcId(10001);
    one->X(static_cast<float>(TextX));
    one->Y(3);
    AddOne(one, {});
}

// ------------------------------------------------------------------ back-checks

void SceneSer::CheckInBackByBattlePirata() {
    // Independent of WatchType, so this window can open together with one of those below.
    if (!SceneMainData::battleShipSerKey.empty()) {
        UIManager::OpenUI("UIEptShip", SceneMainData::battleShipSerKey);
    }
}

void SceneSer::CheckInBackByEptNewMain() {
    // The WatchType checks exclude each other: above 0 opens this window, -1 and -4 the ladder, -5
    // the union match and -2 the union war, so at most one of the four opens.
    if (ExploreData::Instance().WatchType > 0) {
        UIManager::OpenUI("UIEptNewMain", "");
    }
}

void SceneSer::CheckInBackByLadderMian() {
    const std::int32_t w = ExploreData::Instance().WatchType;
    if (w == -1 || w == -4) {
        UIManager::OpenUI("UILadderRankMain", "");
    }
}

void SceneSer::CheckInBackByUnionPkMain() {
    if (ExploreData::Instance().WatchType == -5) {
        UIManager::OpenUI("UIUnionPkMain", "");
    }
}

void SceneSer::CheckInBackByUnionWarMian() {
    // During the first sign-up stage the window stays closed even when WatchType is -2.
    if (ExploreData::Instance().WatchType == -2 &&
        UnionData::Instance().curUnionWarState() != tableMenu::union_war_time::SignUp1) {
        UIManager::OpenUI("UIAceBattleMain", "");
    }
}
