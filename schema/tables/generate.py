#!/usr/bin/env python3
"""Writes the configuration-table code from the table schema.

Inputs (this folder):
  rows.txt    one line per column: class, cell, field, kind (int long float text), "tr" when translated
  tables.txt  the tables loaded whole: value, asset name, row class it is read with
  enums.txt   the tableMenu enumerations: "enum <name>" then "<member> <value>" lines
  rules.txt   the few class rules that differ from the common form

Outputs (under <--out>/tables/rows, --out normally <build>/generated):
  Rows.gen.h, RowsFwd.gen.h, Rows<N>.gen.cpp   the Table::<name> row classes
  RowsRead.gen.h                                the reader's instantiations, one per class
  TableName.gen.h/.gen.cpp                      TableName and the table registry
  TableCache.gen.h, TableCache<N>.gen.cpp       the TableCache singleton and its properties
  TableMenu.gen.h/.gen.cpp                      the tableMenu enumerations and their names
  RowChecks.gen.h                               one fixture row per class and its field checks (tests)
  RowList.gen.h                                 ForEachRowClass: a visitor over every row class
  RowTypes.gen.h/.gen.cpp                       the row classes by name with their columns and type words
  TableCacheAccess.gen.h                        the cache's table members and whole-table operations, one part per cache chunk
  Punctuation.gen.h/.gen.cpp                    the UTF-16 code units of the punctuation categories

The schema is validated first (counts, cell order, names); any fault stops the
run with a message and writes nothing. Same input, byte-identical output.
"""

import argparse
import unicodedata
import os
import re
import sys
from collections import OrderedDict

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner, write_if_changed  # noqa: E402

EXPECTED = {
    "row classes": 351,
    "columns": 2443,
    "translated columns": 239,
    "tables": 320,
    "enumerations": 147,
    "enumeration members": 3007,
    "row classes with an EnumKey column": 133,
    "row classes read by the cache": 312,
    "enumerations named after a table with an EnumKey column": 131,
    "enumerations without members": 12,
    "enumerations of tables the cache does not load": 24,
}
KINDS = ("int", "long", "float", "text")
CPP_TYPE = {"int": "int32_t", "long": "int64_t", "float": "float", "text": "std::string"}
COLUMN_FACTORY = {"int": "Int", "long": "Long", "float": "Float", "text": "Text"}
ROW_CHUNKS = 6
CACHE_CHUNKS = 4
MAX_READ_CELLS = 64  # kMaxReadCells of tables/RowFormat.h
BANNER = banner("schema/tables/generate.py", "schema/tables/*.txt")
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class SchemaError(Exception):
    pass


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            yield number, line.split()


class RowClass:
    def __init__(self, name):
        self.name = name
        self.columns = []  # (cell, field, kind, translated)
        self.key_rule = "IntCell0"
        self.prefix_field = None
        self.serializable = True

    @property
    def cell_count(self):
        return self.columns[-1][0] + 1

    def column_at(self, cell):
        for c in self.columns:
            if c[0] == cell:
                return c
        return None


