// SceneNpcData: binding, look, clicks, idle talk, the stopped-walker slot and the
// placements and walks of stories.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "features/tasks/EnmuTool.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "resources/SkelTool.h"
#include "scene/ItemPosData.h"
#include "scene/NpcSceneMove.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneRecords.h"
#include "scene/TableInt.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

// Ties one NPC record to its view in the scene and keeps the two in step. Init looks up the view's
// child nodes, reads the table row, loads the skeleton and plate, registers the view with its
// floor and applies the first event, so the look, click and story methods count on it having run.
// A click stops the player's route and this NPC's walker, then walks the player over before the
// receiver is called. Story walks run as a routine over an ItemPosData, and its end places the NPC
// and tells the story manager. Callbacks hold the record weakly and do nothing once it is gone.
constexpr const char* kPlate = "scale/fontscale/namebg";
constexpr const char* kSkelPrefix = "middle/";

// An integer cell of this NPC's row or record.
std::int32_t ReadInt(std::string_view text, std::string_view what, std::int32_t id) {
    // The label names the cell and its NPC, for example "NPC 12's AI".
    return farsail::scene::ReadTableInt(text, "NPC " + farsail::Format(id) + "'s " + std::string(what));
}

void SetActive(SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// ClickItem uses this list to end a click on these ids without walking the player over. Note that
// 42 is not in it.
bool IsMatchNpc(std::int32_t id) {
    static constexpr std::int32_t kMatch[] = {39, 40, 41, 43, 44, 45};
    return std::find(std::begin(kMatch), std::end(kMatch), id) != std::end(kMatch);
}

// Without a player record the result is 0, so facing and distance checks then measure from x = 0.
float PlayerX() {
    return SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos.x : 0;
}

}  // namespace

// The path starts at the view's root and is looked up afresh on each call, so callers test the
// result for null.
SceneObject* SceneNpcData::Child(const char* path) const {
    return TranTool::ChildObject(tran.Get(), path);
}

// ================================================================ [binding]

void SceneNpcData::SetById(std::int32_t id) {
    // Id is stored before the row lookup, so it changes even when the table has no such row.
    Id = id;
    std::shared_ptr<Table::npc> row = TableCache::Instance().npcTable()->Get(id);
    if (!row) {
        const std::optional<TableMgr::IntMap<std::string>>& monsters = TableMgr::Instance().MonsterNames;
        // Without an npc row the id may still be a hero or a monster, and those show their plate.
        // All other fields keep their values, which is how a name and skeleton path written by
        // SetPubStoryId survive for a hero id that has no row.
        if (TableCache::Instance().heroTable()->Get(id) ||
            (monsters && monsters->find(id) != monsters->end())) {
            isShowName = true;
        }
        return;
    }
    // An event list keeps all its ids in eventIds, while prarm holds just the first: "12|15" gives
    // eventIds {12, 15} and prarm "12". A single event goes into prarm as the table's text.
    if (row->npc_event.find('|') != std::string::npos) {
        eventIds = std::make_shared<std::vector<std::int32_t>>();
        for (std::string_view piece : farsail::text::Split(row->npc_event, u'|')) {
            eventIds->push_back(ReadInt(piece, "event id", id));
        }
        prarm = farsail::Format(eventIds->front());
    } else {
        prarm = row->npc_event;
    }
    npcTalk = row->talk();
    aiId = ReadInt(row->AI, "AI", id);
    skelPath = row->spinepath;
    name = row->name();
    isLeft = row->dir == 2;
    scale = row->scale;
    // needWalk is set from outside and must be in place before this runs, since it can veto the
    // table's walk flag.
    isHaveWalk = row->walk == 1 && needWalk;
    isShowName = row->show == 1;
}

