/*
 * Stores one typed model per activity and finds it again by type and key. The kind list macro is
 * expanded several times here, giving each kind its window name, its SetData case, its lookup
 * method, its visit in Foreach and its RecordOf case. A kind added to the list therefore also
 * needs a matching Check method in AutoActiveRedPoint.
 */
#include "features/activity/AutoActive.h"

#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "util/ListTool.h"

namespace {

template <typename M>
std::shared_ptr<M> Lookup(const AutoActive::Dict<M>& dict, const std::string& key) {
    // The first stored model answers for an empty key; an empty dictionary has none, so it gives
    // null.
    if (key.empty()) {
        return dict.empty() ? nullptr : dict.begin()->second;
    }
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second;
}

// Builds and stores the model; then the visibility rule and, when shown, the check.
template <typename M, typename Check>
farsail::Result<bool> Store(AutoActive::Dict<M>& dict, const AutoActive::RecordPtr& activity,
                            const std::shared_ptr<TreeData::ActivityDataListone>& data, Check check) {
    // The model is made before the dictionary is touched, so on an error a model stored earlier
    // under the key remains.
    farsail::Result<std::shared_ptr<M>> made = M::Create(activity, data);
    if (!made) {
        return farsail::Error{made.error()};
    }
    const std::string key = activity->Key();
    std::shared_ptr<M> model = made.value();
    // Stored before the visibility rule is asked, so a hidden activity can be looked up too. An
    // existing key gets the new model and keeps its place in the order.
    dict[key] = model;
    if (!AutoActiveShow::Instance().IsShow(key)) {
        return false;
    }
    check(model);
    return true;
}

}  // namespace

AutoActive::AutoActive() {
// The kind name is turned into text and joined to the prefix: a kind Foo of type 4 gives uiName[4]
// = "UIFoo".
#define FARSAIL_ACTIVITY_UI(T, K, C) uiName[T] = "UI" #K;
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_UI)
#undef FARSAIL_ACTIVITY_UI
}

farsail::Result<bool> AutoActive::SetData(
    const RecordPtr& activity, const std::shared_ptr<TreeData::ActivityDataListone>& activityData) {
    // Store reads the key from the record, so a null record has to stop here.
    if (!activity) {
        return false;
    }
    // Each kind has its own model type and dictionary, so the runtime type number has to select a
    // separate instance of Store.
    switch (activity->ActType()) {
#define FARSAIL_ACTIVITY_SET(T, K, C)                 \
    case T:                                           \
        return Store(_##K##s, activity, activityData, \
                     [](const auto& model) { AutoActiveRedPoint::Instance().Check##K(model); });
        FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_SET)
#undef FARSAIL_ACTIVITY_SET
        default:
            return false;
    }
}

#define FARSAIL_ACTIVITY_LOOKUP_BODY(T, K, C)                                    \
    std::shared_ptr<K##Model> AutoActive::K(const std::string& activeId) const { \
        return Lookup(_##K##s, activeId);                                        \
    }
FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_LOOKUP_BODY)
#undef FARSAIL_ACTIVITY_LOOKUP_BODY

void AutoActive::Foreach(const std::function<void(const RecordPtr&)>& callback) const {
    auto visit = [&](const auto& dict) {
        // The key is looked up again for each step because the callback may have changed the
        // dictionary. A new key stored for the kind being visited is not reached in this pass,
        // while one for a later kind is.
        for (const std::string& key : ListTool::GetKeys(dict)) {
            auto it = dict.find(key);
            if (it != dict.end() && it->second) {
                callback(it->second->Activity);
            }
        }
    };
#define FARSAIL_ACTIVITY_VISIT(T, K, C) visit(_##K##s);
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_VISIT)
#undef FARSAIL_ACTIVITY_VISIT
}

std::optional<std::string> AutoActive::GetUIName(int32_t type) const {
    auto it = uiName.find(type);
    if (it == uiName.end()) {
        return std::nullopt;
    }
    return it->second;
}

AutoActive::RecordPtr AutoActive::RecordOf(int32_t type, const std::string& key) const {
    switch (type) {
// The empty key is caught here because the kind's lookup would answer it with the first stored
// model.
#define FARSAIL_ACTIVITY_RECORD(T, K, C)             \
    case T: {                                        \
        auto model = key.empty() ? nullptr : K(key); \
        return model ? model->Activity : nullptr;    \
    }
        FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_RECORD)
#undef FARSAIL_ACTIVITY_RECORD
        default:
            return nullptr;
    }
}

AutoActive::~AutoActive() = default;