def load_schema(folder):
    classes = OrderedDict()
    for number, parts in data_lines(os.path.join(folder, "rows.txt")):
        where = f"rows.txt:{number}"
        if len(parts) not in (4, 5) or (len(parts) == 5 and parts[4] != "tr"):
            raise SchemaError(f"{where}: expected 'class cell field kind [tr]'")
        name, cell, field, kind = parts[:4]
        if not IDENT.match(name) or not IDENT.match(field):
            raise SchemaError(f"{where}: bad name")
        if not cell.isdigit():
            raise SchemaError(f"{where}: bad cell index {cell}")
        if kind not in KINDS:
            raise SchemaError(f"{where}: unknown kind {kind}")
        translated = len(parts) == 5
        if translated and kind != "text":
            raise SchemaError(f"{where}: only text columns are translated")
        rc = classes.setdefault(name, RowClass(name))
        cell = int(cell)
        if rc.columns and cell <= rc.columns[-1][0]:
            raise SchemaError(f"{where}: cells of {name} must rise")
        if any(c[1] == field for c in rc.columns):
            raise SchemaError(f"{where}: field {field} repeated in {name}")
        rc.columns.append((cell, field, kind, translated))

    for number, parts in data_lines(os.path.join(folder, "rules.txt")):
        where = f"rules.txt:{number}"
        if parts[0] not in classes:
            raise SchemaError(f"{where}: unknown class {parts[0]}")
        rc = classes[parts[0]]
        if parts[1:] == ["key", "story"]:
            rc.key_rule = "StoryKey"
        elif len(parts) == 3 and parts[1] == "prefix-cell":
            col = next((c for c in rc.columns if c[1] == parts[2]), None)
            if col is None or col[2] != "text":
                raise SchemaError(f"{where}: {parts[2]} is no text field of {rc.name}")
            rc.prefix_field = parts[2]
        elif parts[1:] == ["not-serializable"]:
            rc.serializable = False
        else:
            raise SchemaError(f"{where}: unknown rule")

    tables = []
    for number, parts in data_lines(os.path.join(folder, "tables.txt")):
        where = f"tables.txt:{number}"
        if len(parts) != 3 or not parts[0].isdigit():
            raise SchemaError(f"{where}: expected 'value asset rowclass'")
        value, asset, row_class = int(parts[0]), parts[1], parts[2]
        if value != len(tables):
            raise SchemaError(f"{where}: values must run 0, 1, 2, ... (got {value})")
        if row_class not in classes:
            raise SchemaError(f"{where}: unknown row class {row_class}")
        if not IDENT.match(asset) or any(t[0] == asset for t in tables):
            raise SchemaError(f"{where}: bad or repeated asset name {asset}")
        tables.append((asset, row_class))

    enums = OrderedDict()
    current = None
    for number, parts in data_lines(os.path.join(folder, "enums.txt")):
        where = f"enums.txt:{number}"
        if parts[0] == "enum":
            if len(parts) != 2 or parts[1] in enums:
                raise SchemaError(f"{where}: bad or repeated enumeration")
            current = enums.setdefault(parts[1], [])
            continue
        if current is None or len(parts) != 2 or not re.match(r"^-?\d+$", parts[1]):
            raise SchemaError(f"{where}: expected '<member> <value>' inside an enumeration")
        member, value = parts[0], int(parts[1])
        if not re.match(r"^\w+$", member) or member[0].isdigit():
            raise SchemaError(f"{where}: bad member name {member}")
        if not -2**31 <= value < 2**31:
            raise SchemaError(f"{where}: value out of range")
        if any(m == member for m, _ in current) or any(v == value for _, v in current):
            raise SchemaError(f"{where}: repeated member name or value")
        current.append((member, value))
    return classes, tables, enums


def validate(classes, tables, enums):
    for rc in classes.values():
        first = rc.columns[0]
        if first[0] != 0 or first[1] != "id" or first[2] not in ("int", "text"):
            raise SchemaError(f"{rc.name}: cell 0 must be the field id (int or text)")
        if first[2] == "text" and rc.key_rule == "IntCell0":
            rc.key_rule = "TextCell0"
        if any(c[3] for c in rc.columns) and first[2] != "int":
            raise SchemaError(f"{rc.name}: translated columns need an int id")
        if rc.cell_count > MAX_READ_CELLS:
            raise SchemaError(f"{rc.name}: reads more than {MAX_READ_CELLS} cells")
        for c in rc.columns:
            if c[3] and any(o[1] == "_" + c[1] for o in rc.columns):
                raise SchemaError(f"{rc.name}: field _{c[1]} would repeat")
    with_enum_key = [rc for rc in classes.values() if any(c[1] == "EnumKey" for c in rc.columns)]
    for rc in with_enum_key:
        col = next(c for c in rc.columns if c[1] == "EnumKey")
        if col[0] != 2 or col[2] != "text":
            raise SchemaError(f"{rc.name}: EnumKey must be text cell 2")
    counts = {
        "row classes": len(classes),
        "columns": sum(len(rc.columns) for rc in classes.values()),
        "translated columns": sum(1 for rc in classes.values() for c in rc.columns if c[3]),
        "tables": len(tables),
        "enumerations": len(enums),
        "enumeration members": sum(len(m) for m in enums.values()),
        "row classes with an EnumKey column": len(with_enum_key),
        "row classes read by the cache": len({row for _asset, row in tables}),
        "enumerations named after a table with an EnumKey column":
            sum(1 for rc in with_enum_key if rc.name in enums),
        "enumerations without members": sum(1 for m in enums.values() if not m),
        "enumerations of tables the cache does not load":
            sum(1 for name in enums if name not in {asset for asset, _row in tables}),
    }
    for what, want in EXPECTED.items():
        if counts[what] != want:
            raise SchemaError(f"{counts[what]} {what}, expected {want}")
    return counts


def tolerant_cells(classes, asset, row_class):
    """Number cells of the read class that the table's own format holds as text."""
    own = classes.get(asset)
    if own is None or row_class == asset:
        return []
    cells = []
    for cell, _field, kind, _tr in classes[row_class].columns:
        mine = own.column_at(cell)
        if kind != "text" and mine is not None and mine[2] == "text":
            cells.append(cell)
    return cells


