#pragma once
// ActivityModel<Config, Data>: the typed view of one activity: the server's activity
// record, its configuration mapped from the record's Config text into an Activity class
// (ActivityJson.h) and the player's progress mapped from the data entry's Data text into
// the kind's data-tree class (TreeJson, into a new object: not the tree's node, so later
// tree changes do not reach the model and changes to the model do not reach the tree).
//
// The data tree holds texts, never none: an empty Config or Data text gives an object
// with the class's defaults. A text that does not map is an error result naming the
// activity key; no model is made. Main thread only.
#include <memory>
#include <string>

#include "data/TreeJson.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "features/activity/ActivityJson.h"
#include "platform/base/Result.h"

template <typename Config, typename Data>
class ActivityModel {
public:
    // The record the model was made from (the tree's record, not a copy).
    std::shared_ptr<TreeData::Activitysone> Activity;
    std::shared_ptr<Config> ActivityConfig;
    std::shared_ptr<Data> ActivityData;
    // False when made; nothing in the native code sets or reads it.
    bool isClose = false;

    ActivityModel() = default;

    static farsail::Result<std::shared_ptr<ActivityModel>> Create(
        const std::shared_ptr<TreeData::Activitysone>& activity,
        const std::shared_ptr<TreeData::ActivityDataListone>& activityData) {
        auto model = std::make_shared<ActivityModel>();
        model->Activity = activity;
        const std::string key =
            activity ? activity->Key() : (activityData ? activityData->Key() : std::string());
        if (activity) {
            farsail::Result<std::shared_ptr<Config>> config =
                farsail::activity::ReadConfig<Config>(activity->Config());
            if (!config) {
                return farsail::Error{"activity " + key + ": Config: " + config.error()};
            }
            model->ActivityConfig = std::move(config.value());
        }
        if (activityData) {
            farsail::Result<std::shared_ptr<Data>> data = farsail::TreeJson::Read<Data>(activityData->Data());
            if (!data) {
                return farsail::Error{"activity " + key + ": Data: " + data.error()};
            }
            model->ActivityData = std::move(data.value());
        }
        return model;
    }
};
