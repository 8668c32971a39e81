#pragma once
// Shared pieces of the TableHelp source files: row look-ups that fail with the table
// and id, attribute item parsing, tree access and the per-row caches of parsed texts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "features/heroes/TableHelp.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "tables/CellParse.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace farsail::heroes {

using Err = farsail::Error;

inline TableCache& Cache() {
    return TableCache::Instance();
}

// The row of `id` in a table, or an error naming the table and the id.
template <typename R>
farsail::Result<std::shared_ptr<R>> RowOf(const farsail::tables::TablePtr<R>& table, int32_t id,
                                          std::string_view tableName) {
    std::shared_ptr<R> row = table ? table->Get(id) : nullptr;
    if (!row) {
        return Err{std::string(tableName) + ": no row " + farsail::Format(id)};
    }
    return row;
}

inline std::vector<std::string_view> Split(std::string_view text, char16_t c) {
    return farsail::text::Split(text, c);
}

// A 32-bit integer field, or an error naming the text.
farsail::Result<int32_t> ParseInt(std::string_view field, std::string_view text);
farsail::Result<int64_t> ParseLong(std::string_view field, std::string_view text);
// A float field through the table cells' parser, or an error naming the text.
farsail::Result<float> ParseFloat(std::string_view field, std::string_view text);

// One "type_kind_value" item.
struct Item {
    int32_t type = 0;
    std::string_view kind;
    float value = 0;
    bool Flat() const { return kind == "1"; }
};
farsail::Result<Item> ParseItem(std::string_view item);

// Parsed '|' lists of attribute items, kept per table row text.
struct ParsedItems {
    std::vector<Item> items;
    std::string text;  // owns the views of `items`
};
// The parsed form of an attribute list text of a table row; the cache lives as long as
// the table manager that was live when it was filled. An empty item ends the list.
farsail::Result<std::shared_ptr<const ParsedItems>> ParsedList(const void* row, int slot,
                                                               std::string_view text);

// hero_value rows.
farsail::Result<std::shared_ptr<Table::hero_value>> HeroValue(int32_t type);

// The tree pieces the rules read; missing nodes fail.
farsail::Result<std::shared_ptr<TreeData::Root>> Root();
farsail::Result<std::shared_ptr<TreeData::UserEquipsone>> UserEquip(std::string_view serial);
farsail::Result<std::shared_ptr<TreeData::UserEquipsone>> UserEquip(int32_t serial);
farsail::Result<std::shared_ptr<TreeData::HaveHeroDicone>> HaveHero(int32_t heroId);

// 32-bit products and sums that wrap as the game's integers do.
inline int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace farsail::heroes
