/*
 * Swaps the process-wide table source, asset source and data root for fresh ones during a test and
 * puts the root back afterwards. Tests define rows with Table, own equipment with Piece and link
 * it to a hero slot by serial with Wear; the code under test then reads all of it through the
 * usual singletons. For panels, Grid supplies a row to fill and TextAt, IconAt, ActiveAt and Shown
 * read the outcome. Show flattens records into strings so that whole lists can be compared at
 * once.
 */
#pragma once
// Tables in memory, a fresh data tree and an engine for the hero rules: a small
// hero_value table of our own names and helpers that add owned pieces and worn slots.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/MemoryBundles.h"
#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "features/heroes/TableHelp.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::heroes::testing {

using farsail::tables::testing::RowOf;
using farsail::tables::testing::Rows;

// One "type_kind_value" addition as numbers, copied by Piece into AddType, ValueType and Value.
struct Add {
    int32_t type;
    // 1 is a flat amount; the attribute rules show other kinds as a percentage.
    int32_t kind;
    float value;
};

class HeroFixture : public farsail::testing::EngineFixture {
protected:
    // The sources are installed before the first Table call, which writes to texts. Spd and Crit
    // both get Sort 0 so that tests can tell input order from sorted order, and 406 to 409 are the
    // equipment-only partners of 4 to 7.
    void SetUp() override {
        texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
        assets = std::make_shared<MemoryAssetSource>();
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
        farsail::PlatformService<farsail::AssetSource>::Install(assets);
        // Both caches may hold rows read from another source, so they are emptied once the new one
        // is in place.
        TableCache::Instance().clear();
        TableMgr::Instance().clear();
        // The old root is kept before it is replaced; TearDown needs it to undo the swap.
        m_root = AllValueData::Instance().rootData;
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        // Sort: Spd 0 (first), then Atk, Def, Res, Hp; the equipment-only forms after them.
        Table("hero_value",
              {
                  RowOf<Table::hero_value>(
                      {{"id", "4"}, {"name", "Atk"}, {"Sort", "1"}, {"BasePower", "2"}, {"PicId", "14"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "5"}, {"name", "Def"}, {"Sort", "2"}, {"BasePower", "1.5"}, {"PicId", "15"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "6"}, {"name", "Res"}, {"Sort", "3"}, {"BasePower", "1.5"}, {"PicId", "16"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "7"}, {"name", "Hp"}, {"Sort", "4"}, {"BasePower", "0.25"}, {"PicId", "17"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "8"}, {"name", "Spd"}, {"Sort", "0"}, {"BasePower", "3"}, {"PicId", "18"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "9"}, {"name", "Crit"}, {"Sort", "0"}, {"BasePower", "5"}, {"PicId", "19"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "406"}, {"name", "EqAtk"}, {"Sort", "5"}, {"BasePower", "1"}, {"PicId", "46"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "407"}, {"name", "EqDef"}, {"Sort", "6"}, {"BasePower", "1"}, {"PicId", "47"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "408"}, {"name", "EqRes"}, {"Sort", "7"}, {"BasePower", "1"}, {"PicId", "48"}}),
                  RowOf<Table::hero_value>(
                      {{"id", "409"}, {"name", "EqHp"}, {"Sort", "8"}, {"BasePower", "1"}, {"PicId", "49"}}),
              });
    }
    // The attribute icons of the hero_value fixture, as interface image bundles
    // "heroAttributesNoMask/<PicId>" whose sprite is named by the PicId.
    void IconBundles() {
        // These must match the PicId column set in SetUp. A new hero_value row with another PicId
        // needs an entry here before its icon can load.
        for (const char* pic : {"14", "15", "16", "17", "18", "19", "46", "47", "48", "49"}) {
            // The bundle path is written in lower case, unlike the mixed-case interface name.
            // Texture and sprite share the PicId as name, which is what IconAt later returns.
            farsail::testing::OpenBundle(
                std::string("res/image/changeimage/heroattributesnomask/") + pic,
                {farsail::testing::PngTexture(pic, 4, 4), farsail::testing::SpriteAsset(pic, pic, 4, 4)});
        }
    }

    void TearDown() override {
        AllValueData::Instance().rootData = m_root;
        // Cached rows came from this test's texts, so they go together with the source.
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
        farsail::PlatformService<farsail::AssetSource>::Reset();
    }

    // Replaces the whole table, not single rows, and drops cached rows so the next lookup reads
    // the new text. TableMgr is not cleared, so what it has already built stays. The method shares
    // its name with the row namespace: before "::" C++ lookup ignores functions, so Table::equip
    // still names the row type.
    void Table(const std::string& name, const std::vector<std::string>& rows) {
        texts->Set(name, Rows(rows));
        TableCache::Instance().clear();
    }

    // Looks up the current root on each call. A reference kept from before SetUp or after TearDown
    // would point at a different tree.
    TreeData::Root& Tree() { return *AllValueData::Instance().rootData; }

