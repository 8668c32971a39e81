#pragma once
// AutoActive: the store of the typed activity models, one dictionary per kind (the
// kinds of schema/activity/kinds.txt), each from activity key to the kind's model in the
// order keys were first stored; nothing is ever removed. SetData builds a model from an
// activity record and its data entry, stores it, asks the visibility rules and, for a
// shown activity, runs the kind's badge check. Lookups with the empty key answer the
// first stored model of the kind; a key without a model answers none. The re-login reset
// drops the whole store. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "boot/Single2.h"
#include "features/activity/ActivityKinds.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

class AutoActive : public Single2<AutoActive> {
public:
    template <typename M>
    using Dict = farsail::OrderedMap<std::string, std::shared_ptr<M>>;
    using RecordPtr = std::shared_ptr<TreeData::Activitysone>;

#define FARSAIL_ACTIVITY_DICT(T, K, C) Dict<K##Model> _##K##s;
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_DICT)
#undef FARSAIL_ACTIVITY_DICT
    // Window template per type with a model.
    farsail::OrderedMap<int32_t, std::string> uiName;

    AutoActive();
    ~AutoActive();

    // Builds and stores the model of the record's kind; true when the activity is shown
    // now. A type without a model answers false and stores nothing. A configuration or
    // data text that does not map is the error and leaves the dictionary as it was.
    farsail::Result<bool> SetData(const RecordPtr& activity,
                                  const std::shared_ptr<TreeData::ActivityDataListone>& activityData);

#define FARSAIL_ACTIVITY_LOOKUP(T, K, C) std::shared_ptr<K##Model> K(const std::string& activeId) const;
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_LOOKUP)
#undef FARSAIL_ACTIVITY_LOOKUP

    // The record of every stored model, kinds in ascending type, keys in storing order;
    // each kind's keys are copied first, so the callback may store models.
    void Foreach(const std::function<void(const RecordPtr&)>& callback) const;
    // The window template of the type, none without one.
    std::optional<std::string> GetUIName(int32_t type) const;
    // The record of the stored model under `key` for the type, or null.
    RecordPtr RecordOf(int32_t type, const std::string& key) const;
};