// The order matters: nodes first, then the table row, then the skeleton and name that use the
// row's values, then facing and placement, and the event last because it may start a walker on the
// finished view.
void SceneNpcData::Init(ClickAction outClick, std::int32_t newEvent, const std::string& condition) {
    conditon = condition;
    SceneObject* view = tran.Get();
    if (view == nullptr) {
        return;
    }
    // Outside the editor an Id of 0 or below gets no binding: the view is hidden and no click
    // handler or floor entry is made.
    if (!SceneMainData::IsUseEditorTool && Id < 1) {
        view->SetActive(false);
        return;
    }
    scaleTran = Child("scale");
    skel = Child("scale/spine");
    SceneObject* nameObject = Child("scale/fontscale/namebg/name");
    textMesh = nameObject != nullptr ? nameObject->GetComponent<farsail::engine::TextMesh>() : nullptr;
    SetById(Id);
    if (!SceneMainData::IsUseEditorTool) {
        SetActive(Child(kPlate), isShowName);
    }
    OutClick = std::move(outClick);
    skelTop = Child("scale/spine");
    SetSkelAndName(kSkelPrefix + skelPath, name, 0);
    // SetSkelAndName has just multiplied the skeleton's scale by the record's own, so both facings
    // are read here, afterwards. With a local scale of (-0.5, 0.5, 1), scaleVec becomes (0.5, 0.5,
    // 1) and scaleVecDif (-0.5, 0.5, 1). SetDir writes one of them, so they must be filled before
    // it is called.
    if (SceneObject* skeleton = skel.Get()) {
        const Vec3 s = skeleton->GetTransform().LocalScale();
        scaleVec = Vec3{std::fabs(s.x), s.y, s.z};
        scaleVecDif = Vec3{-std::fabs(s.x), s.y, s.z};
    }
    SetDir(isLeft);
    view->GetTransform().SetLocalPosition(Vec3{pos->x, pos->y, pos->z});
    view->GetTransform().SetLocalEulerAngles(Vec3{rota->x, rota->y, rota->z});
    // The floor follows from the angle alone. The entry added next is the one SetStoryPos later
    // finds by its view and moves to another floor's list.
    floorIndex = SceneMainData::GetRealOnFloorIndex(rota->x, 0);
    SceneMainData::AddOneSceneTran(floorIndex, tran, false, farsail::Format(Id), 0);
    InitCurrentPos();
    oldPos = Vec2{currentPos.x, currentPos.y};
    oldFloor = floorIndex;
    tempFloor = floorIndex;
    if (SceneObject* click = Child("scale/click")) {
        // The handler lives on the click box and holds the record weakly, so the view does not
        // keep a dropped record alive.
        std::weak_ptr<SceneNpcData> self = weak_from_this();
        EventTriggerListener::Get3D(click)->onClick = [self](SceneObject* btn) {
            if (std::shared_ptr<SceneNpcData> npc = self.lock()) {
                npc->ClickItem(btn);
            }
        };
    }
    // -1 means "use the record's own event". For an event list that is the first id, because
    // SetById put only that one into prarm.
    if (newEvent == -1) {
        newEvent = ReadInt(prarm, "event id", Id);
    }
    ReInitNpcByCondition(newEvent);
}

// The flag makes this a one-time step, so a later call cannot put the layout position back over
// one set by SetPos. Angles above 300 become negative: 350 gives -10, while 20 stays 20.
void SceneNpcData::InitCurrentPos() {
    if (isSetCurrentPos) {
        return;
    }
    isSetCurrentPos = true;
    currentPos = Vec3{pos->x, rota->x > 300 ? rota->x - 360 : rota->x, pos->z};
}

void SceneNpcData::ReInitNpcByCondition(std::int32_t newId) {
    // Applying the current event again changes nothing, so a running animation is not restarted. A
    // fresh record holds kNoEvent, which lets its first event through.
    if (newId == onEventId) {
        return;
    }
    onEventId = newId;
    std::shared_ptr<Table::fun_event> event = TableCache::Instance().fun_eventTable()->Get(newId);
    // An event id without a row counts as an event without an animation, so the walker branch
    // below can still apply.
    const std::string animation = event ? event->ani : std::string();
    if (!animation.empty()) {
        SceneObject* view = tran.Get();
        enemyMove = view != nullptr ? view->GetComponent<NpcSceneMove>() : nullptr;
        // The walker is switched off but kept, so it does not move the NPC during the event
        // animation. AddMove switches the same component on again.
        if (NpcSceneMove* walker = enemyMove.Get()) {
            walker->SetEnabled(false);
        }
        if (SceneObject* skeleton = Child("scale/spine")) {
            SkelTool::PlayAni(&skeleton->GetTransform(), animation, true);
        }
    } else if (isHaveWalk && !dontAddMove) {
        AddMove();
    }
}

