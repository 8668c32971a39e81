/*
 * Feeds JSON text to the value handlers and reads the tree back, partly through its getters and
 * partly by path through ScalarText and ObjectAt. Apply picks a handler by node key and runs it on
 * a root owned by the test, and PathOf turns the same key into the path to read. The early tests
 * pin down single rules with chosen keys, and the sweep then takes each table row through
 * AllValueData::SetOneData. Failure checks compare the node with what it held before, so a handler
 * has to parse a value completely before it stores anything.
 */
#include "data/ValueHandlers.h"
#include "common/NodeKeys.h"

#include <gtest/gtest.h>

#include "data/AllValueData.h"

#include <memory>
#include <set>
#include <string>

#include "data/TreeData.h"
#include "data/TreeMeta.h"
#include "data/TreePathWalk.h"
#include "data/generated/TreeNodes.gen.h"

using farsail::testing::ObjectAt;
using farsail::testing::ScalarText;

namespace {
using farsail::testing::node_keys::kTemp;
using farsail::testing::node_keys::kTempId;
using farsail::testing::node_keys::kTempNum;

constexpr std::int32_t kRoleId = 322024192;        // Our.Role.Id, long
constexpr std::int32_t kRecharge = -2024662656;    // Our.Role.RechargeValue, float
constexpr std::int32_t kMessage = -2121917184;     // SerBack.Message, string
constexpr std::int32_t kOur = 1733124736;          // Our, replace
constexpr std::int32_t kProto = 1091657472;        // Proto, replace
constexpr std::int32_t kIdLst = -307492096;        // Our.Temp.IdLst, list-int
constexpr std::int32_t kSceneNames = -2003939328;  // Local.OneBackToSceneNames, text map
constexpr std::int32_t kShowOneHero = 985334528;   // Our.Temp1.ShowOneHero, replace

// Filled once on first use and then shared read-only by the tests; the tree is passed in on each
// call, so no state carries over from one test to the next.
const farsail::ValueHandlerMap& Registry() {
    static const farsail::ValueHandlerMap registry = [] {
        farsail::ValueHandlerMap r;
        farsail::FillValueHandlers(r);
        return r;
    }();
    return registry;
}

farsail::Result<void> Apply(TreeData::Root& root, std::int32_t key, std::string_view json) {
    return Registry().at(key)(&root, json);
}

// Looks the path up in the node table, so the constants above need to repeat only the keys and
// their path comments are never relied on.
const char* PathOf(std::int32_t key) {
    for (const auto& row : farsail::TreeNodeRows()) {
        if (row.key == key) {
            return row.path;
        }
    }
    return "";
}

}  // namespace

TEST(ValueHandlers, ScalarParseByKind) {
    // Integers take a sign and surrounding white space but no fraction, exponent or quotes, even
    // where the number is whole, as in 12.0. Text is not decoded as JSON: the first and last
    // characters are cut off whatever they are, so 12345 becomes 234 and escapes stay as written.
    // Empty input gives empty text. A single character fails, and 中 counts as one although it
    // takes three bytes in UTF-8.
    struct Case {
        std::int32_t key;
        std::string json;
        const char* stored;  // null: the value fails and the node keeps what it held
    } cases[] = {
        {kTempNum, "12", "12"},
        {kTempNum, "-12", "-12"},
        {kTempNum, "+12", "12"},
        {kTempNum, " \t12\r\n", "12"},
        {kTempNum, "-2147483648", "-2147483648"},
        {kTempNum, "12.0", nullptr},
        {kTempNum, "1e2", nullptr},
        {kTempNum, "\"12\"", nullptr},
        {kTempNum, "2147483648", nullptr},
        {kTempNum, "", nullptr},
        {kTempNum, "true", nullptr},
        {kTempNum, "1 2", nullptr},
        {kRoleId, "9223372036854775807", "9223372036854775807"},
        {kRoleId, "-9223372036854775808", "-9223372036854775808"},
        {kRoleId, "4294967296", "4294967296"},
        {kRoleId, "9223372036854775808", nullptr},
        {kRoleId, "1.0", nullptr},
        {kRecharge, "1.5", "1.5"},
        {kRecharge, "1", "1"},
        {kRecharge, "1e-3", "0.001"},
        {kRecharge, " -2.5E+2 ", "-250"},
        {kRecharge, ".5", "0.5"},
        {kRecharge, "1e39", nullptr},
        {kRecharge, "1,000", nullptr},
        {kRecharge, "NaN", nullptr},
        {kRecharge, "\"1.5\"", nullptr},
        {kRecharge, "", nullptr},
        {kMessage, "\"abc\"", "abc"},
        {kMessage, "\"\"", ""},
        {kMessage, "", ""},
        {kMessage, "12345", "234"},
        {kMessage, "\"a\\\"b\"", "a\\\"b"},
        {kMessage, "\"\\u4e2d\"", "\\u4e2d"},
        {kMessage, "\"远帆纪事\"", "远帆纪事"},
        {kMessage, "x", nullptr},
        {kMessage, "中", nullptr},
    };
    for (const auto& c : cases) {
        TreeData::Root root;
        // A known value first, so a failing value can be seen to store nothing.
        ASSERT_TRUE(Apply(root, c.key, c.key == kMessage ? "\"before\"" : "77").ok());
        // Read back rather than assumed, because the seed differs by kind: the text node gets
        // "before" and the number nodes get 77.
        std::string before = ScalarText(root, PathOf(c.key));
        auto r = Apply(root, c.key, c.json);
        EXPECT_EQ(r.ok(), c.stored != nullptr) << PathOf(c.key) << " <- [" << c.json << "]";
        EXPECT_EQ(ScalarText(root, PathOf(c.key)), c.stored ? c.stored : before)
            << PathOf(c.key) << " <- [" << c.json << "]";
    }
}

