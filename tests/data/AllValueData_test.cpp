/*
 * Checks AllValueData's access by key (SetValue, GetStrValue, GetObjectValue) against the real
 * fields of a data tree. Locate walks the member tables to a field's address, giving an answer
 * that does not depend on the code under test, and ObjectAt reads the object held there. Two
 * sweeps cover the whole node table, one for scalar nodes and one for composite nodes. The
 * remaining tests cover replaced and missing nodes, foreign keys, accepted number forms, culture
 * and redaction.
 */
#include "data/AllValueData.h"
#include "common/NodeKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "data/generated/TreeNodes.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"

using farsail::TreeClassInfo;
using farsail::TreeKind;
using farsail::TreeMemberInfo;
using farsail::TreeMeta;
using farsail::TreeNodeRow;

namespace {
using farsail::testing::node_keys::kItemlist;
using farsail::testing::node_keys::kTemp;
using farsail::testing::node_keys::kTempNum;

// The parent record of a value node and the node's member, found through the member
// tables (independently of the generated dispatch).
struct Place {
    // Base address to which the member's offset is added. It is not owned, and goes stale when the
    // object is replaced in the tree and freed.
    void* record = nullptr;
    // Null when the path names no member; callers check this before using the record.
    const TreeMemberInfo* member = nullptr;
};

// Follows a dotted path one name at a time. For "Our.Temp.Num" it steps from the root into Our,
// then into Temp, and returns Temp's address with the member Num. The objects along the path must
// exist, as they do in a fresh root.
Place Locate(TreeData::Root& root, std::string_view path) {
    void* record = &root;
    const TreeClassInfo* cls = &TreeMeta::Info<TreeData::Root>();
    for (;;) {
        std::size_t dot = path.find('.');
        // Without a dot left, the length is npos and substr takes the whole rest, which is the
        // last name.
        const TreeMemberInfo* m = cls->Find(path.substr(0, dot));
        if (!m) {
            return {};
        }
        if (dot == std::string_view::npos) {
            return {record, m};
        }
        // The class moves on first because the child's class knows how to read the slot, while the
        // offset still counts from the parent record.
        cls = &m->target();
        record = cls->slotGet(static_cast<char*>(record) + m->offset);
        path.remove_prefix(dot + 1);
    }
}

// Gives the bare address of the object a composite field holds, for an identity check; a scalar
// field gives null.
const void* ObjectAt(const Place& p) {
    const char* field = static_cast<const char*>(p.record) + p.member->offset;
    switch (p.member->kind) {
        case TreeKind::Node:
            return p.member->target().slotGet(field);
        case TreeKind::List:
            return p.member->target().listOf(field);
        case TreeKind::Map:
            return p.member->target().mapOf(field);
        case TreeKind::TextMap:
            return farsail::TreeField<std::shared_ptr<farsail::TreeTextMap>>(p.record, *p.member).get();
        default:
            return nullptr;
    }
}

// Splits the node table in two: the 587 scalars and 389 composites counted below add up to its 976
// rows.
bool IsScalar(TreeKind kind) {
    return kind == TreeKind::Int || kind == TreeKind::Long || kind == TreeKind::Float ||
           kind == TreeKind::Text;
}

struct Fixture : ::testing::Test {
    AllValueData data;
    Fixture() { data.rootData = std::make_shared<TreeData::Root>(); }

