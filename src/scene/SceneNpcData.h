#pragma once
// SceneNpcData: one non-player character on a floor of the current scene. The layout
// (SceneData::npcDatas) holds one record per NPC id; whoever shows the NPC clones the
// NPC view template into `tran` and calls Init. From then on the record owns the view:
// the skeleton, the name plate, the task or event icon, idle talk bubbles, clicks
// (the player walks up and the click receiver gets a ClickPram), the event animation
// or the wandering walker (NpcSceneMove), and the placements and walks of stories.
//
// The view template's children, found by path: "scale", "scale/spine" (skeleton),
// "scale/spine/top", "scale/fontscale", "scale/fontscale/namebg" (plate),
// "scale/fontscale/namebg/name" (3D text), "scale/click" (click box), "scale/task"
// (icon holder). Operations on a record without a view do nothing.
//
// Positions are floor positions (x, angle, depth): the view sits at (x, 0, depth),
// turned by the angle about the drum axis. Records are held by shared pointer (the
// walker, the click box and the story walk reach theirs weakly). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/MPVPBattleStep.h"
#include "features/tasks/TaskType.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "scene/ClickPram.h"
#include "scene/SceneLayout.gen.h"

namespace farsail::engine {
class Material;
class MeshRenderer;
class TextMesh;
class Texture2D;
}  // namespace farsail::engine
namespace farsail::skeleton {
class SkeletonAnimation;
}
class ItemPosData;
class NpcSceneMove;
class SceneData;

class SceneNpcData : public SceneNpcDataFields, public std::enable_shared_from_this<SceneNpcData> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using ClickAction = std::function<void(std::shared_ptr<ClickPram>)>;

    // The function event a fresh record has applied: any first one differs.
    static constexpr std::int32_t kNoEvent = -10000000;

    SceneNpcData() = default;

    // ---- fields beside the stored ones, in declaration order
    Node tran;
    std::int32_t clickType = 0;
    bool isHaveWalk = false;
    bool needWalk = true;
    bool dontAddMove = false;
    // Every id of a table event list "a|b|..."; null for a single event.
    std::shared_ptr<std::vector<std::int32_t>> eventIds;
    Node skelTop;
    std::string aceName;
    bool isPubNpc = false;
    Node taskState;
    bool isShowName = false;
    farsail::engine::Ref<farsail::engine::Material> mat;
    farsail::engine::Ref<farsail::engine::MeshRenderer> mr;
    ClickAction OutClick;
    Vec3 currentPos;  // (x, angle, depth)
    farsail::engine::Ref<farsail::engine::TextMesh> textMesh;
    Node scaleTran;
    std::int32_t newEventId = 0;
    Node skel;
    std::string conditon;
    std::int32_t onEventId = kNoEvent;
    farsail::engine::Ref<NpcSceneMove> enemyMove;
    Vec3 scaleVec, scaleVecDif;
    bool isSetCurrentPos = false;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> skeAni;
    std::shared_ptr<ItemPosData> PosData;
    Vec2 oldPos;
    std::int32_t oldFloor = 0;
    std::int32_t tempFloor = 0;
    std::vector<farsail::engine::RoutineHandle> MoveIE;
    std::int32_t onSkelId = 0;
    std::string intName;
    std::string onName;
    bool isTalking = false;

    // The walker that the last NPC click stopped; StopLookAt lets it walk again. One for
    // the whole scene.
    static inline farsail::engine::Ref<NpcSceneMove> OnenemyMove;

    // ---- binding
    // Fills the record from table `npc`; without a row only the plate rule applies.
    void SetById(std::int32_t id);
    // Binds `tran` (see the top of this file). newEventId -1 takes the event from prarm.
    void Init(ClickAction outClick, std::int32_t newEventId, const std::string& conditon);
    // currentPos from the layout, once.
    void InitCurrentPos();
    // Applies a function event: its animation, or the walker when it has none.
    void ReInitNpcByCondition(std::int32_t newId);
    void AddMove();
    // A new record with the layout values and isPubNpc.
    std::shared_ptr<SceneNpcData> Copy() const;

    // ---- look
    // path includes "middle/"; grade is not used.
    void SetSkelAndName(const std::string& path, const std::string& name, std::int32_t grade);
    void SetName(const std::string& name);
    void SetNamePos();
    void SetOldSkelAndName(const std::string& outName);
    void SetPvpOldSkelAndName(const std::string& outName);
    // isLeft shows the skeleton with a positive x scale.
    void SetDir(bool isLeft);
    void SetOldDir() { SetDir(isLeft); }
    void LookAtPlay();
    void SetNpcTaskState(bool isShow, std::int32_t npcid, TaskType taskType);

    // ---- interaction
    // btn: the clicked object; null for a call from code.
    void ClickItem(farsail::engine::SceneObject* btn);
    void ClickBase();
    void NpcTalk(MPVPBattleStep mpvpStep);
    bool IsCanOpenTalk() const;
    bool IsCanOpenPvpNpcTalk() const;
    void SetStopAni();
    void RemoveMove();

    // ---- placement and walks of stories
    void SetPos(Vec3 outpos);
    void SetStoryPos(Vec3 outpos);
    void SetToOldPos();
    // canClick and runName are not used.
    void MoveNpcInStoryUI(Vec2 BeginPos, Vec2 EndPos, bool isLeft, bool canClick, const std::string& runName);
    void PosDataInit(Vec2 BeginPos, bool isLeft);
    void MoveToTarget(Vec2 endPos);
    void CoMoveTo(const std::shared_ptr<ItemPosData>& posData);
    void PosDataDestroy();
    void RemoveInStory();

    // ---- the scene
    // In the pub scene "1005", while SceneMainData::HeroPubIds exists: the i-th pub
    // story (counting from 1, in the map's order) takes the placeholder NPC under key
    // -i, which becomes its hero (skeleton path and Id the hero id, name from the hero
    // table) under the hero id. A missing placeholder is skipped.
    static void SetPubStoryId(const std::string& sceneName, const std::shared_ptr<SceneData>& data);
    // Puts a live walker into the stopped-walker slot, stopped and idle.
    static void SetStopLookAt(NpcSceneMove* walker);
    // Lets a live walker of the slot walk again (after standing 2 s) and empties the slot.
    static void StopLookAt();

private:
    farsail::engine::SceneObject* Child(const char* path) const;
    // One icon request: template and texture, in whichever order they arrive.
    void ShowIcon(const std::string& templatePath, float lift, const std::string& texturePath);
    // The point moved 2 inside its floor's x bounds; unclamped (logged) off every floor.
    static Vec2 ClampToFloor(Vec2 p);

    std::uint32_t m_iconRequest = 0;
    farsail::engine::Ref<farsail::engine::Texture2D> m_pendingTexture;
};