// No walker is started while a story runs in the scene, nor for a record without a view.
void SceneNpcData::AddMove() {
    SceneObject* view = tran.Get();
    if (SceneMainData::isInSceneStory || view == nullptr) {
        return;
    }
    // The editor gets no walker. An empty "pos" object under the scale node marks the walk range
    // instead, rangX away along x.
    if (SceneMainData::IsUseEditorTool) {
        SceneObject* marker =
            Engine::Get().CreateObject("pos", scaleTran ? &scaleTran->GetTransform() : nullptr);
        marker->GetTransform().SetLocalScale(Vec3::One());
        marker->GetTransform().SetLocalEulerAngles(Vec3{});
        marker->GetTransform().SetLocalPosition(Vec3{rangX, 0, 0});
        return;
    }
    // A walker already on the view is reused, so repeated calls do not add a second component.
    // Only a new one needs Init, which gets the range without its sign and speed 1.0 in a Sea
    // scene or 0.5 elsewhere.
    NpcSceneMove* walker = view->GetComponent<NpcSceneMove>();
    if (walker != nullptr) {
        walker->SetEnabled(true);
    } else {
        walker = view->AddComponent<NpcSceneMove>();
        const float speed = SceneMainData::sceneType == tableMenu::scene_type::Sea ? 1.0f : 0.5f;
        walker->Init(Vec2{std::fabs(rangX), 0}, weak_from_this().lock(), skel, speed, "walk", false);
    }
    enemyMove = walker;
}

// Position and rotation are copied as values, not as shared pointers. View nodes, click receiver
// and event state start fresh, so the copy needs its own tran and Init before it shows anything.
std::shared_ptr<SceneNpcData> SceneNpcData::Copy() const {
    auto copy = std::make_shared<SceneNpcData>();
    copy->Id = Id;
    *copy->pos = *pos;
    *copy->rota = *rota;
    copy->isLeft = isLeft;
    copy->prarm = prarm;
    copy->aiId = aiId;
    copy->skelPath = skelPath;
    copy->name = name;
    copy->floorIndex = floorIndex;
    copy->scale = scale;
    copy->rangX = rangX;
    copy->npcTalk = npcTalk;
    copy->isPubNpc = isPubNpc;
    return copy;
}

// ================================================================ [look]

void SceneNpcData::SetSkelAndName(const std::string& path, const std::string& shownName, std::int32_t) {
    if (!tran) {
        return;
    }
    // What follows the prefix must be a number: "middle/130005" gives onSkelId 130005. NpcTalk
    // later picks a line by the range this id falls in.
    std::string_view id = path;
    if (id.starts_with(kSkelPrefix)) {
        id.remove_prefix(std::string_view(kSkelPrefix).size());
    }
    onSkelId = ReadInt(id, "skeleton path", Id);
    SceneObject* skeleton = skel.Get();
    if (skeleton != nullptr) {
        SkelLoad::LoadMeshSkel(&skeleton->GetTransform(), path, 1, BossState::none);
        // This NPC starts asleep, and LookAtPlay tests for that very animation name so that a
        // sleeper is not turned round.
        if (Id == 38) {
            SkelTool::PlayAni(&skeleton->GetTransform(), "sleep", true);
        }
    }
    SceneObject* holder = skeleton != nullptr ? skeleton : scaleTran.Get();
    skeAni = holder != nullptr ? holder->GetComponent<farsail::skeleton::SkeletonAnimation>() : nullptr;
    if (skeleton != nullptr) {
        Transform& t = skeleton->GetTransform();
        t.SetLocalScale(t.LocalScale() * scale);
    }
    // The plate is placed after the scaling, because its anchor "top" is a child of the skeleton
    // and moves with its scale.
    SetName(shownName);
    SetNamePos();
}

// NPC 3 never takes a name: onName stays as it was and the plate is hidden. For other ids an empty
// name is stored in onName and hides the plate too.
void SceneNpcData::SetName(const std::string& shownName) {
    if (Id != 3) {
        onName = shownName;
        if (!shownName.empty()) {
            TranTool::SetNameBgName(textMesh.Get(), shownName, false, 0, 0);
        }
    }
    if (Id == 3 || shownName.empty()) {
        SetActive(Child(kPlate), false);
    }
}

void SceneNpcData::SetNamePos() {
    SceneObject* font = Child("scale/fontscale");
    SceneObject* top = Child("scale/spine/top");
    if (font != nullptr && top != nullptr) {
        // This is a world position, since the two nodes have different parents. The plate sits 0.2
        // below the skeleton's top node.
        font->GetTransform().SetPosition(top->GetTransform().Position() + Vec3{0, -0.2f, 0});
    }
}

void SceneNpcData::SetOldSkelAndName(const std::string& outName) {
    if (!outName.empty()) {
        name = outName;
    }
    SetSkelAndName(kSkelPrefix + skelPath, name, 0);
}