    // Reads a key as text. A failed read is recorded with EXPECT, since gtest's ASSERT macros
    // cannot be used in a function that returns a value, and the placeholder returned then differs
    // from the texts the tests expect.
    std::string Str(std::int32_t key) {
        auto r = data.GetStrValue(key);
        EXPECT_TRUE(r.ok()) << key << ": " << (r.ok() ? "" : r.error());
        return r.ok() ? r.value() : "<error>";
    }
};

constexpr std::int32_t kTempPower = 1908578560;      // Our.Temp.Power, long
constexpr std::int32_t kTempStrId = 720271488;       // Our.Temp.StrId, text
constexpr std::int32_t kBgvolue = 1114112768;        // Local.GameSetting.Bgvolue, float
constexpr std::int32_t kSerBackState = -1395883264;  // SerBack.State, int
constexpr std::int32_t kPassword = -1148568960;      // Our.Account.Password, text

using AllValueDataTest = Fixture;

TEST_F(AllValueDataTest, EveryScalarKeyWritesItsNodeAndReadsBack) {
    int index = 0;
    std::size_t scalars = 0;
    for (const TreeNodeRow& row : farsail::TreeNodeRows()) {
        if (!IsScalar(row.kind)) {
            continue;
        }
        ++scalars;
        // Gives each row a value of its own, so a write that lands on another node of the same
        // kind is noticed. The first scalar gets -1007, 5000000001 or 1.5 if it is a number,
        // depending on its kind.
        ++index;
        Place p = Locate(*data.rootData, row.path);
        ASSERT_TRUE(p.member) << row.path;
        std::string text;
        switch (row.kind) {
            case TreeKind::Int:
                text = std::to_string(-index * 1000 - 7);
                break;
            case TreeKind::Long:
                // Above the 32-bit range, so a value cut to an int on the way would not match.
                text = std::to_string(5000000000LL + index);
                break;
            case TreeKind::Float:
                // A half is exact in binary and the index stays small, so the float can be
                // compared for equality and prints back as the same text.
                text = std::to_string(index) + ".5";
                break;
            default:
                // The outer spaces, quotes and two-byte UTF-8 letter must survive, which shows
                // that text is neither trimmed, unquoted nor re-encoded.
                text = " v" + std::to_string(index) + " \"\xC3\xA9\" ";
        }
        ASSERT_TRUE(data.SetValue(row.key, text).ok()) << row.path;
        switch (row.kind) {
            case TreeKind::Int:
                // Read through the table's offset and not through GetStrValue, so a write and a
                // read that are wrong in the same way cannot hide each other.
                EXPECT_EQ(farsail::TreeField<std::int32_t>(p.record, *p.member), -index * 1000 - 7)
                    << row.path;
                break;
            case TreeKind::Long:
                EXPECT_EQ(farsail::TreeField<std::int64_t>(p.record, *p.member), 5000000000LL + index)
                    << row.path;
                break;
            case TreeKind::Float:
                EXPECT_EQ(farsail::TreeField<float>(p.record, *p.member), index + 0.5f) << row.path;
                break;
            default:
                EXPECT_EQ(farsail::TreeField<std::string>(p.record, *p.member), text) << row.path;
        }
        EXPECT_EQ(Str(row.key), text) << row.path;
        auto object = data.GetObjectValue(row.key);
        ASSERT_TRUE(object.ok());
        // A scalar key has no object to give: the call succeeds with null.
        EXPECT_EQ(object.value(), nullptr) << row.path;
    }
    EXPECT_EQ(scalars, 587u);
}

TEST_F(AllValueDataTest, EveryCompositeKeyGivesTheLiveObject) {
    // Snapshot for the end of the loop: SetValue on a composite key reports success, yet the tree
    // must be written out unchanged.
    std::string before = farsail::TreeJson::Write(*data.rootData);
    std::size_t composites = 0;
    for (const TreeNodeRow& row : farsail::TreeNodeRows()) {
        if (IsScalar(row.kind)) {
            continue;
        }
        ++composites;
        Place p = Locate(*data.rootData, row.path);
        ASSERT_TRUE(p.member) << row.path;
        auto object = data.GetObjectValue(row.key);
        ASSERT_TRUE(object.ok()) << row.path;
        ASSERT_NE(object.value(), nullptr) << row.path;
        // Compares addresses, not contents, so a copy of the node would fail.
        EXPECT_EQ(object.value().get(), ObjectAt(p)) << row.path;
        EXPECT_EQ(Str(row.key), "") << row.path;
        EXPECT_TRUE(data.SetValue(row.key, "1").ok()) << row.path;
    }
    EXPECT_EQ(composites, 389u);
    EXPECT_EQ(farsail::TreeJson::Write(*data.rootData), before);

    // An entry added to the returned map is in the tree.
    auto items = std::static_pointer_cast<farsail::TreeMap<TreeData::Itemlistone>>(
        data.GetObjectValue(kItemlist).value());
    items->Put("7", std::make_shared<TreeData::Itemlistone>());
    EXPECT_TRUE(data.rootData->Our()->Item()->Itemlist()->contains("7"));
}

TEST_F(AllValueDataTest, AccessorsReachTheNewObjectAfterANodeReplace) {
    ASSERT_TRUE(data.SetValue(kTempNum, "5").ok());
    // This pointer keeps the replaced Temp alive, so the last check can still read its 5 and show
    // that the later write went to the new object alone.
    auto old = data.GetObjectValue(kTemp).value();
    auto fresh = std::make_shared<TreeData::Temp>();
    fresh->Num(9);
    data.rootData->Our()->Temp(fresh);
    EXPECT_EQ(data.GetObjectValue(kTemp).value(), fresh);
    EXPECT_EQ(Str(kTempNum), "9");
    ASSERT_TRUE(data.SetValue(kTempNum, "11").ok());
    EXPECT_EQ(fresh->Num(), 11);
    EXPECT_EQ(static_cast<TreeData::Temp*>(old.get())->Num(), 5);
}

TEST_F(AllValueDataTest, KeysOfNoNodeOfTheKindAreNoError) {
    std::string before = farsail::TreeJson::Write(*data.rootData);
    std::vector<std::int32_t> keys = {0, 1, 128, -128, INT32_MIN, INT32_MAX};
    // Protocol keys are numbers of the same type as node keys; going through them all also shows
    // that none is taken for a node.
    for (const auto& row : farsail::ProtocolKeyRows()) {
        keys.push_back(row.key);
    }
    for (std::int32_t key : keys) {
        EXPECT_EQ(Str(key), "") << key;
        auto object = data.GetObjectValue(key);
        ASSERT_TRUE(object.ok()) << key;
        EXPECT_EQ(object.value(), nullptr) << key;
        EXPECT_TRUE(data.SetValue(key, "123").ok()) << key;
    }
    EXPECT_EQ(farsail::TreeJson::Write(*data.rootData), before);
    // Unlike the keys above, this one belongs to a node, but an int node, so there is still no
    // object.
    auto state = data.GetObjectValue(kSerBackState);
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state.value(), nullptr);
    EXPECT_EQ(data.GetScrollStrValue(kTempNum, 3), "");
}

