#pragma once
// ActivityCenter: the registry of the activities the server runs now. Init indexes the
// activity records (Root.Activity.Activitys) by key, type and tag, has AutoActive build
// the model of every activity data entry, keeps the closed list (keys with data that are
// not shown now), groups the open activities into banners and starts the activity timer.
// It answers the windows' and badge code's queries. An activity key is "type:x:arg";
// a system activity's key is "type:-1".
//
// An entry whose configuration or data does not map is logged and closed; the others go
// on. Main thread only; dropped by the re-login reset.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "platform/base/OrderedMap.h"
#include "tables/TableDict.h"
#include "tables/rows/Rows.gen.h"

class ActivityCenter : public Single2<ActivityCenter> {
public:
    using RecordPtr = std::shared_ptr<TreeData::Activitysone>;
    using DataList = std::vector<std::shared_ptr<TreeData::ActivityDataListone>>;
    template <typename V>
    using Map = farsail::OrderedMap<std::string, V>;

    Map<RecordPtr> activitys;
    Map<int32_t> activityType;
    Map<int32_t> activityTag;
    farsail::OrderedMap<int32_t, std::vector<std::string>> onTypeActivity;
    farsail::OrderedMap<int32_t, std::vector<std::string>> banners;
    std::vector<int32_t> bannerSorts;
    bool hasInit = false;
    std::vector<std::string> closeActivitys;
    bool hasActiveActive = false;
    farsail::tables::TablePtr<Table::activity_type> activity_type;

    ActivityCenter();

    void Init(const std::function<void()>& callback);
    void InitActivity();
    void SetActivityData(const DataList& activityDataList);
    void InitActivityData(const DataList& activityDataList);
    void SetBannerKeys();
    // The badge checks of the activities, registered with HotCenter by Init: the task
    // conditions of the open task activities (once per distinct condition kind, argument
    // and task type), the gift classes, the siege item, the back gifts' reopening (at an
    // open-condition value of exactly 1) and the open condition of every open activity.
    // Each check looks its model up by key when it runs.
    void InitHotCheckFuncs();
    void InitCheckOpenHotCheckFuncs();
    void InitUnlockAfter();
    bool HasInit() const { return hasInit; }
    const Map<RecordPtr>& Activitys() const { return activitys; }
    const std::vector<std::string>& CloseActivitys() const { return closeActivitys; }

    // Closed now; after Init also closes (and re-badges) an activity no longer shown.
    bool IsClose(const std::string& activityId);
    void OpenActivity(const std::string& activityId);
    bool IsOpenActive(const std::string& activityId) const;
    bool IsOpenActive(int32_t activityType, int32_t arg) const;
    std::string GetKey(int32_t activityType, int32_t arg) const;
    int32_t GetActivityType(const std::string& activityId) const;
    int32_t GetActivityTag(const std::string& activityId) const;
    int32_t GetActivityShowType(const std::string& activityId) const;
    int64_t GetActivityeEndTimeByType(int32_t type) const;
    const std::vector<int32_t>& GetBannerSorts() const { return bannerSorts; }
    const farsail::OrderedMap<int32_t, std::vector<std::string>>& GetNeedBanner() const { return banners; }
    bool HasActiveActive(int32_t isCross);
    bool HasBuff(int32_t buffId) const;
    farsail::OrderedMap<int32_t, std::vector<int32_t>> GetTriggerGiftLimitBuyInfo() const;
    std::vector<int32_t> GetTriggerGiftOverList() const;
    void RechargeDayChanger(int32_t nowDay);
    void RechargeValueChanger(int32_t nowValue);
    std::string GetSystemActivityId(int32_t activity_Type) const;
    static int32_t ActiveEquipForgingGetDays(int64_t computingTime);
    std::string GetActivityShowTimeText(int64_t endTime, int64_t hideTime) const;

private:
    std::shared_ptr<Table::activity_type> TypeRow(int32_t type) const;
    bool OnClosedList(const std::string& key) const;
    // The first key of `activitys` of that type and argument passing `accept`, or null.
    const std::string* FindMatch(int32_t type, int32_t arg, bool skipClosed) const;
};
