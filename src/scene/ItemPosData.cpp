/*
 * Walks, animates and equips one character whose position is an x and an angle, the angle being
 * written to the node as a tilt. One of the binding calls comes first, because the other methods
 * work through the node, figure and skeleton it finds and mostly do nothing when these are
 * missing. On each step StepPos picks a chased record or the front route point, lets MoveToPos
 * compute the next position and the arrival flag, writes the result to the node, then sets facing
 * and run loop; with no goal it asks for idle or search. aniName remembers the loop started last,
 * so repeated requests do not restart it, and ShowMount swaps the default names it is compared
 * with.
 */
#include "scene/ItemPosData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/SkelLoad.h"
#include "scene/FollowPet.h"
#include "scene/PathFinding.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/ListTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::skeleton::PlayKind;
using SceneType = tableMenu::scene_type;
using Vec2 = farsail::engine::Vec2;
using Vec3 = farsail::engine::Vec3;

namespace {

bool IsSea() {
    return SceneMainData::sceneType == SceneType::Sea;
}

std::int32_t SortOrder(float angle) {
    return std::abs(100 - static_cast<std::int32_t>(angle));
}

farsail::skeleton::AnimationState* StateOf(const ItemPosData::Skel& skel) {
    farsail::skeleton::SkeletonAnimation* s = skel.Get();
    return s != nullptr ? s->State() : nullptr;
}

// A missing skeleton is skipped silently, so callers can pass the mount halves without checking
// that they were loaded.
void Loop(const ItemPosData::Skel& skel, const std::string& name) {
    if (farsail::skeleton::AnimationState* state = StateOf(skel)) {
        state->Play(PlayKind::Ordinary, name, true);
    }
}

// Returns views into text, which must outlive them. Empty pieces are kept, so "a##b" split on '#'
// gives "a", "" and "b", and an empty text gives one empty piece; the result is never empty.
std::vector<std::string_view> SplitOn(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t at = text.find(sep, begin);
        out.push_back(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
        if (at == std::string_view::npos) {
            return out;
        }
        begin = at + 1;
    }
}

}  // namespace

ItemPosData::ItemPosData() = default;

ItemPosData::~ItemPosData() {
    // The click box may outlive this record: it must not call back into it.
    if (SceneObject* click = TranTool::ChildObject(item.Get(), "scale/click")) {
        if (auto* listener = click->GetComponent<EventTriggerListener>()) {
            listener->onClick = nullptr;
        }
    }
}

// ------------------------------------------------------------------ properties

void ItemPosData::poses(std::vector<Vec2> value) {
    if (isAtting) {
        Log::Error("isAtting True");
        return;
    }
    _poses = std::move(value);
}

// Passing false clears only _isDie. isLockDie stays set until SetEndPos receives a position far
// enough from BeginPos.
void ItemPosData::isDie(bool value) {
    _isDie = value;
    if (value) {
        Log::Error("锁住了" + serKey);
        isLockDie = true;
    }
}

bool ItemPosData::isHaveStateOtherAni() const {
    return isPlayer && !startIdle && !IsSea() && !SceneMainData::isPlayingStoryC &&
           !SceneMainData::isInSceneStory && !showmount;
}

// Looser than isHaveStateOtherAni: the task hint may also appear at sea, during a scene story and
// on a mount.
bool ItemPosData::isHaveStateTaskTip() const {
    return isPlayer && !startIdle && !SceneMainData::isPlayingStoryC;
}

// ------------------------------------------------------------------ binding

void ItemPosData::BindFigure(bool withWake) {
    // Reads item and scaleTran, so both must be set before. Without a "spine" node child becomes
    // null, the skeleton is looked for on the scale holder instead, and the two facing scales keep
    // their old values.
    SceneObject* node = item.Get();
    Transform* first =
        (node != nullptr && node->GetTransform().ChildCount() > 0) ? node->GetTransform().Child(0) : nullptr;
    Transform* spine = first != nullptr ? first->Find("spine") : nullptr;
    child = spine != nullptr ? &spine->Owner() : nullptr;
    if (spine != nullptr) {
        skeAni = spine->Owner().GetComponent<farsail::skeleton::SkeletonAnimation>();
        if (withWake && IsSea()) {
            shipEffect = TranTool::ChildObject(&spine->Owner(), "down/effect");
            idleShipEffectTran = TranTool::ChildObject(&spine->Owner(), "down/effect/ship_wave_idle");
            runShipEffectTran = TranTool::ChildObject(&spine->Owner(), "down/effect/ship_wave_move");
        }
        // The sign of x tells which way the figure faces now, and the other scale is its mirror.
        // An x of 0.5 gives scale 0.5 and scaleDif -0.5, and so does an x of -0.5, so binding
        // again after a turn yields the same pair.
        const Vec3 s = spine->LocalScale();
        if (s.x >= 0) {
            scale = s;
            scaleDif = Vec3{-s.x, s.y, s.z};
        } else {
            scaleDif = s;
            scale = Vec3{-s.x, s.y, s.z};
        }
    } else {
        SceneObject* holder = scaleTran.Get();
        skeAni = holder != nullptr ? holder->GetComponent<farsail::skeleton::SkeletonAnimation>() : nullptr;
    }
}