    // An owned piece under its serial.
    std::shared_ptr<TreeData::UserEquipsone> Piece(int32_t serial, int32_t equipId, int32_t lv = 0,
                                                   int32_t heroId = 0, int32_t race = 0,
                                                   std::initializer_list<Add> adds = {},
                                                   std::initializer_list<Add> awakens = {}) {
        // heroId is only written on the piece and fills no slot. A test that needs both directions
        // passes heroId here and also calls Wear.
        auto p = std::make_shared<TreeData::UserEquipsone>();
        p->Key(serial);
        p->Id(equipId);
        p->Lv(lv);
        p->HeroId(heroId);
        p->Race(race);
        for (const Add& a : adds) {
            // A new node for each entry, since the list holds shared pointers; one reused node
            // would show the last values in every place.
            auto one = std::make_shared<TreeData::Additionsone>();
            one->AddType(a.type);
            one->ValueType(a.kind);
            one->Value(a.value);
            p->Additions()->push_back(one);
        }
        for (const Add& a : awakens) {
            auto one = std::make_shared<TreeData::AwakenAdditionsone>();
            one->AddType(a.type);
            one->ValueType(a.kind);
            one->Value(a.value);
            p->AwakenAdditions()->push_back(one);
        }
        // Stored under the serial as decimal text, the same number as Key. Slots refer to a piece
        // by this serial and not by its equipId.
        Tree().Our()->Item()->UserEquips()->Put(std::to_string(serial), p);
        return p;
    }

    // The hero's slot holds the piece (the hero is added to HaveHeroDic when missing).
    void Wear(int32_t heroId, int32_t slot, int32_t serial) {
        auto& heroes = *Tree().Our()->Hero()->HaveHeroDic();
        auto hero = heroes.Find(std::to_string(heroId));
        // An existing hero is reused, so a second Wear for another slot keeps the first one.
        if (!hero) {
            hero = std::make_shared<TreeData::HaveHeroDicone>();
            hero->Key(heroId);
            heroes.Put(std::to_string(heroId), hero);
        }
        auto one = std::make_shared<TreeData::Equipsone>();
        one->Key(slot);
        // The serial is not checked against the owned pieces, so a slot can also name a piece that
        // does not exist.
        one->EquipSerId(serial);
        hero->Equips()->Put(std::to_string(slot), one);
    }

    // A grid with a template row holding the children the panels write to.
    engine::Transform* Grid(engine::SceneObject* parent = nullptr) {
        engine::SceneObject* grid = Make("grid", parent);
        engine::SceneObject* row = Make("row", grid);
        // The row carries its own Image and Text besides those on its children; TextAt with an
        // empty path reads this one.
        row->AddComponent<engine::ui::Image>();
        row->AddComponent<engine::ui::Text>();
        for (const char* child : {"text", "icon", "new", "attrup", "unlock", "lock"}) {
            engine::SceneObject* c = Make(child, row);
            // Only "icon" gets an Image, and the other children get a Text. IconAt and TextAt
            // depend on this split.
            if (std::string(child) == "icon") {
                c->AddComponent<engine::ui::Image>();
            } else {
                c->AddComponent<engine::ui::Text>();
            }
        }
        return &grid->GetTransform();
    }

    // A missing child or component gives "<no text>", so a test can tell it from a Text that is
    // merely empty.
    static std::string TextAt(engine::Transform* row, std::string_view path = {}) {
        engine::Transform* t = path.empty() ? row : row->Find(path);
        auto* text = t ? t->Owner().GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "<no text>";
    }
    // Returns "" alike for a missing child, a missing Image and an Image without a sprite; a
    // comparison with "" does not tell which.
    static std::string IconAt(engine::Transform* row) {
        engine::Transform* t = row->Find("icon");
        auto* image = t ? t->Owner().GetComponent<engine::ui::Image>() : nullptr;
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    // Reads the object's own flag, so a row under an inactive parent still counts as active. A
    // missing child counts as inactive.
    static bool ActiveAt(engine::Transform* row, std::string_view path = {}) {
        engine::Transform* t = path.empty() ? row : row->Find(path);
        return t != nullptr && t->Owner().ActiveSelf();
    }
    // The visible rows of a grid, in order.
    static std::vector<engine::Transform*> Shown(engine::Transform* grid) {
        std::vector<engine::Transform*> out;
        // Goes by child position, so the template row is included too while it is active.
        for (int i = 0; i < grid->ChildCount(); ++i) {
            if (grid->Child(i)->Owner().ActiveSelf()) {
                out.push_back(grid->Child(i));
            }
        }
        return out;
    }

    // The same object that is installed as the table source, so rows set later in a test reach the
    // code under test.
    std::shared_ptr<farsail::tables::MemoryTableTextSource> texts;
    std::shared_ptr<MemoryAssetSource> assets;

private:
    // The root that was current before SetUp. Holding it here keeps it alive while the test's own
    // root is in use.
    std::shared_ptr<TreeData::Root> m_root;
};

// "str|num|modify|addType" of a record, for whole-list comparisons.
inline std::string Show(const TableHelp::Record& r) {
    // A null record is a legal list entry and gets its own text. A flat amount has an empty third
    // field, as in "Atk|10||4".
    if (!r) {
        return "<empty>";
    }
    return r->str + "|" + farsail::Format(r->num) + "|" + r->modify + "|" + farsail::Format(r->addType);
}
inline std::vector<std::string> Show(const TableHelp::Records& rs) {
    std::vector<std::string> out;
    for (const auto& r : rs) {
        // Null entries keep their place, so the length and positions of the list stay comparable.
        out.push_back(Show(r));
    }
    return out;
}

}  // namespace farsail::heroes::testing
