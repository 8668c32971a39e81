/*
 * Keeps the registry of activities from the data tree and tells which of them are open. Init
 * clears it, fills it from the records, builds the badge groups, applies the activity data and
 * then groups the banners; each step relies on the earlier ones. Openness rests on one shared
 * list, `closeActivitys`: SetActivityData adds and removes keys, IsClose adds a key when its show
 * check fails, OpenActivity removes one, and IsOpenActive only reads it. The remaining methods
 * answer questions about gifts, badges, buffs and remaining time from the registry, the tables or
 * the tree.
 */
#include "features/activity/ActivityCenter.h"

#include <algorithm>

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/activity/ActivityTimer.h"
#include "features/activity/AutoActive.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::Log;

std::shared_ptr<TreeData::Activity> ActivityNode() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Activity() : nullptr;
}

// Copies the record pointers and drops null ones, so callers can use each entry without a check.
// Without a tree the list is empty.
std::vector<ActivityCenter::RecordPtr> TreeRecords() {
    std::vector<ActivityCenter::RecordPtr> out;
    auto node = ActivityNode();
    if (node && node->Activitys()) {
        for (const auto& record : *node->Activitys()) {
            if (record) {
                out.push_back(record);
            }
        }
    }
    return out;
}

ActivityCenter::DataList TreeDataList() {
    ActivityCenter::DataList out;
    auto node = ActivityNode();
    if (node && node->ActivityData() && node->ActivityData()->ActivityDataList()) {
        for (const auto& entry : *node->ActivityData()->ActivityDataList()) {
            if (entry) {
                out.push_back(entry);
            }
        }
    }
    return out;
}

// The ':' fields of a key.
std::vector<std::string_view> Fields(std::string_view key) {
    // The views point into `key`, so they are valid only as long as the caller's string. "17:5:3"
    // gives three fields, "8:-1" two, and a key without a colon gives itself as the only one.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = key.find(':', start);
        out.push_back(key.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return out;
        }
        start = at + 1;
    }
}

// Field 0 as a type number; false when it is not one (such a key joins no banner).
bool KeyType(const std::string& key, int32_t& type) {
    return AutoActiveShow::TypeOfKey(key, type);
}

// Keeps the list free of duplicates and in order of insertion.
template <typename V>
void AddOnce(std::vector<V>& list, const V& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

}  // namespace

ActivityCenter::ActivityCenter() : activity_type(TableCache::Instance().activity_typeTable()) {}

std::shared_ptr<Table::activity_type> ActivityCenter::TypeRow(int32_t type) const {
    return activity_type ? activity_type->Get(type) : nullptr;
}

bool ActivityCenter::OnClosedList(const std::string& key) const {
    return std::find(closeActivitys.begin(), closeActivitys.end(), key) != closeActivitys.end();
}

void ActivityCenter::Init(const std::function<void()>& callback) {
    // Leaves before anything is reset: the registry stays as it was and the callback does not run.
    if (SceneMainData::isEditorTool && SceneMainData::CurrentSceneName() == "Battle") {
        return;
    }
    activitys = {};
    activityType = {};
    activityTag = {};
    closeActivitys = {};
    onTypeActivity = {};
    banners = {};
    bannerSorts = {};
    // While this is false, IsClose answers from the closed list alone and the recharge handlers do
    // nothing, so none of them works on a half-built registry.
    hasInit = false;
    hasActiveActive = false;
    InitActivity();
    // The group trees see every registered activity open (the closed list is empty and
    // hasInit is false), so each gets its node.
    HotRote& badges = HotRote::Instance();
    badges.InitBonu();
    badges.InitActive();
    badges.InitRecharge();
    badges.InitAloneBtn();
    // Runs after the badge groups are built because it can put activities on the closed list, and
    // they would then be missing from the trees.
    SetActivityData(TreeDataList());
    // Skips closed activities, so it needs the closed list that SetActivityData has just filled.
    SetBannerKeys();
    InitHotCheckFuncs();
    InitCheckOpenHotCheckFuncs();
    InitUnlockAfter();
    ActivityTimer::Instance().StartTrackAffair();
    // Set before the callback, so a callback that asks the registry sees it ready.
    hasInit = true;
    if (callback) {
        callback();
    }
}

