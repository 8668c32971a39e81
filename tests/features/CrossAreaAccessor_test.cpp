#include "features/CrossAreaAccessor.h"

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_All.gen.h"

using farsail::testing::LookupsScope;

namespace {

// The cross-server area of one kind in All.Global.CrossArea.
void PutArea(LookupsScope& scope, std::int32_t kind, std::string ids) {
    auto e = std::make_shared<TreeData::CrossAreaone>();
    e->Key(kind);
    e->AreaIds(std::move(ids));
    scope.root->All()->Global()->CrossArea()->Put(std::to_string(kind), e);
}

TEST(CrossAreaAccessor, AKindIsCrossWhenItsAreaTextIsAsLongAsTheOwnServerId) {
    LookupsScope scope;
    scope.root->Our()->Role()->SerId(10003);
    auto area = [&](std::int32_t kind, std::string ids) { PutArea(scope, kind, std::move(ids)); };
    area(1, "10001_10005|10009");
    area(2, "1000");   // shorter than "10003"
    area(4, "20001");  // a length test, not a search
    const CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
    EXPECT_TRUE(cross.IsCross(1));
    EXPECT_FALSE(cross.IsCross(2));
    EXPECT_FALSE(cross.IsCross(3)) << "no entry";
    EXPECT_TRUE(cross.SceneSyncIsCross());
    scope.NoTree();
    EXPECT_FALSE(cross.SceneSyncIsCross());
}

TEST(CrossAreaAccessor, FirstServerIdsFallBackToTheOwnServer) {
    LookupsScope scope;
    scope.root->Our()->Role()->SerId(10003);
    auto area = [&](std::int32_t kind, std::string ids) { PutArea(scope, kind, std::move(ids)); };
    area(1, "10002_10005|10009");
    area(2, "10007_10001");  // long enough to be cross, but names no server
    const CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
    EXPECT_EQ(cross.CrossFirstServerId(tableMenu::cross_system_type::Rank), 10002);
    EXPECT_EQ(cross.CrossFirstServerId(tableMenu::cross_system_type::CrossChat), 10003);
    EXPECT_EQ(cross.CrossFirstServerId(tableMenu::cross_system_type::SceneSync), 10003) << "no entry";
    // A rank without a cross-server row uses the own server even with a rank area.
    EXPECT_EQ(cross.RankCrossFirstServerId(tableMenu::rank_type::BigMonster), 10003);
}

TEST(CrossAreaAccessor, AreaTextsAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> ids;
    };
    for (const Case& c : {Case{"10001_10003|10009", {10001, 10002, 10003, 10009}}, Case{"10005_10001", {}},
                          Case{"", {}}, Case{"7||x|8_9", {7, 8, 9}},
                          // A range past the cap is skipped, the rest of the text kept.
                          Case{"3|1_2000000000|5", {3, 5}}, Case{"-2147483648_2147483647", {}}}) {
        EXPECT_EQ(CrossAreaAccessor::GetServerIdsNoCut(c.text), c.ids) << c.text;
    }
}

}  // namespace
