#pragma once
// The activity kinds that have a model (generated from schema/activity/kinds.txt): one
// model type per kind, <Kind>Model, over the kind's configuration and data classes, and
// the type numbers that have one.
#include <cstdint>

#include "data/generated/TreeData_Activity.gen.h"
#include "features/activity/ActivityConfigs.gen.h"
#include "features/activity/ActivityKinds.gen.h"
#include "features/activity/ActivityModel.h"

#define FARSAIL_ACTIVITY_MODEL_ALIAS(T, K, C) using K##Model = ActivityModel<Activity::C, TreeData::K>;
FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_MODEL_ALIAS)
#undef FARSAIL_ACTIVITY_MODEL_ALIAS

namespace farsail::activity {

// True for the types with a model (4 to 44 but 29 and 31).
constexpr bool HasModel(int32_t type) {
    switch (type) {
#define FARSAIL_ACTIVITY_CASE(T, K, C) case T:
        FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_CASE)
#undef FARSAIL_ACTIVITY_CASE
        return true;
        default:
            return false;
    }
}

}  // namespace farsail::activity