void ActivityCenter::InitActivity() {
    for (const RecordPtr& record : TreeRecords()) {
        const std::string key = record->Key();
        activitys[key] = record;
        activityType[key] = record->ActType();
        // Keys are listed per type in record order, and GetActivityeEndTimeByType relies on that
        // order when it picks the first open one.
        onTypeActivity[record->ActType()].push_back(key);
        auto row = TypeRow(record->ActType());
        if (!row) {
            continue;
        }
        // Type 2 takes the tag from the record and type 1 from the table row. Any other type gets
        // no entry, and GetActivityTag then returns 0.
        if (row->Type == 2) {
            activityTag[key] = record->ActTag();
        } else if (row->Type == 1) {
            activityTag[key] = row->Tag;
        }
    }
}

// Hands each entry to AutoActive and sets the open state from the answer: an error or a "not
// shown" closes the activity, a "shown" opens it again. It can run again after Init, so it has to
// undo earlier closings as well as add new ones.
void ActivityCenter::SetActivityData(const DataList& activityDataList) {
    activity_type = TableCache::Instance().activity_typeTable();
    for (const auto& entry : activityDataList) {
        if (!entry) {
            continue;
        }
        const std::string key = entry->Key();
        auto found = activitys.find(key);
        // Data without a registered record is only logged; putting its key on the closed list
        // would close something the registry does not know.
        if (found == activitys.end()) {
            Log::Error("activity data without its activity record: " + key);
            continue;
        }
        farsail::Result<bool> shown = AutoActive::Instance().SetData(found->second, entry);
        if (!shown) {
            Log::Error(shown.error());
            AddOnce(closeActivitys, key);
            continue;
        }
        if (!shown.value()) {
            AddOnce(closeActivitys, key);
            continue;
        }
        const int32_t type = found->second->ActType();
        auto row = TypeRow(type);
        if (!row) {
            Log::Error("找不到活动类型:" + farsail::Format(type));
            continue;
        }
        // Remembered for HasActiveActive, which needs it besides a matching record. Nothing here
        // clears it; Init sets it back.
        if (row->ShowType == 4) {
            hasActiveActive = true;
        }
        // Without this, an activity closed by earlier data would stay closed although its new data
        // says it is shown.
        closeActivitys.erase(std::remove(closeActivitys.begin(), closeActivitys.end(), key),
                             closeActivitys.end());
    }
}

void ActivityCenter::InitActivityData(const DataList& activityDataList) {
    SetActivityData(activityDataList);
}

void ActivityCenter::SetBannerKeys() {
    for (const auto& [key, record] : activitys) {
        // The "-1" test leaves out the system keys that GetSystemActivityId builds, such as
        // "8:-1". It looks at the whole key, not just one field.
        if (OnClosedList(key) || key.find("-1") != std::string::npos) {
            continue;
        }
        int32_t type = 0;
        if (!KeyType(key, type)) {
            continue;
        }
        auto row = TypeRow(type);
        if (!row || row->SceneNotice == 0) {
            continue;
        }
        auto group = banners.find(row->SceneNotice);
        // The group number is noted only when the group is new. This has to come before the push
        // below, which creates the group and would make the test fail.
        if (group == banners.end()) {
            bannerSorts.push_back(row->SceneNotice);
        }
        banners[row->SceneNotice].push_back(key);
    }
    if (bannerSorts.empty()) {
        return;
    }
    std::sort(bannerSorts.begin(), bannerSorts.end());
    auto group = banners.find(17);
    if (group != banners.end()) {
        auto typeOf = [](const std::string& key) {
            int32_t type = 0;
            KeyType(key, type);
            return type;
        };
        // Group 17 is shown with the highest type first. The sort is stable, so types 5, 9, 5
        // become 9, 5, 5 with the two fives still in registry order.
        std::stable_sort(group.value().begin(), group.value().end(),
                         [&](const std::string& a, const std::string& b) { return typeOf(a) > typeOf(b); });
    }
}

// More than a query: when the show check fails, the key goes on the closed list and its badge is
// checked again. Later calls then answer from the list until OpenActivity or new data removes the
// key.
bool ActivityCenter::IsClose(const std::string& activityId) {
    if (OnClosedList(activityId)) {
        return true;
    }
    if (!hasInit) {
        return false;
    }
    if (AutoActiveShow::Instance().IsShow(activityId)) {
        return false;
    }
    // Added before the badge check, so if that check asks about the same activity, it gets the
    // answer from the list and does not start another round.
    closeActivitys.push_back(activityId);
    AutoActiveRedPoint::Instance().CheckActive(activityId);
    return true;
}

// Only takes the key off the list. The next IsClose runs the show check again and may close the
// activity at once.
void ActivityCenter::OpenActivity(const std::string& activityId) {
    closeActivitys.erase(std::remove(closeActivitys.begin(), closeActivitys.end(), activityId),
                         closeActivitys.end());
}

