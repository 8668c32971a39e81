#!/usr/bin/env python3
"""Publisher SDK generator: schema/sdk/records.txt and contracts.txt -> the SDK's service
records, contracts, proxies and registry rows.

Checks both files first (every line parses, names are unique C++ identifiers, every type
is known, each stated count and total matches: records, value sets, contracts, methods,
unmarked methods) and writes nothing unless they are sound. Then writes under sdk/:

  Records.gen.h     the record classes with their JSON member tables, the value sets
  Contracts.gen.h   one abstract class per contract
  Proxies.gen.h     one GenClass_<contract> per contract
  Proxies<i>.gen.cpp  the proxy methods (in PROXY_CHUNKS files): each one call of
                    NativeInvocationHandler::Invoke
  Registry.gen.cpp  the registry rows: proxy classes, marked interfaces with their
                    methods' Java names, and the service names

A file whose text is unchanged is not rewritten; the same input gives the same bytes.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner, split_top, write_if_changed  # noqa: E402

BANNER = banner("schema/sdk/generate.py", "schema/sdk/records.txt, schema/sdk/contracts.txt")
END = "//=====代码自动生成请勿修改======\n"
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
NS = "OmTechnology::TempraSDK::Services"
DOTTED = "OmTechnology.TempraSDK.Services"
PLAIN = {"bool": "bool", "int": "int32_t", "long": "int64_t", "float": "float", "double": "double",
         "text": "std::string"}
BOXES = {"CrossBool": "Tempra::Base::Boxed::CrossBool", "CrossVoid": "Tempra::Base::Boxed::CrossVoid"}
CALLBACKS = {"IUserStateListener", "IPushListener", "IWebViewListener"}


class SchemaError(Exception):
    pass


def parse_expect(line, where, expects):
    parts = line.split()
    if len(parts) != 3 or not parts[2].lstrip("-").isdigit():
        raise SchemaError(f"{where}: expected 'expect <what> <n>'")
    expects[parts[1]] = (int(parts[2]), where)


def schema_lines(path, expects):
    """The meaningful lines of a schema file with their places; 'expect' lines go to `expects`."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            where = f"{path}:{number}"
            if not line or line.startswith("#"):
                continue
            if line.startswith("expect "):
                parse_expect(line, where, expects)
                continue
            yield line, where


def take_count(line, where, cur, what):
    """Whether the line is the current block's 'count <n>' (stored); a line before any block fails."""
    if cur is None:
        raise SchemaError(f"{where}: line outside a {what}")
    if not line.startswith("count "):
        return False
    try:
        cur["count"] = int(line[6:])
    except ValueError:
        raise SchemaError(f"{where}: bad count") from None
    return True