void SceneNpcData::SetPvpOldSkelAndName(const std::string& outName) {
    if (!outName.empty()) {
        // A name ending in a digit does not replace the shown name; only its last character is
        // kept, in intName. "abc7" stores "7" and "abc12" stores "2".
        const char last = outName.back();
        if (last >= '0' && last <= '9') {
            intName = std::string(1, last);
        } else {
            name = outName;
        }
    }
    SetSkelAndName(kSkelPrefix + skelPath, name, 0);
}

// The whole local scale is replaced, not just its sign, so the vectors from Init must already
// carry the record's scale. isLeft is not touched, which lets SetOldDir restore the stored facing.
void SceneNpcData::SetDir(bool left) {
    if (SceneObject* skeleton = skel.Get()) {
        skeleton->GetTransform().SetLocalScale(left ? scaleVec : scaleVecDif);
    }
}

void SceneNpcData::LookAtPlay() {
    SceneObject* skeleton = skel.Get();
    if (skeleton == nullptr) {
        return;
    }
    if (!skeAni) {
        skeAni = skeleton->GetOrAddComponent<farsail::skeleton::SkeletonAnimation>();
    }
    if (farsail::skeleton::AnimationState* state = skeAni->State()) {
        std::shared_ptr<farsail::skeleton::TrackEntry> entry = state->GetCurrent(0);
        if (entry && entry->AnimationName() == "sleep") {
            return;
        }
    }
    // The NPC turns to the player's side: with the player at x = 12 and the NPC at 5 the skeleton
    // gets the positive x scale. Equal x values give the negative one.
    SetDir(PlayerX() > currentPos.x);
}

void SceneNpcData::SetNpcTaskState(bool isShow, std::int32_t npcid, TaskType taskType) {
    SceneObject* view = tran.Get();
    if (view == nullptr) {
        return;
    }
    // References to the old icon are dropped before its object is destroyed, so a texture still to
    // arrive cannot be put on the old material.
    taskState = nullptr;
    mr = nullptr;
    mat = nullptr;
    m_pendingTexture = nullptr;
    ++m_iconRequest;  // arrivals of earlier requests are dropped
    SceneObject* holder = Child("scale/task");
    if (holder != nullptr && holder->GetTransform().ChildCount() > 0) {
        Engine::Get().DestroyImmediate(&holder->GetTransform().Child(0)->Owner());
    }
    SceneObject* click = Child("scale/click");
    auto sizeClick = [click](Vec3 size) {
        if (click != nullptr) {
            click->GetTransform().SetLocalScale(size);
        }
    };
    // A task icon takes precedence over the event icon from the table. With either icon the click
    // box is 10 high instead of 4.
    if (isShow) {
        ShowIcon("Scene/taskState", 1.2f,
                 "Res/Image/ChangeImage/tasktype/" + farsail::Format(EnmuTool::GetTaskTypeInt(taskType)));
        sizeClick(Vec3{4, 10, 4});
        return;
    }
    if (npcid != -1) {
        if (std::shared_ptr<Table::npc> row = TableCache::Instance().npcTable()->Get(npcid)) {
            if (row->showEvent == 0) {
                return;
            }
            ShowIcon("Scene/marking", 1.6f,
                     "Res/Image/ChangeImage/npcEvenIcon/" + farsail::Format(row->showEvent));
            sizeClick(Vec3{4, 10, 4});
            return;
        }
    }
    // Reached with npcid -1 or an id that has no row: no icon is requested and the click box gets
    // its small size.
    sizeClick(Vec3{4, 4, 4});
}

