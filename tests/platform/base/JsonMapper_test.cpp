// The member-table JSON mapper: written form, reading rules and the caps.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/JsonMapper.h"

namespace {

using farsail::json::Field;
using farsail::json::FromJson;
using farsail::json::ToJson;

// The values have a gap at 1, so Gold is told apart from its position in the list: it is written
// as the number 2.
enum class Kind { None = 0, Gold = 2 };

struct Item {
    int32_t Id = 0;
    std::string Name;
    Kind kind = Kind::None;
    // Pairs each JSON key with a pointer to the member it fills. The order here is the order of
    // the written keys, so moving an entry changes the text that the tests compare.
    static constexpr auto JsonMembers() {
        return std::make_tuple(Field("id", &Item::Id), Field("name", &Item::Name),
                               Field("kind", &Item::kind));
    }
};

// Holds one member of each shape under test: integers, flag, floating point, single character,
// optional, list of records, string-keyed map and shared pointer. A new member needs an entry in
// the table below and in the expected text of the writing test.
struct Order {
    int64_t Serial = 0;
    bool Paid = false;
    float Rate = 0;
    double Amount = 0;
    char16_t Mark = u'-';
    std::optional<int32_t> Limit;
    std::vector<Item> Items;
    std::map<std::string, int32_t> Counts;
    std::shared_ptr<Item> Gift;
    static constexpr auto JsonMembers() {
        return std::make_tuple(
            Field("serial", &Order::Serial), Field("paid", &Order::Paid), Field("rate", &Order::Rate),
            Field("amount", &Order::Amount), Field("mark", &Order::Mark), Field("limit", &Order::Limit),
            Field("items", &Order::Items), Field("counts", &Order::Counts), Field("gift", &Order::Gift));
    }
};

TEST(JsonMapper, WritesCompactlyInTableOrder) {
    Order order;
    // This is 2^53 + 1, which a double cannot hold; a detour through double would write
    // 9007199254740992.
    order.Serial = 9007199254740993LL;
    order.Paid = true;
    // A float must be written with its own shortest digits. Widened to double first, 0.1f would
    // come out as 0.10000000149011612.
    order.Rate = 0.1f;
    order.Amount = 2;
    order.Mark = u'中';
    order.Items = {Item{1, "a\"b", Kind::Gold}};
    order.Counts = {{"x", 1}};
    // The comparison is exact, so it also fixes that there are no spaces, that a whole double
    // keeps its ".0", and that an empty optional and a null pointer are written as null instead of
    // being left out.
    EXPECT_EQ(ToJson(order),
              R"({"serial":9007199254740993,"paid":true,"rate":0.1,"amount":2.0,"mark":"中","limit":null,)"
              R"("items":[{"id":1,"name":"a\"b","kind":2}],"counts":{"x":1},"gift":null})");
    EXPECT_EQ(ToJson(std::shared_ptr<Item>()), "null");
    // JSON has no literal for NaN, so the writer puts it in quotes as a string.
    EXPECT_EQ(ToJson(std::numeric_limits<double>::quiet_NaN()), R"("NaN")");
}

TEST(JsonMapper, ReadsBackWhatItWrites) {
    Order order;
    order.Serial = -5;
    order.Rate = 1.25f;
    order.Limit = 3;
    order.Items = {Item{4, "船", Kind::Gold}, Item{}};
    order.Gift = std::make_shared<Item>(Item{7, "g", Kind::None});
    auto back = FromJson<Order>(ToJson(order));
    ASSERT_TRUE(back) << back.error();
    // Order defines no operator==, so the two records are compared through their written text.
    EXPECT_EQ(ToJson(back.value()), ToJson(order));
}