// Reads the closed list without a show check of its own, so an activity that should no longer show
// counts as open until IsClose or SetActivityData has listed it.
bool ActivityCenter::IsOpenActive(const std::string& activityId) const {
    return activitys.find(activityId) != activitys.end() && !OnClosedList(activityId);
}

// Compares field 0 with the type and field 2 with the argument and ignores field 1: "17:5:3"
// matches type 17 and argument 3. System keys such as "8:-1" have two fields and never match. The
// result points into the registry, so it must not be kept across an Init.
const std::string* ActivityCenter::FindMatch(int32_t type, int32_t arg, bool skipClosed) const {
    const std::string typeText = farsail::Format(type);
    const std::string argText = farsail::Format(arg);
    for (const auto& [key, record] : activitys) {
        std::vector<std::string_view> fields = Fields(key);
        if (fields.size() < 3 || fields[0] != typeText || fields[2] != argText) {
            continue;
        }
        if (skipClosed && OnClosedList(key)) {
            continue;
        }
        return &key;
    }
    return nullptr;
}

bool ActivityCenter::IsOpenActive(int32_t activityType, int32_t arg) const {
    return FindMatch(activityType, arg, true) != nullptr;
}

// Closed activities are found too, unlike in IsOpenActive with the same arguments, so a key from
// here does not mean that the activity is open.
std::string ActivityCenter::GetKey(int32_t activityType, int32_t arg) const {
    const std::string* key = FindMatch(activityType, arg, false);
    return key ? *key : std::string();
}

int32_t ActivityCenter::GetActivityType(const std::string& activityId) const {
    auto it = activityType.find(activityId);
    return it == activityType.end() ? 0 : it->second;
}

int32_t ActivityCenter::GetActivityTag(const std::string& activityId) const {
    auto it = activityTag.find(activityId);
    return it == activityTag.end() ? 0 : it->second;
}

int32_t ActivityCenter::GetActivityShowType(const std::string& activityId) const {
    auto it = activityType.find(activityId);
    if (it == activityType.end()) {
        return 0;
    }
    auto row = TypeRow(it->second);
    return row ? row->ShowType : 0;
}

int64_t ActivityCenter::GetActivityeEndTimeByType(int32_t type) const {
    auto list = onTypeActivity.find(type);
    if (list == onTypeActivity.end()) {
        return 0;
    }
    // Only the first open key of the type counts, even if another one ends later.
    for (const std::string& key : list->second) {
        if (!OnClosedList(key)) {
            auto record = activitys.find(key);
            return record == activitys.end() ? 0 : record->second->EndTime();
        }
    }
    return 0;
}

bool ActivityCenter::HasActiveActive(int32_t isCross) {
    bool any = false;
    auto growthRanks = TableCache::Instance().growth_rankTable();
    // The loop does not stop at the first hit, so every non-null record with a known type passes
    // through IsClose and may be closed on the way.
    AutoActive::Instance().Foreach([&](const RecordPtr& record) {
        if (!record) {
            return;
        }
        auto row = TypeRow(record->ActType());
        if (!row) {
            Log::Error("接收到了未知活动");
            return;
        }
        if (IsClose(record->Key()) || row->ShowType != 4) {
            return;
        }
        // Type 17 takes its condition and its cross flag from the growth_rank row of the record,
        // and the flag must equal `isCross`. All other types use the condition of their type row
        // and do not count when `isCross` is 1.
        if (record->ActType() == 17) {
            auto rank = growthRanks ? growthRanks->Get(record->RankId()) : nullptr;
            if (!rank || !TaskData::Instance().Assert(rank->OpenCondition, nullptr) ||
                rank->isCross != isCross) {
                return;
            }
        } else if (!TaskData::Instance().Assert(row->OpenCondition, nullptr) || isCross == 1) {
            return;
        }
        any = true;
    });
    return any && hasActiveActive;
}

// Searches the tree's records and not the registry, so a buff counts even if its activity is on
// the closed list.
bool ActivityCenter::HasBuff(int32_t buffId) const {
    for (const RecordPtr& record : TreeRecords()) {
        if (record->BuffId() == buffId) {
            return true;
        }
    }
    return false;
}

