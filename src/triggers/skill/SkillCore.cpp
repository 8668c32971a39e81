/*
 * Fills a cast with its caster, facing and target groups. Groups come either from preview texts,
 * parsed by one shared builder that returns bad input as an error, or from battle records, where
 * unknown units are logged and skipped. The record path rebuilds Targetss, targetPosId and
 * tranPosIds together, and its sorting depends on the ids gathered in tranPosIds.
 */
#include "triggers/skill/SkillCore.h"

#include <algorithm>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "triggers/skill/SkillSystem.h"
#include "util/GameTools.h"

using farsail::engine::SceneObject;
using farsail::engine::Transform;

// `modify` is 0 until this is first called, then follows the side as a sign.
void SkillCore::IsHeroOrEnemy(bool value) {
    _isHeroOrEnemy = value;
    modify = value ? 1 : -1;
}

void SkillCore::Our(Unit value) {
    _our = value;
    SceneObject* caster = _our.Get();
    const SceneObject* tested = nullptr;
    std::string expected;
    if (isShipSkill()) {
        tested = caster;
        expected = "shipOur";
    } else {
        // Cleared first so that a caster without a "spine" child does not keep the previous
        // caster's skeleton. A ship cast leaves OurSkel as it was.
        OurSkel = nullptr;
        if (caster != nullptr) {
            if (Transform* spine = caster->GetTransform().Find("spine")) {
                OurSkel = spine->Owner().GetComponent<farsail::skeleton::SkeletonAnimation>();
            }
            if (Transform* parent = caster->GetTransform().Parent()) {
                tested = &parent->Owner();
            }
        }
        expected = "player";
    }
    if (SceneObject* fly = SkillSystem::Instance().Fly.Get()) {
        // With nothing to test, as for a missing caster or a non-ship caster without a parent,
        // `forward` is false and the root is turned by 180 degrees.
        const bool forward = tested != nullptr && tested->Name() == expected;
        fly->GetTransform().SetLocalEulerAngles(farsail::engine::Vec3(0, forward ? 0.0f : 180.0f, 0));
    }
}

namespace {

// The unit ids of one preview text; an error for a piece that is no number.
farsail::Result<std::vector<int32_t>> PreviewIds(const std::string& text) {
    std::vector<int32_t> ids;
    size_t start = 0;
    // `<=` lets a text ending in '.' yield a last, empty piece, which goes to ParseInt32 instead
    // of being dropped. "3.12" gives "3", then "12" from position 2, and ends with start at 5.
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string piece = text.substr(start, end - start);
        farsail::ParseResult<int32_t> id = farsail::ParseInt32(piece);
        if (!id) {
            return farsail::Error{"no have this typeName:" + piece};
        }
        ids.push_back(*id);
        start = end + 1;
    }
    return ids;
}

farsail::Result<SkillCore::Groups> BuildGroups(const std::vector<std::string>& texts,
                                               const SkillCore::UnitDictionary& targets, bool mirror) {
    SkillCore::Groups groups;
    for (size_t k = 0; k < texts.size(); ++k) {
        // The group key is the text's position, so skipped texts leave gaps: "3", "", "5" make
        // groups 0 and 2.
        if (texts[k].empty()) {
            continue;
        }
        farsail::Result<std::vector<int32_t>> ids = PreviewIds(texts[k]);
        if (!ids) {
            return farsail::Error{ids.error()};
        }
        // Creates the group before any unit is looked up, so a text with only unknown ids still
        // leaves an empty group.
        SkillCore::Units& group = groups[static_cast<int32_t>(k)];
        for (int32_t id : *ids) {
            if (mirror) {
                // Swaps the same place between the two sides: 3 becomes 12 and 12 becomes 3, 8
                // becomes 17 and 9 becomes 0.
                id = id > 8 ? id - 9 : id + 9;
            }
            if (auto unit = targets.find(id); unit != targets.end()) {
                group.push_back(unit->second);
            }
        }
    }
    return groups;
}

}  // namespace

farsail::Result<SkillCore::Groups> SkillCore::GetLocalTargetIds(
    const std::optional<std::vector<std::string>>& targetStrs, const UnitDictionary& targets,
    bool isLeftOrRight) {
    if (!targetStrs) {
        return Groups();
    }
    return BuildGroups(*targetStrs, targets, !isLeftOrRight);
}

