// List merge by record key and map merge by entry key, driven through the value
// handlers of real nodes. Stored records are tagged "o<i>", incoming ones carry their
// own tag, so each case states exactly which object ends where.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/NodeKeys.h"
#include "data/TreeData.h"
#include "data/ValueHandlers.h"

namespace {
using farsail::testing::node_keys::kItemlist;

// Each key selects one handler row in ApplyThroughRows. The kind noted beside a key gives the
// collection and the type of its record key, so integer, text and 64-bit keys each go through a
// node of their own, while the map with plain integer keys is reached by kItemlist.
constexpr std::int32_t kBossRankList = 473935616;   // Our.Temp1.BossRank.BossRankList, list-int
constexpr std::int32_t kBossRank = -1748425728;     // Our.Temp1.BossRank
constexpr std::int32_t kEptTemp = -1836393728;      // Our.Temp1.EptTemp, list-string
constexpr std::int32_t kStepPos = 1255051776;       // Our.Scene.StepPosList, list-long
constexpr std::int32_t kUserLastTime = -693513344;  // All.UserLastTime, map-long

// Walks the handler rows and runs the first one whose key matches, so a delta takes the registered
// path for its node instead of calling a merge function directly. The root is changed in place,
// and whatever the handler returns is passed on untouched.
farsail::Result<void> ApplyThroughRows(TreeData::Root& root, std::int32_t key, std::string_view json) {
    for (const auto& row : farsail::ValueHandlerRows()) {
        if (row.key == key) {
            return row.apply(&root, json);
        }
    }
    // A key without a row comes back as an error instead of a crash, so a test that asserts ok()
    // stops at the apply.
    return farsail::Error{"no handler"};
}

// Renders the list in stored order, for example "5:n 7:o1", so one string comparison checks keys,
// order, duplicates and which object survived. Each record is dereferenced, so a list holding a
// null record must not be passed here.
std::string Tags(const farsail::TreeList<TreeData::BossRankListone>& list) {
    std::string out;
    for (const auto& r : list) {
        out += (out.empty() ? "" : " ") + std::to_string(r->Key()) + ":" + r->RoleSerId();
    }
    return out;
}

// The brackets round the key make an empty key or a trailing blank visible in the result: "[]:o0"
// and "[x ]:o0" could not be told apart reliably without them.
std::string Tags(const farsail::TreeList<TreeData::EptTempone>& list) {
    std::string out;
    for (const auto& r : list) {
        out += (out.empty() ? "" : " ") + ("[" + r->Key() + "]:") + r->UserId();
    }
    return out;
}

// Prints the member name as well as the Key inside the entry, because the two may differ: an entry
// with Key 7 and Num 50 stored under "12" reads "12=7:50".
std::string Tags(const farsail::TreeMap<TreeData::Itemlistone>& map) {
    std::string out;
    for (const auto& [name, e] : map) {
        out +=
            (out.empty() ? "" : " ") + name + "=" + std::to_string(e->Key()) + ":" + std::to_string(e->Num());
    }
    return out;
}

}  // namespace