TEST_F(AllValueDataTest, TextFormsByKind) {
    // Int takes outer spaces and a sign but no fraction or group separator, and 2147483648 is one
    // too many for it though fine for a long. Float also takes groups and exponents: " 1,000.5e1 "
    // is 1000.5 times ten, read back as 10005. It prints seven significant digits, so 12345678
    // becomes 1.234568E+07. The value 1e39 is beyond a float's range, and NaN and Infinity are
    // refused. Text takes anything, the empty string included.
    struct Case {
        std::int32_t key;
        const char* text;
        const char* reads;  // null: rejected, the node keeps its value
    } cases[] = {
        {kTempNum, " 42 ", "42"},
        {kTempNum, "+7", "7"},
        {kTempNum, "-2147483648", "-2147483648"},
        {kTempNum, "4.2", nullptr},
        {kTempNum, "1,000", nullptr},
        {kTempNum, "", nullptr},
        {kTempNum, "2147483648", nullptr},
        {kTempPower, "2147483648", "2147483648"},
        {kTempPower, "9223372036854775808", nullptr},
        {kBgvolue, "0.6", "0.6"},
        {kBgvolue, "12345678", "1.234568E+07"},
        {kBgvolue, "0.0001", "0.0001"},
        {kBgvolue, "0.00001", "1E-05"},
        {kBgvolue, " 1,000.5e1 ", "10005"},
        {kBgvolue, "1e39", nullptr},
        {kBgvolue, "NaN", nullptr},
        {kBgvolue, "Infinity", nullptr},
        {kTempStrId, "", ""},
        {kTempStrId, " \"quoted\" ", " \"quoted\" "},
    };
    for (const auto& c : cases) {
        // A known value before each case, so a rejected text can be shown to have left the node
        // alone.
        ASSERT_TRUE(data.SetValue(c.key, "1").ok());
        auto r = data.SetValue(c.key, c.text);
        if (c.reads) {
            EXPECT_TRUE(r.ok()) << c.key << " " << c.text;
            EXPECT_EQ(Str(c.key), c.reads) << c.key << " " << c.text;
        } else {
            ASSERT_FALSE(r.ok()) << c.key << " " << c.text;
            // The error must carry both the key and the refused text in quotes, so a bad pair can
            // be traced from the message.
            EXPECT_NE(r.error().find(std::to_string(c.key)), std::string::npos) << r.error();
            EXPECT_NE(r.error().find(std::string("'") + c.text + "'"), std::string::npos) << r.error();
            EXPECT_EQ(Str(c.key), "1") << c.key << " " << c.text;
        }
    }
    EXPECT_NE(data.SetValue(kTempNum, "x").error().find("Our.Temp.Num"), std::string::npos);
}