TEST(ValueHandlers, FloatIsTheNearestFloat) {
    TreeData::Root root;
    ASSERT_TRUE(Apply(root, kRecharge, "0.1").ok());
    EXPECT_EQ(root.Our()->Role()->RechargeValue(), 0.1f);
}

// A float value, and a float member of a node value, take the float nearest the number's
// decimal value whatever its digit count; a number past the float range fails the value,
// naming the node, and stores nothing.
TEST(ValueHandlers, ManyDigitFloatsAreTheNearestFloatOrRefused) {
    struct Case {
        std::string digits;
        float value;  // 0: refused
    };
    // 1.0000000596046448 lies just above the midpoint between 1 and the next float, but as a
    // double it rounds to that midpoint and would then go to 1, so parsing by way of double fails
    // here. The third case has 309 digits before its exponent, too large for a double until e-308
    // brings it back to 2. The fourth is 1e39. The last lies just past the midpoint between the
    // largest float and 2^128, so it rounds out of range.
    const Case cases[] = {
        {"0.100000000000000000000", 0.1f},
        {"1.0000000596046448", 0x1.000002p+0f},
        {"2" + std::string(308, '0') + "e-308", 2.0f},
        {"0.1000000000000000000000e40", 0},
        {"3.4028235677973367e38", 0},
    };
    for (const Case& c : cases) {
        TreeData::Root root;
        // Both routes start from 0.5, a value that no case uses, so a refused number that was
        // stored anyway would be noticed.
        ASSERT_TRUE(Apply(root, kShowOneHero, R"({"Eva":0.5})").ok());
        ASSERT_TRUE(Apply(root, kRecharge, "0.5").ok());
        const auto before = root.Our()->Temp1()->ShowOneHero();
        auto node = Apply(root, kShowOneHero, R"({"Eva":)" + c.digits + "}");
        auto value = Apply(root, kRecharge, c.digits);
        // The third case is over 300 characters long, so failure messages show only its beginning.
        const std::string shown = c.digits.substr(0, 30);
        if (c.value == 0) {
            ASSERT_FALSE(node.ok()) << shown;
            EXPECT_NE(node.error().find("Our.Temp1.ShowOneHero (985334528): Can't assign value"),
                      std::string::npos)
                << node.error();
            // Compares the object itself, not just Eva: a refused node value must not even swap in
            // a fresh object.
            EXPECT_EQ(root.Our()->Temp1()->ShowOneHero(), before) << shown;
            ASSERT_FALSE(value.ok()) << shown;
            EXPECT_NE(value.error().find("is out of range for float"), std::string::npos) << value.error();
            EXPECT_EQ(root.Our()->Role()->RechargeValue(), 0.5f) << shown;
            continue;
        }
        ASSERT_TRUE(node.ok()) << shown << ": " << node.error();
        EXPECT_EQ(root.Our()->Temp1()->ShowOneHero()->Eva(), c.value) << shown;
        ASSERT_TRUE(value.ok()) << shown << ": " << value.error();
        EXPECT_EQ(root.Our()->Role()->RechargeValue(), c.value) << shown;
    }
}