TEST(ValueMerge, ListByIntegerKey) {
    // The sign of the incoming Key picks the action. Zero or above replaces the first record with
    // that key, or appends if there is none; below zero removes all records whose key is the
    // negated value and adds nothing. Records apply in delta order, so with 5 and 7 stored, -5
    // followed by 5 gives "7:o1 5:b": the new 5 lands at the end because its old place is gone.
    struct Case {
        // Stored keys may repeat or be negative, as they are pushed without going through the
        // merge. A stored -5 cannot be reached by a delta: an incoming -5 means "remove 5", so
        // {-5, 5} ends as "-5:o0".
        std::vector<int> stored;  // keys, tagged o0, o1, ...
        // A record without a Key counts as key 0, which replaces a stored 0 or is appended. The
        // key -2147483648 has no positive counterpart in 32 bits, so it must remove nothing, not
        // even 2147483647.
        const char* delta;
        // Take stored 1, 2, 3, 2 with the delta -2, 9, -1, 3. Both 2s go, 9 is appended, 1 goes,
        // and 3 is replaced where it stands, which gives "3:y 9:x" and not "9:x 3:y".
        const char* result;
    } cases[] = {
        {{}, R"([{"Key":5,"RoleSerId":"n"}])", "5:n"},
        {{5, 7, 5}, R"([{"Key":-5,"RoleSerId":"n"}])", "7:o1"},
        {{7}, R"([{"Key":-9,"RoleSerId":"n"}])", "7:o0"},
        {{1, 2, 3}, R"([{"Key":2,"RoleSerId":"n"}])", "1:o0 2:n 3:o2"},
        {{5, 7, 5}, R"([{"Key":5,"RoleSerId":"n"}])", "5:n 7:o1 5:o2"},
        {{}, R"([{"Key":5,"RoleSerId":"a"},{"Key":5,"RoleSerId":"b"}])", "5:b"},
        {{5, 7}, R"([{"Key":-5,"RoleSerId":"a"},{"Key":5,"RoleSerId":"b"}])", "7:o1 5:b"},
        {{5, 7}, R"([{"Key":5,"RoleSerId":"a"},{"Key":-5,"RoleSerId":"b"}])", "7:o1"},
        {{3}, R"([{"RoleSerId":"n"}])", "3:o0 0:n"},
        {{0, 3}, R"([{"RoleSerId":"n"}])", "0:n 3:o1"},
        {{2147483647}, R"([{"Key":-2147483648,"RoleSerId":"n"}])", "2147483647:o0"},
        {{-5, 5}, R"([{"Key":-5,"RoleSerId":"n"}])", "-5:o0"},
        {{4}, "[]", "4:o0"},
        {{1, 2, 3, 2},
         R"([{"Key":-2},{"Key":9,"RoleSerId":"x"},{"Key":-1},{"Key":3,"RoleSerId":"y"}])",
         "3:y 9:x"},
        // Keys far beyond the stored range, below it, and a little above it.
        {{1, 2, 3},
         R"([{"Key":2000000000,"RoleSerId":"a"},{"Key":2,"RoleSerId":"b"},{"Key":-3}])",
         "1:o0 2:b 2000000000:a"},
        {{10, 11},
         R"([{"Key":4,"RoleSerId":"a"},{"Key":11,"RoleSerId":"b"},{"Key":-10},{"Key":4,"RoleSerId":"c"}])",
         "11:b 4:c"},
        {{0, 1},
         R"([{"Key":50,"RoleSerId":"a"},{"Key":1,"RoleSerId":"b"},{"Key":50,"RoleSerId":"c"}])",
         "0:o0 1:b 50:c"},
        {{-2147483647, 2147483647},
         R"([{"Key":2147483647,"RoleSerId":"a"},{"Key":-2147483647}])",
         "-2147483647:o0"},
    };
    for (const auto& c : cases) {
        TreeData::Root root;
        // The reference is taken before the apply and compared with the node's list afterwards:
        // the merge has to edit the list the tree already holds, so that references to it stay
        // valid.
        auto& list = *root.Our()->Temp1()->BossRank()->BossRankList();
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            auto r = std::make_shared<TreeData::BossRankListone>();
            r->Key(c.stored[i]);
            r->RoleSerId("o" + std::to_string(i));
            list.push_back(r);
        }
        ASSERT_TRUE(ApplyThroughRows(root, kBossRankList, c.delta).ok()) << c.delta;
        EXPECT_EQ(&list, root.Our()->Temp1()->BossRank()->BossRankList().get());
        EXPECT_EQ(Tags(list), c.result) << c.delta;
    }
}

