/*
 * Checks when TableCache reads a table, when it shares one and what clear() does to tables already
 * handed out, and also which paths FolderTableTextSource will load. The cache fixture installs a
 * CountingSource as the table text service; it records each request and answers it from the
 * fixture folder, so tests can compare the exact list of reads. The cache and the installed
 * service outlive a single test, so both are set up and undone around each one.
 */
#include "platform/base/PlatformService.h"
#include "tables/rows/TableCache.gen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/Limits.h"
#include "tables/TableTextSource.h"
#include "tables/rows/Rows.gen.h"

namespace farsail::tables {
namespace {

// The fixture tables (tests/fixtures/tables).
std::filesystem::path FixtureFolder() {
    return std::filesystem::path(FARSAIL_TEST_DATA_DIR) / "tables";
}

// Counts what the cache asks of the fixture folder.
class CountingSource final : public TableTextSource {
public:
    explicit CountingSource(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::string LoadTableText(std::string_view path) override {
        // Recorded before loading, so a request for a table that doesn't exist is listed too.
        requests.emplace_back(path);
        return m_folder.LoadTableText(path);
    }
    std::vector<std::string> requests;

private:
    FolderTableTextSource m_folder;
};

class TableCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = std::make_shared<CountingSource>(FixtureFolder());
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(source);
        // Tables left over from an earlier test would be answered without asking the new source,
        // and the request lists would come out short.
        TableCache::Instance().clear();
    }
    void TearDown() override {
        // Drops the tables read through this source before the source itself is uninstalled.
        TableCache::Instance().clear();
        farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
    }
    std::shared_ptr<CountingSource> source;
};

TEST_F(TableCacheTest, FirstAccessReadsLaterAccessesShareTheTable) {
    auto first = TableCache::Instance().MountsTable();
    auto again = TableCache::Instance().MountsTable();
    EXPECT_EQ(first, again);
    // Two accesses but one request: the second was served from memory, which the equal pointers
    // above confirm.
    EXPECT_EQ(source->requests, (std::vector<std::string>{"Mounts"}));
    ASSERT_EQ(first->size(), 2u);
    // Key 12 stands before key 3 in the fixture, so this fails if the table is ever sorted by key.
    EXPECT_EQ(first->begin()->first, 12) << "table order";
    const Table::Mounts& row = *first->at(12);
    EXPECT_EQ(row.skill, 0);
    EXPECT_EQ(row.Quality, 3);
    EXPECT_EQ(row.desc(), "描述");
    EXPECT_EQ(first->at(3)->desc(), "");
}

TEST_F(TableCacheTest, AssetNamesKeepTheirCase) {
    EXPECT_EQ(TableCache::Instance().Barrage_systemTable()->at(1)->Hight, 2.5f);
    EXPECT_EQ(TableCache::Instance().clientPathTable()->begin()->second->path, "Res/ui");
    // The names reach the source exactly as spelled, with a capital B and a small c. On a
    // case-sensitive file system another spelling would miss the file.
    EXPECT_EQ(source->requests, (std::vector<std::string>{"Barrage_system", "clientPath"}));
}

// An empty table is not kept as loaded, so each access asks the source again and a table that
// turns up later can still be read.
TEST_F(TableCacheTest, MissingTableIsReadAgainWhileEmpty) {
    farsail::testing::LogCapture log;
    auto a = TableCache::Instance().heroTable();
    auto b = TableCache::Instance().heroTable();
    EXPECT_TRUE(a->empty());
    EXPECT_TRUE(b->empty());
    EXPECT_NE(a, b) << "a new empty map on every access";
    EXPECT_EQ(source->requests, (std::vector<std::string>{"hero", "hero"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到:"));
}

TEST_F(TableCacheTest, SideHoldsMainRowsFromTheSideAsset) {
    farsail::tables::TablePtr<Table::main> side = TableCache::Instance().sideTable();
    // The request goes to the side asset although the rows are of class main; the table's name and
    // its row class are separate things.
    EXPECT_EQ(source->requests, (std::vector<std::string>{"side"}));
    ASSERT_EQ(side->size(), 1u);
    const Table::main& row = *side->at(40);
    EXPECT_EQ(row.TableName, "side");
    EXPECT_EQ(row.timelimit, 0) << "side's text time limit reads as 0";
    EXPECT_EQ(row.rolelv, 3);
    EXPECT_EQ(row._title, "标题");
}

TEST_F(TableCacheTest, ReloginResetReadsAgainAndOldTablesStay) {
    auto before = TableCache::Instance().MountsTable();
    std::shared_ptr<Table::Mounts> oldRow = before->at(12);
    TableCache::Instance().clear();
    auto after = TableCache::Instance().MountsTable();
    EXPECT_NE(before, after);
    // The rows are new objects too, not just the map that holds them, so a pointer to a row from
    // before the reset doesn't follow the reload.
    EXPECT_NE(oldRow, after->at(12));
    EXPECT_EQ(before->at(12), oldRow) << "a table handed out before the reset keeps its rows";
    EXPECT_EQ(source->requests.size(), 2u);
}

// Holds when the call compiles for C. It has to be a template: with the concrete type written in,
// a missing method would be a compile error instead of false.
template <typename C>
concept ReachesBattleArray = requires(C& cache) {
    cache.battle_arrayTable();
};
template <typename C>
concept ReachesExplorePirate = requires(C& cache) {
    cache.explore_pirateTable();
};
template <typename C>
concept ReachesBattleType = requires(C& cache) {
    cache.battle_typeTable();
};

// The two split tables are read through their own loaders, never through the cache.
static_assert(!ReachesBattleArray<TableCache>);
static_assert(!ReachesExplorePirate<TableCache>);
// The counter-check: a getter that does exist satisfies the same kind of concept, so the two
// negative results above mean more than a pattern that matches nothing.
static_assert(ReachesBattleType<TableCache>);

TEST(FolderTableTextSource, RefusesPathsOutsideItsFolder) {
    farsail::testing::LogCapture log;
    FolderTableTextSource folder(FixtureFolder());
    EXPECT_FALSE(folder.LoadTableText("Mounts").empty());
    // A parent path, an absolute path, one that climbs out after entering a folder
    // ("a/../../Mounts" comes down to "../Mounts") and an empty name.
    for (const char* path : {"../data/Mounts", "/etc/passwd", "a/../../Mounts", ""}) {
        EXPECT_EQ(folder.LoadTableText(path), "") << path;
    }
    // Four refused paths give one error line each, and the good load before them adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
}

TEST(FolderTableTextSource, TextOverTheCapIsRefusedBeforeReading) {
    farsail::testing::TempDir dir;
    // A sparse file: its size is over the cap, yet the test writes (and the refusal reads) nothing.
    { std::ofstream(dir / "Huge.txt") << "1\u2195a"; }
    // The braces above close the stream first, so its text is on disk before the file is stretched
    // to one byte past the cap.
    std::filesystem::resize_file(dir / "Huge.txt", limits::kMaxTableTextBytes + 1);
    { std::ofstream(dir / "Small.txt") << "1"; }
    FolderTableTextSource folder(dir.path());
    farsail::testing::LogCapture log;
    EXPECT_EQ(folder.LoadTableText("Huge"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than the cap"));
    // The name is given without ".txt", which the source adds. A refusal doesn't stop the same
    // source from loading the next file.
    EXPECT_EQ(folder.LoadTableText("Small"), "1");
}

}  // namespace
}  // namespace farsail::tables