void ItemPosData::BindNode(const Node& tran, std::int32_t index, const std::string& _serKey,
                           const Node& scaletran) {
    serKey = _serKey;
    // The flags are only ever raised here: binding the record again under another key does not
    // take them back.
    if (serKey == farsail::Format(SceneMainData::OurRoleId)) {
        isMe = true;
        isPlayer = true;
    }
    activeIndex = index;
    item = tran;
    scaleTran = scaletran.Get() != nullptr ? scaletran : Node{TranTool::ChildObject(tran.Get(), "scale")};
}

void ItemPosData::SetTran(const Node& tran, const std::string& shipSkelId, std::int32_t index,
                          const std::string& _serKey, const Node& scaletran, bool isinitRotation,
                          bool isHaveClick) {
    BindNode(tran, index, _serKey, scaletran);
    BindFigure(true);
    if (!shipSkelId.empty()) {
        // Keeps the part after the first slash: "a/b" gives "b", and an id without a slash leaves
        // SkelId empty. ShowMount later uses it to look up the seat.
        const std::size_t slash = shipSkelId.find('/');
        SkelId = slash == std::string::npos ? std::string() : shipSkelId.substr(slash + 1);
        if (SceneObject* figure = child.Get()) {
            SkelLoad::LoadMeshSkel(&figure->GetTransform(), shipSkelId, 1, BossState::none);
            // The component is fetched again after the load, so that the idle loop below plays on
            // the skeleton the figure has now.
            skeAni = figure->GetComponent<farsail::skeleton::SkeletonAnimation>();
        }
    }
    if (isinitRotation) {
        SetDir(true);
    }
    if (isHaveClick) {
        if (SceneObject* click = TranTool::ChildObject(item.Get(), "scale/click")) {
            // The handler holds a bare pointer to this record, which is why the destructor has to
            // clear onClick.
            EventTriggerListener::Get3D(click)->onClick = [this](SceneObject* btn) { ClickOur(btn); };
        }
    }
    // SetAniIdle returns early when aniName already equals the idle name. Clearing it makes the
    // newly bound skeleton start its loop even if the previous one was idling.
    aniName.clear();
    if (SceneObject* node = item.Get()) {
        SortGroup = node->GetOrAddComponent<farsail::engine::SortingGroup>();
        SceneMainData::SetSceneSortingGroup(SortGroup.Get(), SortOrder(currentPos.y));
    }
    SetAniIdle();
    SetNamePos();
    SetSpeed();
}

void ItemPosData::SetTranWithOutClick(const Node& tran, std::int32_t index, const std::string& _serKey,
                                      const Node& scaletran, bool isinitRotation) {
    BindNode(tran, index, _serKey, scaletran);
    BindFigure(false);
    if (isinitRotation) {
        SetDir(isLeft);
    }
    aniName.clear();
    if (SceneObject* node = item.Get()) {
        SortGroup = node->GetOrAddComponent<farsail::engine::SortingGroup>();
    }
    SetAniIdle();
    SetNamePos();
}

void ItemPosData::SetByOtherTran(const Node& tran, Vec3 _skelScale, Vec3 _skelDifScale) {
    scale = _skelScale;
    scaleDif = _skelDifScale;
    item = tran;
    scaleTran = TranTool::ChildObject(tran.Get(), "scale");
    // BindFigure derives both scales from the node and would overwrite the ones passed in, so they
    // are set aside and put back afterwards.
    const Vec3 keepScale = scale;
    const Vec3 keepDif = scaleDif;
    BindFigure(true);
    scale = keepScale;
    scaleDif = keepDif;
}

// ------------------------------------------------------------------ positions

void ItemPosData::PlaceNode(Vec2 p, float yaw, bool angleAsY) {
    // The callers have stored currentPos already, so without a node the position still counts and
    // only the display is skipped. The angle becomes the rotation about x; with angleAsY it is
    // also used as the height. The local z is left as it was.
    SceneObject* node = item.Get();
    if (node == nullptr) {
        return;
    }
    Transform& t = node->GetTransform();
    t.SetLocalPosition(Vec3{p.x, angleAsY ? p.y : 0, t.LocalPosition().z});
    t.SetLocalEulerAngles(Vec3{p.y, yaw, 0});
    SceneMainData::SetSceneSortingGroup(SortGroup.Get(), SortOrder(p.y));
}

void ItemPosData::SetCurrentPos(Vec2 p) {
    currentPos = p;
    PlaceNode(p, 180, false);
}

