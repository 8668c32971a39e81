#pragma once
// Activity records and data entries in a fresh data tree and tables, a pinned server
// clock, and fresh activity singletons for one test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "boot/Config.h"
#include "common/FakeClock.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "data/generated/TreeData_All.gen.h"
#include "features/activity/ActivityCenter.h"
#include "features/activity/ActivityTimer.h"
#include "features/activity/AutoActive.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "platform/engine/Engine.h"

namespace farsail::testing {

class ActivityFixture : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    ActivityFixture() : clock(kNow * 1000) {
        Reset();
        // The next daily reset is six hours ahead.
        lookups.root->All()->Global()->RefreshTime(kNow + 6 * 3600);
    }
    ~ActivityFixture() override { Reset(); }

    static void Reset() {
        AutoActive::Instance().clear();
        ActivityCenter::Instance().clear();
        AutoActiveRedPoint::Instance().clear();
        ActivityTimer::Instance().clear();
    }

    // A record shown from 100 s ago to 100 s ahead unless the window is given.
    std::shared_ptr<TreeData::Activitysone> Record(const std::string& key, int32_t type,
                                                   const std::string& config = "{}",
                                                   int64_t show = kNow - 100, int64_t hide = kNow + 100) {
        auto record = std::make_shared<TreeData::Activitysone>();
        record->Key(key);
        record->ActType(type);
        record->Config(config);
        record->ShowActivityTime(show);
        record->HideActivityTime(hide);
        record->EndTime(hide);
        return record;
    }
    std::shared_ptr<TreeData::ActivityDataListone> Entry(const std::string& key,
                                                         const std::string& data = "{}") {
        auto entry = std::make_shared<TreeData::ActivityDataListone>();
        entry->Key(key);
        entry->Data(data);
        return entry;
    }
    // Stores the record's model through AutoActive::SetData, which must succeed; its answer
    // is whether the activity is shown now.
    bool Store(const std::shared_ptr<TreeData::Activitysone>& record,
               const std::shared_ptr<TreeData::ActivityDataListone>& entry) {
        auto made = AutoActive::Instance().SetData(record, entry);
        EXPECT_TRUE(made) << record->Key() << ": " << (made ? std::string() : made.error());
        return made && made.value();
    }
    // Record and entry in the data tree.
    std::shared_ptr<TreeData::Activitysone> Put(const std::string& key, int32_t type,
                                                const std::string& config = "{}", int64_t show = kNow - 100,
                                                int64_t hide = kNow + 100, const std::string& data = "{}") {
        auto record = Record(key, type, config, show, hide);
        lookups.root->Activity()->Activitys()->push_back(record);
        lookups.root->Activity()->ActivityData()->ActivityDataList()->push_back(Entry(key, data));
        return record;
    }
    // An activity_type row whose open condition holds unless given.
    void TypeRow(int32_t type, std::map<std::string_view, std::string> columns) {
        columns.emplace("OpenCondition", "");
        lookups.AddRowOf<Table::activity_type>(type, columns);
    }
    void SetNow(int64_t seconds) { clock.SetMs(seconds * 1000); }

    // A free-buy configuration with rounds left for fresh data.
    static constexpr const char* kRounds = R"({"Items":[{"Round":1}]})";

    LogCapture log;
    engine::Engine engine;
    LookupsScope lookups;
    FakeClock clock;
};

}  // namespace farsail::testing