TEST(ValueHandlers, AFailureNamesTheNode) {
    TreeData::Root root;
    // The error must carry both the path and the numeric key, since a caller of the handler has
    // only the key to go by.
    auto r = Apply(root, kTempNum, "x1");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("Our.Temp.Num (1393916928)"), std::string::npos) << r.error();
}

TEST(ValueHandlers, ReplaceGivesAFreshObjectAndLaterPairsLandInIt) {
    TreeData::Root root;
    ASSERT_TRUE(Apply(root, kIdLst, R"([{"Key":1},{"Key":2}])").ok());
    ASSERT_TRUE(Apply(root, kTempId, "3").ok());
    // This hold keeps the old object alive past the replace, so its list can still be inspected
    // and its address cannot be reused by the new object.
    auto old = root.Our()->Temp();

    ASSERT_TRUE(Apply(root, kTemp, R"({"Num":5})").ok());
    ASSERT_TRUE(Apply(root, kTempId, "7").ok());
    const auto& temp = root.Our()->Temp();
    EXPECT_NE(temp, old);
    EXPECT_EQ(temp->Num(), 5);
    EXPECT_EQ(temp->Id(), 7);
    EXPECT_TRUE(temp->IdLst()->empty());  // descendants of the old object are gone
    EXPECT_EQ(old->IdLst()->size(), 2u);  // and the old object itself is untouched

    // The other way round the replace supersedes the scalar.
    ASSERT_TRUE(Apply(root, kTempId, "7").ok());
    ASSERT_TRUE(Apply(root, kTemp, R"({"Num":5})").ok());
    // The JSON names only Num, so Id is back at the 0 of a fresh object instead of keeping the 7
    // set just before.
    EXPECT_EQ(root.Our()->Temp()->Id(), 0);
}

TEST(ValueHandlers, ReplaceAlwaysStoresANewObject) {
    TreeData::Root root;
    // Unknown members are ignored rather than refused, and even {} must swap the object. The cases
    // share one root, so each reads its own starting object; kOur comes last and replaces the Temp
    // below it as well.
    struct Case {
        std::int32_t key;
        const char* json;
    } cases[] = {
        {kProto, R"({"Anything":[1,2]})"}, {kTemp, "{}"}, {kTemp, R"({"NoSuchMember":1})"}, {kOur, "{}"}};
    for (const auto& c : cases) {
        // A bare address holds nothing alive, so the comparison below relies on the new object
        // being allocated before the old one is released.
        const void* before = ObjectAt(root, PathOf(c.key));
        ASSERT_TRUE(Apply(root, c.key, c.json).ok()) << c.json;
        EXPECT_NE(ObjectAt(root, PathOf(c.key)), before) << c.json;
    }
}

TEST(ValueHandlers, ReplaceOfOurResetsTheWholePlayerState) {
    TreeData::Root root;
    ASSERT_TRUE(Apply(root, kRoleId, "42").ok());
    ASSERT_TRUE(Apply(root, kOur, R"({"Temp":{"Num":3}})").ok());
    EXPECT_EQ(root.Our()->Temp()->Num(), 3);
    // Role is not mentioned in the JSON, yet its Id of 42 is gone: a replace builds the whole
    // subtree anew and does not merge.
    EXPECT_EQ(root.Our()->Role()->Id(), 0);
}

TEST(ValueHandlers, AFailingReplaceStoresNothing) {
    TreeData::Root root;
    ASSERT_TRUE(Apply(root, kTempNum, "9").ok());
    auto before = root.Our()->Temp();
    // In turn: a quoted number, an array where an object is due, cut-off text, a fraction for an
    // integer member, and null for an integer member.
    for (const char* json : {R"({"Num":"5"})", "[]", "{", R"({"Num":1.5})", R"({"Num":null})"}) {
        EXPECT_FALSE(Apply(root, kTemp, json).ok()) << json;
        EXPECT_EQ(root.Our()->Temp(), before) << json;
        EXPECT_EQ(root.Our()->Temp()->Num(), 9) << json;
    }
}

