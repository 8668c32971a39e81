/*
 * Checks that TreeKindName and TreeKindNamed undo each other for the listed kinds, and that other
 * text yields no kind.
 */
#include "data/TreeMeta.h"

#include <gtest/gtest.h>

#include <string_view>

namespace farsail {
namespace {

TEST(TreeKindNames, EveryKindReadsBackFromItsSchemaNameAndNothingElseNamesOne) {
    for (TreeKind kind : {TreeKind::Int, TreeKind::Long, TreeKind::Float, TreeKind::Text, TreeKind::Node,
                          TreeKind::List, TreeKind::Map, TreeKind::TextMap}) {
        SCOPED_TRACE(TreeKindName(kind));
        EXPECT_EQ(TreeKindNamed(TreeKindName(kind)), kind);
    }
    EXPECT_EQ(TreeKindNamed("maptext"), TreeKind::TextMap);
    // Matching is exact: "Int" misses by case alone and "list " by one trailing space.
    for (std::string_view other : {"", "string", "Int", "list ", "?", "double"}) {
        EXPECT_FALSE(TreeKindNamed(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace farsail
