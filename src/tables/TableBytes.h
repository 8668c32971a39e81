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

#include "platform/engine/Log.h"
#include "tables/RowFormat.h"
#include "tables/TableDict.h"
#include "util/AssetCodec.h"
#include "util/NumberFormat.h"
#include "util/ReadAndSaveTool1.h"

namespace farsail::tables {

// "Res/tablebyte/": the asset folder of the byte tables.
std::string TableByteReadPath();
// The application data folder + "/Res/tablebyte/": where the export writes.
std::string TableByteSavePath();

void PackRow(asset::Writer& writer, const ITable& row, const RowFormat& format);
// Throws asset::DecodeError when the value does not fit the format.
void UnpackRow(const asset::Node& node, ITable& row, const RowFormat& format);

}  // namespace farsail::tables

namespace farsail {

template <typename R>
struct AssetCodec<tables::TableDict<R>> {
    static_assert(R::kSerializable, "this row class has no byte form");

    static std::string_view Tag() { return R::Format().className; }

    static void Pack(asset::Writer& writer, const tables::TableDict<R>& table) {
        const tables::RowFormat& format = R::Format();
        writer.Array(2);
        writer.Int(static_cast<int64_t>(format.columns.size()));
        writer.Map(table.size());
        for (const auto& [key, row] : table) {
            writer.Int(key);
            tables::PackRow(writer, *row, format);
        }
    }

    static void Unpack(const asset::Node& node, tables::TableDict<R>& table) {
        const tables::RowFormat& format = R::Format();
        node.ExpectFields(2);
        if (node.Field(0, "columns").Int64() != static_cast<int64_t>(format.columns.size())) {
            throw asset::DecodeError(node.Context() + ": written with another column list");
        }
        asset::Node rows = node.Field(1, "rows");
        size_t count = rows.MapSize();
        table.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            int32_t key = rows.Key(i).Int32();
            auto row = std::make_shared<R>();
            tables::UnpackRow(rows.Value(i), *row, format);
            if (!table.TryAdd(key, std::move(row))) {
                throw asset::DecodeError(rows.Context() + ": repeated key " + Format(key));
            }
        }
    }
};

}  // namespace farsail

namespace farsail::tables {

// The table of `member` from its byte asset; an empty table when the asset is
// missing or refused (a refusal is logged with the path).
template <typename R>
TablePtr<R> ReadTableByte(std::string_view member) {
    const std::string path = TableByteReadPath() + std::string(member);
    const DelegateCenter::NewT<TableDict<R>> empty = [] { return std::make_shared<TableDict<R>>(); };
    Result<std::shared_ptr<TableDict<R>>> read = ReadAndSaveToolSomeOne::Read<TableDict<R>>(path, empty);
    return read ? *read : empty();
}

// Writes `table` as the byte file of `member` (the checked save: nothing is
// written when it does not read back). False, logged, when nothing was written.
template <typename R>
bool SaveTableByte(const TableDict<R>& table, std::string_view member) {
    const std::string path = TableByteSavePath() + std::string(member) + ".bytes";
    Result<void> saved = ReadAndSaveToolSomeOne::Save(table, path);
    if (!saved) {
        engine::Log::Error("byte table not written: " + path + ": " + saved.error());
        return false;
    }
    return true;
}

}  // namespace farsail::tables