TEST_F(AllValueDataTest, NumbersFollowTheCurrentCulture) {
    farsail::NumberFormat comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    farsail::NumberFormat::SetCurrent(comma);
    auto set = data.SetValue(kBgvolue, "0,6");
    std::string text = Str(kBgvolue);
    // The current format is shared state, so the results are collected first and the invariant
    // format is back before anything is checked.
    farsail::NumberFormat::SetCurrent(farsail::NumberFormat::Invariant());
    EXPECT_TRUE(set.ok());
    EXPECT_EQ(text, "0,6");
    // The same stored float now reads with a point: the culture shapes the text when it is read,
    // not the value kept.
    EXPECT_EQ(Str(kBgvolue), "0.6");
}

TEST_F(AllValueDataTest, AMissingNodeIsAnErrorNamingIt) {
    AllValueData empty;
    // All three calls run while the list is built, so each is made even if an earlier one gives
    // the wrong answer.
    for (auto error : {empty.GetStrValue(kTempNum).ok(), empty.SetValue(kTempNum, "1").ok(),
                       empty.GetObjectValue(kTemp).ok()}) {
        EXPECT_FALSE(error);
    }
    EXPECT_NE(empty.GetStrValue(kTempNum).error().find("no data tree"), std::string::npos);
    EXPECT_EQ(empty.GetStrValue(0).value(), "");  // a key of no node needs no tree

    data.rootData->Our()->Temp(nullptr);
    auto r = data.GetStrValue(kTempNum);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("the node Our.Temp is missing"), std::string::npos) << r.error();
    // Num and StrId both live in Temp, so a write to either needs it; only the objects above a
    // node have to exist.
    EXPECT_FALSE(data.SetValue(kTempStrId, "x").ok());
    EXPECT_TRUE(data.GetObjectValue(kTemp).ok());  // Our is there; Temp itself reads as null
    EXPECT_EQ(data.GetObjectValue(kTemp).value(), nullptr);
}

TEST_F(AllValueDataTest, CredentialKeysAreRedacted) {
    for (std::int32_t key : {kPassword, 1252911488, -967135488, 1733124736, 1251141120, 22631296}) {
        EXPECT_TRUE(AllValueData::IsCredentialKey(key)) << key;
        // The shape of a logged pair: the key, a separator character, then the value as JSON. The
        // value must be gone after Redact, whatever field name it stands under.
        std::string line = std::to_string(key) + "\u271F{\"x\":\"hunter2\"}";
        EXPECT_EQ(farsail::Redact(line).find("hunter2"), std::string::npos) << key;
    }
    EXPECT_FALSE(AllValueData::IsCredentialKey(kTempStrId));
    // Redaction concerns the text of log lines only; the tree keeps the value as it was given.
    ASSERT_TRUE(data.SetValue(kPassword, "hunter2").ok());
    EXPECT_EQ(data.rootData->Our()->Account()->Password(), "hunter2");
}

}  // namespace
