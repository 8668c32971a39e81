// [sort] Sorts of item tables and small maps. Every sort works on a copy of the key
// order and replaces the caller's map only after its last comparison, so a failure
// (a cell that is not an integer, a column outside a row, a repeated key) leaves the
// caller's map as it was.
#include <algorithm>
#include <span>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "util/GameTools.h"

namespace {

using farsail::Error;
using farsail::Result;
using Row = std::vector<std::string>;

// The column is checked against this row alone, since rows may differ in length. Both errors carry
// the row's key so the bad entry can be found.
Result<int32_t> CellValue(const std::string& key, const Row& row, int32_t column) {
    if (column < 0 || static_cast<size_t>(column) >= row.size()) {
        return Error{"row \"" + key + "\" has no column " + farsail::Format(column)};
    }
    auto parsed = farsail::ParseInt32(row[static_cast<size_t>(column)]);
    if (!parsed) {
        return Error{"row \"" + key + "\" column " + farsail::Format(column) + ": \"" +
                     row[static_cast<size_t>(column)] + "\" is not a 32-bit integer"};
    }
    return *parsed;
}

// Answers whether row s1 ranks below row s2. Columns before the last are only tested for differing
// text; the first that differs is then compared as a number, and if none differs the last column
// decides. With columns 0, 1, 2 and rows 1,5,9 and 1,3,2, column 0 ties, column 1 decides, and 5 <
// 3 gives false. The column list must not be empty, because back() is read at once.
Result<bool> CompareColumns(std::span<const int32_t> columns, const std::string& k1, const Row& s1,
                            const std::string& k2, const Row& s2) {
    int32_t deciding = columns.back();
    for (size_t i = 0; i + 1 < columns.size(); ++i) {
        int32_t c = columns[i];
        for (const auto* side : {&s1, &s2}) {
            if (c < 0 || static_cast<size_t>(c) >= side->size()) {
                return Error{"row \"" + (side == &s1 ? k1 : k2) + "\" has no column " + farsail::Format(c)};
            }
        }
        // Matching text is never parsed here, so equal cells that are not numbers pass; only the
        // deciding column has to hold integers.
        if (s1[static_cast<size_t>(c)] != s2[static_cast<size_t>(c)]) {
            deciding = c;
            break;
        }
    }
    auto v1 = CellValue(k1, s1, deciding);
    if (!v1) {
        return Error{v1.error()};
    }
    auto v2 = CellValue(k2, s2, deciding);
    if (!v2) {
        return Error{v2.error()};
    }
    return *v1 < *v2;
}

// Copies rows in the order of keys, which becomes the insertion order of the new table. Each key
// must exist in source, as at() looks it up.
GameTools::ItemTable Rebuilt(const GameTools::ItemTable& source,
                             const std::vector<const std::string*>& keys) {
    GameTools::ItemTable out;
    out.reserve(keys.size());
    for (const std::string* key : keys) {
        out.emplace(*key, source.at(*key));
    }
    return out;
}

// The pointers refer to keys stored inside the table, so they hold only while its entries stay in
// place.
std::vector<const std::string*> KeyOrder(const GameTools::ItemTable& table) {
    std::vector<const std::string*> keys;
    keys.reserve(table.size());
    for (const auto& entry : table) {
        keys.push_back(&entry.first);
    }
    return keys;
}

// Selection: position i takes the best of i..end, where `better(best, j)` says j beats best.
template <class Better>
Result<void> Select(GameTools::ItemTable& itemDatas, Better&& better) {
    std::vector<const std::string*> keys = KeyOrder(itemDatas);
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t best = i;
        // A table with a single row never reaches better, so its cells are not read and no column
        // error can arise.
        for (size_t j = i + 1; j < keys.size(); ++j) {
            Result<bool> beats = better(*keys[best], *keys[j]);
            if (!beats) {
                return Error{beats.error()};
            }
            if (*beats) {
                best = j;
            }
        }
        // The swap can reverse equal rows. Ascending over A=2, B=2, C=1, the first pass swaps A
        // with C and gives C, B, A; B and A then tie and stay that way.
        std::swap(keys[i], keys[best]);
    }
    // Built in full before the assignment, because keys still points into itemDatas.
    GameTools::ItemTable sorted = Rebuilt(itemDatas, keys);
    itemDatas = std::move(sorted);
    return farsail::Ok();
}