// Random lists and deltas over dense, sparse and mixed key ranges against the plain
// rules: a removal drops every record of its key, a stored key's first record is
// replaced, a new key is appended.
TEST(ValueMerge, ListByIntegerKeyAgreesWithThePlainRulesOnRandomKeys) {
    // The seed is fixed and mt19937 gives the same sequence on every platform, so a failing round
    // number can be reproduced by running the test again.
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int kind = round % 3;
        // Kind 0 draws keys from 0 to 39, so duplicates are frequent; kind 1 draws them from 0 up
        // to just under 2000000000, so they hardly meet; kind 2 tosses a coin for each key,
        // putting a crowd of small keys and a few far ones into one list.
        auto key = [&] {
            if (kind == 0 || (kind == 2 && rng() % 2 == 0)) {
                return static_cast<std::int32_t>(rng() % 40);
            }
            return static_cast<std::int32_t>(rng() % 2000000000);
        };
        farsail::TreeList<TreeData::BossRankListone> list;
        // The model keeps pairs in list order and allows repeated keys. A map could not stand in
        // for it, because which of several equal keys is replaced is part of what is checked.
        std::vector<std::pair<std::int32_t, std::string>> model;
        const int stored = static_cast<int>(rng() % 30);
        for (int i = 0; i < stored; ++i) {
            auto r = std::make_shared<TreeData::BossRankListone>();
            r->Key(key());
            r->RoleSerId("o" + std::to_string(i));
            list.push_back(r);
            model.emplace_back(r->Key(), r->RoleSerId());
        }
        farsail::TreeListBase incoming;
        const int count = static_cast<int>(rng() % 30);
        for (int i = 0; i < count; ++i) {
            auto r = std::make_shared<TreeData::BossRankListone>();
            std::int32_t k = key();
            // The pick comes from the model as it stands after the earlier incoming records, so it
            // can also hit a key that this same delta has just added. Without this, the wide range
            // would almost never produce a replacement or a removal that finds something.
            if (!model.empty() && rng() % 2 == 0) {
                k = model[rng() % model.size()].first;  // one that is stored
            }
            // Zero is left out because -0 is 0: it cannot express a removal and would be merged as
            // an ordinary record.
            if (rng() % 4 == 0 && k > 0) {
                k = -k;
            }
            r->Key(k);
            r->RoleSerId("n" + std::to_string(i));
            incoming.RawAppend(r);
            if (k < 0) {
                std::erase_if(model, [&](const auto& e) { return e.first == -k; });
                continue;
            }
            // find_if stops at the first match, so later records with the same key keep their old
            // tags, as in the fixed case where 5, 7, 5 becomes "5:n 7:o1 5:o2".
            auto found =
                std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == k; });
            if (found != model.end()) {
                found->second = r->RoleSerId();
            } else {
                model.emplace_back(k, r->RoleSerId());
            }
        }
        // The model was updated record by record, while the merge gets the whole batch in one
        // call. Equal results show that anything the merge prepares for the batch still respects
        // the order of the records.
        ASSERT_TRUE(
            farsail::MergeListRecords(&list, incoming, farsail::TreeMeta::Info<TreeData::BossRankListone>())
                .ok());
        std::string expected;
        for (const auto& [k, tag] : model) {
            expected += (expected.empty() ? "" : " ") + std::to_string(k) + ":" + tag;
        }
        ASSERT_EQ(Tags(list), expected) << "round " << round;
    }
}