farsail::OrderedMap<int32_t, std::vector<int32_t>> ActivityCenter::GetTriggerGiftLimitBuyInfo() const {
    farsail::OrderedMap<int32_t, std::vector<int32_t>> out;
    auto table = TableCache::Instance().active_trigger_giftTable();
    if (!table) {
        return out;
    }
    const int32_t count = static_cast<int32_t>(table->size());
    // Goes by id from 1 to the row count instead of over the table, so the limits of each Type are
    // in id order. GetTriggerGiftOverList uses the position in that list as the slot of the gift.
    for (int32_t id = 1; id <= count; ++id) {
        auto row = table->Get(id);
        if (!row) {
            Log::Error("active_trigger_gift: no row " + farsail::Format(id));
            continue;
        }
        out[row->Type].push_back(row->LimitBuy);
    }
    return out;
}

std::vector<int32_t> ActivityCenter::GetTriggerGiftOverList() const {
    std::vector<int32_t> over;
    auto model = AutoActive::Instance().ActiveTriggerGift("");
    if (!model || !model->ActivityData || !model->ActivityData->ActiveTriggerGiftDic()) {
        return over;
    }
    const auto limits = GetTriggerGiftLimitBuyInfo();
    const int64_t now = TimeTool::SerNowUtcTimeInt();
    for (const auto& [mapKey, gift] : *model->ActivityData->ActiveTriggerGiftDic()) {
        farsail::ParseResult<int32_t> type = farsail::ParseInt32(mapKey);
        // Keys that are not numbers, types above 30 and null gifts are left out of the answer.
        if (!type || type.value > 30 || !gift) {
            continue;
        }
        // An expired gift is over whatever has been bought, so its purchases are not compared.
        if (gift->EndTime() <= now) {
            over.push_back(type.value);
            continue;
        }
        auto limit = limits.find(type.value);
        std::string full;
        if (limit != limits.end()) {
            // Builds the purchase state of a sold-out gift: limits 1 and 2 put 1 in position 0 and
            // 2 in position 1. The gift is over when its BuyState equals this text exactly. A step
            // that fails leaves the text as it was.
            for (size_t i = 0; i < limit->second.size(); ++i) {
                auto set = TextTool::StringSetOne(full, static_cast<int>(i), limit->second[i]);
                if (set) {
                    full = set.value();
                }
            }
        }
        if (full == gift->BuyState()) {
            over.push_back(type.value);
        }
    }
    return over;
}

void ActivityCenter::RechargeDayChanger(int32_t) {
    if (!hasInit) {
        return;
    }
    const std::string key = GetSystemActivityId(8);
    // The key is tested first, so the model is asked for only while the activity is registered.
    if (activitys.find(key) == activitys.end()) {
        return;
    }
    if (auto model = AutoActive::Instance().ActiveBuysReturn(key)) {
        AutoActiveRedPoint::Instance().CheckActiveBuysReturn(model);
    }
}

void ActivityCenter::RechargeValueChanger(int32_t) {
    if (!hasInit) {
        return;
    }
    auto model = AutoActive::Instance().ActiveOneDayBuyReturn("");
    // The model's activity must also be in the current registry, since a rebuild may have left it
    // out.
    if (model && model->Activity && activitys.find(model->Activity->Key()) != activitys.end()) {
        AutoActiveRedPoint::Instance().CheckActiveOneDayBuyReturn(model);
    }
}

std::string ActivityCenter::GetSystemActivityId(int32_t activity_Type) const {
    return farsail::Format(activity_Type) + ":-1";
}

int32_t ActivityCenter::ActiveEquipForgingGetDays(int64_t computingTime) {
    const auto& root = AllValueData::Instance().rootData;
    const int64_t refresh = root ? root->All()->Global()->RefreshTime() : 0;
    // Every started day counts, and the result is at most 7. A gap of 86400 seconds gives (86400 -
    // 1) / 86400 = 0, so day 1; 86401 gives day 2. A gap of 0 also gives 1, because the division
    // rounds toward zero.
    const int64_t q = (refresh - computingTime - 1) / 86400;
    return static_cast<int32_t>(std::min<int64_t>(q + 1, 7));
}

std::string ActivityCenter::GetActivityShowTimeText(int64_t endTime, int64_t hideTime) const {
    // The end time is tested first, so the display period counts only once the activity itself has
    // ended. After both times have passed, the fixed closing text remains.
    if (!TimeTool::isEnd(endTime)) {
        return StringTool::ChangeTextStr("活动剩余时间:") + TimeTool::ToActivityOverTime(endTime);
    }
    if (!TimeTool::isEnd(hideTime)) {
        return StringTool::ChangeTextStr("展示剩余时间:") + TimeTool::ToActivityOverTime(hideTime);
    }
    return StringTool::ChangeTextStr("活动已结束");
}