TEST(ValueHandlers, TextMapIsReplacedWhole) {
    TreeData::Root root;
    ASSERT_TRUE(Apply(root, kSceneNames, R"({"a":"b","c":"d"})").ok());
    auto first = root.Local()->OneBackToSceneNames();
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ(first->at("c"), "d");
    ASSERT_TRUE(Apply(root, kSceneNames, "{}").ok());
    EXPECT_NE(root.Local()->OneBackToSceneNames(), first);
    EXPECT_TRUE(root.Local()->OneBackToSceneNames()->empty());
    // A repeated key is an error, not a case of the last one winning. The map is empty at this
    // point, so the final check would reveal a first pair stored before the failure was found.
    EXPECT_FALSE(Apply(root, kSceneNames, R"({"a":"b","a":"c"})").ok());
    EXPECT_FALSE(Apply(root, kSceneNames, R"({"a":1})").ok());
    EXPECT_TRUE(root.Local()->OneBackToSceneNames()->empty());
}

TEST(ValueHandlers, AMissingNodeOnThePathFails) {
    TreeData::Root root;
    // Only Temp is cleared and Our stays, so Our.Temp.Num has no owner to write into while
    // Our.Temp itself can still be set.
    root.Our()->Temp(nullptr);
    EXPECT_FALSE(Apply(root, kTempNum, "1").ok());
    EXPECT_FALSE(Apply(root, kIdLst, R"([{"Key":1}])").ok());
    // A delta that names no record touches no list, so it meets no missing node.
    EXPECT_TRUE(Apply(root, kIdLst, "[]").ok());
    // The replace of the missing node itself needs only its parent.
    EXPECT_TRUE(Apply(root, kTemp, "{}").ok());
    EXPECT_TRUE(Apply(root, kTempNum, "1").ok());
    EXPECT_EQ(root.Our()->Temp()->Num(), 1);
}

TEST(ValueHandlers, NoRootFailsEveryRule) {
    for (std::int32_t key : {kTempNum, kRoleId, kRecharge, kMessage, kTemp, kSceneNames}) {
        EXPECT_FALSE(Registry().at(key)(nullptr, key == kTemp || key == kSceneNames ? "{}" : "1").ok())
            << key;
    }
    // The delta names a record on purpose: an empty one touches no list, as the test above shows,
    // and would not exercise the missing root.
    EXPECT_FALSE(Registry().at(kIdLst)(nullptr, R"([{"Key":1}])").ok());
}

