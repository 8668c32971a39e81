/*
 * Gives bag tests table rows, owned records and key lists in one call each. The row builders only
 * return text, which a test installs through Table or InsTable, while the owning helpers write
 * straight into the data tree and return the record for further changes. Shared state is cleared
 * before and after a case, so a test may mark items as new without undoing it.
 */
#pragma once
// Tables and a data tree for the bag lists: the hero fixture's tables and tree with
// attribute names of two and three characters, helpers that own equipment,
// inscriptions and items, and the shared new-item marks put back after every case.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "features/bag/ItemMgrMain.h"
#include "features/heroes/HeroFixture.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/MainStoyrMgr.h"

namespace farsail::bag::testing {

using farsail::heroes::testing::Add;
using farsail::tables::testing::RowOf;

class BagFixture : public farsail::heroes::testing::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        // The Sort values do not follow the ids: id 8 has Sort 0 and so precedes id 4. Code that
        // orders by id instead of Sort therefore gives a visibly different result.
        Table("hero_value", {
                                RowOf<Table::hero_value>({{"id", "4"}, {"name", "攻击"}, {"Sort", "1"}}),
                                RowOf<Table::hero_value>({{"id", "5"}, {"name", "防御"}, {"Sort", "2"}}),
                                RowOf<Table::hero_value>({{"id", "6"}, {"name", "魔抗"}, {"Sort", "3"}}),
                                RowOf<Table::hero_value>({{"id", "7"}, {"name", "生命值"}, {"Sort", "4"}}),
                                RowOf<Table::hero_value>({{"id", "8"}, {"name", "速度"}, {"Sort", "0"}}),
                            });
        Table("inscriptions_lv_up", {});
        ResetShared();
    }
    void TearDown() override {
        // Runs before the base class takes down its part, the reverse of the order in SetUp.
        ResetShared();
        HeroFixture::TearDown();
    }
    // These containers outlive the fixture object, so marks left in them would reach the next
    // test.
    static void ResetShared() {
        SceneMainData::newEquip.clear();
        SceneMainData::newIns.clear();
        SceneMainData::newProp.clear();
        SceneMainData::OverDueDic.clear();
        MainStoyrMgr::Instance().clear();
        ItemMgrMain::Instance().clear();
    }

    ItemMgrMain& Mgr() { return ItemMgrMain::Instance(); }

    // An equip row.
    static std::string EquipRow(int32_t id, int32_t quality, int32_t star, int32_t part = 1,
                                int32_t type = 1) {
        return RowOf<Table::equip>({{"id", std::to_string(id)},
                                    {"quality", std::to_string(quality)},
                                    {"star", std::to_string(star)},
                                    {"equip_part_type", std::to_string(part)},
                                    {"equip_type", std::to_string(type)}});
    }
    // An inscriptions row.
    static std::string InsRow(int32_t id, int32_t quality, int32_t star, int32_t modifyId, int32_t heroId = 0,
                              int32_t insType = 0, const std::string& desc = "") {
        return RowOf<Table::inscriptions>({{"id", std::to_string(id)},
                                           {"prop_quality", std::to_string(quality)},
                                           {"star", std::to_string(star)},
                                           {"ModifyId", std::to_string(modifyId)},
                                           {"heroId", std::to_string(heroId)},
                                           {"Inscriptions_type", std::to_string(insType)},
                                           {"desc", desc}});
    }
    // The inscriptions table and the type look-up built from it.
    void InsTable(const std::vector<std::string>& rows) {
        Table("inscriptions", rows);
        // The look-up is derived from the table, so it has to be rebuilt after the rows change;
        // installing inscriptions through Table alone would leave it as it was.
        TableMgr::Instance().InitInsTypes();
    }

    // An owned piece with its appraisal state.
    std::shared_ptr<TreeData::UserEquipsone> Owned(int32_t serial, int32_t equipId, int32_t lv = 0,
                                                   int32_t heroId = 0, int32_t state = 1,
                                                   std::initializer_list<Add> adds = {}) {
        auto p = Piece(serial, equipId, lv, heroId, 0, adds);
        p->State(state);
        return p;
    }
    // An owned inscription under its key.
    std::shared_ptr<TreeData::UserInssone> OwnedIns(int32_t key, int32_t id, int32_t lv = 1, int32_t exp = 0,
                                                    int32_t heroId = 0) {
        auto one = std::make_shared<TreeData::UserInssone>();
        one->Key(key);
        one->Id(id);
        one->Lv(lv);
        one->Exp(exp);
        one->HeroId(heroId);
        // The key identifies the owned copy and the id its table row, so two copies of one
        // inscription need different keys.
        Tree().Our()->Item()->UserInss()->Put(std::to_string(key), one);
        return one;
    }
    // An item of the bag.
    std::shared_ptr<TreeData::Itemlistone> OwnedItem(int32_t id, int64_t num) {
        auto one = std::make_shared<TreeData::Itemlistone>();
        one->Key(id);
        one->Num(num);
        // Items have no separate key: they are stored under their id, so a second call with the
        // same id addresses the same entry.
        Tree().Our()->Item()->Itemlist()->Put(std::to_string(id), one);
        return one;
    }

    template <typename Map>
    static std::vector<int32_t> KeysOf(const Map& map) {
        // The keys keep the map's own iteration order, so a test can compare order as well as
        // content. The cast accepts wider key types, and the keys have to fit in int32_t.
        std::vector<int32_t> out;
        for (const auto& [k, v] : map) {
            out.push_back(static_cast<int32_t>(k));
        }
        return out;
    }
    template <typename Tabs>
    static std::vector<int32_t> TabsOf(const Tabs& tabs) {
        // Works like KeysOf but without a cast, so the tab key has to convert to int32_t by
        // itself.
        std::vector<int32_t> out;
        for (const auto& [k, v] : tabs) {
            out.push_back(k);
        }
        return out;
    }
};

}  // namespace farsail::bag::testing