void ItemPosData::SetOtherPos(Vec2 p) {
    currentPos = p;
    PlaceNode(p, 0, true);
}

// Besides placing the node this derives the floor from the angle, which SetCurrentPos and
// SetOtherPos do not do.
void ItemPosData::SetGroundCurrentPos(Vec2 p) {
    currentPos = p;
    PlaceNode(p, 0, false);
    Floor = SceneMainData::GetRealOnFloorIndex(p.y, 0);
}

void ItemPosData::GotoBeginPos(Vec2 beginPos) {
    // Route and position are reset before the node check, so they change even when the node is
    // missing. Unlike PlaceNode, this also sets the local z back to 0.
    _poses.clear();
    currentPos = beginPos;
    SceneObject* node = item.Get();
    if (node == nullptr) {
        Log::Error("玩家item找不到");
        return;
    }
    node->GetTransform().SetLocalPosition(Vec3{beginPos.x, 0, 0});
    node->GetTransform().SetLocalEulerAngles(Vec3{beginPos.y, 0, 0});
    SceneMainData::SetSceneSortingGroup(SortGroup.Get(), SortOrder(beginPos.y));
    if (PathFinding* finder = PathFinding::Find()) {
        finder->UpDateServer(nullptr, 0, -1);
    }
}

// While the record is locked, this decides whether it may move again. With BeginPos (10, 30), an
// end of (10, 30.05) is 0.05 away and keeps the lock, while (12, 30) is 2 away and releases it.
// The route is dropped in both cases; an unlocked record only stores the end position.
void ItemPosData::SetEndPos(Vec2 _endPos) {
    endPos = _endPos;
    if (!isLockDie) {
        return;
    }
    const float d = Vec2::Distance(BeginPos, _endPos);
    Log::Info("SetEndPos: " + farsail::Format(d));
    isLockDie = d <= 0.1f;
    _poses.clear();
}

// ------------------------------------------------------------------ movement

void ItemPosData::SetSpeed() {
    // The factor depends on mountId, so this has to run again after a mount change, as ShowMount
    // does. It applies on land only: a factor of 1.5 on an island gives speeds 15 and 9, while at
    // sea the speed comes from TextTool. Sea is tested first, so scene 3000 takes the Inscene
    // values only when its type is not Sea.
    const float f = GetMountSpeed();
    const SceneType type = SceneMainData::sceneType;
    if (type == SceneType::Sea) {
        speedX = static_cast<float>(TextTool::MoidfyShipSpeed(0));
        speedY = SceneMainData::SpeedModfiy * speedX;
        findMinDis = 10;
    } else if (type == SceneType::Inscene || SceneMainData::CurrentSceneNameInt() == 3000) {
        speedX = 20 * f;
        speedY = 12 * f;
        findMinDis = 9;
    } else if (type == SceneType::Island) {
        speedX = 10 * f;
        speedY = 6 * f;
        findMinDis = 4;
    } else {
        speedX = 10 * f;
        speedY = 6 * f;
        findMinDis = 7;
    }
}

// Entries in addition are separated by '^' and their fields by '#'. The third field of an entry
// starting with "20" is the factor, so "5#1#3^20#0#1.5" gives 1.5. If several match, the last
// readable one wins; with no row or no match the result is 1.
float ItemPosData::GetMountSpeed() const {
    auto row = TableCache::Instance().MountsTable()->Get(mountId);
    if (!row) {
        return 1;
    }
    float factor = 1;
    for (std::string_view entry : SplitOn(row->addition, '^')) {
        if (entry.empty()) {
            continue;
        }
        std::vector<std::string_view> fields = SplitOn(entry, '#');
        if (fields.size() < 3 || fields[0] != "20") {
            continue;
        }
        farsail::ParseResult<float> value = farsail::ParseFloat(fields[2]);
        if (!value) {
            Log::Error("Mounts " + farsail::Format(mountId) +
                       " addition: speed entry without a number: " + std::string(entry));
            continue;
        }
        factor = value.value;
    }
    return factor;
}

// Limits the early stop to the last point of the own player's route, so that the points before it
// are walked up to fully.
bool ItemPosData::StopShort() const {
    return isMe && !SceneMainData::isPlayingStoryC && !SceneMainData::isInSceneStory && !isMoveToMin &&
           _poses.size() == 1;
}

