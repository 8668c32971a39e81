#pragma once
// FollowData: the running follow task of the story progress (an escort or a follow
// quest). The progress cache keeps the client's copy and the copy the server last sent;
// GetDiff gives what changed, for the upload.
#include <cstdint>
#include <memory>

class FollowData {
public:
    int32_t taskType = 0;
    int32_t tabStoryId = 0;
    int32_t followNpcId = 0;
    float beginTime = 0;
    bool isBattled = false;
    int32_t TimeLimit = 0;
    int32_t battleTime = 0;
    int32_t BattleId = 0;
    bool isNeedReEnter = false;
    int32_t findNpcId = 0;

    // A new record with all ten fields equal.
    std::shared_ptr<FollowData> Copy() const;
    // A new record holding, for every field but tabStoryId, this record's value where it
    // differs from ser's and the default where it is equal; tabStoryId stays 0.
    std::shared_ptr<FollowData> GetDiff(const FollowData& ser) const;
};
