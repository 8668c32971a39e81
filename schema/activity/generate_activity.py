#!/usr/bin/env python3
"""Activity configuration records: schema/activity/configs.txt -> the Activity classes,
their member readers and a table of every field's kind and default (for the tests).

Validates the whole schema first (known types, known defaults for each type, classes
that exist, keys named once) and writes nothing when it does not validate."""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import genutil  # noqa: E402

SCALARS = {"int": "std::int32_t", "long": "std::int64_t", "float": "float", "double": "double", "bool": "bool"}
DEFAULTS = {
    "int": {"0"}, "long": {"0"}, "float": {"0"}, "double": {"0"}, "bool": {"false"},
    "text": {"none", '""'},
}
# The readers of the records are written into READER_CHUNKS sources, so they compile in parallel.
READER_CHUNKS = 3
OUT_FILES = (["ActivityConfigs.gen.h"] + [f"ActivityConfigs{i}.gen.cpp" for i in range(READER_CHUNKS)] +
             ["ActivityConfigs.gen.cpp", "ActivityKinds.gen.h"])
NO_MODEL = {1, 2, 3, 29, 31}


def fail(msg):
    sys.stderr.write("activity schema: " + msg + "\n")
    sys.exit(1)


def parse(path):
    classes, order, cur = {}, [], None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("class "):
                cur = line.split()[1]
                if cur in classes:
                    fail(f"line {n}: class {cur} twice")
                classes[cur] = []
                order.append(cur)
                continue
            parts = line.split()
            if cur is None or len(parts) not in (3, 4) or (len(parts) == 4 and parts[3] != "tr"):
                fail(f"line {n}: expected '<Key> <type> <default> [tr]' inside a class")
            key, typ, default = parts[0], parts[1], parts[2]
            if any(f["key"] == key for f in classes[cur]):
                fail(f"line {n}: {cur}.{key} twice")
            classes[cur].append({"key": key, "type": typ, "default": default, "tr": len(parts) == 4})
    return classes, order


def validate(classes):
    for cls, fields in classes.items():
        for f in fields:
            t, d = f["type"], f["default"]
            m = re.fullmatch(r"(list|map)<(\w[\w.]*)>|mapmap<int>|awards|(\w[\w.]*)", t)
            if not m:
                fail(f"{cls}.{f['key']}: bad type {t}")
            if t in DEFAULTS:
                ok = d in DEFAULTS[t] or (t == "text" and d.startswith('"') and d.endswith('"'))
            elif t in ("list<int>", "list<long>", "map<int>", "mapmap<int>", "awards") or m.group(1):
                ok = d in ("none", "empty")
                inner = m.group(2)
                if inner and inner not in ("int", "long") and inner not in classes:
                    fail(f"{cls}.{f['key']}: unknown class {inner}")
            else:
                ok = d == "none"
                if t not in classes:
                    fail(f"{cls}.{f['key']}: unknown type {t}")
            if not ok:
                fail(f"{cls}.{f['key']}: default {d} does not fit {t}")
            if f["tr"] and t != "text":
                fail(f"{cls}.{f['key']}: only text fields translate")


def cpp_name(cls):
    return "Activity::" + cls.replace(".", "::")


def cpp_type(t):
    if t in SCALARS:
        return SCALARS[t]
    if t == "text":
        return "farsail::activity::Text"
    if t == "awards":
        return "farsail::activity::AwardRows"
    if t == "mapmap<int>":
        return "farsail::activity::MapOf<farsail::OrderedMap<std::string, std::int32_t>>"
    m = re.fullmatch(r"(list|map)<(\w[\w.]*)>", t)
    if m:
        inner = {"int": "std::int32_t", "long": "std::int64_t"}.get(m.group(2))
        if inner is None:
            inner = "std::shared_ptr<" + cpp_name(m.group(2)) + ">"
        return ("farsail::activity::ListOf<" if m.group(1) == "list" else "farsail::activity::MapOf<") + inner + ">"
    return "std::shared_ptr<" + cpp_name(t) + ">"


def init(f):
    t, d = f["type"], f["default"]
    if t in SCALARS:
        return "false" if t == "bool" else "0"
    if d == "none":
        return None
    if t == "text":
        return "std::string(" + d + ")"
    return "std::in_place"  # empty list or map


def kind_of(t):
    if t in SCALARS or t in ("text", "awards", "mapmap<int>"):
        return t
    m = re.fullmatch(r"(list|map)<(\w[\w.]*)>", t)
    if m:
        return m.group(1) + ("<" + m.group(2) + ">" if m.group(2) in ("int", "long") else "<record>")
    return "record"