// Computes one frame of movement and returns it without storing it; the only member it writes is
// isMoveOneOver. The leading axis moves at full speed and the other in proportion. With speeds 10
// and 6, a frame of 0.1 s and a way of (10, 5) led by x, x grows by 1 and y by 5 / 10 * 6 * 0.1 =
// 0.3.
Vec2 ItemPosData::MoveToPos(Vec2 begin, Vec2 target) {
    const float dt = farsail::engine::Engine::Get().Time().deltaTime;
    float sx = speedX * (IsSea() ? 2.0f : 1.0f);
    float sy = speedY;
    // A chaser that nobody chases itself is 1.2 times as fast.
    if (findTarget != nullptr && isFinded.empty()) {
        sx *= 1.2f;
        sy *= 1.2f;
    }
    if (SceneMainData::isInSceneStory) {
        sx *= storymoveSpeed;
        sy *= storymoveSpeed;
    }
    // The stop distance affects only the arrival test, not the clamping. With a stop of 4 and a
    // target x of 10, walking right counts as arrived from x = 6 on, and the character stays there
    // instead of jumping to 10.
    const float stop = StopShort() ? findMinDis : 0;
    const float b = target.x - begin.x;
    const float c = target.y - begin.y;
    Vec2 p = begin;
    bool reached = false;
    // Arrival is judged on the leading axis alone, and the leading axis is chosen anew on each
    // call as the remaining way shrinks.
    if (std::fabs(b) > std::fabs(c) * SceneMainData::SpeedModfiy) {
        if (b > 0) {
            p.x += sx * dt;
            reached = p.x >= target.x - stop;
            p.x = std::min(p.x, target.x);
            p.y += AdivideB(c, b) * sy * dt;
        } else {
            p.x -= sx * dt;
            reached = p.x <= target.x + stop;
            p.x = std::max(p.x, target.x);
            p.y += AdivideB(c, -b) * sy * dt;
        }
        // The y step is scaled by sy but the ratio comes from the distances, so y can pass its
        // target before x arrives when sy is greater than sx. It is held at the target so that it
        // does not swing back on the next frame.
        if (c != 0 && ((c > 0 && p.y > target.y) || (c < 0 && p.y < target.y))) {
            p.y = target.y;
        }
    } else {
        if (c > 0) {
            p.y += sy * dt;
            p.x += AdivideB(b, c) * sx * dt;
            reached = p.y >= target.y - stop;
            p.y = std::min(p.y, target.y);
        } else {
            // A target equal to the start also ends here: y steps down, counts as arrived and is
            // clamped back, and AdivideB returns 0 for x. The position stays put and the point is
            // finished at once.
            p.y -= sy * dt;
            p.x += AdivideB(b, -c) * sx * dt;
            reached = p.y <= target.y + stop;
            p.y = std::max(p.y, target.y);
        }
        if (b != 0 && ((b > 0 && p.x > target.x) || (b < 0 && p.x < target.x))) {
            p.x = target.x;
        }
    }
    // Overwritten on every call. StepPos and CheckCanRemove read it straight afterwards and set it
    // back to false.
    isMoveOneOver = reached;
    return p;
}

// Returns true when the character was moved in this call, including the call in which it arrives,
// and false when it is locked, has no goal or has no node. isRemovePosTrue is true after a call
// only if that call reached its goal.
bool ItemPosData::StepPos() {
    isRemovePosTrue = false;
    // isLockDie holds every record but the own player's, while isLockPos holds that one too.
    if ((isLockDie && !isMe) || isLockPos) {
        return false;
    }
    // The idle counters advance only through these repeated calls, so standing still has to keep
    // calling StepPos for the idle variations and the task hint to come up.
    if (findTarget == nullptr && _poses.empty()) {
        if (isPick) {
            SetAniSearch();
        } else {
            SetAniIdle();
        }
        return false;
    }
    SceneObject* node = item.Get();
    if (node == nullptr) {
        return false;
    }
    // Binds again when the figure or its skeleton was not there at binding time or has gone since.
    if (child.Get() == nullptr || skeAni.Get() == nullptr) {
        BindFigure(false);
    }
    // The position (0, 0) is taken to mean "not set yet": x is then read from the node and the
    // angle starts at 0.
    if (currentPos.x == 0 && currentPos.y == 0) {
        currentPos = Vec2{node->GetTransform().LocalPosition().x, 0};
    }
    // A chase takes precedence over the route, and because the chased record's position is read
    // anew on each step, the chaser follows it as it moves.
    const Vec2 target = findTarget != nullptr ? findTarget->currentPos : _poses.front();
    currentPos = MoveToPos(currentPos, target);
    Transform& t = node->GetTransform();
    t.SetLocalPosition(Vec3{currentPos.x, 0, t.LocalPosition().z});
    t.SetLocalEulerAngles(Vec3{currentPos.y, 0, 0});
    SceneMainData::SetSceneSortingGroup(SortGroup.Get(), SortOrder(currentPos.y));
    if (isMe) {
        if (!IsSea()) {
            if (SceneMove* move = SceneMove::Instance()) {
                move->RotaBuilding(SceneMainData::FloorIndex(), false);
            }
        }
    } else {
        Floor = SceneMainData::GetRealOnFloorIndex(currentPos.y, 0);
        ++activeIndex;
    }
    SceneHigh::Instance().SetItemPosDataHight(*this);
    // Arrival returns before the facing and run code. The loop already playing therefore runs on,
    // and the next call either heads for the next point or switches to idle.
    if (isMoveOneOver) {
        if (!_poses.empty()) {
            (void)ListTool::RemoveFirstSavePos(_poses);
        }
        isMoveOneOver = false;
        isRemovePosTrue = true;
        return true;
    }
    // On a purely vertical move x is equal, and the last facing is kept.
    if (currentPos.x != target.x) {
        isLeft = currentPos.x > target.x;
        SetDir(isLeft);
    }
    SetAniRun();
    return true;
}

