#pragma once
// Shared set-up of the data tests: a fresh tree, default intake hooks, tables
// served from memory (rows built from sparse cells) and a clean profile cache.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "data/AllValueData.h"
#include "data/CacheData.h"
#include "data/IntakeHooks.h"
#include "data/generated/TreeData.gen.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/rows/TableCache.gen.h"

namespace farsail::testing {

// The profile cache back to its start: empty, 60 s of life, no own role id.
inline void ResetSceneProfiles() {
    SceneMainData::roleInfos.clear();
    SceneMainData::userInfoTime = 60;
    SceneMainData::OurRoleId = 0;
}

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
        tables::SetTableTextSource(tables);
        TableCache::Instance().clear();
        AllValueData::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        IntakeHooks::Reset();
        ResetSceneProfiles();
    }
    void TearDown() override {
        IntakeHooks::Reset();
        ResetSceneProfiles();
        AllValueData::Instance().clear();
        TableCache::Instance().clear();
        tables::SetTableTextSource(nullptr);
    }
    TreeData::Root& root() { return *AllValueData::Instance().rootData; }
    AllValueData& data() { return AllValueData::Instance(); }

    std::shared_ptr<tables::MemoryTableTextSource> tables;
};

}  // namespace farsail::testing