// Needs at least three columns, since the log line reads the first three; a fourth or fifth is
// used for sorting but not logged.
Result<void> SortByColumns(std::span<const int32_t> columns, GameTools::ItemTable& itemDatas) {
    farsail::engine::Log::Info(farsail::Format(columns[0]) + ":" + farsail::Format(columns[1]) + ":" +
                               farsail::Format(columns[2]));
    const GameTools::ItemTable& table = itemDatas;
    return Select(itemDatas, [&](const std::string& best, const std::string& j) {
        // The current best is passed as the first row, so j wins when best is smaller and the
        // largest row comes first: descending, unlike the single-column Sort.
        return CompareColumns(columns, best, table.at(best), j, table.at(j));
    });
}

// Keys of rows ascending by column num, with the values read once.
Result<std::vector<const std::string*>> AscendingByColumn(const GameTools::ItemTable& datas, int32_t num) {
    std::vector<std::pair<int32_t, const std::string*>> valued;
    valued.reserve(datas.size());
    for (const auto& [key, row] : datas) {
        // Each row is parsed here, even when there is only one, so the comparison below works on
        // plain numbers and cannot fail.
        auto value = CellValue(key, row, num);
        if (!value) {
            return Error{value.error()};
        }
        valued.emplace_back(*value, &key);
    }
    // Stability keeps rows with equal values in the order they have in datas.
    std::stable_sort(valued.begin(), valued.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const std::string*> keys;
    keys.reserve(valued.size());
    for (const auto& entry : valued) {
        keys.push_back(entry.second);
    }
    return keys;
}

}  // namespace

// Ascending by one column: j wins only when its value is strictly smaller. Both cells are parsed
// again for each comparison.
Result<void> GameTools::Sort(ItemTable& itemDatas, int32_t sortIndex) {
    const ItemTable& table = itemDatas;
    return Select(itemDatas, [&](const std::string& best, const std::string& j) -> Result<bool> {
        auto vj = CellValue(j, table.at(j), sortIndex);
        if (!vj) {
            return Error{vj.error()};
        }
        auto vb = CellValue(best, table.at(best), sortIndex);
        if (!vb) {
            return Error{vb.error()};
        }
        return *vj < *vb;
    });
}

// Puts the highest index0 first; rows with the same text there go on to index1, and then to
// index2.
Result<void> GameTools::SortThree(int32_t index0, int32_t index1, int32_t index2, ItemTable& itemDatas) {
    const int32_t columns[] = {index0, index1, index2};
    return SortByColumns(columns, itemDatas);
}

Result<void> GameTools::SortFour(int32_t index0, int32_t index1, int32_t index2, int32_t index3,
                                 ItemTable& itemDatas) {
    const int32_t columns[] = {index0, index1, index2, index3};
    return SortByColumns(columns, itemDatas);
}

Result<void> GameTools::SortFive(int32_t index0, int32_t index1, int32_t index2, int32_t index3,
                                 int32_t index4, ItemTable& itemDatas) {
    const int32_t columns[] = {index0, index1, index2, index3, index4};
    return SortByColumns(columns, itemDatas);
}

// The result is a plain "s1 is less than s2", not a three-way order, so equal rows give false in
// both directions. Errors say s1 or s2, as no row keys are known here.
Result<bool> GameTools::CompareTo(int32_t index0, int32_t index1, int32_t index2, const Row& s1,
                                  const Row& s2) {
    const int32_t columns[] = {index0, index1, index2};
    return CompareColumns(columns, "s1", s1, "s2", s2);
}

