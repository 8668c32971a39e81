#pragma once
// The byte form of a table: a whole key -> row dictionary as one serialised asset.
//
// Layout (inside the asset envelope, tag = the row class's name):
//     [columnCount, {key: [field 0, field 1, ...], ...}]
// Each row is the fields of its class's column list, in column order, typed by
// column kind (int32, int64, float32, text). The schema is fixed by the reader's
// own class: a file written for another class, with another column count, a
// value of the wrong kind, a repeated key or broken bytes is refused as a whole
// (the envelope already bounds sizes and nesting), and the reader hands out an
// empty table instead. Table order is kept: rows are stored in table order.
//
// Files: written to TableByteSavePath() + member + ".bytes", read as the asset
// TableByteReadPath() + member (".bytes" through the asset loader).
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/AssetCodec.h"
#include "platform/base/Result.h"
#include "tables/RowFormat.h"
#include "tables/TableDict.h"
#include "tables/TableReader.h"

namespace farsail::tables {

// "Res/tablebyte/": the asset folder of the byte tables.
std::string TableByteReadPath();
// The application data folder + "/Res/tablebyte/": where the export writes.
std::string TableByteSavePath();

void PackRow(asset::Writer& writer, const ITable& row, const RowFormat& format);
// Throws asset::DecodeError when the value does not fit the format.
void UnpackRow(const asset::Node& node, ITable& row, const RowFormat& format);

// The whole byte form over a class's row operations; `table` is the class's TableDict.
void PackTable(asset::Writer& writer, const RowOps& ops, const void* table);
// Throws asset::DecodeError when the bytes were not written for the class.
void UnpackTable(const asset::Node& node, const RowOps& ops, void* table);
// The byte form in its envelope (tag = the class name), and back into an empty table.
std::string EncodeTable(const RowOps& ops, const void* table);
Result<void> DecodeTable(std::string_view bytes, const RowOps& ops, void* table);

// Fills `table` from the byte asset of `member`; nothing when the asset is missing,
// an error (logged with the path) when it is refused.
Result<void> ReadTableBytes(std::string_view member, const RowOps& ops, void* table);
// The checked save of `table` as the byte file of `member`; false, logged, when
// nothing was written.
bool SaveTableBytes(const RowOps& ops, const void* table, std::string_view member);

}  // namespace farsail::tables

namespace farsail {

template <typename R>
struct AssetCodec<tables::TableDict<R>> {
    static_assert(R::kSerializable, "this row class has no byte form");

    static std::string_view Tag() { return R::Format().className; }
    static void Pack(asset::Writer& writer, const tables::TableDict<R>& table) {
        tables::PackTable(writer, R::Ops(), &table);
    }
    static void Unpack(const asset::Node& node, tables::TableDict<R>& table) {
        tables::UnpackTable(node, R::Ops(), &table);
    }
};

}  // namespace farsail

namespace farsail::tables {

// The table of `member` from its byte asset; an empty table when the asset is
// missing or refused (a refusal is logged with the path).
template <typename R>
TablePtr<R> ReadTableByte(std::string_view member) {
    static_assert(R::kSerializable, "this row class has no byte form");
    auto table = std::make_shared<TableDict<R>>();
    if (!ReadTableBytes(member, R::Ops(), table.get())) {
        return std::make_shared<TableDict<R>>();
    }
    return table;
}

// Writes `table` as the byte file of `member` (the checked save: nothing is
// written when it does not read back). False, logged, when nothing was written.
template <typename R>
bool SaveTableByte(const TableDict<R>& table, std::string_view member) {
    static_assert(R::kSerializable, "this row class has no byte form");
    return SaveTableBytes(R::Ops(), &table, member);
}

}  // namespace farsail::tables
