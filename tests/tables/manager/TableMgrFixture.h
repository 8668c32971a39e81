#pragma once
// A table manager over table texts held in memory: fresh TableMgr and
// TableCache, the language of the case, and everything put back afterwards.
#include <gtest/gtest.h>
#include "platform/base/PlatformService.h"

#include <memory>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "platform/base/AssetSource.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace farsail::tables::testing {

// Cells joined by '↕'.
inline std::string Cells(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        out += (i ? "\xE2\x86\x95" : "") + cells[i];
    }
    return out;
}

// Rows joined by "⋚\r\n".
inline std::string Rows(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        out += (i ? "\xE2\x8B\x9A\r\n" : "") + rows[i];
    }
    return out;
}

// A row of `cells` cells: the key, then empty cells.
inline std::string KeyRow(int32_t key, int cells) {
    std::string out = std::to_string(key);
    for (int i = 1; i < cells; ++i) {
        out += "\xE2\x86\x95";
    }
    return out;
}

class TableMgrFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_language = Config::language;
        texts = std::make_shared<MemoryTableTextSource>();
        assets = std::make_shared<MemoryAssetSource>();
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
        farsail::PlatformService<farsail::AssetSource>::Install(assets);
        TableCache::Instance().clear();
        TableMgr::Instance().clear();
    }
    void TearDown() override {
        SetInitStepObserver({});
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
        farsail::PlatformService<farsail::AssetSource>::Reset();
        Config::language = m_language;
    }

    std::shared_ptr<MemoryTableTextSource> texts;
    std::shared_ptr<MemoryAssetSource> assets;

private:
    Language m_language = Language::chinese;
};

}  // namespace farsail::tables::testing
