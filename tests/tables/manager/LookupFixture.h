#pragma once
// Table texts built by column name, the exploration record's bytes, and the
// neighbours' state the lookups read put back after every case.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/LogCapture.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "scene/AllScenePathFind.h"
#include "scene/SceneMainData.h"
#include "tables/RowFormat.h"
#include "tables/manager/ExploreLogic.h"
#include "tables/manager/TableMgrFixture.h"
#include "tables/manager/TableMgrRecords.h"
#include "tables/rows/Rows.gen.h"
#include "ui/UIManager.h"
#include "util/SerializeHelper1.h"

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
        ResetNeighbours();
    }
    void TearDown() override {
        ResetNeighbours();
        TableMgrFixture::TearDown();
    }
    // What the lookups read of the world scene, the route finding and the window manager.
    static void ResetNeighbours() {
        SceneMainData::sceneType = {};
        SceneMainData::modifyNorLv = {{1, 50}, {4, 10}, {7, 10}, {10, 15}};
        AllScenePathFind::Instance().clear();
        UIManager::isPC = false;
    }
    TableMgr& Mgr() { return TableMgr::Instance(); }
};

}  // namespace farsail::tables::testing