// Long lists of distinct keys, laid out as record ids come (a dense range, a stride, a
// scramble over the int range, a crowd in one corner of a wide range) with keys below and
// above the stored range coming in: the merge must end as the plain merge over a key ->
// position map ends, at sizes either side of the index's growth steps.
TEST(ValueMerge, LongListsAgreeWithAPlainKeyMapMerge) {
    std::mt19937 rng(5);
    for (int n : {700, 3000, 11000, 44000}) {
        for (int layout = 0; layout < 4; ++layout) {
            // Maps an id to a key for the chosen layout. Ids below n give the stored keys and ids
            // from n to 2n - 1 give keys of the same pattern that were not stored under those ids,
            // so the function must stay within int32 for ids up to 87999.
            auto keyOf = [&](std::int32_t id) -> std::int32_t {
                switch (layout) {
                    case 0:
                        return 5000 + id;
                    case 1:
                        return 1000 + id * 37;
                    case 2:
                        // The unsigned product wraps without undefined behaviour, and the mask
                        // drops the top bit so the key is never negative. Id 1 gives 2654435761 -
                        // 2147483648 = 506952113. Dropping that bit can send two ids to one key,
                        // which the fill loop below has to skip.
                        return static_cast<std::int32_t>((static_cast<std::uint32_t>(id) * 2654435761u) &
                                                         0x7FFFFFFFu);
                    default:  // most keys in one corner, a few spread far
                        // The product needs 64 bits: id 87984 times 100003 is about 8.8 billion.
                        // The remainder plus 1 fits int32 again, so id 16 becomes 1600049.
                        return id % 16 == 0
                                   ? static_cast<std::int32_t>(1 + std::int64_t{id} * 100003 % 2000000000)
                                   : 900000 + id;
                }
            };
            farsail::TreeList<TreeData::BossRankListone> list;
            std::vector<std::shared_ptr<TreeData::BossRankListone>> plain;
            // Maps a live key to its position in plain. Positions stay correct because removed
            // records are only marked in dead and nothing is erased from plain, which also keeps
            // this reference merge fast at 44000 records.
            std::unordered_map<std::int32_t, std::size_t> index;
            for (std::int32_t id = 0; id < n; ++id) {
                auto r = std::make_shared<TreeData::BossRankListone>();
                r->Key(keyOf(id));
                r->RoleSerId("o" + std::to_string(id));
                if (!index.try_emplace(r->Key(), plain.size()).second) {
                    continue;  // distinct stored keys: the plain merge's rules are the list's
                }
                list.push_back(r);
                plain.push_back(r);
            }
            farsail::TreeListBase incoming;
            std::vector<std::uint8_t> dead(plain.size(), 0);
            for (int i = 0; i < n; ++i) {
                auto r = std::make_shared<TreeData::BossRankListone>();
                const auto pick = rng() % 8;
                // Out of eight picks, three aim at stored keys, two at removals, and one each at
                // keys past the range, small keys and keys from anywhere. In the scrambled layout
                // id 0 has key 0, whose negation is still 0, so that removal pick acts as a
                // replace or an append.
                std::int32_t k = pick < 3   ? keyOf(static_cast<std::int32_t>(rng() % n))   // stored
                                 : pick < 5 ? -keyOf(static_cast<std::int32_t>(rng() % n))  // removed
                                 : pick < 6
                                     ? keyOf(n + static_cast<std::int32_t>(rng() % n))  // past the range
                                 : pick < 7 ? static_cast<std::int32_t>(rng() % 1000)   // below it
                                            : static_cast<std::int32_t>(rng() % 2000000000);  // anywhere
                r->Key(k);
                r->RoleSerId("n" + std::to_string(i));
                incoming.RawAppend(r);
                if (k < 0) {
                    if (auto found = index.find(-k); found != index.end()) {
                        dead[found->second] = 1;
                        // The key must leave the index along with its record. If it comes again
                        // later in the delta it then gets a new position at the end, as a removed
                        // key does in the list.
                        index.erase(found);
                    }
                    continue;
                }
                auto [it, added] = index.try_emplace(k, plain.size());
                if (added) {
                    plain.push_back(r);
                    // dead has to grow together with plain, because a later removal of this key
                    // uses the same position to index it.
                    dead.push_back(0);
                } else {
                    plain[it->second] = r;
                }
            }
            ASSERT_TRUE(farsail::MergeListRecords(&list, incoming,
                                                  farsail::TreeMeta::Info<TreeData::BossRankListone>())
                            .ok());
            std::string expected;
            for (std::size_t i = 0; i < plain.size(); ++i) {
                if (!dead[i]) {
                    expected += (expected.empty() ? "" : " ") + std::to_string(plain[i]->Key()) + ":" +
                                plain[i]->RoleSerId();
                }
            }
            ASSERT_EQ(Tags(list), expected) << "n " << n << " layout " << layout;
        }
    }
}