def load_records(path):
    records, values, expects = [], [], {}
    cur = None
    for line, where in schema_lines(path, expects):
        head = line.split()
        if head[0] in ("record", "generic", "values"):
            name = head[1] if len(head) > 1 else ""
            if not IDENT.match(name):
                raise SchemaError(f"{where}: bad name {name!r}")
            if any(r["name"] == name for r in records + values):
                raise SchemaError(f"{where}: {name} declared twice")
            params = head[2:] if head[0] == "generic" else []
            if head[0] == "generic" and not params:
                raise SchemaError(f"{where}: a generic record names its type parameters")
            if head[0] != "generic" and len(head) != 2:
                raise SchemaError(f"{where}: extra words after the name")
            cur = {"name": name, "kind": head[0], "params": params, "count": None, "fields": [],
                   "consts": [], "enums": [], "ctor": False, "textform": False, "where": where,
                   "items": []}
            (values if head[0] == "values" else records).append(cur)
            continue
        if take_count(line, where, cur, "record"):
            continue
        if cur["kind"] == "values":
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 2 or not IDENT.match(parts[0]) or not parts[1]:
                raise SchemaError(f"{where}: expected '<name> | <text>'")
            cur["items"].append(parts)
            continue
        if line == "ctor":
            cur["ctor"] = True
            continue
        if line == "textform":
            cur["textform"] = True
            continue
        if line.startswith("const "):
            parts = [p.strip() for p in line[6:].split("|")]
            if len(parts) != 3 or parts[1] != "int" or not parts[2].lstrip("-").isdigit():
                raise SchemaError(f"{where}: expected 'const <name> | int | <number>'")
            cur["consts"].append(parts)
            continue
        if line.startswith("enum "):
            parts = [p.strip() for p in line[5:].split("|")]
            if len(parts) != 2 or not IDENT.match(parts[0]):
                raise SchemaError(f"{where}: expected 'enum <name> | A=0 B=1'")
            items = []
            for item in parts[1].split():
                k, _, v = item.partition("=")
                if not IDENT.match(k) or not v.isdigit():
                    raise SchemaError(f"{where}: bad enumerator {item!r}")
                items.append((k, v))
            cur["enums"].append((parts[0], items))
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) not in (3, 4):
            raise SchemaError(f"{where}: expected '<member> | <type> | <key> [| <default>]'")
        if not IDENT.match(parts[0]):
            raise SchemaError(f"{where}: bad member name {parts[0]!r}")
        if any(fl["name"] == parts[0] for fl in cur["fields"]):
            raise SchemaError(f"{where}: member {parts[0]} declared twice")
        if not parts[2]:
            raise SchemaError(f"{where}: member {parts[0]} has no JSON key")
        cur["fields"].append({"name": parts[0], "type": parts[1], "key": parts[2],
                              "default": parts[3] if len(parts) == 4 else None, "where": where})
    names = {r["name"] for r in records}
    for r in records + values:
        n = len(r["items"]) if r["kind"] == "values" else len(r["fields"])
        if r["count"] is None or r["count"] != n:
            raise SchemaError(f"{r['where']}: {r['name']} states {r['count']} members, has {n}")
    for r in records:
        enums = {e[0] for e in r["enums"]}
        for fl in r["fields"]:
            record_type(fl["type"], names, enums, set(r["params"]), fl["where"])
            d = fl["default"]
            if d is not None and not (re.match(r'^"[^"\\]*"$', d) or d == "{}" or d.lstrip("-").isdigit()):
                raise SchemaError(f"{fl['where']}: bad default {d!r}")
    check_expect(expects, "records", len(records), path)
    check_expect(expects, "values", len(values), path)
    return records, values


def check_expect(expects, what, actual, path):
    if what not in expects:
        raise SchemaError(f"{path}: no 'expect {what}' line")
    stated, where = expects[what]
    if stated != actual:
        raise SchemaError(f"{where}: states {stated} {what}, has {actual}")


def record_type(t, names, enums, params, where):
    """The C++ type of a record member."""
    m = re.match(r"^map\((.+)\)$", t)
    if m:
        inner = m.group(1)
        if inner == "text":
            return "std::optional<std::map<std::string, std::string>>"
        if inner in names:
            return f"std::optional<std::map<std::string, std::shared_ptr<{inner}>>>"
        raise SchemaError(f"{where}: unknown map value type {inner!r}")
    if t == "text":
        return "std::optional<std::string>"
    if t in PLAIN:
        return PLAIN[t]
    if t in enums or t in params:
        return t
    if t in names:
        return f"std::shared_ptr<{t}>"
    raise SchemaError(f"{where}: unknown type {t!r}")


def load_contracts(path, record_names):
    contracts, expects = [], {}
    cur = None
    for line, where in schema_lines(path, expects):
        if line.startswith("contract "):
            parts = [p.strip() for p in line[9:].split("|")]
            if len(parts) != 2 or not IDENT.match(parts[0]) or not parts[0].startswith("I") \
                    or not IDENT.match(parts[1]):
                raise SchemaError(f"{where}: expected 'contract I<Name> | <alias>'")
            if any(c["name"] == parts[0] for c in contracts):
                raise SchemaError(f"{where}: contract {parts[0]} declared twice")
            cur = {"name": parts[0], "alias": parts[1], "count": None, "methods": [], "where": where}
            contracts.append(cur)
            continue
        if take_count(line, where, cur, "contract"):
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4:
            raise SchemaError(f"{where}: expected '<Method> | <java> | <arguments> | <result>'")
        name, java, args, result = parts
        if not IDENT.match(name):
            raise SchemaError(f"{where}: bad method name {name!r}")
        if any(m["name"] == name for m in cur["methods"]):
            raise SchemaError(f"{where}: method {name} declared twice")
        if java != "-" and not IDENT.match(java):
            raise SchemaError(f"{where}: bad Java name {java!r}")
        params = []
        for a in [a.strip() for a in args.split(";") if a.strip()]:
            t, _, n = a.rpartition(" ")
            if not t or not IDENT.match(n):
                raise SchemaError(f"{where}: bad argument {a!r}")
            params.append((arg_type(t.strip(), record_names, where), n))
        if len(params) > 5:
            raise SchemaError(f"{where}: more than five arguments")
        res = None if result == "void" else arg_type(result, record_names, where)
        cur["methods"].append({"name": name, "java": None if java == "-" else java, "params": params,
                               "result": res})
    for c in contracts:
        if c["count"] is None or c["count"] != len(c["methods"]):
            raise SchemaError(f"{c['where']}: {c['name']} states {c['count']} methods, has {len(c['methods'])}")
    check_expect(expects, "contracts", len(contracts), path)
    check_expect(expects, "methods", sum(len(c["methods"]) for c in contracts), path)
    check_expect(expects, "unmarked", sum(1 for c in contracts for m in c["methods"] if m["java"] is None), path)
    return contracts