// Every one of the value nodes, through AllValueData::SetOneData: a valid sample lands at
// the row's path by the row's rule, and an invalid one fails and leaves the node as it was.
TEST(ValueHandlers, GeneratedSweepOverEveryNode) {
    auto rows = farsail::TreeNodeRows();
    ASSERT_EQ(rows.size(), 976u);
    ASSERT_EQ(farsail::ValueHandlerRows().size(), rows.size());
    std::set<std::string> rules;
    // The two tables run in parallel, so row i of one must describe the same node as row i of the
    // other; the key and path checks stop the test at the first mismatch.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& handler = farsail::ValueHandlerRows()[i];
        ASSERT_EQ(handler.key, row.key);
        ASSERT_STREQ(handler.path, row.path);
        std::string rule = row.rule;
        rules.insert(rule);
        // Fresh data for each row, so replacing a parent node such as Our cannot disturb the rows
        // that follow.
        AllValueData data;
        data.rootData = std::make_shared<TreeData::Root>();
        TreeData::Root& root = *data.rootData;
        // Null for scalar nodes, just as ScalarText gives a fixed "<composite>" for objects.
        // Making both checks on each row therefore covers either sort without a branch.
        const void* before = ObjectAt(root, row.path);
        std::string valid, invalid;
        if (rule == "int") {
            valid = "-7", invalid = "7.5";
        } else if (rule == "long") {
            // This is -2^32, which would turn into 0 if it were cut to 32 bits on the way.
            valid = "-4294967296", invalid = "7.5";
        } else if (rule == "float") {
            // 2.5 is exact in binary, so it prints back unchanged.
            valid = "2.5", invalid = "2,5";
        } else if (rule == "string") {
            valid = "\"ab\"", invalid = "x";
        } else if (rule == "replace") {
            valid = "{}", invalid = "[]";
        } else if (rule == "list-string") {
            valid = R"([{"Key":"k"}])", invalid = R"({"Key":"k"})";
        } else if (rule == "list-int" || rule == "list-long") {
            // Lists take an array of records and maps an object of records, so each one's invalid
            // sample has the other sort of outer bracket.
            valid = R"([{"Key":3}])", invalid = R"({"Key":3})";
        } else {
            valid = R"({"k":{"Key":3}})", invalid = R"([{"Key":3}])";
        }
        std::string textBefore = ScalarText(root, row.path);
        // The invalid value goes first, while the node still holds its initial state; after the
        // valid one there would be no untouched state to compare with.
        auto bad = data.SetOneData(row.key, invalid);
        EXPECT_FALSE(bad.ok()) << row.path << " took " << invalid;
        EXPECT_EQ(ObjectAt(root, row.path), before) << row.path;
        EXPECT_EQ(ScalarText(root, row.path), textBefore) << row.path;
        ASSERT_TRUE(data.SetOneData(row.key, valid).ok()) << row.path << " <- " << valid;
        if (rule == "int") {
            EXPECT_EQ(ScalarText(root, row.path), "-7") << row.path;
        } else if (rule == "long") {
            EXPECT_EQ(ScalarText(root, row.path), "-4294967296") << row.path;
        } else if (rule == "float") {
            EXPECT_EQ(ScalarText(root, row.path), "2.5") << row.path;
        } else if (rule == "string") {
            EXPECT_EQ(ScalarText(root, row.path), "ab") << row.path;
        } else if (rule == "replace") {
            EXPECT_NE(ObjectAt(root, row.path), before) << row.path;
            EXPECT_NE(ObjectAt(root, row.path), nullptr) << row.path;
        } else if (rule.starts_with("list")) {
            const auto* list = static_cast<const farsail::TreeListBase*>(ObjectAt(root, row.path));
            ASSERT_EQ(list, before) << row.path;  // merged in place
            ASSERT_EQ(list->size(), 1u) << row.path;
            // For a list row, className names the class of the records, and its member table tells
            // where Key lies within one.
            const auto& cls = *farsail::TreeMeta::FindClass(row.className);
            const auto* key = cls.Find("Key");
            const void* record = list->RawAt(0).get();
            // TreeField must be given the member's real type, so the kind decides how Key is read;
            // Format then brings both integer widths to the same text, "3".
            std::string text = key->kind == farsail::TreeKind::Text
                                   ? farsail::TreeField<std::string>(record, *key)
                                   : (key->kind == farsail::TreeKind::Int
                                          ? farsail::Format(farsail::TreeField<std::int32_t>(record, *key))
                                          : farsail::Format(farsail::TreeField<std::int64_t>(record, *key)));
            EXPECT_EQ(text, rule == "list-string" ? "k" : "3") << row.path;
        } else {
            const auto* map = static_cast<const farsail::TreeMapBase*>(ObjectAt(root, row.path));
            ASSERT_EQ(map, before) << row.path;
            EXPECT_EQ(map->size(), 1u) << row.path;
            // The entry is found under the outer name k, not under the 3 in its record's Key
            // member.
            EXPECT_GE(map->IndexOf("k"), 0) << row.path;
        }
    }
    // The chain above spells out eight rule names and sends the rest to the map branch. This count
    // catches a newly added rule, which would otherwise be tested as a map without notice.
    EXPECT_EQ(rules.size(), 10u);
}

TEST(ValueHandlers, RegistryHoldsEveryHandlerInTableOrder) {
    farsail::ValueHandlerMap registry;
    registry.emplace(1, nullptr);  // whatever it held before is dropped
    farsail::FillValueHandlers(registry);
    auto rows = farsail::TreeNodeRows();
    // Has to stop the test on a mismatch, because the loop below uses i to index rows without a
    // bound of its own.
    ASSERT_EQ(registry.size(), rows.size());
    std::size_t i = 0;
    // Walking the registry must meet the keys in table order, so this checks the iteration order
    // as well as the contents.
    for (const auto& [key, handler] : registry) {
        EXPECT_EQ(key, rows[i].key);
        EXPECT_NE(handler, nullptr);
        ++i;
    }
    EXPECT_EQ(registry.count(1), 0u);
    // Protocol keys and value keys must not overlap: none of the protocol table's keys may have a
    // value handler.
    for (const auto& row : farsail::ProtocolKeyRows()) {
        EXPECT_EQ(registry.count(row.key), 0u) << row.route;
    }
}
