/*
 * Moves crew figures over the panel with a frame update and a chain of lift callbacks. OnUpdate
 * draws a target, walks sideways towards it and keeps the shared registry in step with the
 * compartment the figure is in. A target at another height sends the figure to a lift, where
 * StartLift, RideBoard, RideCarry and RideExit follow one another as each move ends, while inLift
 * holds OnUpdate off. The registry's Init must run before the walkers' Init, because it clears the
 * lists they register in.
 */
#include "scene/SkelMoveInShip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

Vec2 Anchored(const SkelInShipMgr::Rect& r) {
    return r ? r->AnchoredPosition() : Vec2{};
}

float Width(const RectTransform* r) {
    return r != nullptr ? r->GetRect().width : 0.0f;
}

RectTransform* ChildRect(const SkelInShipMgr::Rect& r, int index) {
    if (!r || r->GetTransform().ChildCount() <= index) {
        return nullptr;
    }
    return RectTransform::Of(r->GetTransform().Child(index));
}

// Draws before the start spot gives up; far more than a panel with a free place needs.
constexpr int kStartDraws = 1000;

}  // namespace

// ================================================================ [registry]

void SkelInShipMgr::Init(const std::vector<Rect>& yards, const std::vector<Rect>& lifts) {
    inShipYardNum.clear();
    liftState.clear();
    for (size_t i = 0; i < yards.size(); ++i) {
        inShipYardNum[static_cast<int32_t>(i)] = {};
    }
    for (size_t i = 0; i < lifts.size(); ++i) {
        liftState[static_cast<int32_t>(i)] = false;
    }
}

// ================================================================ [membership]

void SkelMoveInShip::setBoxId(int32_t value) {
    // OnUpdate calls this on each walking frame inside a compartment; without the early return the
    // figure would keep being struck off its own list.
    if (value == m_boxId) {
        return;
    }
    if (m_boxId != -1) {
        auto& yards = SkelInShipMgr::Instance().inShipYardNum;
        if (auto it = yards.find(m_boxId); it != yards.end()) {
            std::erase_if(it->second, [this](const SkelInShipMgr::Walker& w) { return w.Get() == Owner(); });
        }
    }
    m_boxId = value;
}

int32_t SkelMoveInShip::Count(int32_t index) const {
    const auto& yards = SkelInShipMgr::Instance().inShipYardNum;
    auto it = yards.find(index);
    return it == yards.end() ? 0 : static_cast<int32_t>(it->second.size());
}

bool SkelMoveInShip::Holds(int32_t index) const {
    const auto& yards = SkelInShipMgr::Instance().inShipYardNum;
    auto it = yards.find(index);
    return it != yards.end() && std::any_of(it->second.begin(), it->second.end(),
                                            [this](const auto& w) { return w.Get() == Owner(); });
}

// Does not look for an entry already there, so OnUpdate tests Holds first; a double entry would
// use up two of the MaxNum places.
void SkelMoveInShip::Register(int32_t index) {
    SkelInShipMgr::Instance().inShipYardNum[index].emplace_back(Owner());
}

// ================================================================ [set-up]

void SkelMoveInShip::Init(SceneObject* skelObject, const std::vector<Rect>& yards,
                          const std::vector<Rect>& lifts, float speed, const std::string& walkAnimation) {
    if (yards.empty() || lifts.empty() || !yards.front()) {
        Log::Error("SkelMoveInShip: a panel needs a compartment and a lift; walker not started");
        return;
    }
    liftPos.clear();
    for (const Rect& l : lifts) {
        // Lift k owns entries 2k (left edge) and 2k + 1 (right edge). A lift at x 300 whose first
        // child is 80 wide adds 260 and 340.
        float half = Width(ChildRect(l, 0)) * 0.5f;
        float x = Anchored(l).x;
        liftPos.push_back(x - half);
        liftPos.push_back(x + half);
    }
    lift = lifts;
    BoxInfo = yards;
    // The first compartment's size serves for all of them, and it must be set before
    // TryInitRandomPos, which draws a spot from it.
    oneYardWidth = yards.front()->GetRect().width;
    oneYardHeight = yards.front()->GetRect().height;
    Transform* parent = skelObject != nullptr ? skelObject->GetTransform().Parent() : nullptr;
    skelParent = parent != nullptr ? &parent->Owner() : nullptr;
    runName = walkAnimation;
    Vec2 start;
    if (!TryInitRandomPos(start)) {
        Log::Error("SkelMoveInShip: every compartment is full; walker not started");
        return;
    }
    currentPos = start;
    SetPos(currentPos);
    skel = skelObject;
    beginSpeed = 0.5f * speed;
    endSpeed = 1.5f * speed;
    Speed = speed;
    ani = skelObject != nullptr ? skelObject->GetComponent<farsail::skeleton::SkeletonGraphic>() : nullptr;
    if (!ani || ani->State() == nullptr) {
        Log::Error("SkelMoveInShip: no skeleton animation on " +
                   (skelObject != nullptr ? skelObject->Name() : std::string("(none)")));
    }
    isInit = true;
}

