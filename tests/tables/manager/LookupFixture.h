#pragma once
// Table texts built by column name, a stand-in award parser ("id_num" items
// joined by '|'), the exploration record's bytes, and the lookup seams put back
// after every case.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/LogCapture.h"
#include "tables/manager/ExploreLogic.h"
#include "tables/manager/TableMgrFixture.h"
#include "tables/manager/TableMgrRecords.h"
#include "tables/manager/TableMgrSeams.h"
#include "tables/rows/Rows.gen.h"
#include "util/GameLookups.h"
#include "util/NumberFormat.h"
#include "util/SerializeHelper1.h"
#include "util/TextSplit.h"

namespace farsail::tables::testing {

using Cell = std::pair<std::string_view, std::string>;

// One row of R with the named columns set and every other cell empty.
template <typename R>
std::string RowOf(std::initializer_list<Cell> values) {
    const RowFormat& format = R::Format();
    std::vector<std::string> cells(static_cast<size_t>(format.cellCount));
    for (const auto& [name, value] : values) {
        bool found = false;
        for (const Column& column : format.columns) {
            if (column.name == name) {
                cells[static_cast<size_t>(column.cell)] = value;
                found = true;
                break;
            }
        }
        if (!found) {
            ADD_FAILURE() << format.className << " has no column " << name;
        }
    }
    return Cells(cells);
}

// "id_num|id_num": one record per item (the award text form without its options).
inline std::vector<std::shared_ptr<AwardData>> FakeToAward(std::string_view str, std::string_view, char split,
                                                           bool) {
    std::vector<std::shared_ptr<AwardData>> out;
    for (std::string_view item : farsail::text::Split(str, static_cast<char16_t>(split))) {
        if (item.empty()) {
            continue;
        }
        std::vector<std::string_view> f = farsail::text::Split(item, u'_');
        auto a = std::make_shared<AwardData>();
        a->id = farsail::ParseInt32(f[0]).value;
        a->num = f.size() > 1 ? farsail::ParseInt64(f[1]).value : 0;
        out.push_back(std::move(a));
    }
    return out;
}

// The asset bytes of an exploration record, as the build tooling writes them.
inline std::string ExploreLogicBytes(const ExploreLogic& logic) {
    return SerializeHelper1::FormatInstanceToMemory(logic);
}
inline std::string ExploreLogicAssetPath() {
    return std::string(ExploreLogic::readPath) + std::string(ExploreLogic::name);
}

class LookupFixture : public TableMgrFixture {
protected:
    void SetUp() override {
        TableMgrFixture::SetUp();
        ResetLookupSeams();
        lookups::ResetAll();
        LookupSeamsOf().ToAward = FakeToAward;
    }
    void TearDown() override {
        ResetLookupSeams();
        lookups::ResetAll();
        TableMgrFixture::TearDown();
    }
    TableMgr& Mgr() { return TableMgr::Instance(); }
};

}  // namespace farsail::tables::testing