// Advances the stored position along the route without touching node, facing or animation, and
// without regard to the locks. It moves by a full frame step, so calling it in the same frame as
// StepPos moves the character twice.
void ItemPosData::CheckCanRemove() {
    if (_poses.empty()) {
        return;
    }
    currentPos = MoveToPos(currentPos, _poses.front());
    if (!isMoveOneOver) {
        return;
    }
    if (isMe) {
        Log::Error("removePos:" + farsail::Format(_poses.front().x) + "," +
                   farsail::Format(_poses.front().y));
    }
    (void)ListTool::RemoveFirstSavePos(_poses);
    isMoveOneOver = false;
    isRemovePosTrue = true;
}

// Either axis alone is enough to be far. For the own player at (10, 30) with a last point of (13,
// 31), the gaps 3 and 1 are within 4 and 2, so it is near; for any other record the same gaps
// exceed 0.001 and it is far.
bool ItemPosData::isFar() const {
    if (_poses.empty()) {
        return false;
    }
    const bool loose = isMe && _poses.size() == 1 && !SceneMainData::isInSceneStory && !isMoveToMin;
    const float tx = loose ? 4.0f : 0.001f;
    const float ta = loose ? 2.0f : 0.001f;
    return std::fabs(currentPos.x - _poses.front().x) > tx || std::fabs(currentPos.y - _poses.front().y) > ta;
}

// The link is kept on both sides: a bare pointer here, so the target must stay alive until
// EndFind, and this record's key there. A non-empty isFinded also costs the target its own chase
// bonus in MoveToPos. Each call adds a key and EndFind removes one, so the two must be paired.
void ItemPosData::BeginFind(ItemPosData& to) {
    findTarget = &to;
    to.isFinded.push_back(serKey);
}

void ItemPosData::EndFind(ItemPosData& to) {
    // Cleared before the key is looked up, so the chase ends even if the target no longer lists
    // this record.
    findTarget = nullptr;
    auto it = std::find(to.isFinded.begin(), to.isFinded.end(), serKey);
    if (it == to.isFinded.end()) {
        Log::Error("isFinded找不到玩家:" + serKey);
        return;
    }
    to.isFinded.erase(it);
}

// ------------------------------------------------------------------ look

SceneObject* ItemPosData::Mount() const {
    return TranTool::ChildObject(item.Get(), "scale/Mount");
}

void ItemPosData::SetDir(bool _isLeft) {
    SceneObject* figure = child.Get();
    if (figure != nullptr) {
        figure->GetTransform().SetLocalScale(_isLeft ? scaleDif : scale);
    }
    // The mount halves are turned together with the figure, and only when both are loaded. The
    // seat offset is stored for facing left, so facing right mirrors its x: (0.3, 1, 0) becomes
    // (-0.3, 1, 0).
    if (showmount && mountbefore.Get() != nullptr && mountafter.Get() != nullptr) {
        const Vec3 s = _isLeft ? scaleDif : scale;
        mountbefore->Owner()->GetTransform().SetLocalScale(s);
        mountafter->Owner()->GetTransform().SetLocalScale(s);
        if (SceneObject* seat = TranTool::ChildObject(item.Get(), "scale/spine")) {
            seat->GetTransform().SetLocalPosition(_isLeft ? pos : Vec3{-pos.x, pos.y, pos.z});
        }
    }
}

// The two effect nodes are bound by BindFigure only at sea and on request; otherwise the
// references are empty and this does nothing.
void ItemPosData::SetWake(bool moving) {
    if (SceneObject* still = idleShipEffectTran.Get()) {
        still->SetActive(!moving);
    }
    if (SceneObject* move = runShipEffectTran.Get()) {
        move->SetActive(moving);
    }
}

void ItemPosData::PlayMountLoop(const std::string& name) {
    if (SceneObject* mount = Mount()) {
        mount->SetActive(true);
    }
    Loop(mountbefore, name);
    Loop(mountafter, name);
}

