/*
 * Feeds JSON texts to TableRes::GetRows and compares the outcome with rows of small local structs
 * whose JsonMembers tie column names to members. One test holds texts that give rows, the other
 * texts that give an error, which must name the place that failed. Both run a list of cases
 * through one loop, so a new case is one more entry.
 */
#include "tables/TableRes.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

struct PirateRow {
    std::string id;
    std::string name;
    std::string npcIds;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("id", &PirateRow::id),
                               farsail::json::Field("name", &PirateRow::name),
                               farsail::json::Field("npcIds", &PirateRow::npcIds));
    }
    // Lets EXPECT_EQ compare whole vectors of rows, member by member and in order.
    bool operator==(const PirateRow&) const = default;
};

// The integer member is here to be refused: the cell "7" is a text even though it spells a number.
struct NumberRow {
    int32_t id = 0;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("id", &NumberRow::id));
    }
};

TEST(TableRes, RowsComeBackInOrderWithTheirCellsByColumnName) {
    struct Case {
        const char* result;
        std::vector<PirateRow> rows;
    } cases[] = {
        // Escaped and plain text alike; other columns ignored; a missing column leaves the member empty.
        {R"({"Data":[{"id":"7","name":"\u8239\u957f","Lv":"3"},{"npcIds":"1|2","id":"8","name":"远帆"}]})",
         {{"7", "船长", ""}, {"8", "远帆", "1|2"}}},
        // A cell whose own text holds an escape-like sequence or a control character keeps it.
        {R"({"Data":[{"id":"9","name":"C:\\u4e00\\U0041","npcIds":"a\u0001b\"c"}]})",
         {{"9", "C:\\u4e00\\U0041", "a\001b\"c"}}},
        {R"({"Data":[]})", {}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        farsail::Result<std::vector<PirateRow>> rows = TableRes::GetRows<PirateRow>(c.result);
        // Must be an ASSERT: the next line dereferences the result, which holds no rows after a
        // failure.
        ASSERT_TRUE(rows.ok()) << c.result << ": " << rows.error();
        EXPECT_EQ(*rows, c.rows) << c.result;
    }
}

TEST(TableRes, TextsThatAreNoRowsFailWithThePlaceNamed) {
    struct Case {
        const char* result;
        // A fragment searched for inside the error, so the rest of the message may change freely.
        const char* named;
    } cases[] = {
        {"not json", "TableRes.GetRows: "},
        {R"({"Data":{"id":"7"}})", "$.Data: expected an array"},
        {R"({"Data":[{"id":7}]})", "$.Data[0].id: expected a string"},
        {R"([{"id":"7"}])", "expected an object"},
    };
    for (const Case& c : cases) {
        farsail::Result<std::vector<PirateRow>> rows = TableRes::GetRows<PirateRow>(c.result);
        ASSERT_FALSE(rows.ok()) << c.result;
        EXPECT_NE(rows.error().find(c.named), std::string::npos) << rows.error();
    }
    // Cells are texts: a member that takes a number cannot take one.
    farsail::Result<std::vector<NumberRow>> numbers =
        TableRes::GetRows<NumberRow>(R"({"Data":[{"id":"7"}]})");
    ASSERT_FALSE(numbers.ok());
    // The path starts at the array of rows, $[0], whereas a cell of the wrong JSON type above is
    // named from the document root, $.Data[0].
    EXPECT_NE(numbers.error().find("$[0].id: expected an integer"), std::string::npos) << numbers.error();
}

}  // namespace