def arg_type(t, names, where):
    """The C++ type of a contract argument or result."""
    m = re.match(r"^(\w+)\((.*)\)$", t)
    if m:
        head, inner = m.group(1), split_top(m.group(2))
        sub = [arg_type(x, names, where) for x in inner]
        if head == "list" and len(sub) == 1:
            return f"std::vector<{sub[0]}>"
        if head == "map" and len(sub) == 1:
            return f"std::map<std::string, {sub[0]}>"
        if head == "promise" and len(sub) == 1:
            return f"std::shared_ptr<Tempra::Base::Api::IAwaitable<{sub[0]}>>"
        if head == "action":
            return f"std::function<void({', '.join(sub)})>"
        if head == "func" and sub:
            return f"std::function<{sub[0]}({', '.join(sub[1:])})>"
        if head == "Try" and len(sub) == 2:
            return f"std::shared_ptr<{NS}::Try<{sub[0]}, {sub[1]}>>"
        raise SchemaError(f"{where}: bad type {t!r}")
    if t == "action":
        return "std::function<void()>"
    if t in PLAIN:
        return PLAIN[t]
    if t in BOXES:
        return f"std::shared_ptr<{BOXES[t]}>"
    if t in names:
        return f"std::shared_ptr<{NS}::{t}>"
    if t in CALLBACKS:
        return f"std::shared_ptr<{NS}::{t}>"
    raise SchemaError(f"{where}: unknown type {t!r}")


def default_of(fl, ctype):
    d = fl["default"]
    if d is None:
        if ctype in ("bool",):
            return " = false"
        if ctype in ("int32_t", "int64_t", "float", "double"):
            return " = 0"
        return ""
    if d == "{}":
        return " = std::map<std::string, std::string>{}"
    if d.startswith('"'):
        return f" = std::string({d})"
    return f" = {d}"


def write_records(records, values):
    names = {r["name"] for r in records}
    out = [BANNER, "#pragma once\n", "// The records the publisher SDK's services take and return, and the advertising value sets.\n",
           "#include <cstdint>\n#include <map>\n#include <memory>\n#include <optional>\n#include <string>\n",
           "#include <string_view>\n#include <tuple>\n\n#include \"sdk/cross/TypeDesc.h\"\n#include \"platform/base/JsonMapper.h\"\n\n",
           f"namespace {NS} {{\n\n"]
    for r in records:
        out.append(f"class {r['name']};\n" if not r["params"] else
                   f"template <{', '.join('class ' + p for p in r['params'][:-1])}, class {r['params'][-1]} = Kestrin::Cross::GenericParameter>\nclass {r['name']};\n")
    out.append("\n")
    for r in records:
        name = r["name"]
        enums = {e[0] for e in r["enums"]}
        params = set(r["params"])
        if r["params"]:
            out.append(f"template <{', '.join('class ' + p for p in r['params'])}>\n")
            dotted = f"{DOTTED}.{name}`{len(r['params'])}"
        else:
            dotted = f"{DOTTED}.{name}"
        out.append(f"class {name} : public virtual Kestrin::Cross::Object {{\n")
        out.append(f"    KESTRIN_CROSS_TYPE({name}, \"{dotted}\")\n")
        out.append("public:\n")
        for ename, items in r["enums"]:
            body = ", ".join(f"{k} = {v}" for k, v in items)
            out.append(f"    enum class {ename} : int32_t {{ {body} }};\n")
        for cname, _, cval in r["consts"]:
            out.append(f"    static constexpr int32_t {cname} = {cval};\n")
        if r["ctor"]:
            types = [record_type(fl["type"], names, enums, params, fl["where"]) for fl in r["fields"]]
            args = ", ".join(f"{t} {fl['name'].lower()}_" for t, fl in zip(types, r["fields"]))
            inits = ", ".join(f"{fl['name']}(std::move({fl['name'].lower()}_))" for fl in r["fields"])
            out.append(f"    {name}() = default;\n    {name}({args}) : {inits} {{}}\n")
        for fl in r["fields"]:
            t = record_type(fl["type"], names, enums, params, fl["where"])
            d = default_of(fl, t) if fl["type"] not in enums else f" = {fl['type']}::{r['enums'][0][1][0][0]}"
            if fl["type"] in params:
                d = "{}"
                out.append(f"    {t} {fl['name']}{d};\n")
                continue
            out.append(f"    {t} {fl['name']}{d};\n")
        if r["textform"]:
            out.append("    // The record's own JSON text.\n")
            out.append("    std::string ToString() const { return farsail::json::ToJson(*this); }\n")
        out.append("\n    static constexpr auto JsonMembers() {\n        return std::make_tuple(")
        fields = [f"farsail::json::Field(\"{fl['key']}\", &{name}::{fl['name']})" for fl in r["fields"]]
        out.append(",\n                               ".join(fields))
        out.append(");\n    }\n};\n")
        out.append(END + "\n")
    for v in values:
        out.append(f"struct {v['name']} {{\n")
        for k, text in v["items"]:
            out.append(f"    static constexpr std::string_view {k} = \"{text}\";\n")
        out.append("};\n" + END + "\n")
    out.append(f"}}  // namespace {NS}\n")
    return "".join(out)


