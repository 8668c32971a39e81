/*
 * Turns a whole table into enveloped bytes and back, driven by the column list in `ops.format`, so
 * the row classes share one set of untyped routines. Saving goes from SaveTableBytes through
 * EncodeTable and PackTable to PackRow; loading goes from ReadTableBytes through DecodeTable and
 * UnpackTable to UnpackRow. No column names are written, so both directions must walk the same
 * columns in the same order.
 */
#include "tables/TableBytes.h"

#include "boot/ConfigHost.h"
#include "platform/base/AssetSource.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "util/SerializeHelper1.h"

namespace farsail::tables {

std::string TableByteReadPath() {
    return "Res/tablebyte/";
}

std::string TableByteSavePath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/Res/tablebyte/";
}

// The kind decides which of the column's four member pointers is used; the Column factories leave
// the other three null, so kind and pointer must agree.
void PackRow(asset::Writer& writer, const ITable& row, const RowFormat& format) {
    writer.Array(format.columns.size());
    for (const Column& column : format.columns) {
        switch (column.kind) {
            case CellKind::Int:
                writer.Int(row.*column.i32);
                break;
            case CellKind::Long:
                writer.Int(row.*column.i64);
                break;
            case CellKind::Float:
                writer.Float(row.*column.f32);
                break;
            case CellKind::Text:
                writer.Str(row.*column.str);
                break;
        }
    }
}

void UnpackRow(const asset::Node& node, ITable& row, const RowFormat& format) {
    node.ExpectFields(format.columns.size());
    for (size_t i = 0; i < format.columns.size(); ++i) {
        const Column& column = format.columns[i];
        asset::Node value = node.Field(i, column.name);
        switch (column.kind) {
            case CellKind::Int:
                row.*column.i32 = value.Int32();
                break;
            case CellKind::Long:
                row.*column.i64 = value.Int64();
                break;
            case CellKind::Float:
                row.*column.f32 = value.Float();
                break;
            case CellKind::Text:
                row.*column.str = value.Str();
                break;
        }
    }
}

// Two rows of three columns become [3, {key: [a, b, c], key: [a, b, c]}]. The key is stored beside
// the row because it need not be an int field: under TextCell0, `id` is text.
void PackTable(asset::Writer& writer, const RowOps& ops, const void* table) {
    const size_t count = ops.size(table);
    writer.Array(2);
    writer.Int(static_cast<int64_t>(ops.format.columns.size()));
    writer.Map(count);
    for (size_t i = 0; i < count; ++i) {
        auto [key, row] = ops.row(table, i);
        writer.Int(key);
        PackRow(writer, *row, ops.format);
    }
}

void UnpackTable(const asset::Node& node, const RowOps& ops, void* table) {
    node.ExpectFields(2);
    // Checked before the rows, so a differing column count is refused even when the map is empty
    // and UnpackRow never runs.
    if (node.Field(0, "columns").Int64() != static_cast<int64_t>(ops.format.columns.size())) {
        throw asset::DecodeError(node.Context() + ": written with another column list");
    }
    asset::Node rows = node.Field(1, "rows");
    size_t count = rows.MapSize();
    ops.reserve(table, count);
    for (size_t i = 0; i < count; ++i) {
        int32_t key = rows.Key(i).Int32();
        std::shared_ptr<ITable> row = ops.make();
        UnpackRow(rows.Value(i), *row, ops.format);
        // Without this refusal a repeated key would leave the table with fewer rows than the map
        // announced.
        if (!ops.insert(table, key, std::move(row))) {
            throw asset::DecodeError(rows.Context() + ": repeated key " + Format(key));
        }
    }
}

std::string EncodeTable(const RowOps& ops, const void* table) {
    return asset::Encode(ops.format.className, [&](asset::Writer& w) { PackTable(w, ops, table); });
}

// `table` should come in empty, since a failure clears it completely, not just the rows added
// here.
Result<void> DecodeTable(std::string_view bytes, const RowOps& ops, void* table) {
    Result<void> decoded =
        asset::Decode(bytes, ops.format.className, [&](const asset::Node& n) { UnpackTable(n, ops, table); });
    if (!decoded) {
        // Refused as a whole: the rows read before the fault go too.
        ops.clear(table);
    }
    return decoded;
}

Result<void> ReadTableBytes(std::string_view member, const RowOps& ops, void* table) {
    const std::string path = TableByteReadPath() + std::string(member);
    std::optional<std::string> bytes = PlatformService<AssetSource>::Get().LoadAsset(path, ".bytes");
    // A missing asset counts as success and is not logged; the table stays as the caller passed
    // it.
    if (!bytes) {
        return Ok();
    }
    if (Result<void> decoded = DecodeTable(*bytes, ops, table); !decoded) {
        engine::Log::Error("资源解析失败:" + path + ": " + decoded.error());
        return Error{path + ": " + decoded.error()};
    }
    return Ok();
}

bool SaveTableBytes(const RowOps& ops, const void* table, std::string_view member) {
    const std::string path = TableByteSavePath() + std::string(member) + ".bytes";
    Result<void> saved = SerializeHelper1::SaveChecked(
        path, [&] { return EncodeTable(ops, table); },
        [&](std::string_view bytes) -> Result<std::string> {
            // Decoding into a fresh table leaves the caller's rows untouched. Encoding that copy
            // again can give the same bytes because order survives the trip: keys 7, 3 are packed,
            // inserted and packed again as 7, 3.
            std::shared_ptr<void> back = ops.makeTable();
            if (Result<void> decoded = DecodeTable(bytes, ops, back.get()); !decoded) {
                return Error{decoded.error()};
            }
            return EncodeTable(ops, back.get());
        });
    if (!saved) {
        engine::Log::Error("byte table not written: " + path + ": " + saved.error());
        return false;
    }
    return true;
}

}  // namespace farsail::tables
