/*
 * Checks which candidates the bag manager offers for one slot, first for equipment and then for
 * inscriptions. Each fixture fills the config table and builds a map of candidates, and its test
 * runs a table of cases, making one filter call per case. The demands of the slot narrow the
 * candidates first in meaning, and the player's choices narrow them further. Results are lists of
 * keys, compared together with their order.
 */
#include <gtest/gtest.h>

#include "features/bag/BagFixture.h"

namespace farsail::bag::testing {
namespace {

using Choice = ItemMgrMain::ChoiceMap;
using Keys = std::vector<int32_t>;

// Rows 5, 6 and 7 each miss the slot in exactly one way, by part, by quality and by type, so
// losing one of those checks would let 34, 35 or 36 into the results.
class SlotEquipTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        // id, quality, star, part, type: 1..4 fit a slot of quality 4, part 1, type 1.
        Table("equip", {EquipRow(1, 4, 3, 1, 1), EquipRow(2, 4, 4, 1, 1), EquipRow(3, 4, 5, 1, 1),
                        EquipRow(4, 4, 2, 1, 1), EquipRow(5, 4, 4, 2, 1), EquipRow(6, 5, 4, 1, 1),
                        EquipRow(7, 4, 4, 1, 2)});
        // serial, id, lv, hero, state, additions
        Owned(30, 1, 0, 100001, 1, {{4, 1, 5}});
        Owned(31, 2, 0, 0, 0, {{7, 1, 5}});
        Owned(32, 3, 0, 0, -1);
        Owned(33, 4, 0, 0, 1, {{5, 1, 5}});
        Owned(34, 5, 0, 0, 1, {{4, 1, 5}});
        Owned(35, 6, 0, 0, 1, {{4, 1, 5}});
        Owned(36, 7, 0, 0, 1, {{4, 1, 5}});
        // The map holds the tree's own entries, which are found under the serial written as text,
        // so this has to run after the Owned calls.
        for (int32_t key : {30, 31, 32, 33, 34, 35, 36}) {
            datas.emplace(key, Tree().Our()->Item()->UserEquips()->Find(std::to_string(key)));
        }
    }
    ItemMgrMain::EquipMap datas;
};

TEST_F(SlotEquipTest, PiecesThatFitTheSlot) {
    struct Case {
        const char* what;
        // Maps a filter slot to the values picked in it: 1 worn, 2 star, 3 appraisal, 4
        // sub-attributes. A missing slot and one with an empty list both filter nothing.
        Choice choose;
        Keys filts;
        // Serial of the piece now in the slot, which is left out of the result; 0 means none. The
        // fourth value of filts has the same effect.
        int32_t onIndex;
        Keys keys;
    };
    const Keys slot{4, 1, 1, 0};
    // Star values are groups, not star counts: 1 takes three and below, so 30 (star 3) and 33
    // (star 2) pass. Several sub-attributes widen the match: {1, 3} keeps 31 for its 7_1 and 33
    // for its 5_1.
    const Case cases[] = {
        {"quality, part and type of the slot", {}, slot, 0, {30, 31, 32, 33}},
        {"the piece in the slot by OnIndex", {}, slot, 31, {30, 32, 33}},
        {"the piece in the slot by filts", {}, {4, 1, 1, 33}, 0, {30, 31, 32}},
        {"another slot", {}, {4, 2, 1, 0}, 0, {34}},
        {"worn", {{1, {1}}}, slot, 0, {30}},
        {"not worn", {{1, {2}}}, slot, 0, {31, 32, 33}},
        {"star: all", {{2, {0}}}, slot, 0, {30, 31, 32, 33}},
        {"star: three and below", {{2, {1}}}, slot, 0, {30, 33}},
        {"star: four", {{2, {2}}}, slot, 0, {31}},
        {"star: five", {{2, {3}}}, slot, 0, {32}},
        {"appraised", {{3, {1}}}, slot, 0, {30, 33}},
        {"not yet appraised", {{3, {2}}}, slot, 0, {31}},
        {"cannot be appraised", {{3, {3}}}, slot, 0, {32}},
        {"sub-attribute 4_1", {{4, {0}}}, slot, 0, {30}},
        {"sub-attributes 7_1 or 5_1", {{4, {1, 3}}}, slot, 0, {31, 33}},
        {"sub-attributes: empty slot", {{4, {}}}, slot, 0, {30, 31, 32, 33}},
        {"star slot present but empty", {{2, {}}}, slot, 0, {30, 31, 32, 33}},
    };
    for (const Case& c : cases) {
        auto keys = Mgr().ShowHeroEquipByFilter(datas, c.choose, c.filts, c.onIndex);
        ASSERT_TRUE(keys.ok()) << c.what << ": " << keys.error();
        EXPECT_EQ(*keys, c.keys) << c.what;
    }
    auto empty = Mgr().ShowHeroEquipByFilter({}, {}, slot, 0);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(Mgr().ShowHeroEquipByFilter(datas, {}, {4, 1, 1}, 0).ok()) << "four values are needed";
}

