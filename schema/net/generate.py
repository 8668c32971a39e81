#!/usr/bin/env python3
"""Push payload generator: schema/net/records.txt -> the push payload records.

Reads records.txt, checks it (every line parses, record and field names are unique and
are C++ identifiers, every type is known, each stated count matches) and only when it is
sound writes:

  net/PushRecords.gen.h    the record structs: fields with their defaults, the member
                           table of the JSON mapper, ToJson() and the hand-written members
  net/PushRecords.gen.cpp  ToJson() of each record

A file whose text is unchanged is not rewritten; the same input gives the same bytes.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner, write_if_changed  # noqa: E402

BANNER = banner("schema/net/generate.py", "schema/net/records.txt")
TYPES = {"int": ("int32_t", " = 0"), "long": ("int64_t", " = 0"), "string": ("std::string", "")}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class SchemaError(Exception):
    pass


def load(path):
    records = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            where = f"{path}:{number}"
            if not line or line.startswith("#"):
                continue
            if line.startswith("record "):
                name = line[len("record "):].strip()
                if not IDENT.match(name):
                    raise SchemaError(f"{where}: bad record name {name!r}")
                if any(r["name"] == name for r in records):
                    raise SchemaError(f"{where}: record {name} declared twice")
                current = {"name": name, "count": None, "fields": [], "methods": [], "where": where}
                records.append(current)
                continue
            if current is None:
                raise SchemaError(f"{where}: line outside a record")
            if line.startswith("count "):
                try:
                    current["count"] = int(line[len("count "):])
                except ValueError:
                    raise SchemaError(f"{where}: bad count") from None
                continue
            if line.startswith("method "):
                current["methods"].append(line[len("method "):].strip())
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 2:
                raise SchemaError(f"{where}: expected '<name> | <type>'")
            name, typ = parts
            if not IDENT.match(name):
                raise SchemaError(f"{where}: bad field name {name!r}")
            if typ not in TYPES:
                raise SchemaError(f"{where}: unknown type {typ!r}")
            if any(fl["name"] == name for fl in current["fields"]):
                raise SchemaError(f"{where}: field {name} declared twice")
            current["fields"].append({"name": name, "type": typ})
    for r in records:
        if r["count"] is None:
            raise SchemaError(f"{r['where']}: record {r['name']} has no count")
        if r["count"] != len(r["fields"]):
            raise SchemaError(f"{r['where']}: record {r['name']} states {r['count']} fields, "
                              f"has {len(r['fields'])}")
    if not records:
        raise SchemaError(f"{path}: no records")
    return records


def header(records):
    out = [BANNER, "#pragma once\n",
           "// The push payload records: plain JSON records, fields in JSON order.\n",
           "#include <cstdint>\n#include <string>\n#include <string_view>\n#include <tuple>\n\n",
           '#include "platform/base/Result.h"\n#include "platform/base/JsonMapper.h"\n#include "platform/base/OrderedMap.h"\n']
    for r in records:
        name = r["name"]
        out.append(f"\nstruct {name} {{\n")
        for fl in r["fields"]:
            ctype, default = TYPES[fl["type"]]
            out.append(f"    {ctype} {fl['name']}{default};\n")
        out.append("\n    static constexpr auto JsonMembers() {\n        return std::make_tuple(\n")
        members = [f'            farsail::json::Field("{fl["name"]}", &{name}::{fl["name"]})' for fl in r["fields"]]
        out.append(",\n".join(members) + ");\n    }\n")
        out.append("    // Every field, in the order above.\n    std::string ToJson() const;\n")
        for m in r["methods"]:
            out.append(f"    {m}\n")
        out.append("};\n")
    return "".join(out)


def source(records):
    out = [BANNER, '#include "net/PushRecords.gen.h"\n']
    for r in records:
        out.append(f"\nstd::string {r['name']}::ToJson() const {{\n    return farsail::json::ToJson(*this);\n}}\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        records = load(os.path.join(args.schema, "records.txt"))
    except SchemaError as e:
        print(f"schema/net: {e}", file=sys.stderr)
        return 1
    write_if_changed(os.path.join(args.out, "net"),
                     {"PushRecords.gen.h": header(records), "PushRecords.gen.cpp": source(records)})
    return 0


if __name__ == "__main__":
    sys.exit(main())