TEST(JsonMapper, ReadingRules) {
    struct Case {
        std::string text;
        bool ok;
        std::string check;  // serial|name of the first item when ok, else a part of the error
    };
    // 9 followed by 399 zeros is 9e399, past the largest double (about 1.8e308) without using an
    // exponent.
    const std::string digits400 = "9" + std::string(399, '0');
    // A null leaves the member at its default and an unknown key is skipped, but types are not
    // converted: "12" or 1.5 for an integer and 1 for a bool are refused. 2147483648 is one more
    // than an int32_t holds.
    const std::vector<Case> cases = {
        {R"({"serial":12,"items":[{"id":1,"name":"n"}]})", true, "12|n"},
        {R"({"serial":null,"items":[{"name":null}],"unknown":{"deep":[1]}})", true, "0|"},
        {R"({"serial":"12"})", false, ""},
        {R"({"serial":1.5})", false, ""},
        {R"({"items":[{"id":2147483648}]})", false, ""},
        {R"({"mark":"ab"})", false, ""},
        {R"({"paid":1})", false, ""},
        {R"([1,2])", false, ""},
        {R"({"items":[{"name":"x\udc00y"}]})", true, "0|x\xEF\xBF\xBDy"},  // a lone low surrogate
        {R"({"items":[{"name":"x\ud800y"}]})", true, "0|x\xEF\xBF\xBDy"},  // a lone high surrogate
        {R"({"serial":5,"items":[{"name":"\ud83d\ude00\udbff"}]})", true, "5|\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {"{", false, ""},
        {std::string(5000, '[') + std::string(5000, ']'), false, ""},
        // Numbers beyond the double range: skipped where the record does not read them.
        {R"({"skip":1e309,"serial":3,"items":[{"name":"n","extra":[-1e400,{"x":)" + digits400 + "}]}]}", true,
         "3|n"},
        {R"({"amount":1e308,"skip":-)" + digits400 + R"(,"serial":4})", true, "4|-"},
        {R"({"amount":1e309})", false, "$.amount: Number too big to be stored in double."},
        {R"({"skip":1,"items":[{"id":)" + digits400 + "}]}", false, "$.items[0].id: Number too big"},
        {R"({"counts":{"x":-1e999}})", false, "$.counts.x: Number too big"},
        {R"({"skip":1e309,"x":NaN})", false, "Number too big"},  // no JSON after it: the first fault stands
        {R"({"skip":1e309,)", false, "Number too big"},
    };
    for (const auto& c : cases) {
        auto read = FromJson<Order>(c.text);
        ASSERT_EQ(read.ok(), c.ok) << c.text.substr(0, 60);
        if (c.ok) {
            const Order& o = read.value();
            // The "-" stands for an empty list: the case with serial 4 and no items gives "4|-".
            std::string got = std::to_string(o.Serial) + "|" + (o.Items.empty() ? "-" : o.Items[0].Name);
            EXPECT_EQ(got, c.check) << c.text;
        } else {
            // An empty check is found in any string, so for those cases this line is what demands
            // an error text.
            EXPECT_FALSE(read.error().empty());
            EXPECT_NE(read.error().find(c.check), std::string::npos) << c.text << ": " << read.error();
        }
    }
}

struct Envelope {
    int32_t Code = 0;
    farsail::json::AnyValue Data;
    static constexpr auto JsonMembers() {
        return std::make_tuple(Field("code", &Envelope::Code), Field("data", &Envelope::Data));
    }
};

// An AnyValue keeps the whole value's text, or refuses it as the other members refuse a
// number past the double range, wherever in the value the number stands.
TEST(JsonMapper, AnyValueKeepsTheWholeValueOrRefusesANumberPastTheRange) {
    struct Case {
        std::string text;
        std::string read;  // the value's text, or a part of the error
    };
    // The kept text is written anew from the parsed numbers: 0e400 is zero and becomes 0.0, and
    // 1.7976931348623158e308 rounds to the largest double, whose last digit is written as 7. A
    // refusal names $.data even when the number lies deeper, as in a.b[0].
    const Case cases[] = {
        {R"({"code":1,"data":[1,2.5,{"a":"x"}]})", R"([1,2.5,{"a":"x"}])"},
        {R"({"code":1,"data":[1,0e400,1.7976931348623158e308]})", "[1,0.0,1.7976931348623157e308]"},
        {R"({"code":1,"skip":2e308,"data":[1]})", "[1]"},
        {R"({"code":0,"data":[1,2e308,3]})", "$.data: Number too big to be stored in double."},
        {R"({"code":0,"data":{"a":{"b":[-1e400]}}})", "$.data: Number too big"},
        {R"({"code":0,"data":2e308})", "$.data: Number too big"},
    };
    for (const Case& c : cases) {
        auto read = FromJson<Envelope>(c.text);
        if (read) {
            EXPECT_EQ(read->Data.json, c.read) << c.text;
        } else {
            EXPECT_NE(read.error().find(c.read), std::string::npos) << c.text << ": " << read.error();
        }
    }
}

}  // namespace
