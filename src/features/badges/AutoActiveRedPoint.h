#pragma once
// AutoActiveRedPoint: the badge checks of the activities, one per kind, and the dispatch
// by activity key. This holds the entry points the activity store and registry call; the
// checks record what they were asked (the key, the model) until the kind checkers that
// compute the badges from them are built here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "features/activity/ActivityKinds.h"

class AutoActiveRedPoint : public Single2<AutoActiveRedPoint> {
public:
    // The task type the next check of a task kind recomputes (0: none).
    int32_t needCheckType_ActiveGrowthRank = 0;
    int32_t needCheckType_ActiveTask = 0;
    int32_t needCheckType_ActiveBackGift = 0;
    int32_t needCheckType_ActiveNobleEveryone = 0;
    int32_t needCheckType_ActiveEquipForging = 0;
    int32_t needCheckType_ActiveEyeQuick = 0;
    int32_t needCheckType_ActiveCityWar = 0;
    int32_t needCheckType_ActiveSeasonTask = 0;
    // The keys CheckActive was asked about, in order.
    std::vector<std::string> checkedActives;
#define FARSAIL_ACTIVITY_CHECKED(T, K, C) std::vector<std::shared_ptr<K##Model>> checked_##K;
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_CHECKED)
#undef FARSAIL_ACTIVITY_CHECKED

    // Recomputes the badge of the activity `key`.
    void CheckActive(const std::string& key) { checkedActives.push_back(key); }
#define FARSAIL_ACTIVITY_CHECK(T, K, C) \
    void Check##K(const std::shared_ptr<K##Model>& model) { checked_##K.push_back(model); }
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_CHECK)
#undef FARSAIL_ACTIVITY_CHECK
};
