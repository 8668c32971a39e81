#pragma once
// SkillCore: one cast of a replayed battle, filled by the script assembly: caster,
// side, skill, and the targets of each target group (from the server's hit and buff
// records, or from an asset's preview texts). Units are scene objects (weak
// handles); unit ids are battle position numbers (0 to 8 one side, 9 to 17 the
// other). SkillId must be set before Our, whose setter branches on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/skeleton/Skeleton.h"
#include "triggers/skill/BattleRecords.h"
#include "triggers/skill/ISkillTrigger.h"

class SkillCore {
public:
    using Unit = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Units = std::vector<Unit>;
    using Groups = farsail::OrderedMap<int32_t, Units>;
    using UnitDictionary = farsail::OrderedMap<int32_t, Unit>;

    SkillCore() = default;

    int32_t modify = 0;
    std::string SkillName;
    int32_t SkillId = 0;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> OurSkel;
    Units OtherOurs;
    Groups Targetss;
    farsail::engine::Vec3 BigSkillTargetPos;
    farsail::engine::Vec3 OurOldPos;
    int32_t OnTargetIndex = 0;
    ISkillTrigger::Ptr back;
    int32_t LastRootIndex = 0;
    int32_t OnRootIndex = 0;
    std::vector<int32_t> targetPosId;
    // Each target's unit id (a unit appears once).
    std::vector<std::pair<Unit, int32_t>> tranPosIds;

    bool IsHeroOrEnemy() const { return _isHeroOrEnemy; }
    // Stores the side; modify becomes 1 (hero side) or -1.
    void IsHeroOrEnemy(bool value);
    bool isShipSkill() const { return SkillId >= 2001 && SkillId <= 2999; }

    const Unit& Our() const { return _our; }
    // Stores the caster; for a non-ship cast OurSkel = the skeleton animation on its
    // child "spine"; the projectile root faces forward when the tested object (the
    // caster for a ship cast, else its parent) is named "shipOur" or "player", else
    // it is turned 180 degrees about y.
    void Our(Unit value);

    // Targetss from preview texts (mirrored when isLeftOrRight is false).
    farsail::Result<void> SetTargetIDs(const std::optional<std::vector<std::string>>& targetStrs,
                                       const UnitDictionary& targets, bool isLeftOrRight);
    // Group k from text k: its '.'-separated unit ids; an id above 8 mirrors to id − 9,
    // others to id + 9 when isLeftOrRight is false; unknown ids skipped; empty texts
    // make no group. A piece that is no number is an error.
    static farsail::Result<Groups> GetLocalTargetIds(
        const std::optional<std::vector<std::string>>& targetStrs, const UnitDictionary& targets,
        bool isLeftOrRight);
    // The same without mirroring; nothing when targetStrs is absent.
    static farsail::Result<std::optional<Groups>> GetSerTargetIds(
        const std::optional<std::vector<std::string>>& targetStrs, const UnitDictionary& targets);
    // Targetss, targetPosId and tranPosIds from the cast's records (either may be
    // absent): hits keep repeats within a group, buffs do not; target -1 is ignored;
    // a record whose unit the dictionary lacks is skipped and logged; each group is
    // sorted by unit id (stable). With targetStrs present, the trace lines.
    void SetTargetIdsByServerData(const std::vector<HitTo>* hitTos, const std::vector<Buff>* buffs,
                                  const UnitDictionary& targets,
                                  const std::optional<std::vector<std::string>>& targetStrs);

    // The unit id recorded for a unit; -1 when it has none.
    int32_t PosIdOf(const Unit& unit) const;

private:
    bool _isHeroOrEnemy = false;
    Unit _our;
};