def param_list(m):
    return ", ".join(f"{t} {n}" for t, n in m["params"])


def result_of(m):
    return m["result"] or "void"


def write_contracts(contracts):
    out = [BANNER, "#pragma once\n", "// The publisher SDK's service contracts, with their registry names in Registry.gen.cpp.\n",
           "#include <cstdint>\n#include <functional>\n#include <map>\n#include <memory>\n#include <string>\n#include <vector>\n\n",
           "#include \"sdk/Records.gen.h\"\n#include \"sdk/adapter/Boxes.h\"\n#include \"sdk/adapter/Preset.h\"\n",
           "#include \"sdk/adapter/Promise.h\"\n#include \"sdk/facade/Callbacks.h\"\n\n", f"namespace {NS} {{\n\n"]
    for c in contracts:
        out.append(f"class {c['name']} : public virtual Kestrin::Cross::Object {{\n")
        out.append(f"    KESTRIN_CROSS_INTERFACE({c['name']}, \"{DOTTED}.{c['name']}\")\npublic:\n")
        for m in c["methods"]:
            out.append(f"    virtual {result_of(m)} {m['name']}({param_list(m)}) = 0;\n")
        out.append("};\n" + END + "\n")
    out.append(f"}}  // namespace {NS}\n")
    return "".join(out)


def write_proxies_h(contracts):
    out = [BANNER, "#pragma once\n", "// The generated proxies: each forwards every call of its contract to the Java side.\n",
           "#include \"sdk/Contracts.gen.h\"\n#include \"sdk/cross/NativeProxy.h\"\n\n",
           "namespace OmTechnology::Adapter::Gen {\n\n"]
    for c in contracts:
        cls = f"GenClass_{c['name']}"
        out.append(f"class {cls} : public Kestrin::Cross::Impl::BaseNativeProxy, public {NS}::{c['name']} {{\n")
        out.append(f"    KESTRIN_CROSS_TYPE({cls}, \"OmTechnology.Adapter.Gen.{cls}\")\npublic:\n")
        for m in c["methods"]:
            out.append(f"    {result_of(m)} {m['name']}({param_list(m)}) override;\n")
        out.append("};\n" + END + "\n")
    out.append("}  // namespace OmTechnology::Adapter::Gen\n")
    return "".join(out)


# The proxy methods are written into this many sources, so they compile in parallel.
PROXY_CHUNKS = 4


def proxy_chunks(contracts):
    """The contracts in PROXY_CHUNKS runs of about the same number of methods, in schema order."""
    total = sum(len(c["methods"]) for c in contracts)
    chunks, cur, size = [], [], 0
    for c in contracts:
        cur.append(c)
        size += len(c["methods"])
        if size * PROXY_CHUNKS >= total * (len(chunks) + 1) and len(chunks) < PROXY_CHUNKS - 1:
            chunks.append(cur)
            cur = []
    chunks.append(cur)
    while len(chunks) < PROXY_CHUNKS:
        chunks.append([])
    return chunks


