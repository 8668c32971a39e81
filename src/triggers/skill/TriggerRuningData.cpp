/*
 * Resolves a position type into places in the battle scene, using the caster, the targets and the
 * anchors held by SkillSystem. GetNewPos answers with world positions and GetNewParent with scene
 * objects to attach to; both rely on GetSpcPos for the centre of a group of targets. Results are
 * lists since some types stand for every target, and an empty list means that nothing suitable
 * exists. The type numbers are the indexes of SkillTriggerMgr's `realTargeLst`.
 */
#include "triggers/skill/TriggerRuningData.h"

#include "triggers/skill/SkillSystem.h"

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

namespace {

// Top, middle, down is the order of the types in each group of three. The callers subtract the
// group's first type to get the index: type 10 gives 10 - 9 = 1, "spine/middle".
const char* const kPartPaths[3] = {"spine/top", "spine/middle", "spine/down"};

SceneObject* Part(const TriggerRuningData::Unit& unit, int part) {
    SceneObject* object = unit.Get();
    if (object == nullptr) {
        return nullptr;
    }
    Transform* found = object->GetTransform().Find(kPartPaths[part]);
    return found != nullptr ? &found->Owner() : nullptr;
}

void AddPos(std::vector<Vec3>& out, const SceneObject* object) {
    if (object != nullptr) {
        out.push_back(object->GetTransform().Position());
    }
}

void AddUnit(std::vector<TriggerRuningData::Unit>& out, SceneObject* object) {
    if (object != nullptr) {
        out.emplace_back(object);
    }
}

}  // namespace

std::vector<Vec3> TriggerRuningData::GetNewPos(int32_t posTyle, bool isLeftToRight) {
    std::vector<Vec3> out;
    SceneObject* caster = our.Get();
    // Without a caster the result is a single zero vector, not an empty list, whatever the type. A
    // missing target or anchor further down gives an empty list instead.
    if (caster == nullptr) {
        out.emplace_back();
        return out;
    }
    SkillSystem& system = SkillSystem::Instance();
    SceneObject* first = targets.empty() ? nullptr : targets.front().Get();
    switch (posTyle) {
        case 0:
            AddPos(out, caster);
            break;
        case 1:
            AddPos(out, first);
            break;
        case 2:
            AddPos(out, system.Middle.Get());
            break;
        case 3:
            // GetSpcPos would answer with a position even without targets, so the check on the
            // first one keeps a meaningless origin out of the result.
            if (first != nullptr) {
                out.push_back(GetSpcPos());
            }
            break;
        case 4:
            // Targets whose object is gone are skipped, so the result can be shorter than
            // `targets` and its indexes need not line up with it.
            for (const Unit& target : targets) {
                AddPos(out, target.Get());
            }
            break;
        case 5:
            AddPos(out, system.enemyTran(isLeftToRight).Get());
            break;
        case 6:
        case 7:
        case 8:
            AddPos(out, Part(our, posTyle - 6));
            break;
        case 9:
        case 10:
        case 11:
            if (first != nullptr) {
                AddPos(out, Part(targets.front(), posTyle - 9));
            }
            break;
        case 12:
        case 13:
        case 14:
            for (const Unit& target : targets) {
                AddPos(out, Part(target, posTyle - 12));
            }
            break;
        case 15:
            if (first != nullptr) {
                // The first target decides the lane: its y selects the nearest lane-front anchor
                // on the targets' side.
                AddPos(out, system.GetColumnsTopPos(isLeftToRight, first->GetTransform().Position().y).Get());
            }
            break;
        case 16:
            AddPos(out, (isLeftToRight ? system.LeftMiddle : system.RightMiddle).Get());
            break;
        case 17:
            AddPos(out, system.shipUITran(isLeftToRight).Get());
            break;
        default:
            break;
    }
    return out;
}