void SceneNpcData::ShowIcon(const std::string& templatePath, float lift, const std::string& texturePath) {
    // Both callbacks compare this number with the record's current one, so an icon asked for
    // before the latest SetNpcTaskState is ignored whenever it arrives.
    const std::uint32_t request = m_iconRequest;
    std::weak_ptr<SceneNpcData> self = weak_from_this();
    AssetLoadOld::Instance().LoadPrefab(templatePath, [self, request, lift](farsail::engine::Template* icon) {
        std::shared_ptr<SceneNpcData> npc = self.lock();
        if (!npc || npc->m_iconRequest != request || icon == nullptr) {
            return;
        }
        SceneObject* holder = npc->Child("scale/task");
        if (holder == nullptr) {
            return;
        }
        SceneObject* font = npc->Child("scale/fontscale");
        // The icon hangs above the plate by the given lift: with the plate at y = 2 and a lift of
        // 1.2 the holder goes to y = 3.2.
        const float y = font != nullptr ? font->GetTransform().LocalPosition().y : 0;
        holder->GetTransform().SetLocalPosition(Vec3{0, y + lift, 0});
        SceneObject* clone = icon->Instantiate(&holder->GetTransform());
        if (clone == nullptr) {
            return;
        }
        clone->GetTransform().SetLocalPosition(Vec3{});
        clone->SetActive(true);
        npc->taskState = clone;
        npc->mr = clone->GetComponent<farsail::engine::MeshRenderer>();
        npc->mat = npc->mr ? npc->mr->GetMaterial() : nullptr;
        // A texture that arrived before the template is waiting here and is applied now. If the
        // template came first this is empty, and the texture callback finds the material itself.
        if (farsail::engine::Texture2D* texture = npc->m_pendingTexture.Get()) {
            if (farsail::engine::Material* material = npc->mat.Get()) {
                material->SetMainTexture(texture);
            }
        }
        npc->m_pendingTexture = nullptr;
    });
    AssetLoadOld::Instance().LoadTextureImage(
        texturePath, [self, request](farsail::engine::Texture2D* texture) {
            std::shared_ptr<SceneNpcData> npc = self.lock();
            if (!npc || npc->m_iconRequest != request || texture == nullptr) {
                return;  // a failed load leaves the material as it is
            }
            if (farsail::engine::Material* material = npc->mat.Get()) {
                material->SetMainTexture(texture);
            } else {
                npc->m_pendingTexture = texture;  // the template comes later
            }
        });
}

// ================================================================ [interaction]

void SceneNpcData::ClickItem(SceneObject* btn) {
    // A parameter of "0" marks an NPC that does not react to clicks. Clicks are also ignored
    // during either kind of story.
    if (SceneMainData::isInSceneStory || SceneMainData::isPlayingStoryC || prarm == "0") {
        return;
    }
    // Normally the player must be on the NPC's floor. With parameter "127" the NPC's own floor
    // does not count, and every floor index from 2 up is accepted.
    if (prarm == "127" ? SceneMainData::FloorIndex() < 2 : SceneMainData::FloorIndex() != floorIndex) {
        return;
    }
    // The route is stopped before the walker: ending a walk resumes the stopped walker.
    if (btn != nullptr) {
        PathFinding::StopFinding();
    }
    SetStopAni();
    // Calls from code and clicks while pvp is open report at once, without walking the player
    // over. This comes before the match NPC test, so those ids still report in these two cases.
    if (btn == nullptr || SceneMainData::isPvpOpen) {
        ClickBase();
        return;
    }
    if (IsMatchNpc(Id)) {
        return;
    }
    std::weak_ptr<SceneNpcData> self = weak_from_this();
    // The click is reported from the callback handed to the path finder. The record may be dropped
    // in the meantime, hence the weak pointer.
    PathFinding::Instance().PlayerFinding(Vec2{currentPos.x, currentPos.y}, {}, [self] {
        if (std::shared_ptr<SceneNpcData> npc = self.lock()) {
            npc->ClickBase();
        }
    });
}

void SceneNpcData::ClickBase() {
    if (!OutClick) {
        return;
    }
    LookAtPlay();
    auto click = std::make_shared<ClickPram>();
    click->id = Id;
    // The receiver gets the event applied last by ReInitNpcByCondition, which may differ from the
    // record's prarm.
    click->prarm = farsail::Format(onEventId);
    click->isPubNpc = isPubNpc;
    click->skelPath = skelPath;
    click->name = name;
    click->clickType = clickType;
    OutClick(click);
}