// Keys 42 and 44 hold inscriptions exclusive to heroes 100001 and 100002, and 43 is the one of
// quality 3. No case asks for the exclusive slot of hero 100002, so 44 is expected nowhere.
class SlotInsTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        // id, quality, star, type (ModifyId), hero, Inscriptions_type; types first named 3, 1, 2.
        InsTable({InsRow(6, 4, 3, 3, 0, 3), InsRow(1, 4, 1, 1, 0, 1), InsRow(2, 4, 2, 2, 0, 2),
                  InsRow(3, 4, 1, 0, 100001, 5), InsRow(4, 3, 1, 1, 0, 3), InsRow(5, 4, 1, 0, 100002, 6)});
        auto add = [this](int32_t key, int32_t id, int32_t hero) {
            datas.emplace(key, std::make_shared<UserInssoneMain>(key, id, 1, 0, hero, 1));
        };
        add(40, 1, 0);
        add(41, 2, 100001);
        add(42, 3, 0);
        add(43, 4, 0);
        add(44, 5, 0);
        add(45, 6, 0);
    }
    ItemMgrMain::InsMap datas;
};

TEST_F(SlotInsTest, InscriptionsThatFitTheSlot) {
    struct Case {
        const char* what;
        // posId 0 is the exclusive slot when heroId names a hero. type is the quality the slot
        // demands, not the type of the inscription.
        int32_t onIndex, posId, heroId, type;
        Keys haveTypes;
        Choice choose;
        Keys keys;
    };
    // Star is the exact count here, unlike the groups used for equipment. A type is chosen by
    // position in ascending order: the rows name 3, 1, 2, so position 2 means type 3 and keeps 45.
    // Quality choice 1 means quality 3, which cannot meet a slot of quality 4, so nothing is left.
    const Case cases[] = {
        {"a common slot", 0, 1, 100001, 4, {}, {}, {40, 41, 45}},
        {"the exclusive slot", 0, 0, 100001, 4, {}, {}, {42}},
        {"the exclusive slot of hero 0 takes common ones", 0, 0, 0, 4, {}, {}, {40, 41, 45}},
        {"an exclusive one never in a common slot", 0, 2, 100001, 4, {}, {}, {40, 41, 45}},
        {"the one in the slot", 40, 1, 100001, 4, {}, {}, {41, 45}},
        {"a type already on the hero", 0, 1, 100001, 4, {2}, {}, {40, 45}},
        {"slot quality", 0, 1, 100001, 3, {}, {}, {43}},
        {"worn", 0, 1, 100001, 4, {}, {{1, {1}}}, {41}},
        {"not worn", 0, 1, 100001, 4, {}, {{1, {2}}}, {40, 45}},
        {"star: all", 0, 1, 100001, 4, {}, {{3, {0}}}, {40, 41, 45}},
        {"star 2", 0, 1, 100001, 4, {}, {{3, {2}}}, {41}},
        {"quality: orange", 0, 1, 100001, 4, {}, {{2, {2}}}, {40, 41, 45}},
        {"quality: purple", 0, 1, 100001, 4, {}, {{2, {1}}}, {}},
        {"type at 0 (type 1)", 0, 1, 100001, 4, {}, {{4, {0}}}, {40}},
        {"type at 2 (type 3)", 0, 1, 100001, 4, {}, {{4, {2}}}, {45}},
        {"types at 0 and 1", 0, 1, 100001, 4, {}, {{4, {0, 1}}}, {40, 41}},
        {"types: empty slot", 0, 1, 100001, 4, {}, {{4, {}}}, {40, 41, 45}},
    };
    for (const Case& c : cases) {
        auto keys =
            Mgr().ShowInsTipByFilter(datas, c.choose, c.onIndex, c.posId, c.heroId, c.type, c.haveTypes);
        ASSERT_TRUE(keys.ok()) << c.what << ": " << keys.error();
        EXPECT_EQ(*keys, c.keys) << c.what;
    }
    auto empty = Mgr().ShowInsTipByFilter({}, {}, 0, 1, 0, 4, {});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace farsail::bag::testing