TEST(ValueMerge, ListByTextKey) {
    // For text keys a leading "-" marks a removal and the rest, taken literally, is the key to
    // remove: "-" alone removes the records with an empty key, and "--5" removes "-5" while "5"
    // stays.
    struct Case {
        std::vector<const char*> stored;
        // An empty or absent Key is appended each time and never replaces, so a stored "" with two
        // such records ends with three. Other keys match exactly: "05" is not "5", "A" is not "a",
        // and "x " with its blank is not "x".
        const char* delta;
        const char* result;
    } cases[] = {
        {{"", "a", ""}, R"([{"Key":"-","UserId":"n"}])", "[a]:o1"},
        {{"-5", "5"}, R"([{"Key":"--5","UserId":"n"}])", "[5]:o1"},
        {{""}, R"([{"Key":"","UserId":"a"},{"UserId":"b"}])", "[]:o0 []:a []:b"},
        {{"05", "A"}, R"([{"Key":"5","UserId":"a"},{"Key":"a","UserId":"b"}])", "[05]:o0 [A]:o1 [5]:a [a]:b"},
        {{"x", "y"}, R"([{"Key":"-z","UserId":"n"}])", "[x]:o0 [y]:o1"},
        {{"x", "y", "x"}, R"([{"Key":"x","UserId":"n"}])", "[x]:n [y]:o1 [x]:o2"},
        {{"x "}, R"([{"Key":"x","UserId":"n"},{"Key":"-x ","UserId":"m"}])", "[x]:n"},
        {{"远", "帆"}, R"([{"Key":"-远"},{"Key":"帆","UserId":"n"}])", "[帆]:n"},
    };
    for (const auto& c : cases) {
        TreeData::Root root;
        auto& list = *root.Our()->Temp1()->EptTemp();
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            auto r = std::make_shared<TreeData::EptTempone>();
            r->Key(c.stored[i]);
            r->UserId("o" + std::to_string(i));
            list.push_back(r);
        }
        ASSERT_TRUE(ApplyThroughRows(root, kEptTemp, c.delta).ok()) << c.delta;
        EXPECT_EQ(Tags(list), c.result) << c.delta;
    }
}

TEST(ValueMerge, AReplacedRecordTakesTheClassDefaultsNotTheOldValues) {
    TreeData::Root root;
    // This pointer keeps the old record alive after the merge has dropped it from the list, so the
    // test can check that it was swapped out and not overwritten.
    auto old = std::make_shared<TreeData::EptTempone>();
    old->Key("x");
    old->CfgId(9);
    old->State("open");
    root.Our()->Temp1()->EptTemp()->push_back(old);
    // The delta leaves out CfgId and State on purpose. If the merge copied fields into the stored
    // record, 9 and "open" would survive.
    ASSERT_TRUE(ApplyThroughRows(root, kEptTemp, R"([{"Key":"x","Index":2}])").ok());
    auto now = (*root.Our()->Temp1()->EptTemp())[0];
    EXPECT_NE(now, old);
    EXPECT_EQ(now->CfgId(), 0);
    EXPECT_EQ(now->State(), "");
    EXPECT_EQ(now->Index(), 2);
    EXPECT_EQ(old->CfgId(), 9);  // the record that left the tree is whole
}

TEST(ValueMerge, ListByLongKey) {
    TreeData::Root root;
    auto& list = *root.Our()->Scene()->StepPosList();
    // 4294967296 is 2 to the power 32, so its low 32 bits are all zero. A merge that narrowed keys
    // to int would see 0 there and miss the removal.
    for (std::int64_t k : {std::int64_t{5}, std::int64_t{4294967296}, std::int64_t{9}}) {
        auto r = std::make_shared<TreeData::StepPosListone>();
        r->Key(k);
        list.push_back(r);
    }
    // The smallest 64-bit value has no positive counterpart and must remove nothing. The second
    // record removes 4294967296 and the third replaces 5 in place, leaving 5 and 9.
    ASSERT_TRUE(ApplyThroughRows(root, kStepPos,
                                 R"([{"Key":-9223372036854775808},{"Key":-4294967296},{"Key":5,"SId":"n"}])")
                    .ok());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Key(), 5);
    EXPECT_EQ(list[0]->SId(), "n");
    EXPECT_EQ(list[1]->Key(), 9);
}

TEST(ValueMerge, ListStopsAtANullRecordKeepingWhatWasApplied) {
    TreeData::Root root;
    auto r = ApplyThroughRows(root, kBossRankList, R"([{"Key":1},{"Key":2},null,{"Key":3},{"Key":4}])");
    EXPECT_FALSE(r.ok());
    // There is no rollback: 1 and 2 stay although the apply reports failure, and 3 and 4 after the
    // null are not reached. The tags are empty because the delta sets no RoleSerId.
    EXPECT_EQ(Tags(*root.Our()->Temp1()->BossRank()->BossRankList()), "1: 2:");
}