void SceneNpcData::NpcTalk(MPVPBattleStep mpvpStep) {
    if (isTalking || !skelTop) {
        return;
    }
    // Set until the bubble's end callback clears it, so one NPC has one bubble at a time. Every
    // early exit after this point has to clear it, or the NPC would never talk again.
    isTalking = true;
    // A talk text of exactly "1" is a code: the bubble gets "1" followed by the NPC's name.
    // npcTalk keeps the code, so a later name change is picked up.
    std::string talk = npcTalk == "1" ? "1" + name : npcTalk;
    // These two ids choose their line by state. The battle steps of 41 are tested first and win
    // over the skeleton range and the ':' in the shown name. If nothing matches, the text from
    // npcTalk stands.
    if (Id == 41 || Id == 44) {
        const char* chosen = nullptr;
        if (Id == 41 && mpvpStep == MPVPBattleStep::mpvpTopReady) {
            chosen = "当前比赛正在准备中，请稍候";
        } else if (Id == 41 && mpvpStep == MPVPBattleStep::mpvpTopShow) {
            chosen = "船长们，赛况好精彩啊，来看看吧！";
        } else if (Id == 41 && mpvpStep == MPVPBattleStep::mpvpRankOverShow) {
            chosen = "静候巅峰赛！";
        } else if (onSkelId >= 130001 && onSkelId <= 139999) {
            chosen = "我要挑战你！拔剑吧";
        } else if (onName.find(':') != std::string::npos) {
            chosen = "休息一下吧";
        }
        if (chosen != nullptr) {
            talk = StringTool::ChangeTextStr(std::string_view(chosen));
            npcTalk = talk;
        }
    }
    if (talk.find('|') != std::string::npos) {
        std::vector<std::string_view> pieces = farsail::text::Split(talk, u'|');
        // The result is used directly as an index, so the upper bound has to be exclusive: "a|b|c"
        // gives 0, 1 or 2. The chosen piece then replaces the list in npcTalk, and later talks
        // repeat it.
        const int pick = Engine::Get().Random().Range(0, static_cast<int>(pieces.size()));
        talk = std::string(pieces[static_cast<std::size_t>(pick)]);
        npcTalk = talk;
    }
    if (((Id == 40 || Id == 43) && !SceneMainData::isPvpOpen) ||
        name == StringTool::ChangeTextStr(std::string_view("虚位以待"))) {
        isTalking = false;
        return;
    }
    std::weak_ptr<SceneNpcData> self = weak_from_this();
    TranTool::ShowNpcTalk(
        &skelTop->GetTransform(), talk, Vec2{0, 150}, 15,
        [self] {
            if (std::shared_ptr<SceneNpcData> npc = self.lock()) {
                npc->isTalking = false;
            }
        },
        false, 21, 0.04f, 1.0f, false, false);
}

bool SceneNpcData::IsCanOpenPvpNpcTalk() const {
    SceneObject* view = tran.Get();
    return view != nullptr && view->ActiveInHierarchy() && !npcTalk.empty() && !isTalking;
}

bool SceneNpcData::IsCanOpenTalk() const {
    // The distance must be strictly below 10: with the NPC at x = 5, a player at 14.9 is close
    // enough and one at 15 is not.
    return IsCanOpenPvpNpcTalk() && floorIndex == SceneMainData::FloorIndex() &&
           std::fabs(currentPos.x - PlayerX()) < 10;
}

// ================================================================ [stopped walker]

void SceneNpcData::SetStopAni() {
    SetStopLookAt(enemyMove.Get());
}

void SceneNpcData::SetStopLookAt(NpcSceneMove* walker) {
    // With no walker the slot is left alone, so clicking an NPC that stands still does not forget
    // a walker stopped earlier.
    if (walker == nullptr) {
        return;
    }
    OnenemyMove = walker;
    walker->SetEnabled(false);
    walker->SetAniIdle();
}

void SceneNpcData::StopLookAt() {
    if (NpcSceneMove* walker = OnenemyMove.Get()) {
        walker->SetEnabled(true);
        walker->ResetNum();
    }
    OnenemyMove = nullptr;
}

void SceneNpcData::RemoveMove() {
    NpcSceneMove* walker = enemyMove.Get();
    if (walker == nullptr || !isHaveWalk) {
        return;
    }
    // The shared slot is emptied only if it holds this very walker; one belonging to another NPC
    // stays there to be resumed.
    if (OnenemyMove.Get() == walker) {
        OnenemyMove = nullptr;
    }
    Engine::Get().DestroyImmediate(walker);
    enemyMove = nullptr;
    LookAtPlay();
    if (SceneObject* skeleton = skel.Get()) {
        SkelTool::PlayAni(&skeleton->GetTransform(), "idle", true);
    }
}

// ================================================================ [stories]

void SceneNpcData::SetPos(Vec3 outpos) {
    SceneObject* view = tran.Get();
    if (view == nullptr) {
        return;
    }
    *pos = Vector3Asset{outpos.x, 0, outpos.z};
    *rota = Vector3Asset{outpos.y, 0, 0};
    currentPos = outpos;
    view->GetTransform().SetLocalPosition(Vec3{outpos.x, 0, outpos.z});
    view->GetTransform().SetLocalEulerAngles(Vec3{outpos.y, 0, 0});
    floorIndex = SceneMainData::GetRealOnFloorIndex(outpos.y, 0);
}