void ItemPosData::SetAniIdle() {
    if (StateOf(skeAni) == nullptr) {
        return;
    }
    // Once the own player has idled for 200 counted calls the hint is raised, and the return skips
    // the rest of the method from then on. Running or searching sets the counter back to 0 and
    // takes the hint down.
    if (isMe && isHaveStateTaskTip()) {
        if (aniName == defaultIdleName && idleTaskIndex <= 199) {
            ++idleTaskIndex;
        }
        if (idleTaskIndex > 199) {
            SceneMainData::TipsTaskHand = true;
            return;
        }
    }
    // Shared by the normal path and the end of a variation. On land it plays whatever aniName
    // holds, so aniName must be set before it is called.
    auto playIdleLoop = [this] {
        if (IsSea()) {
            Loop(skeAni, SceneMainData::SceneRunName);
        } else {
            if (showmount) {
                PlayMountLoop(mountIdle);
            }
            Loop(skeAni, aniName);
        }
        SetWake(false);
    };
    if (isHaveStateOtherAni()) {
        if (aniName == defaultIdleName) {
            ++idleIndex;
        }
        // After 300 counted idle calls one variation is played once. The range starts at 1 to pass
        // over idleAnis[0], the plain idle.
        if (idleIndex == 300) {
            const int index = farsail::engine::Engine::Get().Random().Range(1, 3);
            // A negative count keeps a second variation from starting while this one plays, since
            // 600 more calls would be needed. The completion handler sets it to 0; if nothing was
            // played, the count simply climbs from -300 to the next try.
            idleIndex = -300;
            auto entry =
                StateOf(skeAni)->Play(PlayKind::Ordinary, idleAnis[static_cast<std::size_t>(index)], false);
            if (entry) {
                entry->complete.Add(
                    [this, playIdleLoop](farsail::skeleton::AnimationState&, farsail::skeleton::TrackEntry&) {
                        aniName = defaultIdleName;
                        playIdleLoop();
                        idleIndex = 0;
                    });
            }
            return;
        }
    }
    // Without this return the loop would start from its first frame on every call.
    if (aniName == defaultIdleName) {
        return;
    }
    aniName = defaultIdleName;
    playIdleLoop();
}

void ItemPosData::SetAniRun() {
    if (StateOf(skeAni) == nullptr) {
        return;
    }
    // The own player's idle state is reset before the early return below, so it is cleared on
    // every running step and not just on the first.
    if (isMe) {
        startIdle = false;
        SceneMainData::TipsTaskHand = false;
        idleTaskIndex = 0;
    }
    if (aniName == defaultRunName) {
        return;
    }
    idleIndex = 0;
    aniName = defaultRunName;
    if (IsSea()) {
        Loop(skeAni, SceneMainData::SceneRunName);
    } else {
        if (showmount) {
            PlayMountLoop(mountRun);
        }
        Loop(skeAni, aniName);
    }
    SetWake(true);
}

void ItemPosData::SetAniSearch() {
    // Searching is not shown on a mount; the loop that is playing goes on.
    if (skeAni.Get() == nullptr || showmount || StateOf(skeAni) == nullptr) {
        return;
    }
    if (isMe) {
        SceneMainData::TipsTaskHand = false;
        idleTaskIndex = 0;
        startIdle = false;
    }
    if (aniName == defaultSearchName) {
        return;
    }
    idleIndex = 0;
    aniName = defaultSearchName;
    Loop(skeAni, defaultSearchName);
    SetWake(true);
}

void ItemPosData::ShowSerAni(std::int32_t aniId, bool left) {
    farsail::skeleton::AnimationState* state = StateOf(skeAni);
    if (state == nullptr) {
        return;
    }
    // The name is resolved before facing, mount or lock are touched, so an unknown action leaves
    // the figure as it was.
    farsail::Result<std::string> name = TextTool::GetAniName(aniId);
    if (!name.ok()) {
        // A locked play of nothing would never complete and would hold the figure for good.
        Log::Error("ShowSerAni: no animation for action " + farsail::Format(aniId) + ": " + name.error());
        return;
    }
    SetDir(left);
    if (isMe) {
        startIdle = false;
    }
    if (SceneObject* mount = Mount()) {
        mount->SetActive(false);
    }
    const bool wasLocked = state->Locked();
    auto entry = state->Play(PlayKind::Lock, name.value(), true);
    if (!entry) {
        state->SetLocked(wasLocked);  // an unknown name plays nothing and locks nothing
        return;
    }
    // The action is played as a loop under the lock, so it does not end by itself. This handler
    // ends it on completion by playing idle with PlayKind::Open, and shows the mount again if the
    // character is still riding.
    entry->complete.Add([this](farsail::skeleton::AnimationState& s, farsail::skeleton::TrackEntry&) {
        if (showmount) {
            if (SceneObject* mount = Mount()) {
                mount->SetActive(true);
            }
        }
        if (IsSea()) {
            s.Play(PlayKind::Open, SceneMainData::SceneIdleName, true);
            return;
        }
        if (showmount) {
            Loop(mountbefore, mountIdle);
            Loop(mountafter, mountIdle);
        }
        s.Play(PlayKind::Open, defaultIdleName, true);
    });
}

