#pragma once
// The server's records of one cast that the replay groups its targets by.
#include <cstdint>
#include <string>
#include <vector>

// One hit of a cast.
struct HitTo {
    int32_t skillTypeID = 0;
    int32_t hitedHeroId = 0;  // unit id (battle position number)
    int32_t valueType = 0;
    int64_t value = 0;
    int64_t otherValue = 0;
    int64_t shieldValue = 0;
    std::vector<int32_t> stateChangs;
    int32_t target = 0;  // target group of the cast; -1 for none
    int32_t triggerIndex = 0;
    std::string TestData;
};

// One buff change of a cast.
struct Buff {
    int32_t id = 0;
    int32_t isRemove = 0;
    int32_t hitedHeroId = 0;
    int32_t buffid = 0;
    int32_t floorNum = 0;
    int32_t target = 0;  // target group of the cast; -1 for none
    int32_t triggerIndex = 0;
    int32_t endRound = 0;
};
