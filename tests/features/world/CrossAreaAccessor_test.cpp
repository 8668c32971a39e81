/*
 * Checks how the area texts of the tree decide whether a feature spans servers, and which server
 * ids it then covers. A test puts texts under All.Global.CrossArea and sets the own server id,
 * then asks the accessor by kind, by rank or with a raw text. When a kind is not cross-server or
 * its text names no server, the answers fall back to the own server. The accessor is a singleton
 * that keeps parsed texts, so the last part of the file also covers when a text is parsed again.
 */
#include "features/world/CrossAreaAccessor.h"

#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData_All.gen.h"
#include "platform/base/Limits.h"

using farsail::testing::LookupsScope;

namespace {

// The cross-server area of one kind in All.Global.CrossArea.
void PutArea(LookupsScope& scope, std::int32_t kind, std::string ids) {
    // The entry is stored under the decimal text of its kind. A second call for the same kind
    // replaces the first, which later cases use to change or blank an area.
    auto e = std::make_shared<TreeData::CrossAreaone>();
    e->Key(kind);
    e->AreaIds(std::move(ids));
    scope.root->All()->Global()->CrossArea()->Put(std::to_string(kind), e);
}

TEST(CrossAreaAccessor, AKindIsCrossWhenItsAreaTextIsAsLongAsTheOwnServerId) {
    LookupsScope scope;
    scope.root->Our()->Role()->SerId(10003);
    auto area = [&](std::int32_t kind, std::string ids) { PutArea(scope, kind, std::move(ids)); };
    // The own id "10003" has five characters, so a text needs at least five to count as
    // cross-server. "20001" passes although it does not contain the own id.
    area(1, "10001_10005|10009");
    area(2, "1000");   // shorter than "10003"
    area(4, "20001");  // a length test, not a search
    CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
    EXPECT_TRUE(cross.IsCross(1));
    EXPECT_FALSE(cross.IsCross(2));
    EXPECT_FALSE(cross.IsCross(3)) << "no entry";
    EXPECT_TRUE(cross.SceneSyncIsCross());
    // With no tree at all the question is answered with false.
    scope.NoTree();
    EXPECT_FALSE(cross.SceneSyncIsCross());
}

TEST(CrossAreaAccessor, FirstServerIdsFallBackToTheOwnServer) {
    LookupsScope scope;
    scope.root->Our()->Role()->SerId(10003);
    auto area = [&](std::int32_t kind, std::string ids) { PutArea(scope, kind, std::move(ids)); };
    area(1, "10002_10005|10009");
    // The range runs downwards, so it yields no ids and the first server id falls back to 10003.
    area(2, "10007_10001");  // long enough to be cross, but names no server
    CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
    EXPECT_EQ(cross.CrossFirstServerId(tableMenu::cross_system_type::Rank), 10002);
    EXPECT_EQ(cross.CrossFirstServerId(tableMenu::cross_system_type::CrossChat), 10003);
    EXPECT_EQ(cross.CrossFirstServerId(tableMenu::cross_system_type::SceneSync), 10003) << "no entry";
    // A rank without a cross-server row uses the own server even with a rank area.
    EXPECT_EQ(cross.RankCrossFirstServerId(tableMenu::rank_type::BigMonster), 10003);
}

// ids is the full expansion and cut holds the same ids modulo 10000: 20004 gives 4 and 30000 gives
// 0.
TEST(CrossAreaAccessor, AreaTextsAsWritten) {
    LookupsScope scope;
    struct Case {
        const char* text;
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> cut;
    };
    // Pieces split at "|" are judged one by one: a bad number, an empty piece or a range with
    // three parts is dropped and its neighbours stay. The ids keep the order of the text, so 30000
    // comes before 10000. The last case spans the whole 32-bit range, whose count of ids does not
    // fit in 32 bits, so the size has to be worked out in a wider type.
    for (const Case& c :
         {Case{"10001_10003|10009", {10001, 10002, 10003, 10009}, {1, 2, 3, 9}}, Case{"10005_10001", {}, {}},
          Case{"", {}, {}}, Case{"7||x|8_9", {7, 8, 9}, {7, 8, 9}}, Case{"|3|", {3}, {3}},
          Case{"1_2_3|20004", {20004}, {4}}, Case{"5_x|y_6|2", {2}, {2}},
          Case{"30000|10000_10001", {30000, 10000, 10001}, {0, 0, 1}},
          // A range past the cap is left out, the rest of the text kept.
          Case{"3|1_2000000000|5", {3, 5}, {3, 5}}, Case{"-2147483648_2147483647", {}, {}}}) {
        CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
        EXPECT_EQ(cross.GetServerIdsNoCut(c.text), c.ids) << c.text;
        EXPECT_EQ(cross.GetServerIds(c.text), c.cut) << c.text;
        EXPECT_EQ(CrossAreaAccessor::ParseAreaIds(c.text), c.ids) << c.text;
    }
}

TEST(CrossAreaAccessor, AreaIdsAreCappedPerText) {
    const std::size_t cap = farsail::limits::kMaxAreaServerIds;
    // A range starting at 1 and ending at the cap holds exactly cap ids. One more and the whole
    // range is dropped, not shortened.
    const std::string upToCap = "1_" + std::to_string(cap);
    EXPECT_EQ(CrossAreaAccessor::ParseAreaIds(upToCap).size(), cap);
    EXPECT_TRUE(CrossAreaAccessor::ParseAreaIds("1_" + std::to_string(cap + 1)).empty());
    // The cap counts the whole text: a single id after a full range is left out, one before it kept.
    EXPECT_EQ(CrossAreaAccessor::ParseAreaIds(upToCap + "|99999").size(), cap);
    // The single id has used one place, so the full range would make cap + 1 ids and is left out.
    EXPECT_EQ(CrossAreaAccessor::ParseAreaIds("99999|" + upToCap), std::vector<std::int32_t>{99999});
}

TEST(CrossAreaAccessor, IdListsByKindAndRank) {
    LookupsScope scope;
    scope.root->Our()->Role()->SerId(10003);
    PutArea(scope, 1, "10002_10004");
    PutArea(scope, 2, "10009|10001");
    PutArea(scope, 4, "1");  // shorter than the own id: not cross-server
    // Row 19 serves R::BigMonster. A rank counts as cross-server only if its row has IsCross 1 and
    // the rank kind, area 1, is cross-server too.
    scope.AddRowOf<Table::rank_type>(19, {{"IsCross", "1"}});
    scope.AddRowOf<Table::rank_type>(1, {{"IsCross", "0"}});
    using K = tableMenu::cross_system_type;
    using R = tableMenu::rank_type;
    CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
    const std::vector<std::int32_t> own{10003};
    EXPECT_EQ(cross.CrossIds(K::Rank), (std::vector<std::int32_t>{10002, 10003, 10004}));
    // The list keeps the written order, so the first server id is 10009 and not the smallest one.
    EXPECT_EQ(cross.CrossIds(K::CrossChat), (std::vector<std::int32_t>{10009, 10001}));
    EXPECT_EQ(cross.CrossFirstServerId(K::CrossChat), 10009);
    EXPECT_EQ(cross.CrossIds(K::SceneSync), own);
    EXPECT_EQ(cross.CrossIdStr(K::SceneSync), "1") << "the text even when it is not cross-server";
    EXPECT_EQ(cross.RankCrossIds(R::BigMonster), (std::vector<std::int32_t>{10002, 10003, 10004}));
    EXPECT_EQ(cross.RankCrossFirstServerId(R::BigMonster), 10002);
    EXPECT_EQ(cross.RankCrossIds(static_cast<R>(1)), own) << "IsCross 0";
    EXPECT_EQ(cross.RankCrossIds(static_cast<R>(2)), own) << "no rank row";
    EXPECT_TRUE(cross.RankIsCross(19).value());
    EXPECT_FALSE(cross.RankIsCross(1).value());
    // A missing row is an error result, distinct from the plain false of row 1.
    EXPECT_FALSE(cross.RankIsCross(2).ok());

    // The rank kind turned off: the cross-server rank uses only the own server.
    PutArea(scope, 1, "");
    // The row still says IsCross 1; the blank area text alone turns the answer to false.
    EXPECT_FALSE(cross.RankIsCross(19).value());
    EXPECT_EQ(cross.RankCrossIds(R::BigMonster), own);
    EXPECT_EQ(cross.CrossIdStr(K::Rank), "");

    // A text is parsed once while it stays; a changed text is parsed afresh.
    farsail::testing::LogCapture log;
    // The piece "x" logs an error whenever the text is parsed, which makes parses countable. Six
    // calls through two methods leave one line, so CrossIds and GetServerIds share the kept
    // result.
    PutArea(scope, 2, "10020|x");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cross.CrossIds(K::CrossChat), (std::vector<std::int32_t>{10020}));
        EXPECT_EQ(cross.GetServerIds("10020|x"), (std::vector<std::int32_t>{20}));
    }
    EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), 1u) << "one parse, one error line";
    PutArea(scope, 2, "10021");
    EXPECT_EQ(cross.CrossIds(K::CrossChat), (std::vector<std::int32_t>{10021}));

    // Erasing the entry must also end the use of the ids parsed from it: the answer goes back to
    // the own server.
    scope.root->All()->Global()->CrossArea()->Erase("2");
    EXPECT_EQ(cross.CrossIds(K::CrossChat), own) << "no entry";
    EXPECT_EQ(cross.CrossIdStr(K::CrossChat), "");
}

}  // namespace
