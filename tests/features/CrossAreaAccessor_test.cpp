#include "features/CrossAreaAccessor.h"

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_All.gen.h"

using farsail::testing::LookupsScope;

namespace {

TEST(CrossAreaAccessor, AKindIsCrossWhenItsAreaTextIsAsLongAsTheOwnServerId) {
    LookupsScope scope;
    scope.root->Our()->Role()->SerId(10003);
    auto area = [&](std::int32_t kind, std::string ids) {
        auto e = std::make_shared<TreeData::CrossAreaone>();
        e->Key(kind);
        e->AreaIds(std::move(ids));
        scope.root->All()->Global()->CrossArea()->Put(std::to_string(kind), e);
    };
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

}  // namespace