def output_names():
    return (["Records.gen.h", "Contracts.gen.h", "Proxies.gen.h"] +
            [f"Proxies{i}.gen.cpp" for i in range(PROXY_CHUNKS)] + ["Registry.gen.cpp"])


def write_proxies_cpp(contracts):
    out = [BANNER, "#include \"sdk/Proxies.gen.h\"\n\n", "namespace OmTechnology::Adapter::Gen {\n\n",
           f"using namespace {NS};\n", "using Kestrin::Cross::Impl::NativeInvocationHandler;\n",
           "using CrossVoidPtr = std::shared_ptr<Tempra::Base::Boxed::CrossVoid>;\n\n"]
    for c in contracts:
        cls = f"GenClass_{c['name']}"
        for m in c["methods"]:
            java = m["java"] or m["name"]
            types = "".join(f", {t}" for t, _ in m["params"])
            names = "".join(f", {n}" for _, n in m["params"])
            out.append(f"{result_of(m)} {cls}::{m['name']}({param_list(m)}) {{\n")
            if m["result"] is None:
                out.append(f"    NativeInvocationHandler::Invoke<CrossVoidPtr{types}>(_crossContext, __ref, \"{java}\"{names});\n")
            else:
                out.append(f"    return NativeInvocationHandler::Invoke<{m['result']}{types}>(_crossContext, __ref, \"{java}\"{names});\n")
            out.append("}\n")
        out.append(END + "\n")
    out.append("}  // namespace OmTechnology::Adapter::Gen\n")
    return "".join(out)


def write_registry(contracts):
    out = [BANNER, "#include \"sdk/Proxies.gen.h\"\n#include \"sdk/adapter/Marks.h\"\n\n",
           "namespace Tempra::Adapter::Gen {\n\n", "using Kestrin::Cross::TypeOf;\n",
           f"namespace S = {NS};\n", "namespace G = OmTechnology::Adapter::Gen;\n\n"]
    out.append("const std::vector<GenProxyClass>& ServiceProxyClasses() {\n    static const std::vector<GenProxyClass> rows = {\n")
    for c in contracts:
        out.append(f"        GenProxyClass(TypeOf<S::{c['name']}>(), TypeOf<G::GenClass_{c['name']}>(), false),\n")
    out.append("    };\n    return rows;\n}\n\n")
    out.append("const std::vector<MarkedInterface>& ServiceInterfaces() {\n    static const std::vector<MarkedInterface> rows = {\n")
    for c in contracts:
        out.append(f"        {{&TypeOf<S::{c['name']}>(), {{\n")
        for m in c["methods"]:
            mark = f"NativeProxyMethodAttribute{{\"{m['java']}\"}}" if m["java"] else "std::nullopt"
            out.append(f"            {{\"{m['name']}\", {mark}}},\n")
        out.append("        }},\n")
    out.append("    };\n    return rows;\n}\n\n")
    out.append("const std::vector<AliasedInterface>& ServiceAliases() {\n    static const std::vector<AliasedInterface> rows = {\n")
    for c in contracts:
        out.append(f"        {{&TypeOf<S::{c['name']}>(), NativeAlias(\"{c['alias']}\")}},\n")
    out.append("    };\n    return rows;\n}\n\n")
    out.append("}  // namespace Tempra::Adapter::Gen\n")
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--schema", required=True)
    ap.add_argument("--out")
    ap.add_argument("--list", action="store_true", help="print the names of the files it writes")
    a = ap.parse_args()
    if a.list:
        print(";".join(output_names()))
        return 0
    if not a.out:
        ap.error("--out is required unless --list is given")
    try:
        records, values = load_records(os.path.join(a.schema, "records.txt"))
        contracts = load_contracts(os.path.join(a.schema, "contracts.txt"), {r["name"] for r in records})
    except (SchemaError, OSError) as e:
        print(f"sdk schema: {e}", file=sys.stderr)
        return 1
    files = {
        "Records.gen.h": write_records(records, values),
        "Contracts.gen.h": write_contracts(contracts),
        "Proxies.gen.h": write_proxies_h(contracts),
    }
    for i, chunk in enumerate(proxy_chunks(contracts)):
        files[f"Proxies{i}.gen.cpp"] = write_proxies_cpp(chunk)
    files["Registry.gen.cpp"] = write_registry(contracts)
    assert list(files) == output_names()
    write_if_changed(os.path.join(a.out, "sdk"), files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