Result<bool> GameTools::CompareTo(int32_t index0, int32_t index1, int32_t index2, int32_t index3,
                                  const Row& s1, const Row& s2) {
    const int32_t columns[] = {index0, index1, index2, index3};
    return CompareColumns(columns, "s1", s1, "s2", s2);
}

Result<bool> GameTools::CompareTo(int32_t index0, int32_t index1, int32_t index2, int32_t index3,
                                  int32_t index4, const Row& s1, const Row& s2) {
    const int32_t columns[] = {index0, index1, index2, index3, index4};
    return CompareColumns(columns, "s1", s1, "s2", s2);
}

// Appends the rows of datas, ascending by column num, after those already in itemDatas, which are
// not reordered.
Result<void> GameTools::Sort(ItemTable& itemDatas, int32_t num, const ItemTable& datas) {
    auto keys = AscendingByColumn(datas, num);
    if (!keys) {
        return Error{keys.error()};
    }
    // All keys are checked before the first insertion; checking inside the insertion loop would
    // leave part of datas added when a later key repeats.
    for (const std::string* key : *keys) {
        if (itemDatas.contains(*key)) {
            return Error{"Sort: key \"" + *key + "\" is already in the table"};
        }
    }
    for (const std::string* key : *keys) {
        itemDatas.emplace(*key, datas.at(*key));
    }
    return farsail::Ok();
}

// Groups rows by the text of column num0, in order of first appearance rather than by value, and
// sorts each group ascending by num1. Rows A(2,5), B(1,9), C(2,3) come out as C, A, B.
Result<void> GameTools::SortTwice(ItemTable& itemDatas, int32_t num0, int32_t num1) {
    farsail::OrderedMap<std::string, ItemTable> groups;
    for (const auto& [key, row] : itemDatas) {
        if (num0 < 0 || static_cast<size_t>(num0) >= row.size()) {
            return Error{"row \"" + key + "\" has no column " + farsail::Format(num0)};
        }
        groups[row[static_cast<size_t>(num0)]].emplace(key, row);
    }
    ItemTable refilled;
    refilled.reserve(itemDatas.size());
    for (const auto& group : groups) {
        // Each key lies in exactly one group, so the repeated-key check in Sort does not trip
        // here; a bad num1 cell is what can fail.
        Result<void> added = Sort(refilled, num1, group.second);
        if (!added) {
            return added;
        }
    }
    itemDatas = std::move(refilled);
    return farsail::Ok();
}

// Orders entries by value, not key, with ties left in place: 7:30, 3:10, 9:30 becomes 3:10, 7:30,
// 9:30.
void GameTools::Sort(farsail::OrderedMap<uint32_t, int32_t>& datas) {
    std::vector<std::pair<uint32_t, int32_t>> entries(datas.begin(), datas.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    farsail::OrderedMap<uint32_t, int32_t> sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries) {
        sorted.emplace(entry.first, entry.second);
    }
    datas = std::move(sorted);
}

// Ascending by a named field. A single row without the field, or with a value that is not an
// integer, fails the whole sort.
Result<void> GameTools::SortDictionary(FieldTable& table, std::string_view sortField) {
    std::vector<std::pair<int32_t, const std::string*>> valued;
    valued.reserve(table.size());
    for (const auto& [key, fields] : table) {
        auto field = fields.find(std::string(sortField));
        if (field == fields.end()) {
            return Error{"row \"" + key + "\" has no field \"" + std::string(sortField) + "\""};
        }
        auto value = farsail::ParseInt32(field->second);
        if (!value) {
            return Error{"row \"" + key + "\" field \"" + std::string(sortField) + "\": \"" + field->second +
                         "\" is not a 32-bit integer"};
        }
        valued.emplace_back(*value, &key);
    }
    std::stable_sort(valued.begin(), valued.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // valued points at keys inside table, so the copy has to be complete before table is replaced.
    FieldTable sorted;
    sorted.reserve(valued.size());
    for (const auto& entry : valued) {
        sorted.emplace(*entry.second, table.at(*entry.second));
    }
    table = std::move(sorted);
    return farsail::Ok();
}