void SceneNpcData::SetStoryPos(Vec3 outpos) {
    const std::int32_t oldFloorIndex = floorIndex;
    SceneObject* view = tran.Get();
    if (view == nullptr) {
        return;
    }
    SetPos(outpos);
    // SetPos has already written the new floor. The old one is put back because the lists below
    // are searched by it, and floorIndex may change only once the entry has really moved.
    floorIndex = oldFloorIndex;
    const std::int32_t newFloor = SceneMainData::GetRealOnFloorIndex(outpos.y, 0);
    if (newFloor == floorIndex) {
        return;
    }
    if (newFloor < 0) {
        Log::Error("SceneNpcData.SetStoryPos: NPC " + farsail::Format(Id) +
                   " placed on no floor; its floor stays " + farsail::Format(floorIndex));
        return;
    }
    auto oldList = SceneMainData::OnSceneTrans.find(floorIndex);
    if (oldList == SceneMainData::OnSceneTrans.end()) {
        return;
    }
    std::vector<std::shared_ptr<SceneItemData>>& items = oldList.value();
    // The entry is matched by its view, not by its id text.
    auto entry = std::find_if(items.begin(), items.end(), [this](const std::shared_ptr<SceneItemData>& item) {
        return item && item->Tran == tran;
    });
    if (entry == items.end()) {
        return;
    }
    items.erase(entry);
    auto moved = std::make_shared<SceneItemData>();
    moved->serId = farsail::Format(Id);
    moved->Type = 0;
    moved->Tran = tran;
    SceneMainData::OnSceneTrans[newFloor].push_back(moved);
    // From here on this local hides the record's scale factor of the same name.
    const Node scale(Child("scale"));
    if (scale) {
        auto oldScales = SceneMainData::OnSceneScaleTrans.find(floorIndex);
        if (oldScales != SceneMainData::OnSceneScaleTrans.end()) {
            std::erase(oldScales.value(), scale);
        }
        SceneMainData::OnSceneScaleTrans[newFloor].push_back(scale);
    }
    floorIndex = newFloor;
    if (SceneMove* drum = SceneMove::Instance()) {
        drum->LookAtMainCam(scale);
    }
}

// Despite its name this uses currentPos, not oldPos: it writes currentPos back to the stored
// layout values and the view, then turns the skeleton by the stored facing. floorIndex is left as
// it is.
void SceneNpcData::SetToOldPos() {
    SceneObject* view = tran.Get();
    if (view == nullptr) {
        return;
    }
    *pos = Vector3Asset{currentPos.x, 0, currentPos.z};
    *rota = Vector3Asset{currentPos.y, 0, 0};
    view->GetTransform().SetLocalPosition(Vec3{currentPos.x, 0, currentPos.z});
    view->GetTransform().SetLocalEulerAngles(Vec3{currentPos.y, 0, 0});
    if (SceneObject* skeleton = skel.Get()) {
        skeleton->GetTransform().SetLocalEulerAngles(isLeft ? SceneMainData::RightRota
                                                            : SceneMainData::LeftRota);
    }
}

Vec2 SceneNpcData::ClampToFloor(Vec2 p) {
    const std::int32_t index = SceneMainData::GetRealOnFloorIndex(p.y, 0);
    const std::shared_ptr<SceneData>& layout = SceneMainData::sceneData;
    const auto& floors = layout ? layout->floorDatas : nullptr;
    if (index < 0 || !floors || index >= static_cast<std::int32_t>(floors->size()) || !(*floors)[index]) {
        Log::Error("SceneNpcData: the story point (" + farsail::Format(p.x) + ", " + farsail::Format(p.y) +
                   ") lies on no floor of the layout; used as it is");
        return p;
    }
    const OneFloorData& floor = *(*floors)[index]->floor;
    // Only points outside the bounds move. With a floor from 10 to 50, x = 8 becomes 12 and 53
    // becomes 48, but 11 stays 11. The angle is never changed.
    if (p.x < floor.leftPos->x) {
        p.x = floor.leftPos->x + 2;
    } else if (p.x > floor.rightPos->x) {
        p.x = floor.rightPos->x - 2;
    }
    return p;
}

void SceneNpcData::MoveNpcInStoryUI(Vec2 BeginPos, Vec2 EndPos, bool left, bool, const std::string&) {
    // Compared before clamping, so two different points that clamp to the same spot still go
    // through the walk and its end callback.
    const bool differ = !(BeginPos == EndPos);
    BeginPos = ClampToFloor(BeginPos);
    EndPos = ClampToFloor(EndPos);
    PosDataInit(BeginPos, left);
    MoveIE.clear();
    SetPos(Vec3{BeginPos.x, BeginPos.y, 0});
    SetDir(left);
    if (differ) {
        MoveToTarget(EndPos);
    } else {
        // No walk is needed, so the story is told at once; otherwise it would wait for an end that
        // never comes.
        RemoveInStory();
    }
}