void ItemPosData::SetNamePos() {
    if (!isPlayer) {
        return;
    }
    SceneObject* holder = scaleTran.Get();
    SceneObject* plate = TranTool::ChildObject(holder, "fontscale");
    SceneObject* top = TranTool::ChildObject(holder, "spine/top");
    if (plate == nullptr || top == nullptr) {
        return;
    }
    Transform& t = plate->GetTransform();
    // The plate takes the world position of the figure's top and is then lowered by 0.5 in its
    // parent's space. The height of the top changes with the seat, so ShowMount calls this again
    // after moving it.
    t.SetPosition(top->GetTransform().Position());
    const Vec3 local = t.LocalPosition();
    t.SetLocalPosition(Vec3{local.x, local.y - 0.5f, local.z});
}

void ItemPosData::ShowMount(std::int32_t skelId) {
    SceneObject* mount = Mount();
    if (mount == nullptr) {
        return;
    }
    SceneObject* seat = TranTool::ChildObject(item.Get(), "scale/spine");
    // At sea any id takes the dismount branch, so a mount is never shown there.
    if (skelId != 0 && !IsSea()) {
        showmount = true;
        mountId = skelId;
        const std::string id = farsail::Format(skelId);
        SceneObject* front = TranTool::ChildObject(item.Get(), "scale/Mount/before");
        SceneObject* back = TranTool::ChildObject(item.Get(), "scale/Mount/after");
        if (front != nullptr) {
            // A mount consists of two skeletons between which the rider sits: id 12 loads
            // "middle/1201" for the front and "middle/1202" for the back.
            SkelLoad::LoadMeshSkel(&front->GetTransform(), "middle/" + id + "01", 1, BossState::none);
            mountbefore = front->GetComponent<farsail::skeleton::SkeletonAnimation>();
        }
        if (back != nullptr) {
            SkelLoad::LoadMeshSkel(&back->GetTransform(), "middle/" + id + "02", 1, BossState::none);
            mountafter = back->GetComponent<farsail::skeleton::SkeletonAnimation>();
        }
        const auto& info = TableMgr::Instance().MountInfo;
        auto seats = info.find(skelId);
        // A figure without a seat entry for this mount uses the one of "130001". SkelId itself is
        // overwritten, so later mounts are looked up with it as well.
        if (seats == info.end() || !seats->second.contains(SkelId)) {
            SkelId = "130001";
        }
        // Reset first, so that a missing or unreadable seat text gives no offset rather than the
        // previous mount's. In the text, the second field between '_' signs holds the vector.
        pos = Vec3{};
        if (seats != info.end()) {
            if (auto text = seats->second.find(SkelId); text != seats->second.end()) {
                std::vector<std::string_view> fields = SplitOn(text->second, '_');
                if (fields.size() >= 2) {
                    auto seatPos = TextTool::StringToVector3(std::string(fields[1]));
                    if (seatPos.ok()) {
                        pos = seatPos.value();
                    }
                }
            }
        }
        if (seat != nullptr) {
            seat->GetTransform().SetLocalPosition(pos);
        }
        // With the default names replaced, aniName no longer matches them unless they are equal,
        // so the next idle or run request starts the riding loop.
        if (auto row = TableCache::Instance().MountsTable()->Get(mountId)) {
            defaultIdleName = row->rideidle;
            defaultRunName = row->riderun;
        }
        mount->SetActive(true);
        Loop(mountbefore, mountIdle);
        Loop(mountafter, mountIdle);
        Loop(skeAni, aniName);
        // Has to follow the loading and the seat offset: it gives both halves the current facing
        // and mirrors the seat when facing right.
        SetDir(isLeft);
    } else {
        mountId = 0;
        showmount = false;
        mount->SetActive(false);
        defaultRunName = "run";
        defaultIdleName = "idle";
        defaultSearchName = "search";
        if (seat != nullptr) {
            seat->GetTransform().SetLocalPosition(Vec3{});
        }
        SetNamePos();
    }
    SetNamePos();
    // Must come after mountId and showmount are settled, because the mount factor is read through
    // mountId.
    SetSpeed();
    if (followPet) {
        followPet->SetDis(showmount);
    }
}

void ItemPosData::ShowPet(std::int32_t skelId) {
    if (!followPet) {
        followPet = std::make_unique<FollowPet>();
    }
    // An existing pet object is initialised again rather than replaced. An id of 0 removes the
    // pet.
    if (skelId != 0) {
        followPet->Init(item, "middle/" + farsail::Format(skelId), currentPos, isLeft, this, showmount);
        return;
    }
    followPet->DesPet();
    followPet.reset();
}

void ItemPosData::DesPet() {
    if (followPet) {
        followPet->DesPet();
        followPet.reset();
    }
}

void ItemPosData::ReSetPetPos() {
    if (followPet) {
        followPet->SetPos(currentPos, isLeft);
    }
}