std::vector<TriggerRuningData::Unit> TriggerRuningData::GetNewParent(int32_t posTyle, bool isLeftToRight) {
    std::vector<Unit> out;
    SceneObject* first = targets.empty() ? nullptr : targets.front().Get();
    // Stricter than GetNewPos: without a live first target nothing is returned, even for types
    // such as 0 or 2 that don't use the targets.
    if (first == nullptr) {
        return out;
    }
    SkillSystem& system = SkillSystem::Instance();
    switch (posTyle) {
        case 0:
            AddUnit(out, our.Get());
            break;
        case 1:
            AddUnit(out, first);
            break;
        case 2:
            AddUnit(out, system.Middle.Get());
            break;
        case 3:
            if (SceneObject* all = system.AllMiddle.Get()) {
                // AllMiddle is one shared anchor that is moved to the group's centre on demand. A
                // later call moves it again, together with whatever is still attached to it.
                all->GetTransform().SetPosition(GetSpcPos());
                AddUnit(out, all);
            }
            break;
        case 4:
            // Copied as it stands, so unlike the other cases the result may contain units whose
            // object is gone; callers must check each one.
            out = targets;
            break;
        case 5:
            AddUnit(out, system.enemyTran(isLeftToRight).Get());
            break;
        case 6:
        case 7:
        case 8:
            AddUnit(out, Part(our, posTyle - 6));
            break;
        case 9:
        case 10:
        case 11:
            AddUnit(out, Part(targets.front(), posTyle - 9));
            break;
        case 12:
        case 13:
        case 14:
            for (const Unit& target : targets) {
                AddUnit(out, Part(target, posTyle - 12));
            }
            break;
        case 15:
            AddUnit(out, system.GetColumnsTopPos(isLeftToRight, first->GetTransform().Position().y).Get());
            break;
        case 16:
            AddUnit(out, (isLeftToRight ? system.LeftMiddle : system.RightMiddle).Get());
            break;
        case 17:
            AddUnit(out, (isLeftToRight ? system.RightUIShipPos : system.LeftUIShipPos).Get());
            break;
        default:
            break;
    }
    return out;
}

// Up to three targets with exactly the same y count as one lane, and the position of the unit
// picked by GetFirstXTran is used. Four or more, or targets in different lanes, give the average
// position. A single live target yields its own position.
Vec3 TriggerRuningData::GetSpcPos() {
    if (targets.empty()) {
        return Vec3();
    }
    if (targets.size() <= 3) {
        bool oneLane = true;
        const SceneObject* first = targets.front().Get();
        for (const Unit& target : targets) {
            const SceneObject* object = target.Get();
            // A target that is gone also rules out the one-lane case; the average used instead
            // simply leaves it out.
            if (first == nullptr || object == nullptr ||
                object->GetTransform().Position().y != first->GetTransform().Position().y) {
                oneLane = false;
                break;
            }
        }
        if (oneLane) {
            const SceneObject* front = GetFirstXTran().Get();
            return front != nullptr ? front->GetTransform().Position() : Vec3();
        }
    }
    return GetNorMiddle();
}

// Averages x and y over the live targets and sets z to 0: targets at (0, 0) and (10, 20) give (5,
// 10, 0). The count covers live targets only, and a count of zero returns early to avoid dividing
// by it.
Vec3 TriggerRuningData::GetNorMiddle() {
    float x = 0;
    float y = 0;
    int count = 0;
    for (const Unit& target : targets) {
        if (const SceneObject* object = target.Get()) {
            const Vec3 p = object->GetTransform().Position();
            x += p.x;
            y += p.y;
            ++count;
        }
    }
    if (count == 0) {
        return Vec3();
    }
    return Vec3(x / count, y / count, 0);
}

TriggerRuningData::Unit TriggerRuningData::GetFirstXTran() {
    if (targets.empty()) {
        return Unit();
    }
    const SceneObject* first = targets.front().Get();
    // The first unit is returned although its object is gone, so the caller has to check Get() on
    // the result.
    if (first == nullptr) {
        return targets.front();
    }
    const std::shared_ptr<SkillCore>& playing = SkillSystem::Instance().onSkillScore;
    // With no cast stored the hero side is assumed. The side sets the direction of the comparison
    // below: smaller x for heroes, larger x for enemies.
    const bool heroSide = playing == nullptr || playing->IsHeroOrEnemy();
    const float firstX = first->GetTransform().Position().x;
    Unit chosen = targets.front();
    for (size_t i = 1; i < targets.size(); ++i) {
        const SceneObject* object = targets[i].Get();
        if (object == nullptr) {
            continue;
        }
        const float x = object->GetTransform().Position().x;
        if (heroSide ? x < firstX : x > firstX) {
            chosen = targets[i];
        }
    }
    return chosen;
}

// Only type 3 has a position of its own here; the other types give the zero vector.
Vec3 TriggerRuningData::GetParentPos(int32_t posTyle) {
    return posTyle == 3 ? GetSpcPos() : Vec3();
}