farsail::Result<std::optional<SkillCore::Groups>> SkillCore::GetSerTargetIds(
    const std::optional<std::vector<std::string>>& targetStrs, const UnitDictionary& targets) {
    if (!targetStrs) {
        // Success with no groups inside, which differs from the empty Groups that
        // GetLocalTargetIds returns for absent texts.
        return std::optional<Groups>();
    }
    farsail::Result<Groups> groups = BuildGroups(*targetStrs, targets, false);
    if (!groups) {
        return farsail::Error{groups.error()};
    }
    return std::optional<Groups>(std::move(*groups));
}

farsail::Result<void> SkillCore::SetTargetIDs(const std::optional<std::vector<std::string>>& targetStrs,
                                              const UnitDictionary& targets, bool isLeftOrRight) {
    farsail::Result<Groups> groups = GetLocalTargetIds(targetStrs, targets, isLeftOrRight);
    if (!groups) {
        return farsail::Error{groups.error()};
    }
    // Reached only when every text parsed, so an error leaves the earlier Targetss in place.
    Targetss = std::move(*groups);
    return farsail::Ok();
}

int32_t SkillCore::PosIdOf(const Unit& unit) const {
    for (const auto& [known, id] : tranPosIds) {
        if (known == unit) {
            return id;
        }
    }
    return -1;
}

void SkillCore::SetTargetIdsByServerData(const std::vector<HitTo>* hitTos, const std::vector<Buff>* buffs,
                                         const UnitDictionary& targets,
                                         const std::optional<std::vector<std::string>>& targetStrs) {
    Targetss = Groups();
    targetPosId.clear();
    tranPosIds.clear();
    auto add = [&](int32_t target, int32_t unitId, bool keepRepeats) {
        if (target == -1) {
            return;
        }
        auto unit = targets.find(unitId);
        if (unit == targets.end()) {
            farsail::engine::Log::Error("找不到目标单位:" + farsail::Format(unitId));
            return;
        }
        // The group is created only once the unit is known, so skipped records leave no empty
        // group and Targetss.empty() below means that no record was usable.
        Units& group = Targetss[target];
        if (keepRepeats || std::find(group.begin(), group.end(), unit->second) == group.end()) {
            group.push_back(unit->second);
        }
        // -1 means not recorded yet, which keeps one entry per unit even when it is in several
        // groups.
        if (PosIdOf(unit->second) == -1) {
            tranPosIds.emplace_back(unit->second, unitId);
        }
        if (std::find(targetPosId.begin(), targetPosId.end(), unitId) == targetPosId.end()) {
            targetPosId.push_back(unitId);
        }
    };
    // Hits must come before buffs, because a buff is added only if its unit is not in the group
    // yet. Two hits and a buff on unit 12 in one group give two entries; with the buff first there
    // would be three.
    if (hitTos != nullptr) {
        for (const HitTo& hit : *hitTos) {
            add(hit.target, hit.hitedHeroId, true);
        }
    }
    if (buffs != nullptr) {
        for (const Buff& buff : *buffs) {
            add(buff.target, buff.hitedHeroId, false);
        }
    }
    for (auto it = Targetss.begin(); it != Targetss.end(); ++it) {
        Units& group = it.value();
        // Each unit in a group got its id from `add`, so the comparison has a real id for both
        // sides. Repeated hits on one unit end up next to each other.
        std::stable_sort(group.begin(), group.end(),
                         [this](const Unit& a, const Unit& b) { return PosIdOf(a) < PosIdOf(b); });
    }
    // The texts serve only as a switch for the trace here; their content is not read.
    if (!targetStrs) {
        return;
    }
    if (Targetss.empty()) {
        farsail::engine::Log::Warning("至少要有一组目标不为空!");
        return;
    }
    for (const auto& [group, units] : Targetss) {
        std::string names;
        for (size_t i = 0; i < units.size(); ++i) {
            if (i > 0) {
                names += ",";
            }
            // A unit that is gone adds no name but keeps its comma, so the positions in the line
            // still match the group.
            if (const SceneObject* unit = units[i].Get()) {
                names += unit->Name();
            }
        }
        const std::string line = "目标" + farsail::Format(group) + ":" + names;
        farsail::engine::Log::Info(line);
        GameTools::AppendRunLog("\n" + line);
    }
}