def cpp_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 0x20:
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def chunks(items, count):
    """Exactly `count` consecutive parts of nearly equal size."""
    return [items[len(items) * i // count:len(items) * (i + 1) // count] for i in range(count)]


# ---------------------------------------------------------------- row classes

def gen_rows_fwd(classes):
    out = [BANNER, "#pragma once\n\nnamespace Table {\n"]
    for rc in classes.values():
        out.append(f"struct {rc.name};\n")
    out.append("}  // namespace Table\n")
    return "".join(out)


def gen_rows_header(classes):
    out = [BANNER, "#pragma once\n// Table::<name>: one row class per table format, one public field per column in\n"
           "// cell order. A translated column is stored in _<column> and read through\n"
           "// <column>(), which translates it; <column>(text) stores text unchanged.\n"
           "#include <cstdint>\n#include <string>\n#include <string_view>\n\n"
           "#include \"tables/ITable.h\"\n#include \"tables/rows/RowsFwd.gen.h\"\n\n"
           "namespace farsail::tables {\nstruct RowFormat;\nstruct RowOps;\n}  // namespace farsail::tables\n\n"
           "namespace Table {\n"]
    for rc in classes.values():
        out.append(f"\nstruct {rc.name} final : public ITable {{\n")
        for cell, field, kind, tr in rc.columns:
            name = "_" + field if tr else field
            init = "" if kind == "text" else " = 0"
            out.append(f"    {CPP_TYPE[kind]} {name}{init};\n")
        for cell, field, kind, tr in rc.columns:
            if tr:
                out.append(f"    std::string {field}() const;\n    void {field}(std::string value);\n")
        out.append(f"    static constexpr bool kSerializable = {'true' if rc.serializable else 'false'};\n")
        out.append("    int32_t Init(std::string_view row) override;\n")
        out.append("    static const farsail::tables::RowFormat& Format();\n"
                   "    static const farsail::tables::RowOps& Ops();\n};\n")
    out.append("\n}  // namespace Table\n")
    return "".join(out)


def gen_rows_source(part):
    out = [BANNER, "#include <utility>\n\n#include \"tables/TranslatedCell.h\"\n#include \"tables/RowFormat.h\"\n"
           "#include \"tables/TableBytes.h\"\n#include \"tables/TableReader.h\"\n#include \"tables/rows/Rows.gen.h\"\n\nnamespace Table {\n"
           "using farsail::tables::Column;\nusing farsail::tables::KeyRule;\nusing farsail::tables::RowFormat;\n"]
    for rc in part:
        n = rc.name
        out.append(f"\n// {n}\nconst RowFormat& {n}::Format() {{\n")
        out.append("    static constexpr Column kColumns[] = {\n")
        for cell, field, kind, tr in rc.columns:
            member = "_" + field if tr else field
            out.append(f"        Column::{COLUMN_FACTORY[kind]}({cell}, \"{field}\", &{n}::{member}),\n")
        out.append("    };\n")
        out.append(f"    static constexpr RowFormat kFormat{{\"{n}\", kColumns, {rc.cell_count}, "
                   f"KeyRule::{rc.key_rule}}};\n    return kFormat;\n}}\n")
        out.append(f"int32_t {n}::Init(std::string_view row) {{ return farsail::tables::InitRow(*this, row, Format()); }}\n")
        out.append(f"const farsail::tables::RowOps& {n}::Ops() {{ return farsail::tables::RowOpsOf<{n}>(); }}\n")
        for cell, field, kind, tr in rc.columns:
            if not tr:
                continue
            prefix = rc.prefix_field if rc.prefix_field else f"\"{n}\""
            out.append(f"std::string {n}::{field}() const {{ return farsail::tables::TranslateCell(_{field}, "
                       f"{prefix}, id, \"{field}\"); }}\n")
            out.append(f"void {n}::{field}(std::string value) {{ _{field} = std::move(value); }}\n")
    out.append("\n}  // namespace Table\n\nnamespace farsail::tables {\n")
    for rc in part:
        out.append(f"template TablePtr<Table::{rc.name}> ReadTableText<Table::{rc.name}>(std::string_view, const ReadOptions&);\n")
        if rc.serializable:
            out.append(f"template TablePtr<Table::{rc.name}> ReadTableByte<Table::{rc.name}>(std::string_view);\n"
                       f"template bool SaveTableByte<Table::{rc.name}>(const TableDict<Table::{rc.name}>&, std::string_view);\n")
    out.append("}  // namespace farsail::tables\n")
    return "".join(out)


def gen_rows_read(classes):
    out = [BANNER, "#pragma once\n// The table reader and the byte form are instantiated once per row class, next\n// to the class.\n"
           "#include \"tables/TableBytes.h\"\n#include \"tables/TableReader.h\"\n#include \"tables/rows/RowsFwd.gen.h\"\n\nnamespace farsail::tables {\n"]
    for rc in classes.values():
        out.append(f"extern template TablePtr<Table::{rc.name}> ReadTableText<Table::{rc.name}>(std::string_view, const ReadOptions&);\n")
        if rc.serializable:
            out.append(f"extern template TablePtr<Table::{rc.name}> ReadTableByte<Table::{rc.name}>(std::string_view);\n"
                       f"extern template bool SaveTableByte<Table::{rc.name}>(const TableDict<Table::{rc.name}>&, std::string_view);\n")
    out.append("}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- TableName

def gen_table_name_header(tables):
    out = [BANNER, "#pragma once\n// TableName: the tables loaded whole, valued by position; a member's name is the\n"
           "// table's asset name (exact case) and names its TableCache property.\n"
           "#include <cstdint>\n#include <optional>\n#include <span>\n#include <string_view>\n\n"
           "enum class TableName : int32_t {\n"]
    for i, (asset, _row) in enumerate(tables):
        out.append(f"    {asset} = {i},\n")
    out.append("};\n\nnamespace farsail::tables {\n\n")
    out.append(f"inline constexpr int32_t kTableNameCount = {len(tables)};\n\n")
    out.append("struct TableInfo {\n    TableName name;\n    std::string_view asset;     // also the member's name\n"
               "    std::string_view rowClass;  // the Table:: class its rows are read with\n"
               "    std::span<const int16_t> tolerantCells;  // number cells its own format holds as text\n};\n\n")
    out.append("// Every table in value order.\nstd::span<const TableInfo> AllTables();\n"
               "// Precondition: `name` is a member.\nconst TableInfo& GetTableInfo(TableName name);\n"
               "// The member's name; \"\" for a value that is no member.\nstd::string_view AssetName(TableName name);\n"
               "// The member of an asset name (exact case).\nstd::optional<TableName> TableNameFromAsset(std::string_view asset);\n\n"
               "}  // namespace farsail::tables\n")
    return "".join(out)


def gen_table_name_source(classes, tables):
    out = [BANNER, "#include \"tables/rows/TableName.gen.h\"\n\n#include <cassert>\n\nnamespace farsail::tables {\nnamespace {\n\n"]
    for asset, row in tables:
        cells = tolerant_cells(classes, asset, row)
        if cells:
            out.append(f"constexpr int16_t kTolerant_{asset}[] = {{{', '.join(str(c) for c in cells)}}};\n")
    out.append("\nconstexpr TableInfo kTables[] = {\n")
    for asset, row in tables:
        cells = tolerant_cells(classes, asset, row)
        tol = f"kTolerant_{asset}" if cells else "{}"
        out.append(f"    {{TableName::{asset}, \"{asset}\", \"{row}\", {tol}}},\n")
    out.append("};\n\n}  // namespace\n\n")
    out.append("std::span<const TableInfo> AllTables() { return kTables; }\n\n"
               "const TableInfo& GetTableInfo(TableName name) {\n    auto index = static_cast<int32_t>(name);\n"
               "    assert(index >= 0 && index < kTableNameCount && \"not a TableName member\");\n    return kTables[index];\n}\n\n"
               "std::string_view AssetName(TableName name) {\n    auto index = static_cast<int32_t>(name);\n"
               "    return index >= 0 && index < kTableNameCount ? kTables[index].asset : std::string_view();\n}\n\n"
               "std::optional<TableName> TableNameFromAsset(std::string_view asset) {\n"
               "    for (const TableInfo& info : kTables) {\n        if (info.asset == asset) {\n            return info.name;\n"
               "        }\n    }\n    return std::nullopt;\n}\n\n}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- TableCache

PRIVATE_PROPERTIES = ("battle_array", "explore_pirate")


def gen_cache_header(tables):
    out = [BANNER, "#pragma once\n// TableCache: one table per TableName member, read at the first use of its\n"
           "// property <member>Table() and read again while it holds no rows; the\n"
           "// property hands out the cache's own table. Dropped at re-login (clear()).\n"
           "#include <cstdint>\n#include <functional>\n#include <memory>\n#include <vector>\n\n"
           "#include \"boot/Single2.h\"\n#include \"tables/TableDict.h\"\n"
           "#include \"tables/rows/RowsFwd.gen.h\"\n\nnamespace farsail::tables {\nstruct TableCacheAccess;\n}\n"
           "enum class TableName : int32_t;\n\n"
           "class TableCache : public Single2<TableCache> {\npublic:\n"
           "    // Out of line, like the tables themselves (TableCacheAccess.gen.h): every user\n"
           "    // of a property reads this class, and none needs its members.\n"
           "    TableCache();\n    ~TableCache();\n\n"
           "    // Reads every table now, in TableName order, replacing what the cache held.\n"
           "    void ReadAllTab();\n"
           "    // Writes every table of the process-wide cache in the byte form (one file per\n"
           "    // member under TableMgr::TableByteSavePath()), reading a table first when it is\n"
           "    // empty. Returns the number of files written.\n"
           "    int WriteAllTabToBytes();\n"
           "    // The same for the tables `take` accepts: each table is read as above, then `take`\n"
           "    // is asked with its member and the table is written only when it accepts it.\n"
           "    // Returns the members written, in TableName order.\n"
           "    std::vector<TableName> WriteTabsToBytes(const std::function<bool(TableName)>& take);\n\n"]
    for asset, row in tables:
        if asset not in PRIVATE_PROPERTIES:
            out.append(f"    farsail::tables::TablePtr<Table::{row}> {asset}Table();\n")
    out.append("\nprivate:\n    // Whole-table operations of the cache reach the private members.\n"
               "    friend struct farsail::tables::TableCacheAccess;\n\n")
    for asset, row in tables:
        if asset in PRIVATE_PROPERTIES:
            out.append(f"    farsail::tables::TablePtr<Table::{row}> {asset}Table();\n")
    out.append("\n    // One table per member (TableCacheAccess.gen.h); never null.\n"
               "    struct Tables;\n    std::unique_ptr<Tables> m_tables;\n};\n")
    return "".join(out)


def gen_cache_source(part, index, classes):
    out = [BANNER, "#include \"tables/TableCacheSupport.h\"\n"
           "#include \"tables/rows/TableCache.gen.h\"\n#include \"tables/rows/TableCacheAccess.gen.h\"\n\n"
           "using farsail::tables::CachedTable;\nusing farsail::tables::TablePtr;\n\n"]
    for asset, row in part:
        out.append(f"TablePtr<Table::{row}> TableCache::{asset}Table() {{ return CachedTable(m_tables->_{asset}Table, "
                   f"TableName::{asset}); }}\n")
    out.append(f"\nnamespace farsail::tables {{\n\nvoid TableCacheAccess::ReadAll{index}(TableCache& cache) {{\n")
    for asset, row in part:
        out.append(f"    cache.m_tables->_{asset}Table = ReadTable<Table::{row}>(TableName::{asset});\n")
    out.append(f"}}\n\nvoid TableCacheAccess::WriteAll{index}(TableCache& cache, const std::function<bool(TableName)>& take,\n"
               "                                 std::vector<TableName>& written) {\n")
    for asset, row in part:
        if classes[row].serializable:
            out.append(f"    SaveTakenTableByte(cache.{asset}Table(), TableName::{asset}, take, written);\n")
        else:
            out.append(f"    // {asset}: its row class has no byte form.\n")
    out.append("}\n")
    if index == 0:
        out.append("\n}  // namespace farsail::tables\n\nTableCache::TableCache() : m_tables(std::make_unique<Tables>()) {}\n"
                   "TableCache::~TableCache() = default;\n\nvoid TableCache::ReadAllTab() {\n")
        for i in range(CACHE_CHUNKS):
            out.append(f"    farsail::tables::TableCacheAccess::ReadAll{i}(*this);\n")
        out.append("}\n\nint TableCache::WriteAllTabToBytes() {\n"
                   "    return static_cast<int>(WriteTabsToBytes([](TableName) { return true; }).size());\n}\n\n"
                   "std::vector<TableName> TableCache::WriteTabsToBytes(const std::function<bool(TableName)>& take) {\n"
                   "    TableCache& cache = TableCache::Instance();\n    std::vector<TableName> written;\n")
        for i in range(CACHE_CHUNKS):
            out.append(f"    farsail::tables::TableCacheAccess::WriteAll{i}(cache, take, written);\n")
        out.append("    return written;\n}\n")
    else:
        out.append("\n}  // namespace farsail::tables\n")
    return "".join(out)


def gen_cache_access(tables):
    out = [BANNER, "#pragma once\n// The members of TableCache, one table each, and its whole-table operations, one\n"
           "// part per generated cache source. Read by those sources only.\n"
           "#include <memory>\n\n#include \"tables/TableDict.h\"\n#include \"tables/rows/RowsFwd.gen.h\"\n"
           "#include \"tables/rows/TableCache.gen.h\"\n\n"
           "struct TableCache::Tables {\n"]
    for asset, row in tables:
        out.append(f"    farsail::tables::TablePtr<Table::{row}> _{asset}Table;\n")
    out.append("};\n\nnamespace farsail::tables {\n\nstruct TableCacheAccess {\n")
    for i in range(CACHE_CHUNKS):
        out.append(f"    static void ReadAll{i}(TableCache& cache);\n"
                   f"    static void WriteAll{i}(TableCache& cache, const std::function<bool(TableName)>& take,\n"
                   "                           std::vector<TableName>& written);\n")
    out.append("};\n\n}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- row list

def gen_row_list(classes):
    out = [BANNER, "#pragma once\n// Every row class, for code that works on all of them (byte checks, fixtures).\n"
           "#include \"tables/rows/Rows.gen.h\"\n\nnamespace farsail::tables {\n\n"
           "inline constexpr int kRowClassCount = %d;\n\n" % len(classes),
           "// Calls fn.template operator()<Table::X>() for every row class in schema order.\n"
           "template <typename Fn>\nvoid ForEachRowClass(Fn&& fn) {\n"]
    for rc in classes.values():
        out.append(f"    fn.template operator()<Table::{rc.name}>();\n")
    out.append("}\n\n}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- row types

# The type word of a column, as the developer tools' type menu names it.
TYPE_WORD = {"int": "int", "long": "long", "float": "float", "text": "string"}


def gen_row_types_header():
    return (BANNER + "#pragma once\n// The row classes by name, with their columns in cell order: the run-time class\n"
            "// look-up of the developer tools (tools/TypeMgr.h). A column is named by its public\n"
            "// field: a translated column by its storage member _<column>.\n"
            "#include <span>\n#include <string_view>\n\nnamespace farsail::tables {\n\n"
            "struct RowColumnInfo {\n    std::string_view name;\n"
            "    std::string_view type;  // int, long, float or string\n};\n\n"
            "struct RowTypeInfo {\n    std::string_view fullName;  // \"Table.\" + name\n"
            "    std::string_view name;\n    std::span<const RowColumnInfo> columns;\n};\n\n"
            "// Every row class in schema order.\nstd::span<const RowTypeInfo> AllRowTypes();\n\n"
            "}  // namespace farsail::tables\n")


def gen_row_types_source(classes):
    out = [BANNER, "#include \"tables/rows/RowTypes.gen.h\"\n\nnamespace farsail::tables {\nnamespace {\n\n"]
    for rc in classes.values():
        cols = ", ".join(f"{{\"{'_' + field if tr else field}\", \"{TYPE_WORD[kind]}\"}}"
                         for _cell, field, kind, tr in rc.columns)
        out.append(f"constexpr RowColumnInfo kColumns_{rc.name}[] = {{{cols}}};\n")
    out.append("\nconstexpr RowTypeInfo kRowTypes[] = {\n")
    for rc in classes.values():
        out.append(f"    {{\"Table.{rc.name}\", \"{rc.name}\", kColumns_{rc.name}}},\n")
    out.append("};\n\n}  // namespace\n\nstd::span<const RowTypeInfo> AllRowTypes() { return kRowTypes; }\n\n"
               "}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- punctuation

PUNCTUATION = ("Pc", "Pd", "Ps", "Pe", "Pi", "Pf", "Po")


def punctuation_ranges():
    ranges = []
    for unit in range(0x10000):
        if unicodedata.category(chr(unit)) in PUNCTUATION:
            if ranges and ranges[-1][1] == unit - 1:
                ranges[-1][1] = unit
            else:
                ranges.append([unit, unit])
    return ranges


def gen_punctuation_header():
    return (BANNER + "#pragma once\n// UTF-16 code units of the Unicode punctuation categories (connector, dash,\n"
            "// open, close, initial and final quote, other). Surrogate halves are none.\n"
            "namespace farsail::tables {\n\nbool IsPunctuationUnit(char16_t unit);\n\n}  // namespace farsail::tables\n")


def gen_punctuation_source():
    ranges = punctuation_ranges()
    out = [BANNER, f"// Unicode character database {unicodedata.unidata_version}.\n"
           "#include \"tables/rows/Punctuation.gen.h\"\n\n#include <algorithm>\n#include <iterator>\n\n"
           "namespace farsail::tables {\nnamespace {\n\nstruct Range {\n    char16_t first;\n    char16_t last;\n};\n\n"
           "constexpr Range kRanges[] = {\n"]
    for first, last in ranges:
        out.append(f"    {{0x{first:04X}, 0x{last:04X}}},\n")
    out.append("};\n\n}  // namespace\n\nbool IsPunctuationUnit(char16_t unit) {\n"
               "    const Range* it = std::upper_bound(std::begin(kRanges), std::end(kRanges), unit,\n"
               "                                       [](char16_t u, const Range& r) { return u < r.first; });\n"
               "    return it != std::begin(kRanges) && unit <= std::prev(it)->last;\n}\n\n"
               "}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- tableMenu

def gen_menu_header(enums):
    out = [BANNER, "#pragma once\n// tableMenu: code names of single table rows, each member valued by its row's key.\n"
           "#include <cstdint>\n#include <optional>\n#include <span>\n#include <string_view>\n\n"
           "namespace tableMenu {\n"]
    for name, members in enums.items():
        out.append(f"\nenum class {name} : int32_t {{\n")
        for member, value in members:
            out.append(f"    {member} = {value},\n")
        out.append("};\n")
    out.append("\n}  // namespace tableMenu\n\nnamespace farsail::tables {\n\n"
               "struct MenuMember {\n    int32_t value;\n    std::string_view name;\n};\n\n"
               "// Members of a tableMenu enumeration in declared order, and its own name.\n"
               "template <typename E>\nstruct MenuTraits;\n\n")
    for name in enums:
        out.append(f"template <>\nstruct MenuTraits<tableMenu::{name}> {{\n"
                   f"    static constexpr std::string_view kName = \"{name}\";\n"
                   "    static std::span<const MenuMember> Members();\n};\n")
    out.append("\nstd::string_view MenuMemberName(std::span<const MenuMember> members, int32_t value);\n"
               "std::optional<int32_t> MenuMemberValue(std::span<const MenuMember> members, std::string_view name);\n\n"
               "// The member name of a value; \"\" when no member has that value.\n"
               "template <typename E>\nstd::string_view MenuName(E value) {\n"
               "    return MenuMemberName(MenuTraits<E>::Members(), static_cast<int32_t>(value));\n}\n\n"
               "// The member of a name (exact spelling).\ntemplate <typename E>\n"
               "std::optional<E> MenuFromName(std::string_view name) {\n"
               "    std::optional<int32_t> value = MenuMemberValue(MenuTraits<E>::Members(), name);\n"
               "    return value ? std::optional<E>(static_cast<E>(*value)) : std::nullopt;\n}\n\n"
               "// Visits every enumeration: fn(std::string_view name, std::span<const MenuMember> members).\n"
               "template <typename Fn>\nvoid ForEachMenu(Fn&& fn) {\n")
    for name in enums:
        out.append(f"    fn(MenuTraits<tableMenu::{name}>::kName, MenuTraits<tableMenu::{name}>::Members());\n")
    out.append("}\n\n")
    out.append(f"inline constexpr int kMenuCount = {len(enums)};\n\n}}  // namespace farsail::tables\n")
    return "".join(out)


def gen_menu_source(enums):
    out = [BANNER, "#include \"tables/rows/TableMenu.gen.h\"\n\nnamespace farsail::tables {\nnamespace {\n\n"]
    for name, members in enums.items():
        if not members:
            continue
        out.append(f"constexpr MenuMember k_{name}[] = {{\n")
        for member, value in members:
            out.append(f"    {{{value}, {cpp_string(member)}}},\n")
        out.append("};\n")
    out.append("\n}  // namespace\n\n")
    for name, members in enums.items():
        body = f"k_{name}" if members else "{}"
        out.append(f"std::span<const MenuMember> MenuTraits<tableMenu::{name}>::Members() {{ return {body}; }}\n")
    out.append("\nstd::string_view MenuMemberName(std::span<const MenuMember> members, int32_t value) {\n"
               "    for (const MenuMember& m : members) {\n        if (m.value == value) {\n            return m.name;\n"
               "        }\n    }\n    return std::string_view();\n}\n\n"
               "std::optional<int32_t> MenuMemberValue(std::span<const MenuMember> members, std::string_view name) {\n"
               "    for (const MenuMember& m : members) {\n        if (m.name == name) {\n            return m.value;\n"
               "        }\n    }\n    return std::nullopt;\n}\n\n}  // namespace farsail::tables\n")
    return "".join(out)


# ---------------------------------------------------------------- fixture checks

def fixture_cell(rc, cell, kind):
    """Text of one fixture cell and the C++ expression of the value it must give."""
    if cell == 0:
        if rc.key_rule == "StoryKey":
            return "talk_7_b", '"talk_7_b"'
        if kind == "text":
            return "007", '"007"'
        return "7", "7"
    if kind == "int":
        return str(100 + cell), str(100 + cell)
    if kind == "long":
        return str(5000000000 + cell), f"int64_t{{{5000000000 + cell}}}"
    if kind == "float":
        return f"{cell}.5", f"{cell}.5f"
    return f"表{cell}c{cell}", cpp_string(f"表{cell}c{cell}")


def gen_checks(classes, tables):
    out = [BANNER, "#pragma once\n// One fixture row per row class, made from the schema, and a check that every\n"
           "// column lands in its field. Cells the class skips hold text that is no number.\n"
           "#include <cstdint>\n#include <string>\n#include <string_view>\n#include <vector>\n\n"
           "#include \"tables/rows/Rows.gen.h\"\n\nnamespace farsail::tables::checks {\n\n"
           "using farsail::tables::RowOps;\n\n"
           "struct TranslatedProbe {\n    std::string value;     // what the property returned\n"
           "    std::string expectId;  // the translation id it must have asked for\n};\n\n"
           "struct RowCheck {\n    const char* className;\n    const char* rowText;\n"
           "    // Reads rowText through Init and returns the mismatches; fills the translated probes.\n"
           "    std::vector<std::string> (*run)(std::string_view rowText, std::vector<TranslatedProbe>& probes);\n"
           "    // The class's row operations, and whether it has a byte form.\n"
           "    const RowOps& (*ops)();\n    bool serializable;\n};\n\n"
           "// Out of line, so the thousands of checks below stay small.\n"
           "[[gnu::noinline]] inline void Expect(std::vector<std::string>& errors, bool ok, const char* what) {\n"
           "    if (!ok) {\n        errors.emplace_back(what);\n    }\n}\n\n"
           "#define FARSAIL_CHECK_FIELD(expr, want) Expect(errors, (expr) == (want), #expr)\n\n"]
    for rc in classes.values():
        n = rc.name
        out.append(f"inline std::vector<std::string> Check_{n}(std::string_view rowText, std::vector<TranslatedProbe>& probes) {{\n"
                   f"    std::vector<std::string> errors;\n    Table::{n} row;\n    int32_t key = row.Init(rowText);\n"
                   "    FARSAIL_CHECK_FIELD(key, 7);\n")
        prefix_value = None
        for cell, field, kind, tr in rc.columns:
            text, expr = fixture_cell(rc, cell, kind)
            member = "_" + field if tr else field
            out.append(f"    FARSAIL_CHECK_FIELD(row.{member}, {expr});\n")
            if field == rc.prefix_field:
                prefix_value = f"表{cell}c{cell}"
        for cell, field, kind, tr in rc.columns:
            if tr:
                prefix = prefix_value if rc.prefix_field else n
                out.append(f"    probes.push_back({{row.{field}(), {cpp_string(prefix + '_7_' + field)}}});\n")
        out.append("    return errors;\n}\n\n")
    out.append("#undef FARSAIL_CHECK_FIELD\n\ninline constexpr RowCheck kRowChecks[] = {\n")
    for rc in classes.values():
        cells = []
        for cell in range(rc.cell_count + 1):
            col = rc.column_at(cell)
            if col is None:
                cells.append("x" if cell < rc.cell_count else "extra")
            else:
                cells.append(fixture_cell(rc, cell, col[2])[0])
        out.append(f"    {{\"{rc.name}\", {cpp_string('↕'.join(cells))}, &Check_{rc.name}, &Table::{rc.name}::Ops, "
                   f"{'true' if rc.serializable else 'false'}}},\n")
    out.append("};\n\n}  // namespace farsail::tables::checks\n")
    return "".join(out)


# ---------------------------------------------------------------- main

def generate(schema, out_dir):
    classes, tables, enums = load_schema(schema)
    counts = validate(classes, tables, enums)
    files = OrderedDict()
    files["RowsFwd.gen.h"] = gen_rows_fwd(classes)
    files["Rows.gen.h"] = gen_rows_header(classes)
    files["RowsRead.gen.h"] = gen_rows_read(classes)
    for i, part in enumerate(chunks(list(classes.values()), ROW_CHUNKS)):
        files[f"Rows{i}.gen.cpp"] = gen_rows_source(part)
    files["TableName.gen.h"] = gen_table_name_header(tables)
    files["TableName.gen.cpp"] = gen_table_name_source(classes, tables)
    files["TableCache.gen.h"] = gen_cache_header(tables)
    for i, part in enumerate(chunks(tables, CACHE_CHUNKS)):
        files[f"TableCache{i}.gen.cpp"] = gen_cache_source(part, i, classes)
    files["TableCacheAccess.gen.h"] = gen_cache_access(tables)
    files["RowList.gen.h"] = gen_row_list(classes)
    files["RowTypes.gen.h"] = gen_row_types_header()
    files["RowTypes.gen.cpp"] = gen_row_types_source(classes)
    files["Punctuation.gen.h"] = gen_punctuation_header()
    files["Punctuation.gen.cpp"] = gen_punctuation_source()
    files["TableMenu.gen.h"] = gen_menu_header(enums)
    files["TableMenu.gen.cpp"] = gen_menu_source(enums)
    files["RowChecks.gen.h"] = gen_checks(classes, tables)
    write_if_changed(out_dir, files)
    return counts, list(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", help="output folder (receives tables/rows/...)")
    parser.add_argument("--list", action="store_true", help="print the output file names and stop")
    args = parser.parse_args()
    if args.list:
        print(";".join(output_names()))
        return 0
    if not args.out:
        parser.error("--out is required unless --list is given")
    try:
        counts, _ = generate(args.schema, os.path.join(args.out, "tables", "rows"))
    except SchemaError as e:
        print(f"generate.py: schema error: {e}", file=sys.stderr)
        return 1
    return 0


def output_names():
    names = ["RowsFwd.gen.h", "Rows.gen.h", "RowsRead.gen.h"] + [f"Rows{i}.gen.cpp" for i in range(ROW_CHUNKS)]
    names += ["TableName.gen.h", "TableName.gen.cpp", "TableCache.gen.h"]
    names += [f"TableCache{i}.gen.cpp" for i in range(CACHE_CHUNKS)]
    names += ["TableCacheAccess.gen.h", "RowList.gen.h", "RowTypes.gen.h", "RowTypes.gen.cpp"]
    names += ["Punctuation.gen.h", "Punctuation.gen.cpp"]
    names += ["TableMenu.gen.h", "TableMenu.gen.cpp", "RowChecks.gen.h"]
    return names


if __name__ == "__main__":
    sys.exit(main())