TEST(ValueMerge, ListValueThatIsNoArrayChangesNothing) {
    TreeData::Root root;
    ASSERT_TRUE(ApplyThroughRows(root, kBossRankList, R"([{"Key":1}])").ok());
    // An object, empty text, an array of numbers, a text where the integer key belongs, and a
    // cut-off array. Unlike a null record, which stops the merge halfway, each of these must fail
    // before the stored list is touched.
    for (const char* json : {R"({"Key":2})", "", "[1]", R"([{"Key":"2"}])", "[{"}) {
        EXPECT_FALSE(ApplyThroughRows(root, kBossRankList, json).ok()) << json;
        EXPECT_EQ(Tags(*root.Our()->Temp1()->BossRank()->BossRankList()), "1:") << json;
    }
}

TEST(ValueMerge, ListMeetingAStoredNullRecordFailsWhereTheScanReachesIt) {
    // A replacement looks only as far as its match, while an append or a removal has to pass the
    // whole list. In the removal case record 5 stands before the null and still stays, so a
    // removal that fails must not have taken anything out.
    struct Case {
        const char* delta;
        bool ok;
        const char* result;
    } cases[] = {
        {R"([{"Key":5,"RoleSerId":"n"}])", true, "5:n null"},  // matched before the null
        {R"([{"Key":9}])", false, "5:o null"},                 // the scan reaches the null
        {R"([{"Key":-5}])", false, "5:o null"},                // a removal passes the whole list
        {R"([{"Key":5,"RoleSerId":"a"},{"Key":9}])", false, "5:a null"},
    };
    for (const auto& c : cases) {
        TreeData::Root root;
        auto& list = *root.Our()->Temp1()->BossRank()->BossRankList();
        auto r = std::make_shared<TreeData::BossRankListone>();
        r->Key(5);
        r->RoleSerId("o");
        list.push_back(r);
        list.push_back(nullptr);
        EXPECT_EQ(ApplyThroughRows(root, kBossRankList, c.delta).ok(), c.ok) << c.delta;
        std::string tags;
        // The text is built by hand because Tags would dereference the null record.
        for (std::size_t i = 0; i < list.size(); ++i) {
            tags += (i ? " " : "") +
                    (list[i] ? std::to_string(list[i]->Key()) + ":" + list[i]->RoleSerId() : "null");
        }
        EXPECT_EQ(tags, c.result) << c.delta;
    }
}

TEST(ValueMerge, ListUnderAReplacedParentGetsTheDeltaAfterTheReplace) {
    TreeData::Root root;
    ASSERT_TRUE(ApplyThroughRows(root, kBossRankList, R"([{"Key":1}])").ok());
    // An empty object still replaces the parent, so the record with key 1 goes with the old list.
    // The list has to be fetched again afterwards, since a reference taken earlier would belong to
    // the replaced parent.
    ASSERT_TRUE(ApplyThroughRows(root, kBossRank, "{}").ok());
    ASSERT_TRUE(ApplyThroughRows(root, kBossRankList, R"([{"Key":2}])").ok());
    EXPECT_EQ(Tags(*root.Our()->Temp1()->BossRank()->BossRankList()), "2:");
    // With the list itself set to null the handler reports an error; it does not create a list to
    // merge into.
    root.Our()->Temp1()->BossRank()->BossRankList(nullptr);
    EXPECT_FALSE(ApplyThroughRows(root, kBossRankList, R"([{"Key":2}])").ok());
}

