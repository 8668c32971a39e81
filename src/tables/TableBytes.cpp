#include "tables/TableBytes.h"

#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"

namespace farsail::tables {

std::string TableByteReadPath() {
    return "Res/tablebyte/";
}

std::string TableByteSavePath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/Res/tablebyte/";
}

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

}  // namespace farsail::tables
