/*
 * Duplicates a follow record and builds the difference between it and another one.
 */
#include "scene/FollowData.h"

std::shared_ptr<FollowData> FollowData::Copy() const {
    return std::make_shared<FollowData>(*this);
}

std::shared_ptr<FollowData> FollowData::GetDiff(const FollowData& ser) const {
    auto diff = std::make_shared<FollowData>();
    // A differing field takes this record's value, an equal one keeps the default of a new
    // FollowData: battleTime 5 against 3 gives 5.
    auto carry = [](auto& out, const auto& mine, const auto& theirs) {
        if (mine != theirs) {
            out = mine;
        }
    };
    // A field not listed here never shows up in the difference.
    carry(diff->taskType, taskType, ser.taskType);
    carry(diff->followNpcId, followNpcId, ser.followNpcId);
    carry(diff->beginTime, beginTime, ser.beginTime);
    carry(diff->isBattled, isBattled, ser.isBattled);
    carry(diff->TimeLimit, TimeLimit, ser.TimeLimit);
    carry(diff->battleTime, battleTime, ser.battleTime);
    carry(diff->BattleId, BattleId, ser.BattleId);
    carry(diff->isNeedReEnter, isNeedReEnter, ser.isNeedReEnter);
    carry(diff->findNpcId, findNpcId, ser.findNpcId);
    return diff;
}