TEST(ValueMerge, MapByEntryKey) {
    // In a map the member name alone decides which entry is meant, and the Key inside only decides
    // the action by its sign. With "5" and "7" stored, {"5":{"Key":-7}} removes "5" and leaves
    // "7". Names are compared as text, so "012" is added beside "12".
    struct Case {
        std::vector<const char*> stored;  // member names, entries tagged Num = position
        // The sign is all that counts here, so -2147483648 removes its entry, where the same key
        // in a list removes nothing. A Key of 0 stores the entry.
        const char* delta;
        // Stored entries show Key 0 because only their Num is set. A replaced entry keeps its
        // place, as in "1=0:0 2=2:50 3=0:2".
        const char* result;
    } cases[] = {
        {{"5", "7"}, R"({"5":{"Key":-7,"Num":50}})", "7=0:1"},
        {{"7"}, R"({"5":{"Key":-7,"Num":50}})", "7=0:0"},
        {{}, R"({"5":{"Key":0,"Num":50}})", "5=0:50"},
        {{"5"}, R"({"5":{"Key":0,"Num":50}})", "5=0:50"},
        {{}, R"({"12":{"Key":7,"Num":50}})", "12=7:50"},
        {{"12"}, R"({"012":{"Key":1,"Num":50}})", "12=0:0 012=1:50"},
        {{"1", "2", "3"}, R"({"2":{"Key":2,"Num":50}})", "1=0:0 2=2:50 3=0:2"},
        {{"1", "2"}, R"({"1":{"Key":-1},"1":{"Key":1,"Num":50}})", "1=0:0 2=0:1"},  // rejected whole
        {{"1"}, "{}", "1=0:0"},
        {{"1", "2"}, R"({"2":{"Key":-2147483648}})", "1=0:0"},
    };
    for (const auto& c : cases) {
        TreeData::Root root;
        auto& map = *root.Our()->Item()->Itemlist();
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            auto e = std::make_shared<TreeData::Itemlistone>();
            e->Num(static_cast<std::int64_t>(i));
            map.Put(c.stored[i], e);
        }
        // Picks out the one delta that names a member twice. It must fail with nothing applied,
        // although its first half alone would be a valid removal.
        bool repeated = std::string(c.delta).find(R"("1":{"Key":-1},"1")") != std::string::npos;
        EXPECT_EQ(ApplyThroughRows(root, kItemlist, c.delta).ok(), !repeated) << c.delta;
        EXPECT_EQ(Tags(map), c.result) << c.delta;
    }
}

TEST(ValueMerge, MapStopsAtANullEntryKeepingWhatWasApplied) {
    TreeData::Root root;
    EXPECT_FALSE(ApplyThroughRows(root, kItemlist, R"({"1":{"Key":1},"2":null,"3":{"Key":3}})").ok());
    EXPECT_EQ(Tags(*root.Our()->Item()->Itemlist()), "1=1:0");
    EXPECT_FALSE(ApplyThroughRows(root, kItemlist, R"([{"Key":1}])").ok());
    // Removals and additions before the failing entry all stay applied.
    ASSERT_TRUE(ApplyThroughRows(root, kItemlist, R"({"2":{"Key":2},"3":{"Key":3}})").ok());
    // Before the null, "2" and "1" are removed, "4" is added and "3" is replaced where it stands,
    // which leaves "3=5:0 4=4:0".
    EXPECT_FALSE(ApplyThroughRows(root, kItemlist,
                                  R"({"2":{"Key":-1},"4":{"Key":4},"1":{"Key":-1},"3":{"Key":5},"5":null})")
                     .ok());
    EXPECT_EQ(Tags(*root.Our()->Item()->Itemlist()), "3=5:0 4=4:0");
}

TEST(ValueMerge, MapWithALongKeyReadsTheSignOfAllSixtyFourBits) {
    TreeData::Root root;
    ASSERT_TRUE(
        ApplyThroughRows(root, kUserLastTime, R"({"a":{"Key":4294967296,"LastTime":1},"b":{"Key":1}})").ok());
    const auto& map = *root.All()->UserLastTime();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("a")->Key(), 4294967296);
    // -4294967296 is 0 in its low 32 bits; it still removes.
    ASSERT_TRUE(ApplyThroughRows(root, kUserLastTime, R"({"a":{"Key":-4294967296},"b":{"Key":-1}})").ok());
    EXPECT_TRUE(map.empty());
}

TEST(ValueMerge, MergesOnFreeStandingCollections) {
    farsail::TreeList<TreeData::BossRankListone> list;
    farsail::TreeListBase incoming;
    auto a = std::make_shared<TreeData::BossRankListone>();
    a->Key(3);
    incoming.RawAppend(a);
    ASSERT_TRUE(
        farsail::MergeListRecords(&list, incoming, farsail::TreeMeta::Info<TreeData::BossRankListone>())
            .ok());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], a);  // the very object read from the value is stored
    // A missing list is an error only when there is something to merge; the call below with no
    // incoming records succeeds on the same null.
    EXPECT_FALSE(
        farsail::MergeListRecords(nullptr, incoming, farsail::TreeMeta::Info<TreeData::BossRankListone>())
            .ok());
    EXPECT_TRUE(farsail::MergeListRecords(nullptr, farsail::TreeListBase{},
                                          farsail::TreeMeta::Info<TreeData::BossRankListone>())
                    .ok());
}