def class_body(name, classes, nested, indent):
    short = name.split(".")[-1]
    p = " " * indent
    out = [f"{p}class {short} {{", f"{p}public:"]
    for inner in nested.get(name, []):
        out += class_body(inner, classes, nested, indent + 4)
    out.append(f"{p}    {short}() = default;")
    for f in classes[name]:
        k, ct = f["key"], cpp_type(f["type"])
        if f["tr"]:
            out.append(f"{p}    // The stored text translated as an activity text; \"\" while it holds none.")
            out.append(f"{p}    std::string {k}() const {{ return m_{k} ? StringTool::ChangeActiveStr(*m_{k}) : std::string(); }}")
        else:
            out.append(f"{p}    const {ct}& {k}() const {{ return m_{k}; }}")
            out.append(f"{p}    {ct}& {k}() {{ return m_{k}; }}")
        out.append(f"{p}    void {k}({ct} value) {{ m_{k} = std::move(value); }}")
    out.append(f"{p}    // Maps a JSON object onto this record (see ActivityJson.h).")
    out.append(f"{p}    farsail::Result<void> ReadJson(const rapidjson::Value& object);")
    out.append(f"{p}    // Each field's key and its state as the schema writes a default (ActivityJson.h Describe).")
    out.append(f"{p}    std::vector<std::pair<std::string_view, std::string>> DescribeFields() const;")
    out.append(f"{p}    static constexpr std::string_view kClassName = \"Activity.{name}\";")
    out.append(f"{p}private:")
    for f in classes[name]:
        ct, i = cpp_type(f["type"]), init(f)
        out.append(f"{p}    {ct} m_{f['key']}" + (f"{{{i}}};" if i else ";"))
    out.append(f"{p}}};")
    return out


def generate(classes, order, sources):
    banner = genutil.banner("schema/activity/generate_activity.py", sources)
    nested = {}
    for c in order:
        if "." in c:
            nested.setdefault(c.rsplit(".", 1)[0], []).append(c)
    top = [c for c in order if "." not in c]
    h = [banner, "#pragma once",
         "// The activity configuration records: one class per configuration, each field behind a",
         "// getter and a setter, mapped from JSON by ReadJson (rules in features/activity/ActivityJson.h).",
         "#include <cstdint>", "#include <memory>", "#include <string>", "#include <string_view>",
         "#include <utility>", "#include <vector>", "",
         '#include "features/activity/ActivityJson.h"', '#include "util/StringTool.h"', "",
         "namespace Activity {", ""]
    h += [f"class {c};" for c in top]
    h.append("")
    for c in top:
        h += class_body(c, classes, nested, 0)
        h.append("")
    h += ["}  // namespace Activity", "", "namespace farsail::activity {", "",
          "// Every field of every record: its class, key, kind and default, in schema order.",
          "struct FieldSchema {", "    std::string_view className;", "    std::string_view key;",
          "    std::string_view kind;     // int long float double bool text awards mapmap<int> list<int> list<long> map<int> list<record> map<record> record",
          "    std::string_view fallback; // none empty \"\" 0 false, or a text in quotes", "};",
          "const std::vector<FieldSchema>& AllFieldSchemas();",
          "// The name of every record class (\"Activity.<Class>\"), in schema order.",
          "const std::vector<std::string_view>& AllClassNames();", "",
          "// Maps a JSON object text onto a fresh record of the named class; for tests and tools that",
          "// hold the class only by name. An unknown class name is an error.",
          "farsail::Result<void> ReadByName(std::string_view className, std::string_view json);",
          "// The fields of a fresh record of the named class, described (empty for an unknown name).",
          "std::vector<std::pair<std::string_view, std::string>> DefaultsByName(std::string_view className);", "",
          "}  // namespace farsail::activity", ""]
    files = {"ActivityConfigs.gen.h": "\n".join(h)}
    per_chunk = (len(order) + READER_CHUNKS - 1) // READER_CHUNKS
    for chunk in range(READER_CHUNKS):
        files[f"ActivityConfigs{chunk}.gen.cpp"] = "\n".join(
            reader_source(banner, order[chunk * per_chunk:(chunk + 1) * per_chunk], classes))
    cpp = [banner, '#include "features/activity/ActivityConfigs.gen.h"', ""]
    cpp += ["namespace farsail::activity {", "",
            "const std::vector<FieldSchema>& AllFieldSchemas() {", "    static const std::vector<FieldSchema> all = {"]
    for c in order:
        for f in classes[c]:
            fb = f["default"].replace('"', '\\"')
            cpp.append(f"        {{\"Activity.{c}\", \"{f['key']}\", \"{kind_of(f['type'])}\", \"{fb}\"}},")
    cpp += ["    };", "    return all;", "}", "",
            "const std::vector<std::string_view>& AllClassNames() {", "    static const std::vector<std::string_view> all = {"]
    for c in order:
        cpp.append(f"        \"Activity.{c}\",")
    cpp += ["    };", "    return all;", "}", "",
            "template <typename T>", "farsail::Result<void> Status(const farsail::Result<T>& r) {",
            "    if (!r) return farsail::Error{r.error()};", "    return farsail::Ok();", "}", "",
            "farsail::Result<void> ReadByName(std::string_view className, std::string_view json) {"]
    for c in order:
        cpp.append(f"    if (className == \"Activity.{c}\") return Status(ReadConfig<{cpp_name(c)}>(json));")
    cpp += ["    return farsail::Error{\"no activity configuration class \" + std::string(className)};", "}", "",
            "std::vector<std::pair<std::string_view, std::string>> DefaultsByName(std::string_view className) {"]
    for c in order:
        cpp.append(f"    if (className == \"Activity.{c}\") return {cpp_name(c)}().DescribeFields();")
    cpp += ["    return {};", "}", "",
            "}  // namespace farsail::activity", ""]
    files["ActivityConfigs.gen.cpp"] = "\n".join(cpp)
    return files


