#pragma once
// Shared set-up of the data tests: a fresh tree, empty world-scene hooks and queues, tables
// served from memory (rows built from sparse cells) and a clean profile cache.
#include <gtest/gtest.h>
#include "platform/base/PlatformService.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "data/AllValueData.h"
#include "data/CacheData.h"
#include "data/generated/TreeData.gen.h"
#include "features/TaskData.h"
#include "features/tasks/TaskDataMain.h"
#include "net/GameServerNetwork.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/Msg.h"

namespace farsail::testing {

// One table row of `cells` cells: the given cells, "0" elsewhere.
inline std::string Row(int cells, std::initializer_list<std::pair<int, std::string>> given) {
    std::map<int, std::string> at(given.begin(), given.end());
    std::string out;
    for (int i = 0; i < cells; ++i) {
        if (i > 0) {
            out += "\xE2\x86\x95";  // '↕'
        }
        auto it = at.find(i);
        out += it == at.end() ? std::string("0") : it->second;
    }
    return out;
}

// Rows joined as a table text.
inline std::string Table(std::initializer_list<std::string> rows) {
    std::string out;
    for (const std::string& row : rows) {
        if (!out.empty()) {
            out += "\xE2\x8B\x9A";  // '⋚'
        }
        out += row;
    }
    return out;
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables = std::make_shared<tables::MemoryTableTextSource>();
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(tables);
        TableCache::Instance().clear();
        AllValueData::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        ResetNeighbours();
    }
    void TearDown() override {
        ResetNeighbours();
        AllValueData::Instance().clear();
        TableCache::Instance().clear();
        farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
    }
    // The state the intake and the profile cache leave in their neighbours.
    static void ResetNeighbours() {
        // Hooks and listeners set by a test hold its fixture or its locals: none outlives it.
        SceneMainData::dic.clear();
        SceneMainData::afterDic.clear();
        SceneMainData::afterCallbacks.clear();
        AllValueData::Instance().ItemChangeEvent.clear();
        SceneMainData::Clear();
        SceneMainData::CheckSomeOneId = 0;
        SceneMainData::OurRoleId = 0;
        SceneMainData::userInfoTime = 60;
        TaskData::Instance().clear();
        TaskDataMain::Instance().clear();
        HoldRequests();
        Msg::Clear();
    }
    // The request queue emptied and stopped: requests handed to it wait in its
    // collections, where the tests read them, and nothing is sent.
    static void HoldRequests() {
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
    }
    TreeData::Root& root() { return *AllValueData::Instance().rootData; }
    AllValueData& data() { return AllValueData::Instance(); }

    std::shared_ptr<tables::MemoryTableTextSource> tables;
};

}  // namespace farsail::testing