void SceneNpcData::PosDataInit(Vec2 BeginPos, bool left) {
    // Each walk gets a new object, so a routine from an earlier walk keeps stepping its own data
    // and not this one.
    PosData = std::make_shared<ItemPosData>();
    PosData->isLeft = left;
    PosData->SetTranWithOutClick(tran, 0, "", nullptr, true);
    PosData->currentPos = BeginPos;
    // The binding leaves the speeds at 0: without the scene's speeds the walk would never
    // end and the story waiting for it would never go on.
    PosData->SetSpeed();
    if (Id >= 110000 && Id <= 119999) {
        PosData->defaultRunName = "walk";
    }
    SetActive(tran.Get(), true);
}

void SceneNpcData::MoveToTarget(Vec2 endPos) {
    // PosDataInit has to come first, as the route starts from the position it stored.
    if (!PosData) {
        return;
    }
    PosData->poses(PathFinding::Instance().Finding(PosData->currentPos, endPos, false, false));
    CoMoveTo(PosData);
}

void SceneNpcData::CoMoveTo(const std::shared_ptr<ItemPosData>& posData) {
    std::weak_ptr<SceneNpcData> self = weak_from_this();
    // The step function shares ownership of the walk data, so the data lives as long as the
    // routine needs it, while the record itself is held weakly.
    MoveIE.push_back(MonoTool::Instance().StartRoutine(
        DelegateCenter::CallRoutine([posData] { return posData->StepPos(); }),
        MonoTool::Action([self, posData] {
            std::shared_ptr<SceneNpcData> npc = self.lock();
            if (!npc) {
                return;
            }
            npc->SetPos(Vec3{posData->currentPos.x, posData->currentPos.y, 0});
            npc->tempFloor = npc->floorIndex;
            npc->PosDataDestroy();
            // This comes last because it may run the story's continuation, which could start a new
            // walk for this NPC. Clearing the routines after it would stop that new walk.
            npc->RemoveInStory();
        })));
}

void SceneNpcData::PosDataDestroy() {
    for (const farsail::engine::RoutineHandle& handle : MoveIE) {
        TimeTool::Stop(handle);
    }
    MoveIE.clear();
}

void SceneNpcData::RemoveInStory() {
    MainStoyrMgr& stories = MainStoyrMgr::Instance();
    auto found = std::find(stories.StoryMovingNpcs.begin(), stories.StoryMovingNpcs.end(), Id);
    // An NPC the story is not waiting for ends here, so the continuation runs only when a call
    // removes the last waiting entry. One call removes one entry, so an id listed twice needs two
    // calls.
    if (found == stories.StoryMovingNpcs.end()) {
        return;
    }
    stories.StoryMovingNpcs.erase(found);
    if (stories.StoryMovingNpcs.empty() && stories.StoryTalkDeleAction) {
        stories.StoryTalkDeleAction();
    }
}

// ================================================================ [scene]

void SceneNpcData::SetPubStoryId(const std::string& sceneName, const std::shared_ptr<SceneData>& data) {
    const std::shared_ptr<farsail::OrderedMap<std::int32_t, std::int32_t>> pubs = SceneMainData::HeroPubIds;
    if (sceneName != "1005" || !pubs || !data) {
        return;
    }
    std::int32_t i = 0;
    for (const auto& [storyId, heroId] : *pubs) {
        // Counted before the lookup, so a missing placeholder still uses up its number: with -1
        // absent, the second story still takes -2.
        ++i;
        auto found = data->npcDatas.find(-i);
        if (found == data->npcDatas.end()) {
            continue;
        }
        // This copy keeps the record alive when its map entry is erased on the next line.
        std::shared_ptr<SceneNpcData> npc = found->second;
        data->npcDatas.erase(found);
        npc->skelPath = farsail::Format(heroId);
        auto row = TableCache::Instance().heroTable()->Get(heroId);
        npc->name = row ? row->name() : std::string();
        npc->Id = heroId;
        // A record already stored under the hero id is replaced. The new key, Id, name and
        // skeleton path must be set before Init, which reads them to load the look.
        data->npcDatas.insert_or_assign(heroId, npc);
    }
}