bool SkelMoveInShip::TryInitRandomPos(Vec2& out) {
    int32_t yards = static_cast<int32_t>(BoxInfo.size());
    // Tested first so that the steps below can count on a free compartment: if the random draws
    // all miss, the sweep in index order still finds one.
    bool room = false;
    for (int32_t i = 0; i < yards; ++i) {
        room = room || Count(i) < MaxNum;
    }
    if (!room) {
        return false;
    }
    farsail::engine::RandomSource& random = Engine::Get().Random();
    int32_t index = -1;
    for (int draw = 0; draw < kStartDraws && index == -1; ++draw) {
        int32_t drawn = random.Range(0, yards);
        if (Count(drawn) < MaxNum) {
            index = drawn;
        }
    }
    for (int32_t i = 0; i < yards && index == -1; ++i) {
        if (Count(i) < MaxNum) {
            index = i;
        }
    }
    Register(index);
    setBoxId(index);
    out = GetYardPos(index);
    return true;
}

SkelMoveInShip::Vec2 SkelMoveInShip::InitRandomPos() {
    Vec2 p = thisTrf();
    TryInitRandomPos(p);
    return p;
}

// ================================================================ [spots and tests]

SkelMoveInShip::Vec2 SkelMoveInShip::GetYardPos(int32_t index) {
    // Picks a point on the compartment's floor, 60 or more from either side. With centre (60,
    // 200), shared width 400 and height 160, x lies from -80 to 200 and y is 120. A bad index or a
    // lost compartment gives the walker's own position, so it stays put.
    if (index < 0 || index >= static_cast<int32_t>(BoxInfo.size()) || !BoxInfo[static_cast<size_t>(index)]) {
        return thisTrf();
    }
    RectTransform* r = BoxInfo[static_cast<size_t>(index)].Get();
    Vec2 c = r->AnchoredPosition();
    float half = oneYardWidth * 0.5f - 60.0f;
    float x = Engine::Get().Random().Range(c.x - half, c.x + half);
    return {x, c.y - r->GetRect().height * 0.5f};
}

bool SkelMoveInShip::isInYard(const Rect& yard, Vec2 p) const {
    if (!yard) {
        return false;
    }
    Vec2 c = yard->AnchoredPosition();
    float halfW = oneYardWidth / 2;
    // A figure on the floor is exactly on the lower edge, so the extra 3 absorbs rounding: centre
    // y 200 and height 160 accept 117 to 283, with the floor at 120.
    float halfH = oneYardHeight / 2 + 3;
    return c.x - halfW <= p.x && p.x <= c.x + halfW && c.y - halfH <= p.y && p.y <= c.y + halfH;
}

