#!/usr/bin/env python3
"""Story trigger kinds generator: schema/triggers/*.txt -> the kind table and the parameter
classes of the story trigger kinds.

Reads kinds.txt (the 22 kinds in registration order, with their classes and whether each is
built) and params.txt (the parameters of the kinds whose parameters are written), checks both,
and only when they are sound writes:

  triggers/StoryKinds.gen.h    for every kind of params.txt the class <Class>Params (derived
                               from AbstractStoryAndAITrigger): the constant `note`, the
                               parameter fields, the default map and InitParams (the common
                               Init); the kind table type and its accessors
  triggers/StoryKinds.gen.cpp  the default maps, the reading of the parameters, the kind table
                               and the registration of the built kinds in table order

Checks, failing the build otherwise: every line parses, the counts stated match, kind names,
classes and keys are unique, every type word, rule and default is known and suits its type,
every kind of params.txt is in kinds.txt, a built kind names its header, and a field read by
two rules has one type. The same input gives the same bytes; unchanged files are not rewritten.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner, write_if_changed  # noqa: E402

BANNER = banner("schema/triggers/generate.py", "schema/triggers/*.txt")

TYPE_WORDS = {"float", "int", "string", "str", "bool", "enmu", "bytes", "vector3", "vector2", "curve"}
RULE_TYPES = {
    "float": "float", "int": "int32_t", "bool": "bool", "text": "std::string", "tr": "std::string",
    "nonempty": "std::string", "bytes": "std::optional<std::vector<uint8_t>>", "vec3": "Vector3Asset",
    "x": "farsail::engine::Vec3", "y": "farsail::engine::Vec3", "parseint": "int32_t", "eq": "bool",
}


class SchemaError(Exception):
    pass


def cells(line, n, where):
    parts = [p.strip() for p in line.split("|")]
    if len(parts) != n:
        raise SchemaError("%s: expected %d cells, found %d" % (where, n, len(parts)))
    return parts


def meaningful(path):
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            yield "%s:%d" % (os.path.basename(path), number), line.strip()


def load_kinds(path):
    kinds, count = [], None
    for where, line in meaningful(path):
        if line.startswith("count "):
            count = int(line.split()[1])
            continue
        name, cls, state, header = cells(line, 4, where)
        if state not in ("built", "waiting"):
            raise SchemaError("%s: unknown state '%s'" % (where, state))
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", cls):
            raise SchemaError("%s: bad class name '%s'" % (where, cls))
        if state == "built" and header == "-":
            raise SchemaError("%s: a built kind names its header" % where)
        kinds.append({"name": name, "cls": cls, "built": state == "built", "header": header})
    if count is None or count != len(kinds):
        raise SchemaError("kinds.txt: stated count %s, found %d kinds" % (count, len(kinds)))
    for key in ("name", "cls"):
        seen = set()
        for k in kinds:
            if k[key] in seen:
                raise SchemaError("kinds.txt: repeated %s '%s'" % (key, k[key]))
            seen.add(k[key])
    return kinds


def parse_default(text, type_word, where):
    if text == "none":
        return ("none", None)
    if text.startswith("int:"):
        return ("int", int(text[4:]))
    if text.startswith('"') and text.endswith('"') and len(text) >= 2:
        return ("text", text[1:-1])
    if text in ("true", "false"):
        if type_word != "bool":
            raise SchemaError("%s: a bool default for type '%s'" % (where, type_word))
        return ("bool", text == "true")
    try:
        value = float(text)
    except ValueError:
        raise SchemaError("%s: cannot read the default '%s'" % (where, text))
    if type_word == "int":
        if value != int(value):
            raise SchemaError("%s: an int default with a fraction" % where)
        return ("int", int(value))
    if type_word != "float":
        raise SchemaError("%s: a number default for type '%s'" % (where, type_word))
    return ("float", value)


def load_params(path, kinds):
    by_name = {k["name"]: k for k in kinds}
    blocks, current = [], None
    for where, line in meaningful(path):
        if line.startswith("kind "):
            name, defaults, reading, move = cells(line[5:], 4, where)
            if name not in by_name:
                raise SchemaError("%s: kind '%s' is not in kinds.txt" % (where, name))
            if any(b["name"] == name for b in blocks):
                raise SchemaError("%s: kind '%s' written twice" % (where, name))
            if defaults not in ("class", "instance") or reading not in ("read", "none") or move not in ("true", "false"):
                raise SchemaError("%s: bad kind line" % where)
            current = {"name": name, "cls": by_name[name]["cls"], "classDefaults": defaults == "class",
                       "read": reading == "read", "isMoveCurve": move == "true", "params": [], "count": None}
            blocks.append(current)
            continue
        if current is None:
            raise SchemaError("%s: a line before the first kind" % where)
        if line.startswith("count "):
            current["count"] = int(line.split()[1])
            continue
        key, caption, type_word, options, default, rule, field = cells(line, 7, where)
        if type_word not in TYPE_WORDS:
            raise SchemaError("%s: unknown type word '%s'" % (where, type_word))
        if any(p["key"] == key for p in current["params"]):
            raise SchemaError("%s: repeated key '%s'" % (where, key))
        if (type_word == "enmu") != (options != "-"):
            raise SchemaError("%s: options belong to \"enmu\" parameters only" % where)
        rule_name = rule.split(":", 1)[0]
        if rule != "-" and rule_name not in RULE_TYPES and rule != "start":
            raise SchemaError("%s: unknown rule '%s'" % (where, rule))
        if (rule in ("-", "start")) != (field == "-"):
            raise SchemaError("%s: a read parameter names its field, an unread one none" % where)
        if rule == "start" and key != "_startTime":
            raise SchemaError("%s: only \"_startTime\" is the start time" % where)
        parsed = parse_default(default, type_word, where)
        if options == "target" and parsed != ("text", "选择"):
            raise SchemaError("%s: a target choice defaults to \"选择\"" % where)
        current["params"].append({"key": key, "caption": caption, "type": type_word, "options": options,
                                  "default": parsed, "rule": rule, "field": field})
    for b in blocks:
        if b["count"] != len(b["params"]):
            raise SchemaError("params.txt: kind '%s' states %s parameters, has %d" % (b["name"], b["count"], len(b["params"])))
        keys = [p["key"] for p in b["params"]]
        if b["read"] and "_startTime" not in keys:
            raise SchemaError("params.txt: kind '%s' reads its parameters but has no \"_startTime\"" % b["name"])
        if not b["read"] and "_startTime" in keys:
            raise SchemaError("params.txt: kind '%s' reads nothing but declares \"_startTime\"" % b["name"])
        fields = {}
        for p in b["params"]:
            if p["field"] == "-":
                continue
            t = RULE_TYPES[p["rule"].split(":", 1)[0]]
            if fields.setdefault(p["field"], t) != t:
                raise SchemaError("params.txt: field '%s' of '%s' read with two types" % (p["field"], b["name"]))
        b["fields"] = fields
    return blocks


def cstr(text):
    out = ""
    for ch in text:
        if ch in '\\"':
            out += "\\" + ch
        else:
            out += ch
    return '"' + out + '"'


def fnum(value):
    text = repr(float(value))
    return text + "f" if "e" not in text else text + "f"


def make_param(p):
    kind, value = p["default"]
    caption, type_word = cstr(p["caption"]), cstr(p["type"])
    if p["type"] == "enmu":
        if p["options"] == "target":
            opts = "std::make_shared<std::vector<std::string>>()"
        else:
            opts = "std::make_shared<std::vector<std::string>>(std::vector<std::string>{%s})" % ", ".join(
                cstr(o) for o in p["options"].split(","))
        return "std::make_shared<TriggerTen>(%s, %s, %s, std::string(%s))" % (caption, type_word, opts, cstr(value))
    if kind == "int":
        return "std::make_shared<TriggerTen>(%s, %s, int32_t{%d})" % (caption, type_word, value)
    bool_value = "true" if kind == "bool" and value else "false"
    float_value = fnum(value) if kind == "float" else "0.0f"
    text = "std::optional<std::string>(%s)" % cstr(value) if kind == "text" else "std::nullopt"
    return "std::make_shared<TriggerTen>(%s, %s, %s, %s, %s)" % (caption, type_word, bool_value, float_value, text)


def read_statement(p):
    rule, field = p["rule"], p["field"]
    name = rule.split(":", 1)[0]
    if rule == "start":
        return "_startTime = p.floatValue;"
    return {
        "float": "%s = p.floatValue;" % field,
        "int": "%s = p.intValue;" % field,
        "bool": "%s = p.boolValue;" % field,
        "text": "%s = p.Text();" % field,
        "tr": "%s = TextTool::ChangeStoryTextStr(p.Text());" % field,
        "nonempty": "if (!p.Text().empty()) { %s = p.Text(); }" % field,
        "eq": "%s = p.Text() == %s;" % (field, cstr(rule.split(":", 1)[1] if ":" in rule else "")),
        "bytes": "%s = p.bytes;" % field,
        "vec3": "%s = p.vecValue ? *p.vecValue : Vector3Asset();" % field,
        "x": "%s.x = p.floatValue;" % field,
        "y": "%s.y = p.floatValue;" % field,
        "parseint": "ReadDecimal(note, %s, p.Text(), %s);" % (cstr(p["key"]), field),
    }[name]


def gen_header(kinds, blocks):
    out = [BANNER, "#pragma once\n",
           "// The story trigger kinds: for each kind whose parameters are written, the class\n",
           "// <Class>Params with the parameter fields, the default map and the common Init, which\n",
           "// the kind's own class completes; and the table of the kinds in registration order.\n",
           "#include <cstdint>\n#include <optional>\n#include <string>\n#include <vector>\n\n",
           "#include \"platform/engine/Math.h\"\n#include \"triggers/TriggerTen.h\"\n",
           "#include \"triggers/story/AbstractStoryAndAITrigger.h\"\n#include \"util/MathTool.h\"\n\n",
           "class StoryAndAITriggerMgr;\n\n"]
    for b in blocks:
        c = b["cls"] + "Params"
        out.append("class %s : public AbstractStoryAndAITrigger {\npublic:\n" % c)
        out.append("    static constexpr const char* note = %s;\n" % cstr(b["name"]))
        out.append("    static constexpr bool isMoveCurve = %s;\n\n" % ("true" if b["isMoveCurve"] else "false"))
        for field, t in b["fields"].items():
            out.append("    %s %s{};\n" % (t, field))
        if b["fields"]:
            out.append("\n")
        if b["classDefaults"]:
            out.append("    // The default parameters, one map for the class (never written after it is made).\n")
            out.append("    static const TriggerValues& ClassValuesDefault();\n")
            out.append("    const TriggerValues& ValuesDefault() const { return ClassValuesDefault(); }\n\n")
        else:
            out.append("    // The default parameters of this trigger (never written after construction).\n")
            out.append("    TriggerValues valuesDefault;\n")
            out.append("    const TriggerValues& ValuesDefault() const { return valuesDefault; }\n\n")
        if b["read"]:
            out.append("    // Records isHaveChild, adds the missing defaults to `values` (the default objects\n")
            out.append("    // themselves), then reads the known keys.\n")
        else:
            out.append("    // Records isHaveChild only: the node's map is left as stored.\n")
        out.append("    void InitParams(TriggerValues& values, bool isHaveChild);\n\n")
        out.append("protected:\n    %s();\n};\n\n" % c)
    out.append("// One row of the kind table.\nstruct StoryKindRow {\n    const char* name;\n    const char* className;\n")
    out.append("    // Left out of the registration until its class is complete.\n    bool waiting;\n};\n\n")
    out.append("// The %d story kinds in registration order.\n" % len(kinds))
    out.append("const std::vector<StoryKindRow>& StoryKindTable();\n")
    out.append("// Registers the factory of every kind that is not waiting, in table order.\n")
    out.append("void RegisterStoryKinds(StoryAndAITriggerMgr& mgr);\n")
    return "".join(out)


def gen_source(kinds, blocks):
    out = [BANNER, "#include \"triggers/StoryKinds.gen.h\"\n\n#include <memory>\n\n",
           "#include \"triggers/StoryAndAITriggerMgr.h\"\n"]
    for header in sorted({k["header"] for k in kinds if k["built"]}):
        out.append("#include \"%s\"\n" % header)
    out.append("#include \"platform/engine/Log.h\"\n#include \"platform/base/NumberFormat.h\"\n#include \"util/TextTool.h\"\n\n")
    out.append("namespace {\n\n// An empty text leaves the field; a text that is no decimal integer gives 0 and one error line.\n")
    out.append("[[maybe_unused]] void ReadDecimal(const char* kind, const char* key, const std::string& text, int32_t& field) {\n")
    out.append("    if (text.empty()) {\n        return;\n    }\n")
    out.append("    if (auto value = farsail::ParseInt32(text)) {\n        field = *value;\n        return;\n    }\n")
    out.append("    field = 0;\n")
    out.append("    farsail::engine::Log::Error(std::string(kind) + \" \" + key + \": not a decimal integer: \" + text);\n}\n\n")
    for b in blocks:
        out.append("TriggerValues Make%sDefaults() {\n    TriggerValues values;\n" % b["cls"])
        for p in b["params"]:
            out.append("    values[%s] = %s;\n" % (cstr(p["key"]), make_param(p)))
        out.append("    return values;\n}\n\n")
    out.append("}  // namespace\n\n")
    for b in blocks:
        c = b["cls"] + "Params"
        if b["classDefaults"]:
            out.append("const TriggerValues& %s::ClassValuesDefault() {\n" % c)
            out.append("    static const TriggerValues values = Make%sDefaults();\n    return values;\n}\n\n" % b["cls"])
            out.append("%s::%s() = default;\n\n" % (c, c))
        else:
            out.append("%s::%s() : valuesDefault(Make%sDefaults()) {}\n\n" % (c, c, b["cls"]))
        out.append("void %s::InitParams(TriggerValues& values, bool isHaveChild) {\n" % c)
        out.append("    IsHaveChild = isHaveChild;\n")
        if b["read"]:
            out.append("    MergeDefaults(values, ValuesDefault());\n")
            out.append("    for (const auto& [paramKey, param] : values) {\n        if (!param) {\n            continue;\n        }\n")
            out.append("        const TriggerTen& p = *param;\n")
            branches = ["if (paramKey == %s) {\n            %s\n        }" % (cstr(p["key"]), read_statement(p))
                        for p in b["params"] if p["rule"] != "-"]
            out.append("        " + " else ".join(branches) + "\n")
            out.append("    }\n")
        else:
            out.append("    (void)values;\n")
        out.append("}\n\n")
    out.append("const std::vector<StoryKindRow>& StoryKindTable() {\n    static const std::vector<StoryKindRow> table{\n")
    for k in kinds:
        out.append("        {%s, %s, %s},\n" % (cstr(k["name"]), cstr(k["cls"]), "false" if k["built"] else "true"))
    out.append("    };\n    return table;\n}\n\n")
    out.append("void RegisterStoryKinds(StoryAndAITriggerMgr& mgr) {\n")
    for k in kinds:
        if k["built"]:
            out.append("    mgr.RegisterTriggerFactory(%s, std::make_shared<StoryAndAITriggerFactory<%s>>());\n" % (cstr(k["name"]), k["cls"]))
    out.append("}\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        kinds = load_kinds(os.path.join(args.schema, "kinds.txt"))
        blocks = load_params(os.path.join(args.schema, "params.txt"), kinds)
        for k in kinds:
            if k["built"] and not any(b["name"] == k["name"] for b in blocks):
                raise SchemaError("kinds.txt: built kind '%s' has no parameters in params.txt" % k["name"])
    except (SchemaError, ValueError, OSError) as error:
        print("schema/triggers: %s" % error, file=sys.stderr)
        return 1
    write_if_changed(os.path.join(args.out, "triggers"), {
        "StoryKinds.gen.h": gen_header(kinds, blocks),
        "StoryKinds.gen.cpp": gen_source(kinds, blocks),
    })
    return 0


if __name__ == "__main__":
    sys.exit(main())