void ItemPosData::SetPetActive(bool isAcive) {
    if (followPet) {
        if (SceneObject* view = followPet->tran.Get()) {
            view->SetActive(isAcive);
        }
    }
}

void ItemPosData::AddHitState(const Node& _hit, bool me) {
    // Stored before the checks, so RemoveHit can still destroy the marker when it could not be
    // attached.
    hit = _hit;
    SceneObject* marker = hit.Get();
    SceneObject* holder = TranTool::ChildObject(item.Get(), "scale");
    if (marker == nullptr || holder == nullptr) {
        return;
    }
    marker->GetTransform().SetParent(&holder->GetTransform(), false);
    marker->GetTransform().SetLocalPosition(Vec3{0, 5.7f, 0});
    if (!me) {
        // Other characters' markers are turned round by 180 degrees; -357.38 about x equals a tilt
        // of 2.62 degrees.
        marker->GetTransform().SetLocalEulerAngles(Vec3{-357.38f, 180, 0});
    }
}

void ItemPosData::RemoveHit() {
    if (SceneObject* marker = hit.Get()) {
        farsail::engine::Engine::Get().Destroy(marker);
    }
    hit = nullptr;
}

// ------------------------------------------------------------------ input and lifetime

void ItemPosData::ClickOur(SceneObject*) {
    Log::Info("clickOur");
    // A handler set on the record replaces the whole default reaction, including the test for an
    // open role tip.
    if (OtherClickOur) {
        OtherClickOur(*this);
        return;
    }
    // isOpenRoleInfo works as a latch: it is set below before a tip opens and released by the
    // tip's callback, so further clicks in between are ignored.
    if (SceneMainData::isOpenRoleInfo || SceneMainData::isPlayingStoryC) {
        return;
    }
    ItemPosData* player = SceneMainData::OurItemPos.get();
    if (isMe) {
        ClickRoleId = SceneMainData::OurRoleId;
    } else {
        ClickRoleId = serPosKey;
        SceneMove* move = SceneMove::Instance();
        SceneObject* figure = child.Get();
        if (move != nullptr && figure != nullptr && player != nullptr) {
            // Turns the own player towards the clicked figure.
            if (figure->GetTransform().Position().x > player->currentPos.x) {
                move->SetAniRunRight();
            } else {
                move->SetAniRunLeft();
            }
        }
    }
    isOur = isMe;
    OurClickSkel = child;
    SceneMainData::isOpenRoleInfo = true;
    if (isMe) {
        return;
    }
    if (IsSea()) {
        UIManager::OpenTipNoHaveBig("UIShipOpenTip", "",
                                    [](const std::string&) { SceneMainData::isOpenRoleInfo = false; });
        return;
    }
    if (SceneMove* move = SceneMove::Instance()) {
        move->SetMaskHIghtShow(item, true);
    }
    // The callback captures a copy of the node reference and not this record, which may be gone by
    // the time the tip closes. The own player is looked up again then for the same reason.
    Node self = item;
    UIManager::OpenTipNoHaveBig("UIRoleOpenTip", "", [self](const std::string&) {
        SceneMainData::isOpenRoleInfo = false;
        if (SceneMove* move = SceneMove::Instance()) {
            move->SetMaskHIghtShow(self, false);
            move->SetMaskHIghtShow(SceneMainData::OurItemPos ? SceneMainData::OurItemPos->item : Node{},
                                   false);
        }
    });
}

// Ends what is temporary about the character and leaves its node and figure in place. The
// references to marker and bars are emptied, so Del, which calls this again, finds nothing left of
// them to destroy.
void ItemPosData::Die() {
    RemoveHit();
    for (Node* bar : {&slider, &matchslider}) {
        if (SceneObject* s = bar->Get()) {
            farsail::engine::Engine::Get().Destroy(s);
        }
        *bar = nullptr;
    }
    TimeTool::Stop(sliderCo);
    TimeTool::Stop(matchsliderCo);
    TimeTool::Stop(MoveToNear);
    isFinding = false;
    // StopFinding acts on the scene and not on this record, so it is called only if the search was
    // the own player's.
    if (isMeFinding) {
        SceneMainData::StopFinding();
        isMeFinding = false;
    }
}

// The destructor destroys no node, so a record dropped without this call leaves its character in
// the scene. The figure's parent is looked up before anything is destroyed, since it is reached
// through the figure.
void ItemPosData::Del() {
    Die();
    SceneObject* figure = child.Get();
    Transform* holder = figure != nullptr ? figure->GetTransform().Parent() : nullptr;
    if (SceneObject* node = item.Get()) {
        farsail::engine::Engine::Get().Destroy(node);
    }
    if (holder != nullptr) {
        farsail::engine::Engine::Get().Destroy(&holder->Owner());
    }
    DesPet();
}