int32_t SkelMoveInShip::InWhereYard(Vec2 p) {
    for (size_t i = 0; i < BoxInfo.size(); ++i) {
        if (isInYard(BoxInfo[i], p)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool SkelMoveInShip::NearLift() {
    float x = thisTrf().x;
    float w = oneYardWidth;
    for (size_t k = 0; k < 2 && 2 * k + 1 < liftPos.size(); ++k) {
        if (liftPos[2 * k] - w <= x && x <= liftPos[2 * k + 1] + w) {
            return true;
        }
    }
    return false;
}

// Compares x alone, up to 50 past the edges (210 to 390 for edges 260 and 340). A hit also stores
// the lift in liftId, which OnUpdate and StartLift read next; a miss leaves the former value.
bool SkelMoveInShip::IsInLift(Vec2 p) {
    for (size_t k = 0; k < 2 && 2 * k + 1 < liftPos.size(); ++k) {
        if (liftPos[2 * k] - kLiftZone <= p.x && p.x <= liftPos[2 * k + 1] + kLiftZone) {
            liftId = static_cast<int32_t>(k);
            return true;
        }
    }
    return false;
}

// Finds the compartment next door in the same row by probing one width left or right of the
// centre, turned so that the step stays on the same side of the first lift. With edges 260 and 340
// and width 400, centre -340 probes 60, centre 60 probes -340 and centre 540 probes 940. A failed
// probe gives -1, except just left of the lift, where the index itself comes back, as it does for
// centres outside the tested ranges.
int32_t SkelMoveInShip::NearYard(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(BoxInfo.size()) || liftPos.size() < 2) {
        return index;
    }
    Vec2 c = Anchored(BoxInfo[static_cast<size_t>(index)]);
    float a = c.x;
    float w = oneYardWidth;
    float l0 = liftPos[0];
    float r0 = liftPos[1];
    auto at = [&](float x, int32_t otherwise) {
        int32_t found = InWhereYard({x, c.y});
        return found != -1 ? found : otherwise;
    };
    if (a <= l0 - w) {
        return at(a + w, -1);
    }
    if (a <= l0) {
        return at(a - w, index);
    }
    if (r0 <= a && a <= r0 + w) {
        return at(a + w, -1);
    }
    if (liftPos.size() < 4) {
        return index;
    }
    if (r0 + w <= a && a <= liftPos[2]) {
        return at(a - w, -1);
    }
    return index;
}

// ================================================================ [targets]

SkelMoveInShip::Vec2 SkelMoveInShip::GetRandomPos() {
    farsail::engine::RandomSource& random = Engine::Get().Random();
    // This point only chooses a compartment; the final spot is drawn again on that compartment's
    // floor, since a raw point could hang in mid-air.
    Vec2 candidate;
    if (NearLift() && canTakeLift) {
        Vec2 p = thisTrf();
        candidate = {random.Range(p.x - oneYardWidth, p.x + oneYardWidth),
                     random.Range(p.y - 5 * oneYardHeight, p.y + 5 * oneYardHeight)};
    } else {
        int32_t near = NearYard(m_boxId);
        candidate = GetYardPos(near != -1 ? near : m_boxId);
    }
    int32_t in = InWhereYard(candidate);
    if (in != -1 && Count(in) < MaxNum) {
        return GetYardPos(in);
    }
    return GetYardPos(m_boxId);
}

// Draws between this compartment and the one beside it, and keeps to this one when the neighbour
// is full or does not exist.
SkelMoveInShip::Vec2 SkelMoveInShip::GetNearRandomPos(int32_t index) {
    int32_t chosen = index;
    int32_t near = NearYard(index);
    if (near != -1 && Engine::Get().Random().Range(0, 2) == 1) {
        chosen = near;
    }
    return GetYardPos(Count(chosen) < MaxNum ? chosen : index);
}

SkelMoveInShip::Vec2 SkelMoveInShip::NearNoOnePos(int32_t index) {
    int32_t near = NearYard(index);
    return GetYardPos(near != -1 ? near : index);
}

// Gives the x of the lift to walk to: the first if it lies strictly between the two points,
// otherwise the second, if there is one. With lifts at 300 and 1200, going from 0 to 800 gives
// 300, and from 500 to 800 gives 1200.
float SkelMoveInShip::GoLift(Vec2 from, Vec2 to) {
    float p0 = lift.empty() ? 0.0f : Anchored(lift[0]).x;
    float p1 = lift.size() > 1 ? Anchored(lift[1]).x : p0;
    bool across = (from.x < p0 && p0 < to.x) || (to.x < p0 && p0 < from.x);
    return across ? p0 : p1;
}

// Compares with the position still on the transform, so OnUpdate must call it before SetPos;
// afterwards both would be equal and the figure would face left whatever its direction.
void SkelMoveInShip::CheckFace(Vec2 target) {
    if (SceneObject* s = skel.Get()) {
        s->GetTransform().SetLocalEulerAngles(target.x > thisTrf().x ? SceneMainData::RightRota
                                                                     : SceneMainData::LeftRota);
    }
}

// ================================================================ [animation]

void SkelMoveInShip::Play(const std::string& name) {
    farsail::skeleton::AnimationState* state = ani ? ani->State() : nullptr;
    // Setting the running animation again would restart its loop, so an unchanged name is skipped.
    if (state == nullptr || AniName == name) {
        return;
    }
    state->SetAnimation(0, name, true);
    AniName = name;
}

void SkelMoveInShip::SetAniRun() {
    Play(runName);
}

void SkelMoveInShip::SetAniIdle() {
    Play("idle");
}

void SkelMoveInShip::DrawSpeed() {
    farsail::engine::RandomSource& random = Engine::Get().Random();
    if (random.Range(0, 4) != 0) {
        SetAniRun();
        Speed = random.Range(beginSpeed, endSpeed);
    } else {
        Speed = 0;
        SetAniIdle();
    }
}

// ================================================================ [walking]

RectTransform* SkelMoveInShip::Self() const {
    return RectTransform::Of(Owner());
}

SkelMoveInShip::Vec2 SkelMoveInShip::thisTrf() const {
    RectTransform* self = Self();
    return self != nullptr ? self->AnchoredPosition() : Vec2{};
}

void SkelMoveInShip::SetPos(Vec2 p) {
    if (RectTransform* self = Self()) {
        self->SetAnchoredPosition(p);
    }
}

void SkelMoveInShip::OnUpdate() {
    if (!isInit) {
        return;
    }
    // num starts at the limit, so the first update draws a target at once. The increment further
    // down turns -1 into 0 in the same frame; after 400 more walking frames the limit is reached
    // again.
    if (num == kTargetFrames && !inLift) {
        SetAniRun();
        endPos = GetRandomPos();
        num = -1;
        DrawSpeed();
    }
    if (num == kTargetFrames || inLift) {
        return;
    }
    Vec2 here = thisTrf();
    int32_t in = InWhereYard(here);
    if (in != -1) {
        // The order matters: setBoxId frees the old place first, then the walker takes one here if
        // there is room, and otherwise it is sent next door. Holds keeps a registered walker from
        // being added twice or sent away.
        setBoxId(in);
        if (Count(in) < MaxNum && !Holds(in)) {
            Register(in);
        }
        if (Count(in) >= MaxNum && !Holds(in)) {
            endPos = NearNoOnePos(in);
        }
    }
    if (IsInLift(currentPos)) {
        auto& lifts = SkelInShipMgr::Instance().liftState;
        if (!lifts[liftId] && canTakeLift) {
            inLift = true;
            StartLift();
            return;
        }
        // The lift is in use or this walker has just ridden one, so it moves on to a spot nearby
        // instead of waiting.
        endPos = GetNearRandomPos(m_boxId);
    }
    if (num == kRestFrames && Speed == 0) {
        SetAniRun();
        Speed = Engine::Get().Random().Range(beginSpeed, endSpeed);
    }
    ++num;
    // The goal keeps the present height, so only a lift changes decks. A walker at y 120 with a
    // target at y 280 heads for a lift's x.
    Vec2 goal{std::fabs(endPos.y - here.y) > 1 ? GoLift(here, endPos) : endPos.x, here.y};
    currentPos = Vec2::MoveTowards(currentPos, goal, Speed * Engine::Get().Time().deltaTime);
    CheckFace(currentPos);
    if (std::fabs(currentPos.x - endPos.x) < 0.1f && std::fabs(currentPos.y - endPos.y) < 0.1f) {
        SetAniIdle();
    }
    SetPos(currentPos);
}

// ================================================================ [lift ride]

void SkelMoveInShip::StartLift() {
    // Both flags are set before the car moves: liftState keeps other walkers out of this lift, and
    // canTakeLift bars this one from a second ride until the pause is over.
    int32_t id = liftId;
    canTakeLift = false;
    SkelInShipMgr::Instance().liftState[id] = true;
    SetAniIdle();
    RectTransform* car = lift[static_cast<size_t>(id)].Get();
    if (car == nullptr) {
        return;
    }
    // The figure may be destroyed while the car is moving, so the callback holds a reference and
    // skips the next step if the walker is gone.
    farsail::engine::Ref<SkelMoveInShip> self(this);
    Vec2 at = car->AnchoredPosition();
    TranTool::MoveToAward(car, Vec3{at.x, currentPos.y, 0}, kCarSpeed, [self, id] {
        if (SkelMoveInShip* walker = self.Get()) {
            walker->RideBoard(id);
        }
    });
}

void SkelMoveInShip::RideBoard(int32_t id) {
    RectTransform* car = lift[static_cast<size_t>(id)].Get();
    RectTransform* me = Self();
    if (car == nullptr || me == nullptr) {
        return;
    }
    SetAniRun();
    farsail::engine::Ref<SkelMoveInShip> self(this);
    Vec2 at = car->AnchoredPosition();
    TranTool::MoveToAward(me, Vec3{at.x, at.y, 0}, LiftSpeed, [self, id] {
        if (SkelMoveInShip* walker = self.Get()) {
            walker->RideCarry(id);
        }
    });
}

void SkelMoveInShip::RideCarry(int32_t id) {
    RectTransform* car = lift[static_cast<size_t>(id)].Get();
    RectTransform* cage = ChildRect(lift[static_cast<size_t>(id)], 0);
    if (car == nullptr) {
        return;
    }
    // As a child of the car the figure is carried along by moving the car alone.
    Transform* inside = cage != nullptr ? &cage->GetTransform() : &car->GetTransform();
    TranTool::SetParentOverride(&Owner()->GetTransform(), inside);
    SetAniIdle();
    float targetY = endPos.y;
    // Leaving lift 1 from compartment 1 the car stops one compartment lower.
    if (m_boxId == 1 && id == 1) {
        targetY -= BoxInfo.front() ? BoxInfo.front()->GetRect().height : oneYardHeight;
    }
    farsail::engine::Ref<SkelMoveInShip> self(this);
    TranTool::MoveToAward(car, Vec3{car->AnchoredPosition().x, targetY, 0}, kCarSpeed, [self, id] {
        if (SkelMoveInShip* walker = self.Get()) {
            walker->RideExit(id);
        }
    });
}

void SkelMoveInShip::RideExit(int32_t id) {
    RectTransform* car = lift[static_cast<size_t>(id)].Get();
    if (car == nullptr) {
        return;
    }
    // Leaving the car comes first, so that the facing test and the exit move work in panel
    // positions and the next ride does not take the figure along.
    if (SceneObject* parent = skelParent.Get()) {
        Owner()->GetTransform().SetParent(&parent->GetTransform(), true);
    }
    float d = Width(ChildRect(lift[static_cast<size_t>(id)], 1)) * 0.5f + 50.0f;
    Vec2 at = car->AnchoredPosition();
    // currentPos is still the place before boarding, so comparing it with endPos tells which way
    // the walker was going. With a second child 100 wide and the car at x 300, the exit is at 400
    // or 200.
    Vec2 exit{currentPos.x < endPos.x ? at.x + d : at.x - d, at.y};
    CheckFace(exit);
    SetAniRun();
    farsail::engine::Ref<SkelMoveInShip> self(this);
    TranTool::MoveToAward(Self(), Vec3{exit.x, exit.y, 0}, LiftSpeed, [self, id, exit] {
        SkelMoveInShip* walker = self.Get();
        if (walker == nullptr) {
            return;
        }
        // OnUpdate steps from currentPos and writes the result back, so without this the figure
        // would jump to the deck it came from.
        walker->currentPos = exit;
        SkelInShipMgr::Instance().liftState[id] = false;
        walker->inLift = false;
        // The exit is close to the lift, so the walker gets time to walk away before it may ride
        // again.
        MonoTool::Instance().Wait(kLiftPause, [self] {
            if (SkelMoveInShip* later = self.Get()) {
                later->canTakeLift = true;
            }
        });
    });
}
