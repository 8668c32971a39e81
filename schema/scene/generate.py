#!/usr/bin/env python3
"""World-scene generator: schema/scene/*.txt -> the world-scene state and the layout records.

Reads fields.txt (the static members of SceneMainData), records.txt (the scene layout
records) and points.txt (the point types of the sea and island scenes), checks all three
(see the load functions), and only when they are sound writes:

  scene/SceneMainData_fields.gen.h    SceneMainDataFields: the enumerations, constants and
                                      static fields, declared with their types
  scene/SceneMainData_fields.gen.cpp  the definitions with their initial values
  scene/SceneLayout.gen.h             the layout record classes (stored records complete,
                                      in-memory ones as <Name>Fields bases)
  scene/SceneLayout.gen.cpp           their byte form (fixed readers over platform/base/AssetCodec.h)
                                      and their XML form
  scene/ScenePoint_types.gen.h/.cpp   PointType and ScenePointTables: the point-type tables of
                                      ScenePoint

Checks, failing the build otherwise: every line parses, names are unique, every type is
known, every initial value suits its type, and the counts stated in each file match.
A file whose text is unchanged is not rewritten; the same input gives the same bytes.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner, split_top, write_if_changed  # noqa: E402

BANNER = banner("schema/scene/generate.py", "schema/scene/*.txt")


class SchemaError(Exception):
    pass


def parse_type(text):
    """'map<int,list<string>>' -> ('map', [('int', []), ('list', [('string', [])])])."""
    text = text.strip()
    m = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)(?:<(.*)>)?", text)
    if not m:
        raise SchemaError("cannot read the type '%s'" % text)
    args = [parse_type(a) for a in split_top(m.group(2), "<", ">")] if m.group(2) is not None else []
    return (m.group(1), args)


# ------------------------------------------------------------------ SceneMainData fields

FIELD_SCALARS = {
    "int": "std::int32_t", "long": "std::int64_t", "float": "float", "bool": "bool",
    "string": "std::string", "textview": "std::string_view", "vec2": "farsail::engine::Vec2", "vec3": "farsail::engine::Vec3",
    "node": "farsail::engine::Ref<farsail::engine::SceneObject>",
    "camera": "farsail::engine::Ref<farsail::engine::Camera>",
    "material": "farsail::engine::Ref<farsail::engine::Material>",
    "skeleton": "farsail::engine::Ref<farsail::skeleton::SkeletonAnimation>",
    "textlabel": "farsail::engine::Ref<farsail::engine::ui::Text>",
    "eventsystem": "farsail::engine::Ref<farsail::engine::ui::EventSystem>",
    "routine": "farsail::engine::RoutineHandle",
    "ForceOpenAction": "ForceOpenAction",
    "RoutineAndCallBack": "RoutineAndCallBack",
}
FIELD_ENUMS = {
    "scene_type": "tableMenu::scene_type", "union_war_time": "tableMenu::union_war_time",
    "TaskType": "TaskType",
}
# Record classes, held by shared pointer.
FIELD_RECORDS = {
    "SceneData": "SceneData", "RoleInfoOne": "RoleInfoOne", "UWUsersone": "TreeData::UWUsersone",
    "StoryAndAICore": "StoryAndAICore", "SceneReadyTrigger": "SceneReadyTrigger",
    "SkillTriggerNode": "SkillTriggerNode", "TalkTabData": "TalkTabData",
    "NpcStoryState": "NpcStoryState", "NodeTree": "NodeTree", "SecneFloorData": "SecneFloorData",
    "ItemPosData": "ItemPosData", "SceneFindingData": "SceneFindingData",
    "ScenePortalData": "ScenePortalData", "SceneItemData": "SceneItemData",
    "NoClickPortalData": "NoClickPortalData", "explore_pirate": "Table::explore_pirate",
}


class Field:
    def __init__(self, name, ftype, initial, group, line):
        self.name, self.ftype, self.initial, self.group, self.line = name, ftype, initial, group, line


class FieldSchema:
    def __init__(self):
        self.enums = []     # (name, [(member, value)])
        self.consts = []    # (name, type, value)
        self.fields = []
        self.counts = None


def cpp_field_type(t, enums):
    name, args = t
    if name in FIELD_SCALARS and not args:
        return FIELD_SCALARS[name]
    if name in FIELD_ENUMS and not args:
        return FIELD_ENUMS[name]
    if name in enums and not args:
        return "SceneMainDataFields::" + name
    if name in FIELD_RECORDS and not args:
        return "std::shared_ptr<%s>" % FIELD_RECORDS[name]
    if name == "action":
        return "std::function<void(%s)>" % ", ".join(param_type(a, enums) for a in args)
    if name == "func" and len(args) == 1:
        return "std::function<%s()>" % cpp_field_type(args[0], enums)
    if name in ("list", "array") and len(args) == 1:
        return "std::vector<%s>" % cpp_field_type(args[0], enums)
    if name == "map" and len(args) == 2:
        key, value = args
        if key == ("node", []):
            return "farsail::NodeMap<%s>" % cpp_field_type(value, enums)
        if key == ("routine", []):
            return "farsail::OrderedMap<farsail::engine::RoutineHandle, %s, farsail::RoutineHandleHash>" % \
                cpp_field_type(value, enums)
        return "farsail::OrderedMap<%s, %s>" % (cpp_field_type(key, enums), cpp_field_type(value, enums))
    if name == "shared" and len(args) == 1:
        return "std::shared_ptr<%s>" % cpp_field_type(args[0], enums)
    raise SchemaError("unknown type '%s'" % render_type(t))


def param_type(t, enums):
    cpp = cpp_field_type(t, enums)
    if t[0] in ("string",) or t[0] in ("list", "map", "array", "action", "func"):
        return "const %s&" % cpp
    return cpp


def render_type(t):
    name, args = t
    return name + ("<%s>" % ",".join(render_type(a) for a in args) if args else "")


NUMBER = r"-?\d+(?:\.\d+)?"


def cpp_number(text, kind):
    if kind == "float":
        return text + ("f" if "." in text else ".0f")
    if kind == "long":
        return text + "LL"
    return text


def cpp_initial(field, enums):
    """The C++ initialiser (text after '='), or None for the default."""
    t, init = field.ftype, field.initial
    name, args = t
    if init == "-":
        return None
    if init == "new":
        if name in FIELD_RECORDS and not args:
            return "std::make_shared<%s>()" % FIELD_RECORDS[name]
        if name == "shared" and len(args) == 1:
            return "std::make_shared<%s>()" % cpp_field_type(args[0], enums)
        raise SchemaError("'new' needs a record or a shared collection")
    if name in ("int", "long", "float") and re.fullmatch(NUMBER, init):
        if name != "float" and "." in init:
            raise SchemaError("'%s' is not a whole number" % init)
        return cpp_number(init, name)
    if name == "bool" and init in ("true", "false"):
        return init
    if name == "string" and re.fullmatch(r'"[^"]*"', init):
        return init
    if name in ("vec2", "vec3"):
        m = re.fullmatch(r"\((.*)\)", init)
        parts = [p.strip() for p in m.group(1).split(",")] if m else []
        if len(parts) != (2 if name == "vec2" else 3) or not all(re.fullmatch(NUMBER, p) for p in parts):
            raise SchemaError("'%s' is no %s" % (init, name))
        return "%s{%s}" % (FIELD_SCALARS[name], ", ".join(cpp_number(p, "float") for p in parts))
    if name in enums and not args:
        members = dict(enums[name])
        if init not in members:
            raise SchemaError("'%s' is no member of %s" % (init, name))
        return "SceneMainDataFields::%s::%s" % (name, init)
    if name == "TaskType" and init in ("main", "side", "pub", "systemside", "unionBuild", "unionManage", "day"):
        return "TaskType::" + init
    if name in ("list", "array") and init.startswith("{") and init.endswith("}"):
        items = [p.strip() for p in init[1:-1].split(",") if p.strip()]
        elem = args[0][0]
        if elem not in ("int", "long", "float") or not all(re.fullmatch(NUMBER, p) for p in items):
            raise SchemaError("list initials are numbers")
        return "{%s}" % ", ".join(cpp_number(p, elem) for p in items)
    if name == "map" and init.startswith("{") and init.endswith("}"):
        pairs = []
        for item in [p.strip() for p in init[1:-1].split(",") if p.strip()]:
            m = re.fullmatch(r'("[^"]*"|%s)\s*:\s*("[^"]*"|%s)' % (NUMBER, NUMBER), item)
            if not m:
                raise SchemaError("cannot read the map entry '%s'" % item)
            for part, kind in ((m.group(1), args[0][0]), (m.group(2), args[1][0])):
                quoted = part.startswith('"')
                if quoted != (kind == "string"):
                    raise SchemaError("the map entry '%s' does not suit %s" % (item, render_type(t)))
            pairs.append("{%s, %s}" % (m.group(1), m.group(2)))
        return "{%s}" % ", ".join(pairs)
    raise SchemaError("the initial value '%s' does not suit %s" % (init, render_type(t)))


def load_fields(path):
    schema = FieldSchema()
    names = set()
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for no, raw in enumerate(lines, 1):
        line = raw.strip()
        try:
            if not line:
                continue
            if line.startswith("#"):
                m = re.fullmatch(r"# counts: (\d+) enums, (\d+) consts, (\d+) fields", line)
                if m:
                    schema.counts = tuple(int(g) for g in m.groups())
                continue
            if line.startswith("enum "):
                m = re.fullmatch(r"enum ([A-Za-z_]\w*): (.+)", line)
                if not m:
                    raise SchemaError("cannot read the enumeration")
                members = []
                for part in m.group(2).split(","):
                    mm = re.fullmatch(r"\s*([A-Za-z_]\w*) (-?\d+)\s*", part)
                    if not mm:
                        raise SchemaError("cannot read the member '%s'" % part.strip())
                    members.append((mm.group(1), int(mm.group(2))))
                if len({n for n, _ in members}) != len(members):
                    raise SchemaError("a member is named twice")
                schema.enums.append((m.group(1), members))
                name = m.group(1)
            elif line.startswith("const "):
                m = re.fullmatch(r"const ([A-Za-z_]\w*) (int|float) (%s)" % NUMBER, line)
                if not m:
                    raise SchemaError("cannot read the constant")
                schema.consts.append((m.group(1), m.group(2), m.group(3)))
                name = m.group(1)
            else:
                parts = [p.strip() for p in line.split("|")]
                if len(parts) != 4 or not re.fullmatch(r"[A-Za-z_]\w*", parts[0]) or not parts[3]:
                    raise SchemaError("a field line is: name | type | initial | group")
                name = parts[0]
                schema.fields.append(Field(name, parse_type(parts[1]), parts[2], parts[3], no))
            if name in names:
                raise SchemaError("'%s' is declared twice" % name)
            names.add(name)
        except SchemaError as e:
            raise SchemaError("%s:%d: %s" % (path, no, e))
    enums = dict(schema.enums)
    for field in schema.fields:
        try:
            cpp_field_type(field.ftype, enums)
            cpp_initial(field, enums)
        except SchemaError as e:
            raise SchemaError("%s:%d: %s: %s" % (path, field.line, field.name, e))
    found = (len(schema.enums), len(schema.consts), len(schema.fields))
    if schema.counts != found:
        raise SchemaError("%s: the stated counts %s differ from the %d enums, %d consts and %d fields found"
                          % (path, schema.counts, *found))
    return schema


def write_fields(schema):
    enums = dict(schema.enums)
    h = [BANNER, "#pragma once\n",
         "// The static members of SceneMainData, with their types; the definitions and\n"
         "// initial values are in SceneMainData_fields.gen.cpp.\n",
         "#include \"scene/SceneTypes.h\"\n\n",
         "class SceneMainDataFields {\npublic:\n"]
    for name, members in schema.enums:
        h.append("    enum class %s : std::int32_t { %s };\n" % (
            name, ", ".join("%s = %d" % (n, v) for n, v in members)))
    h.append("\n")
    for name, ctype, value in schema.consts:
        h.append("    static constexpr %s %s = %s;\n" % (
            "std::int32_t" if ctype == "int" else "float", name, cpp_number(value, ctype)))
    group = None
    for field in schema.fields:
        if field.group != group:
            group = field.group
            h.append("\n    // %s\n" % group)
        h.append("    static %s %s;\n" % (cpp_field_type(field.ftype, enums), field.name))
    h.append("\n    // The number of fields above.\n")
    h.append("    static constexpr int kFieldCount = %d;\n" % len(schema.fields))
    h.append("};\n")

    c = [BANNER, "#include \"scene/SceneMainData_fields.gen.h\"\n\n",
         "#include \"scene/SceneTypesAll.h\"\n\n"]
    for field in schema.fields:
        init = cpp_initial(field, enums)
        ctype = cpp_field_type(field.ftype, enums)
        if init is None:
            c.append("%s SceneMainDataFields::%s;\n" % (ctype, field.name))
        elif init.startswith("{"):
            c.append("%s SceneMainDataFields::%s%s;\n" % (ctype, field.name, init))
        else:
            c.append("%s SceneMainDataFields::%s = %s;\n" % (ctype, field.name, init))
    return {"SceneMainData_fields.gen.h": "".join(h), "SceneMainData_fields.gen.cpp": "".join(c)}


# ------------------------------------------------------------------ layout records

REC_SCALARS = {"int": "std::int32_t", "float": "float", "bool": "bool", "string": "std::string"}


class Record:
    def __init__(self, name, runtime, line):
        self.name, self.runtime, self.line = name, runtime, line
        self.tag = None
        self.count = None
        self.fields = []   # (name, type, default, transient)
        self.methods = []
        self.mirror = None     # the stored record this in-memory record copies from and to
        self.mirror_skip = []  # fields of the same name that are not copied

    def cls(self):
        return self.name + "Fields" if self.runtime else self.name


def rec_cpp_type(t, records):
    name, args = t
    if name in REC_SCALARS and not args:
        return REC_SCALARS[name]
    if (name in records or name == "Vector3Asset") and not args:
        return "std::shared_ptr<%s>" % name
    if name == "array" and len(args) == 1:
        return "std::shared_ptr<std::vector<%s>>" % rec_cpp_type(args[0], records)
    if name == "list" and len(args) == 1:
        return "std::vector<%s>" % rec_cpp_type(args[0], records)
    if name == "map" and len(args) == 2 and args[0] == ("int", []):
        return "farsail::OrderedMap<std::int32_t, %s>" % rec_cpp_type(args[1], records)
    raise SchemaError("unknown type '%s'" % render_type(t))


def rec_default(t, default, records):
    name, args = t
    if default == "-":
        if (name in records or name == "Vector3Asset") and not args:
            return "std::make_shared<%s>()" % name
        return {"int": "0", "float": "0.0f", "bool": "false"}.get(name)
    if name == "float" and re.fullmatch(NUMBER, default):
        return cpp_number(default, "float")
    if name == "int" and re.fullmatch(r"-?\d+", default):
        return default
    if name == "string" and re.fullmatch(r'"[^"]*"', default):
        return default
    if name == "bool" and default in ("true", "false"):
        return default
    raise SchemaError("the default '%s' does not suit %s" % (default, render_type(t)))


def load_records(path):
    records = []
    current = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for no, raw in enumerate(lines, 1):
        line = raw.strip()
        try:
            if not line or line.startswith("#"):
                continue
            m = re.fullmatch(r"(record|runtime) ([A-Za-z_]\w*)", line)
            if m:
                if any(r.name == m.group(2) for r in records):
                    raise SchemaError("'%s' is declared twice" % m.group(2))
                current = Record(m.group(2), m.group(1) == "runtime", no)
                records.append(current)
                continue
            if current is None:
                raise SchemaError("a line outside a record")
            m = re.fullmatch(r"asset ([A-Za-z_]\w*)", line)
            if m:
                current.tag = m.group(1)
                continue
            m = re.fullmatch(r"count (\d+)", line)
            if m:
                current.count = int(m.group(1))
                continue
            m = re.fullmatch(r"method (.+;)", line)
            if m:
                current.methods.append(m.group(1))
                continue
            m = re.fullmatch(r"mirror ([A-Za-z_]\w*)(?: except ([A-Za-z_]\w*(?:, *[A-Za-z_]\w*)*))?", line)
            if m:
                if not current.runtime:
                    raise SchemaError("only an in-memory record mirrors a stored one")
                current.mirror = m.group(1)
                current.mirror_skip = [n.strip() for n in m.group(2).split(",")] if m.group(2) else []
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 3 or not re.fullmatch(r"~?[A-Za-z_]\w*", parts[0]):
                raise SchemaError("a field line is: name | type | default")
            transient = parts[0].startswith("~")
            name = parts[0].lstrip("~")
            if any(f[0] == name for f in current.fields):
                raise SchemaError("'%s' is declared twice in %s" % (name, current.name))
            current.fields.append((name, parse_type(parts[1]), parts[2], transient))
        except SchemaError as e:
            raise SchemaError("%s:%d: %s" % (path, no, e))
    names = {r.name for r in records}
    by_name = {r.name: r for r in records}
    for r in records:
        if r.mirror is not None:
            other = by_name.get(r.mirror)
            if other is None or other.runtime:
                raise SchemaError("%s:%d: %s mirrors '%s', which is no stored record" % (path, r.line, r.name, r.mirror))
            try:
                mirror_pairs(r, by_name)
            except SchemaError as e:
                raise SchemaError("%s:%d: %s: %s" % (path, r.line, r.name, e))
    for r in records:
        if r.count != len(r.fields):
            raise SchemaError("%s:%d: %s states %s fields and has %d" % (path, r.line, r.name, r.count,
                                                                         len(r.fields)))
        for name, t, default, _ in r.fields:
            try:
                rec_cpp_type(t, names)
                rec_default(t, default, names)
            except SchemaError as e:
                raise SchemaError("%s:%d: %s.%s: %s" % (path, r.line, r.name, name, e))
    return records


def mirror_pairs(r, by_name):
    """The fields an in-memory record copies from and to its stored record: (name, kind) with
    kind "same" (same type, copied as it is) or ("map", runtime value record) for a map whose
    stored values are the record that runtime record mirrors (each entry made anew)."""
    stored = by_name[r.mirror]
    theirs = {f[0]: f[1] for f in stored.fields if not f[3]}
    for skip in r.mirror_skip:
        if skip not in theirs:
            raise SchemaError("'%s' is not a field of %s" % (skip, stored.name))
    pairs = []
    for name, t, _, transient in r.fields:
        if transient or name not in theirs or name in r.mirror_skip:
            continue
        other = theirs[name]
        if t == other:
            pairs.append((name, "same"))
            continue
        value = t[1][1][0] if t[0] == "map" and len(t[1]) == 2 else None
        other_value = other[1][1][0] if other[0] == "map" and len(other[1]) == 2 else None
        target = by_name.get(value)
        if target is not None and target.runtime and target.mirror == other_value:
            pairs.append((name, ("map", value, other_value)))
            continue
        raise SchemaError("'%s' has different types here and in %s" % (name, stored.name))
    return pairs


def write_records(records):
    names = {r.name for r in records}
    by_name = {r.name: r for r in records}
    h = [BANNER, "#pragma once\n",
         "// The scene layout records: their fields in stored order, the byte form (PackAsset,\n"
         "// UnpackAsset: one array of the stored fields; a missing record reads as a new one,\n"
         "// a missing array as none) and the XML form (ToXml, FromXml).\n",
         "#include <cstdint>\n#include <memory>\n#include <string>\n#include <string_view>\n#include <vector>\n\n",
         "#include <pugixml.hpp>\n\n",
         "#include \"platform/base/Result.h\"\n#include \"platform/base/AssetCodec.h\"\n#include \"util/MathTool.h\"\n#include \"platform/base/OrderedMap.h\"\n\n",
         "namespace farsail::engine {\nclass SceneObject;\ntemplate <class T>\nclass Ref;\n}  // namespace farsail::engine\n\n"]
    for r in records:
        h.append("class %s;\n" % r.name)
    h.append("\n")
    for r in records:
        h.append("class %s {\npublic:\n" % r.cls())
        if r.tag:
            h.append("    static constexpr std::string_view kAssetTag = \"%s\";\n" % r.tag)
        stored = [f for f in r.fields if not f[3]]
        h.append("    static constexpr int kStoredFieldCount = %d;\n\n" % len(stored))
        for name, t, default, transient in r.fields:
            init = rec_default(t, default, names)
            h.append("    %s %s%s;%s\n" % (rec_cpp_type(t, names), name, " = %s" % init if init else "",
                                            "  // not stored" if transient else ""))
        h.append("\n")
        for m in r.methods:
            h.append("    %s\n" % m)
        if not r.runtime:
            h.append("    void PackAsset(farsail::asset::Writer& w) const;\n")
            h.append("    // Throws farsail::asset::DecodeError naming the field.\n")
            h.append("    void UnpackAsset(const farsail::asset::Node& n);\n")
        h.append("    void ToXml(pugi::xml_node& node) const;\n")
        h.append("    // Throws farsail::asset::DecodeError naming the element.\n")
        h.append("    void FromXml(const pugi::xml_node& node);\n")
        if r.mirror:
            h.append("    // The fields shared with %s, by name (placed objects as new records).\n" % r.mirror)
            h.append("    void CopyFrom(const %s& from);\n" % r.mirror)
            h.append("    void CopyTo(%s& to) const;\n" % r.mirror)
        if r.runtime:
            h.append("\nprotected:\n    %s() = default;\n    ~%s() = default;\n" % (r.cls(), r.cls()))
        h.append("};\n\n")

    c = [BANNER, "#include \"scene/SceneLayout.gen.h\"\n\n",
         "#include \"scene/SceneLayoutCodec.h\"\n#include \"scene/SceneData.h\"\n\n",
         "using namespace farsail::scene::layoutcodec;\n\n"]
    for r in records:
        stored = [f for f in r.fields if not f[3]]
        if not r.runtime:
            c.append("void %s::PackAsset(farsail::asset::Writer& w) const {\n" % r.cls())
            c.append("    w.Array(%d);\n" % len(stored))
            for name, _, _, _ in stored:
                c.append("    Pack(w, %s);\n" % name)
            c.append("}\n\n")
            c.append("void %s::UnpackAsset(const farsail::asset::Node& n) {\n" % r.cls())
            c.append("    n.ExpectFields(%d);\n" % len(stored))
            for i, (name, _, _, _) in enumerate(stored):
                c.append("    Unpack(n.Field(%d, \"%s\"), %s);\n" % (i, name, name))
            c.append("}\n\n")
        c.append("void %s::ToXml(pugi::xml_node& node) const {\n" % r.cls())
        for name, _, _, _ in stored:
            c.append("    {\n        pugi::xml_node child = node.append_child(\"%s\");\n" % name)
            c.append("        Xml(child, %s);\n    }\n" % name)
        c.append("}\n\n")
        c.append("void %s::FromXml(const pugi::xml_node& node) {\n" % r.cls())
        for name, _, _, _ in stored:
            c.append("    FromXmlChild(node, \"%s\", %s);\n" % (name, name))
        c.append("}\n\n")
        if r.mirror:
            pairs = mirror_pairs(r, by_name)
            for direction, other_arg in (("CopyFrom", "const %s& from" % r.mirror), ("CopyTo", "%s& to" % r.mirror)):
                const = " const" if direction == "CopyTo" else ""
                c.append("void %s::%s(%s)%s {\n" % (r.cls(), direction, other_arg, const))
                for name, kind in pairs:
                    src, dst = ("from." + name, name) if direction == "CopyFrom" else (name, "to." + name)
                    if kind == "same":
                        c.append("    %s = %s;\n" % (dst, src))
                        continue
                    _, mine, theirs = kind
                    made = mine if direction == "CopyFrom" else theirs
                    c.append("    %s.clear();\n" % dst)
                    c.append("    for (const auto& [key, value] : %s) {\n" % src)
                    c.append("        auto copy = std::make_shared<%s>();\n" % made)
                    c.append("        if (value) {\n")
                    c.append("            %s;\n" % ("value->CopyTo(*copy)" if direction == "CopyTo" else "copy->CopyFrom(*value)"))
                    c.append("        }\n")
                    c.append("        %s.insert_or_assign(key, copy);\n    }\n" % dst)
                c.append("}\n\n")
    return {"SceneLayout.gen.h": "".join(h), "SceneLayout.gen.cpp": "".join(c)}


# ------------------------------------------------------------------ point types

class PointSchema:
    def __init__(self):
        self.types = []      # (value, name, caption, folder, sea, island, seaoff, islandoff)
        self.sea = []
        self.island = []
        self.bykey = []      # (key, type name)
        self.spawn = []      # (explore type, prefix)
        self.shift = {}      # "sea"/"island" -> [type name]


def parse_explore(text, where):
    """'1 NormalSeaMonster' -> (1, 'NormalSeaMonster'); '-' -> None."""
    if text == "-":
        return None
    m = re.fullmatch(r"(\d+) ([A-Za-z][A-Za-z0-9]*)", text)
    if not m:
        raise SchemaError("%s: cannot read the explore type '%s'" % (where, text))
    return (int(m.group(1)), m.group(2))


def parse_offset(text, where):
    if text == "-":
        return None
    m = re.fullmatch(r"\((-?\d+(?:\.\d+)?), (-?\d+(?:\.\d+)?)\)", text)
    if not m:
        raise SchemaError("%s: cannot read the offset '%s'" % (where, text))
    return (m.group(1), m.group(2))


def parse_quoted(text, where):
    if text == "-":
        return None
    m = re.fullmatch(r'"([^"\\]*)"', text)
    if not m:
        raise SchemaError("%s: a text must stand in double quotes: %s" % (where, text))
    return m.group(1)


def load_points(path):
    schema = PointSchema()
    counts = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        where = "points.txt:%d" % number
        line = raw.strip()
        m = re.fullmatch(r"# counts: (\d+) types, (\d+) bykey, (\d+) spawn", line)
        if m:
            counts = tuple(int(g) for g in m.groups())
            continue
        if not line or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "type":
            m = re.fullmatch(r"(\d+) ([A-Za-z_][A-Za-z0-9_]*) \| (.*)", rest)
            if not m:
                raise SchemaError("%s: cannot read the type line" % where)
            cells = [c.strip() for c in m.group(3).split("|")]
            if len(cells) != 6:
                raise SchemaError("%s: a type takes 6 cells after its name, found %d" % (where, len(cells)))
            schema.types.append((int(m.group(1)), m.group(2), parse_quoted(cells[0], where),
                                 parse_quoted(cells[1], where), parse_explore(cells[2], where),
                                 parse_explore(cells[3], where), parse_offset(cells[4], where),
                                 parse_offset(cells[5], where)))
        elif word in ("sea", "island"):
            getattr(schema, word).extend(n.strip() for n in rest.split(","))
        elif word == "bykey":
            m = re.fullmatch(r"([A-Za-z][A-Za-z0-9]*) ([A-Za-z_][A-Za-z0-9_]*)", rest)
            if not m:
                raise SchemaError("%s: cannot read the bykey line" % where)
            schema.bykey.append((m.group(1), m.group(2)))
        elif word == "spawn":
            m = re.fullmatch(r"(\d+) ([A-Za-z][A-Za-z0-9]*)", rest)
            if not m:
                raise SchemaError("%s: cannot read the spawn line" % where)
            schema.spawn.append((int(m.group(1)), m.group(2)))
        elif word == "shift":
            kind, _, names = rest.partition(" ")
            if kind not in ("sea", "island") or kind in schema.shift:
                raise SchemaError("%s: a shift set is 'sea' or 'island', each once" % where)
            schema.shift[kind] = [n.strip() for n in names.split(",")]
        else:
            raise SchemaError("%s: unknown line '%s'" % (where, word))
    if counts is None:
        raise SchemaError("points.txt: the counts line is missing")
    found = (len(schema.types), len(schema.bykey), len(schema.spawn))
    if found != counts:
        raise SchemaError("points.txt: the counts say %s, the file holds %s" % (counts, found))
    names = [t[1] for t in schema.types]
    values = [t[0] for t in schema.types]
    if len(set(names)) != len(names) or len(set(values)) != len(values):
        raise SchemaError("points.txt: a type name or value repeats")
    by_name = {t[1]: t for t in schema.types}
    for list_name, key in (("sea", 4), ("island", 5)):
        listed = getattr(schema, list_name)
        if len(set(listed)) != len(listed):
            raise SchemaError("points.txt: the %s captions list a type twice" % list_name)
        for n in listed:
            if n not in by_name:
                raise SchemaError("points.txt: the %s captions name the unknown type '%s'" % (list_name, n))
            if by_name[n][2] is None:
                raise SchemaError("points.txt: the type '%s' has no caption" % n)
    keys = [k for k, _ in schema.bykey]
    if len(set(keys)) != len(keys):
        raise SchemaError("points.txt: a bykey key repeats")
    for k, n in schema.bykey:
        if n not in by_name:
            raise SchemaError("points.txt: bykey %s names the unknown type '%s'" % (k, n))
    if len(set(i for i, _ in schema.spawn)) != len(schema.spawn):
        raise SchemaError("points.txt: a spawn explore type repeats")
    if set(schema.shift) != {"sea", "island"}:
        raise SchemaError("points.txt: both shift sets are needed")
    for kind, listed in schema.shift.items():
        for n in listed:
            if n not in by_name:
                raise SchemaError("points.txt: the %s shift set names the unknown type '%s'" % (kind, n))
    return schema


def cpp_text(text):
    return '"%s"' % text


def cpp_float(text):
    return text + ("f" if "." in text else ".0f")


def write_points(schema):
    h = [BANNER, "#pragma once\n",
         "// The point types of the sea and island scenes and the tables ScenePoint keeps of\n"
         "// them: captions, picture folders, explore npc types, editor offsets, the reverse map\n"
         "// by explore key, the spawn key prefixes and the level-shift sets.\n",
         "#include <cstdint>\n#include <string>\n#include <string_view>\n#include <vector>\n\n",
         "#include \"platform/engine/Math.h\"\n#include \"platform/base/OrderedMap.h\"\n\n",
         "enum class PointType : std::int32_t { %s };\n\n" % ", ".join(
             "%s = %d" % (t[1], t[0]) for t in schema.types),
         "// The enumerator name of a point type (\"sMonster\"); \"\" for a value that names none.\n",
         "std::string_view PointTypeEnumName(PointType type);\n\n",
         "// Every point type, in value order.\n",
         "inline constexpr PointType kPointTypes[] = {%s};\n\n" % ", ".join(
             "PointType::%s" % t[1] for t in schema.types),
         "class ScenePointTables {\npublic:\n",
         "    ScenePointTables();\n\n",
         "    // Picture folder of each point type.\n",
         "    farsail::OrderedMap<PointType, std::string> TabPointPath;\n",
         "    // Explore npc type id of each point type on the sea and on islands.\n",
         "    farsail::OrderedMap<PointType, std::int32_t> SeaPointTypeIds;\n",
         "    farsail::OrderedMap<PointType, std::int32_t> IslandPointTypeIds;\n",
         "    // Point type by explore npc type key (EnumKey).\n",
         "    farsail::OrderedMap<std::string, PointType> TabPointTypes;\n",
         "    // Server key prefix of the explore types the client spawns itself.\n",
         "    farsail::OrderedMap<std::int32_t, std::string> SerTypeStr;\n",
         "    // The types whose level is shifted by the scene's last normal level.\n",
         "    std::vector<PointType> modifyLvSeas;\n",
         "    std::vector<PointType> modifyLvIslands;\n\n",
         "    static farsail::OrderedMap<PointType, std::string> SeaHaveTypeNames;\n",
         "    static farsail::OrderedMap<PointType, std::string> IslandHaveTypeNames;\n",
         "    // Editor offsets (dx, dangle) on the sea and on islands.\n",
         "    static farsail::OrderedMap<PointType, farsail::engine::Vec2> SeaPointY;\n",
         "    static farsail::OrderedMap<PointType, farsail::engine::Vec2> IsLandPointY;\n",
         "};\n"]
    by_name = {t[1]: t for t in schema.types}
    c = [BANNER, "#include \"scene/ScenePoint_types.gen.h\"\n\n",
         "std::string_view PointTypeEnumName(PointType type) {\n    switch (type) {\n"]
    for t in schema.types:
        c.append("        case PointType::%s: return \"%s\";\n" % (t[1], t[1]))
    c.append("    }\n    return {};\n}\n\n")
    c.append("ScenePointTables::ScenePointTables() {\n")
    for t in schema.types:
        if t[3] is not None:
            c.append("    TabPointPath.emplace(PointType::%s, %s);\n" % (t[1], cpp_text(t[3])))
    for t in schema.types:
        if t[4] is not None:
            c.append("    SeaPointTypeIds.emplace(PointType::%s, %d);\n" % (t[1], t[4][0]))
    for t in schema.types:
        if t[5] is not None:
            c.append("    IslandPointTypeIds.emplace(PointType::%s, %d);\n" % (t[1], t[5][0]))
    for k, n in schema.bykey:
        c.append("    TabPointTypes.emplace(%s, PointType::%s);\n" % (cpp_text(k), n))
    for i, prefix in schema.spawn:
        c.append("    SerTypeStr.emplace(%d, %s);\n" % (i, cpp_text(prefix)))
    for kind, field in (("sea", "modifyLvSeas"), ("island", "modifyLvIslands")):
        c.append("    %s = {%s};\n" % (field, ", ".join("PointType::%s" % n for n in schema.shift[kind])))
    c.append("}\n\n")

    def table(name, vtype, entries):
        c.append("farsail::OrderedMap<PointType, %s> ScenePointTables::%s = [] {\n" % (vtype, name))
        c.append("    farsail::OrderedMap<PointType, %s> m;\n" % vtype)
        for key, value in entries:
            c.append("    m.emplace(PointType::%s, %s);\n" % (key, value))
        c.append("    return m;\n}();\n\n")

    table("SeaHaveTypeNames", "std::string", [(n, cpp_text(by_name[n][2])) for n in schema.sea])
    table("IslandHaveTypeNames", "std::string", [(n, cpp_text(by_name[n][2])) for n in schema.island])
    for name, index in (("SeaPointY", 6), ("IsLandPointY", 7)):
        table(name, "farsail::engine::Vec2",
              [(t[1], "farsail::engine::Vec2(%s, %s)" % (cpp_float(t[index][0]), cpp_float(t[index][1]))) for t in schema.types if t[index] is not None])
    return {"ScenePoint_types.gen.h": "".join(h), "ScenePoint_types.gen.cpp": "".join(c)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        files = {}
        files.update(write_fields(load_fields(os.path.join(args.schema, "fields.txt"))))
        files.update(write_records(load_records(os.path.join(args.schema, "records.txt"))))
        files.update(write_points(load_points(os.path.join(args.schema, "points.txt"))))
    except SchemaError as e:
        sys.exit("scene schema: %s" % e)
    write_if_changed(os.path.join(args.out, "scene"), files)


if __name__ == "__main__":
    main()