def reader_source(banner, names, classes):
    """ReadJson and DescribeFields of the named record classes."""
    cpp = [banner, '#include "features/activity/ActivityConfigs.gen.h"', "", "namespace Activity {", ""]
    for c in names:
        full = cpp_name(c).replace("Activity::", "", 1)
        cpp.append(f"farsail::Result<void> {full}::ReadJson(const rapidjson::Value& object) {{")
        if classes[c]:
            cpp.append("    return farsail::activity::ReadMembers(object, kClassName, [this](std::string_view key, const rapidjson::Value& value) {")
        else:
            cpp.append("    return farsail::activity::ReadMembers(object, kClassName, [](std::string_view, const rapidjson::Value&) {")
        for f in classes[c]:
            cpp.append(f"        if (key == \"{f['key']}\") return farsail::activity::ReadField(value, m_{f['key']}, \"{f['key']}\");")
        cpp.append("        return farsail::activity::Skip();")
        cpp.append("    });")
        cpp.append("}")
        cpp.append("")
        cpp.append(f"std::vector<std::pair<std::string_view, std::string>> {full}::DescribeFields() const {{")
        cpp.append("    return {" + ", ".join(f"{{\"{f['key']}\", farsail::activity::Describe(m_{f['key']})}}" for f in classes[c]) + "};")
        cpp.append("}")
        cpp.append("")
    cpp += ["}  // namespace Activity", ""]
    return cpp


def parse_kinds(path, classes):
    """The kind table: one '<type> <Kind> <ConfigClass>' a line, ascending types 4 to 44
    without the model-less ones, every kind once, configuration classes that exist."""
    kinds = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 3 or not parts[0].isdigit():
                fail(f"kinds line {n}: expected '<type> <Kind> <ConfigClass>'")
            t, kind, config = int(parts[0]), parts[1], parts[2]
            if not 4 <= t <= 44 or t in NO_MODEL:
                fail(f"kinds line {n}: type {t} has no model")
            if kinds and t <= kinds[-1][0]:
                fail(f"kinds line {n}: types must ascend")
            if any(k[1] == kind for k in kinds):
                fail(f"kinds line {n}: kind {kind} twice")
            if config not in classes:
                fail(f"kinds line {n}: unknown configuration class {config}")
            kinds.append((t, kind, config))
    if len(kinds) != 44 - len(NO_MODEL):
        fail(f"kinds: {len(kinds)} kinds, expected 39")
    return kinds


def generate_kinds(kinds, sources):
    banner = genutil.banner("schema/activity/generate_activity.py", sources)
    h = [banner, "#pragma once",
         "// The activity kinds that have a model, ascending type: X(type, Kind, ConfigClass) for",
         "// TreeData::<Kind> data and Activity::<ConfigClass> configuration.",
         "#define FARSAIL_ACTIVITY_KINDS(X) \\"]
    h += [f"    X({t}, {kind}, {config}) \\" for t, kind, config in kinds]
    h += ["", f"#define FARSAIL_ACTIVITY_KIND_COUNT {len(kinds)}", ""]
    return {"ActivityKinds.gen.h": "\n".join(h)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--schema", required=True)
    ap.add_argument("--out")
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args()
    classes, order = parse(os.path.join(a.schema, "configs.txt"))
    validate(classes)
    kinds = parse_kinds(os.path.join(a.schema, "kinds.txt"), classes)
    if a.list:
        print(";".join(OUT_FILES))
        return
    files = generate(classes, order, "schema/activity/configs.txt")
    files.update(generate_kinds(kinds, "schema/activity/kinds.txt"))
    genutil.write_if_changed(os.path.join(a.out, "features", "activity"), files)


if __name__ == "__main__":
    main()
