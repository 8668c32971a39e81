#!/usr/bin/env python3
"""Data tree generator: schema/tree/*.txt -> the TreeData record classes.

Reads the four schema files (classes.txt, nodes.txt, protocol.txt, routes.txt), checks
them (see validate()), and only when they are sound writes:

  data/generated/TreeData.gen.h          every record class, declared in full
  data/generated/TreeData_<n>.gen.cpp    constructors and member tables, split in chunks
  data/generated/TreeNodes.gen.h/.cpp    the value node table and the protocol key table
  data/generated/AllValueData_*.gen.*    the node key accessors of AllValueData (switches over the
                                         constant keys) and the walkers from the root they use
  data/generated/ValueHandlers*.gen.cpp  the value handler of every value node, by its rule, in tree order
  data/generated/ProtoCenter_routes.gen.* the request records of the routes (members and sources) and
                                         the request builders of ProtoCenter, one per route
  data/generated/AllValueData_CallServerByKey.gen.cpp  the branch from protocol key to request builder

A file whose text is unchanged is not rewritten, so a rebuild touches nothing.
The same input always gives byte-identical output.
"""
import argparse
import os
import re
import sys
from collections import OrderedDict

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from genutil import banner, write_if_changed  # noqa: E402

SCALARS = {"int": "std::int32_t", "long": "std::int64_t", "float": "float", "text": "std::string"}
COMPOSITES = ("node", "list", "map")
KINDS = tuple(SCALARS) + COMPOSITES + ("maptext",)
KIND_ENUM = {"int": "Int", "long": "Long", "float": "Float", "text": "Text", "node": "Node",
             "list": "List", "map": "Map", "maptext": "TextMap"}
RULES = ("int", "long", "float", "string", "replace", "list-int", "list-long", "list-string",
         "map-int", "map-long", "map-string")
TAGS = ("free", "global", "display")
CHUNKS = 8
BANNER = banner("schema/tree/generate_tree.py", "schema/tree/*.txt")
# The files the tool target writes too, byte for byte the same (farsail-treetool --builders: the
# request builders; --tree-data: the walkers, the value handlers and the key accessors' bodies);
# the tool's test compares the two.
TOOL_BANNER = banner("schema/tree/generate_tree.py or farsail-treetool", "schema/tree/*.txt")


class SchemaError(Exception):
    pass


class Member:
    def __init__(self, name, kind, target, line):
        self.name, self.kind, self.target, self.line = name, kind, target, line

    def sig(self):
        return (self.name, self.kind, self.target)


class Klass:
    def __init__(self, name, tag, line):
        self.name, self.tag, self.line = name, tag, line
        self.members = []
        self.ctors = []

    def qualified(self):
        return self.name if self.tag in ("global", "display") else "TreeData." + self.name

    def cpp(self):
        return "::" + self.name if self.tag in ("global", "display") else "TreeData::" + self.name

    def key_kind(self):
        for m in self.members:
            if m.name == "Key":
                return m.kind
        return None


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.rstrip("\n").rstrip("\r")
            if text.strip() and not text.lstrip().startswith("#"):
                yield number, text


def parse_classes(path, errors):
    blocks = []
    current = None
    where = os.path.basename(path)
    for number, text in read_lines(path):
        words = text.split()
        if not text.startswith(" "):
            if words[0] != "class" or len(words) not in (2, 3) or (len(words) == 3 and words[2] not in TAGS):
                errors.append(f"{where}:{number}: expected 'class <Name> [{'|'.join(TAGS)}]'")
                current = None
                continue
            current = Klass(words[1], words[2] if len(words) == 3 else "", number)
            blocks.append(current)
            continue
        if current is None:
            errors.append(f"{where}:{number}: member outside a class")
            continue
        if words[0] == "ctor":
            if current.tag != "display":
                errors.append(f"{where}:{number}: class {current.name}: constructors belong to display records only")
            current.ctors.append(words[1:])
            continue
        if len(words) not in (2, 3):
            errors.append(f"{where}:{number}: expected '<Member> <kind> [<Class>]'")
            continue
        name, kind = words[0], words[1]
        target = words[2] if len(words) == 3 else ""
        if kind not in KINDS:
            errors.append(f"{where}:{number}: class {current.name}, member {name}: unknown kind '{kind}'")
            continue
        if (kind in COMPOSITES) != bool(target):
            errors.append(f"{where}:{number}: class {current.name}, member {name}: "
                          f"{'node, list and map name their class' if kind in COMPOSITES else 'no class after ' + kind}")
            continue
        current.members.append(Member(name, kind, target, number))
    # A class written more than once must say the same each time (a shared entry class).
    merged = OrderedDict()
    for block in blocks:
        first = merged.setdefault(block.qualified(), block)
        if first is not block and ([m.sig() for m in block.members] != [m.sig() for m in first.members]
                                   or block.tag != first.tag or block.ctors != first.ctors):
            errors.append(f"{where}:{block.line}: class {block.name} is declared again with different members "
                          f"(first at line {first.line})")
    return merged


def parse_nodes(path, errors):
    rows, counts = [], None
    where = os.path.basename(path)
    for number, text in read_lines(path):
        words = text.split()
        if words[0] == "@counts":
            counts = {}
            for item in words[1:]:
                k, _, v = item.partition("=")
                counts[k] = int(v)
            continue
        if len(words) not in (4, 5):
            errors.append(f"{where}:{number}: expected '<key> <path> <kind> <rule> [<class>]'")
            continue
        try:
            key = int(words[0])
        except ValueError:
            errors.append(f"{where}:{number}: node key '{words[0]}' is not a number")
            continue
        rows.append(dict(key=key, path=words[1], kind=words[2], rule=words[3],
                         cls=words[4] if len(words) == 5 else "", line=number))
    return rows, counts


def parse_protocol(path, errors):
    rows, count = [], None
    where = os.path.basename(path)
    for number, text in read_lines(path):
        words = text.split()
        if words[0] == "@count":
            count = int(words[1])
            continue
        if len(words) != 2:
            errors.append(f"{where}:{number}: expected '<key> <route>'")
            continue
        try:
            rows.append(dict(key=int(words[0]), route=words[1], line=number))
        except ValueError:
            errors.append(f"{where}:{number}: protocol key '{words[0]}' is not a number")
    return rows, count


ROUTE_TYPES = ("int", "long", "text", "node", "list", "map")
KEY_LIST = "keys[0]"
# The stated counts a routes.txt may give: routes by member count, distinct member lists,
# distinct source nodes, distinct node keys that name no node, and keys[0] members.
ROUTE_COUNTS = ("empty", "one", "two", "three", "four", "five", "six", "lists", "nodes", "nonode", "keys")
# The one member that may name its source by a bare node key: the fight routes' time stamp,
# whose key names no node of the tree (it reads the empty text, so it sends 0).
KEY_ONLY_MEMBER = ("Time", "long")


def parse_routes(path, errors):
    """The request records of the routes: a route line, then its member lines (indented).
    A schema without the file has no request records. Returns the routes and the stated counts."""
    rows, counts = [], None
    if not os.path.exists(path):
        return rows, counts
    where = os.path.basename(path)
    for number, text in read_lines(path):
        words = text.split()
        if words[0] == "@counts":
            counts = {}
            for item in words[1:]:
                k, _, v = item.partition("=")
                if k not in ROUTE_COUNTS or not re.fullmatch(r"\d+", v):
                    errors.append(f"{where}:{number}: unknown count '{item}'")
                    continue
                counts[k] = int(v)
            continue
        if not text[0].isspace():
            if len(words) != 1:
                errors.append(f"{where}:{number}: expected '<route>'")
                continue
            rows.append(dict(route=words[0], members=[], line=number))
            continue
        if not rows or len(words) not in (3, 4):
            errors.append(f"{where}:{number}: expected '  <member> <type> <source> [<class>]' below a route")
            continue
        rows[-1]["members"].append(dict(name=words[0], type=words[1], source=words[2],
                                        cls=words[3] if len(words) == 4 else "", line=number))
    return rows, counts


def check_member_source(m, at, by_path, by_key, protocol_keys, errors):
    """A member's source: the key list, a node of the member's type and class, or (for the
    one key-only member) a node key that names no node. Sets m["key"] to the key read."""
    if m["type"] in COMPOSITES and not m["cls"]:
        errors.append(f"{at}: a {m['type']} member names its class")
        return
    if m["type"] not in COMPOSITES and m["cls"]:
        errors.append(f"{at}: a {m['type']} member has no class")
        return
    if m["source"] == KEY_LIST:
        if m["type"] != "int" or m["name"] not in ("Key", "ChooseKey"):
            errors.append(f"{at}: only an int Key or ChooseKey takes {KEY_LIST}")
        return
    if re.fullmatch(r"-?\d+", m["source"]):
        key = int(m["source"])
        if (m["name"], m["type"]) != KEY_ONLY_MEMBER:
            errors.append(f"{at}: only a {KEY_ONLY_MEMBER[1]} {KEY_ONLY_MEMBER[0]} names its source by a node key")
        elif key in by_key:
            errors.append(f"{at}: node key {key} is the node {by_key[key]['path']}: name it by its path")
        elif key in protocol_keys:
            errors.append(f"{at}: node key {key} is a protocol key")
        else:
            check_key(key, at, errors)
            m["key"] = key
        return
    node = by_path.get(m["source"])
    if node is None:
        errors.append(f"{at}: no node {m['source']}")
        return
    if node["kind"] != m["type"]:
        errors.append(f"{at}: node {m['source']} is {node['kind']}, not {m['type']}")
    elif node["cls"] != m["cls"]:
        errors.append(f"{at}: node {m['source']} holds {node['cls'] or 'no class'}, not {m['cls']}")
    m["key"] = node["key"]


def validate_routes(routes, counts, nodes, protocol):
    """Every route of protocol.txt has exactly one entry, in builder order, and every entry is
    a route of protocol.txt; member names are unique in a record; every member's source is
    sound (check_member_source); the stated counts hold. A schema without routes.txt (no
    routes, no counts) has no request records and is not checked."""
    errors = []
    if not routes and counts is None:
        return errors
    order = {r["route"]: i for i, r in enumerate(protocol)}
    protocol_keys = {r["key"] for r in protocol}
    by_path = {n["path"]: n for n in nodes}
    by_key = {n["key"]: n for n in nodes}
    last = -1
    seen = set()
    for r in routes:
        where = f"routes.txt:{r['line']}: {r['route']}"
        if r["route"] in seen:
            errors.append(f"{where}: listed twice")
            continue
        seen.add(r["route"])
        if r["route"] not in order:
            errors.append(f"{where}: no such route in protocol.txt")
            continue
        if order[r["route"]] < last:
            errors.append(f"{where}: out of builder order")
        last = max(last, order[r["route"]])
        names = set()
        for m in r["members"]:
            at = f"routes.txt:{m['line']}: {r['route']} member {m['name']}"
            if m["name"] in names:
                errors.append(f"{at}: named twice")
            names.add(m["name"])
            if m["type"] not in ROUTE_TYPES:
                errors.append(f"{at}: unknown type '{m['type']}'")
                continue
            check_member_source(m, at, by_path, by_key, protocol_keys, errors)
        # The tools name a member read from a node by the node's name (member_names): the
        # route data must say the same, unless the record names those members by their paths.
        ends = [m["source"].rsplit(".", 1)[-1] for m in r["members"] if reads_node_path(m)]
        if len(ends) == len(set(ends)):
            for m in r["members"]:
                if reads_node_path(m) and m["name"] != m["source"].rsplit(".", 1)[-1]:
                    errors.append(f"routes.txt:{m['line']}: {r['route']} member {m['name']}: a member read from "
                                  f"a node is named like the node ({m['source'].rsplit('.', 1)[-1]})")
    for r in protocol:
        if r["route"] not in seen:
            errors.append(f"routes.txt: no request record for the route {r['route']} of protocol.txt")
    if counts is not None:
        actual = dict.fromkeys(ROUTE_COUNTS, 0)
        for r in routes:
            if len(r["members"]) <= 6:
                actual[ROUTE_COUNTS[len(r["members"])]] += 1
        actual["lists"] = len({tuple(m["name"] for m in r["members"]) for r in routes})
        sources = {m["source"] for r in routes for m in r["members"] if m["source"] != KEY_LIST}
        actual["nonode"] = sum(1 for s in sources if re.fullmatch(r"-?\d+", s))
        actual["nodes"] = len(sources) - actual["nonode"]
        actual["keys"] = sum(1 for r in routes for m in r["members"] if m["source"] == KEY_LIST)
        if any(len(r["members"]) > 6 for r in routes):
            errors.append("routes.txt: a request record of more than six members")
        for k, v in counts.items():
            if actual[k] != v:
                errors.append(f"routes.txt: {actual[k]} {k}, the schema states {v}")
    return errors


def check_key(key, what, errors):
    if key == 0:
        errors.append(f"{what}: key 0")
    elif key < -2**31 or key >= 2**31:
        errors.append(f"{what}: key {key} is not a signed 32-bit number")
    elif key % 128:
        errors.append(f"{what}: key {key} is not a multiple of 128")


def expected_rule(kind, target, classes):
    if kind in SCALARS:
        return "string" if kind == "text" else kind
    if kind in ("node", "maptext"):
        return "replace"
    key = classes[target].key_kind() if target in classes else None
    return f"{kind}-{ {'int': 'int', 'long': 'long', 'text': 'string'}.get(key, '?')}"


def validate(classes, nodes, counts, protocol, proto_count):
    errors = []
    every = classes
    classes = OrderedDict((k.name, k) for k in every.values() if k.tag in ("", "free"))
    if "Root" not in classes:
        errors.append("classes.txt: no class Root")
        return errors
    # Class references and naming.
    entry_use = {}
    node_use = {}
    for k in every.values():
        if k.tag == "global" and k.name in classes and \
                [m.sig() for m in k.members] != [m.sig() for m in classes[k.name].members]:
            errors.append(f"classes.txt:{k.line}: class {k.name} outside TreeData differs from its namesake")
        seen = set()
        for m in k.members:
            if m.name in seen:
                errors.append(f"classes.txt:{m.line}: class {k.name}: member {m.name} twice")
            seen.add(m.name)
            if m.name == k.name:
                errors.append(f"classes.txt:{m.line}: class {k.name}: member named like its class")
            if not m.target:
                continue
            if m.target not in classes:
                errors.append(f"classes.txt:{m.line}: class {k.name}, member {m.name}: unknown class {m.target}")
                continue
            if m.kind == "node":
                if m.target != m.name:
                    errors.append(f"classes.txt:{m.line}: class {k.name}: child node {m.name} must be of class "
                                  f"{m.name}, not {m.target}")
                node_use.setdefault(m.target, []).append(k.name)
            else:
                if m.target != m.name + "one":
                    errors.append(f"classes.txt:{m.line}: class {k.name}: {m.kind} {m.name} must hold entries of "
                                  f"class {m.name}one, not {m.target}")
                entry_use.setdefault(m.target, set()).add(m.kind)
        for ctor in k.ctors:
            for arg in ctor:
                if arg not in seen:
                    errors.append(f"classes.txt:{k.line}: class {k.name}: constructor names unknown field {arg}")
    for name, kinds in entry_use.items():
        if len(kinds) > 1:
            errors.append(f"classes.txt: entry class {name} serves both a list and a map")
    for name, users in node_use.items():
        if len(users) > 1:
            errors.append(f"classes.txt: node class {name} stands at more than one place ({', '.join(users)})")
    # Node containment must end (a constructor creates every child node).
    state = {}

    def visit(name, chain):
        if state.get(name) == 1:
            errors.append(f"classes.txt: class {name} contains itself through {' > '.join(chain + [name])}")
            return
        if state.get(name) == 2 or name not in classes:
            return
        state[name] = 1
        for m in classes[name].members:
            if m.kind == "node":
                visit(m.target, chain + [name])
        state[name] = 2

    for name in classes:
        visit(name, [])
    if errors:
        return errors
    # Value nodes: every member reachable from Root through child nodes, in tree order.
    walk = []

    def descend(name, path):
        for m in classes[name].members:
            p = f"{path}.{m.name}" if path else m.name
            walk.append((p, m.kind, m.target))
            if m.kind == "node":
                descend(m.target, p)

    descend("Root", "")
    for i, (path, kind, target) in enumerate(walk):
        if i >= len(nodes):
            errors.append(f"nodes.txt: no row for the value node {path} (row {i + 1} expected)")
            break
        row = nodes[i]
        if row["path"] != path:
            errors.append(f"nodes.txt:{row['line']}: {row['path']}: row out of tree order, expected {path}")
            break
        if row["kind"] not in KINDS:
            errors.append(f"nodes.txt:{row['line']}: {path}: unknown kind '{row['kind']}'")
        elif row["kind"] != kind:
            errors.append(f"nodes.txt:{row['line']}: {path}: kind {row['kind']} but the class member is {kind}")
        want_rule = expected_rule(kind, target, classes)
        if row["rule"] not in RULES:
            errors.append(f"nodes.txt:{row['line']}: {path}: unknown rule '{row['rule']}'")
        elif row["rule"] != want_rule:
            errors.append(f"nodes.txt:{row['line']}: {path}: rule {row['rule']}, expected {want_rule}")
        if row["cls"] != target:
            errors.append(f"nodes.txt:{row['line']}: {path}: class {row['cls'] or '-'}, the member holds "
                          f"{target or '-'}")
    if len(nodes) > len(walk):
        row = nodes[len(walk)]
        errors.append(f"nodes.txt:{row['line']}: row {row['path']} is no value node of the tree")
    seen = {}
    for row in nodes:
        check_key(row["key"], f"nodes.txt:{row['line']}: {row['path']}", errors)
        if row["key"] in seen:
            errors.append(f"nodes.txt:{row['line']}: duplicate node key {row['key']} ({seen[row['key']]} and "
                          f"{row['path']})")
        seen.setdefault(row["key"], row["path"])
    if counts is not None:
        actual = {k: 0 for k in KINDS}
        for row in nodes:
            actual[row["kind"]] = actual.get(row["kind"], 0) + 1
        for k, v in counts.items():
            if actual.get(k, 0) != v:
                errors.append(f"nodes.txt: {actual.get(k, 0)} {k} nodes, the schema states {v}")
    routes = {}
    for row in protocol:
        check_key(row["key"], f"protocol.txt:{row['line']}: {row['route']}", errors)
        if row["key"] in seen:
            errors.append(f"protocol.txt:{row['line']}: protocol key {row['key']} of {row['route']} is also the "
                          f"node key of {seen[row['key']]}")
        if row["key"] in routes:
            errors.append(f"protocol.txt:{row['line']}: duplicate protocol key {row['key']}")
        routes.setdefault(row["key"], row["route"])
    if proto_count is not None and proto_count != len(protocol):
        errors.append(f"protocol.txt: {len(protocol)} protocol keys, the schema states {proto_count}")
    # The tools walk the routes module by module (a route's segments but the last name its
    # modules), so the builder order keeps the routes of each module together.
    last_at = {}
    for i, r in enumerate(protocol):
        parts = r["route"].split("/")[:-1]
        for n in range(1, len(parts) + 1):
            module = "/".join(parts[:n])
            if module in last_at and last_at[module] != i - 1:
                errors.append(f"protocol.txt:{r['line']}: {r['route']}: apart from the other routes of {module}")
            last_at[module] = i
    return errors


# ---------------------------------------------------------------------------------------------------------------
# Emission


def field_type(m):
    if m.kind in SCALARS:
        return SCALARS[m.kind]
    if m.kind == "node":
        return f"std::shared_ptr<TreeData::{m.target}>"
    if m.kind == "list":
        return f"std::shared_ptr<farsail::TreeList<TreeData::{m.target}>>"
    if m.kind == "map":
        return f"std::shared_ptr<farsail::TreeMap<TreeData::{m.target}>>"
    return "std::shared_ptr<farsail::TreeTextMap>"


def emit_record(k, out):
    out.append(f"class {k.name} {{\npublic:\n    {k.name}();\n    ~{k.name}();\n")
    for m in k.members:
        t = field_type(m)
        if m.kind in ("int", "long", "float"):
            out.append(f"    {t} {m.name}() const {{ return _{m.name}; }}\n")
        else:
            out.append(f"    const {t}& {m.name}() const {{ return _{m.name}; }}\n")
        out.append(f"    void {m.name}({t} value);\n")
    out.append("\nprivate:\n    friend struct farsail::TreeMeta;\n")
    for m in k.members:
        init = " = 0" if m.kind in ("int", "long", "float") else ""
        out.append(f"    {field_type(m)} _{m.name}{init};\n")
    out.append("};\n\n")


def lower_first(name):
    return name[0].lower() + name[1:]


def emit_display(k, out):
    out.append(f"class {k.name} {{\npublic:\n")
    types = {m.name: SCALARS[m.kind] for m in k.members}
    for ctor in k.ctors:
        params = ", ".join(f"{types[a]} {lower_first(a)}" for a in ctor)
        order = [m.name for m in k.members]
        inits = ", ".join(f"{a}({lower_first(a)})" for a in sorted(ctor, key=order.index))
        explicit = "explicit " if len(ctor) == 1 else ""
        out.append(f"    {explicit}{k.name}({params})" + (f" : {inits}" if inits else "") + " {}\n")
    out.append("\n")
    for m in k.members:
        init = " = 0" if m.kind in ("int", "long", "float") else ""
        out.append(f"    {SCALARS[m.kind]} {m.name}{init};\n")
    out.append("};\n\n")


GROUP_SPLIT = {"Our": ("Temp", "Temp1")}  # children of a root node that get a file of their own
CLASSES_PER_SOURCE = 40


def group_classes(classes):
    """Files by area of the tree: each class goes with the root child (or split-off child) under which it
    first occurs, depth first; classes outside the tree go to "Free"."""
    tree = OrderedDict((k.name, k) for k in classes.values() if k.tag in ("", "free"))
    group = OrderedDict()

    def take(name, g):
        if name in group or name not in tree:
            return
        group[name] = g
        for m in tree[name].members:
            if m.target:
                take(m.target, g)

    group["Root"] = "Root"
    for m in tree["Root"].members:
        if m.name in GROUP_SPLIT:
            group[m.target] = m.name
            for c in tree[m.target].members:
                take(c.target, m.name + c.name if c.name in GROUP_SPLIT[m.name] else m.name)
        elif m.kind == "node" and tree[m.target].members:
            take(m.target, m.name)
        else:
            take(m.target, "Root")
    order = []
    for g in group.values():
        if g not in order:
            order.append(g)
    order.append("Free")
    files = OrderedDict((g, []) for g in order)
    for k in classes.values():
        files[group.get(k.name, "Free") if k.tag in ("", "free") else "Free"].append(k)
    return files


KEY_FILES = ["AllValueData_walk.gen.h", "AllValueData_GetStrValue.gen.cpp", "AllValueData_SetValue.gen.cpp",
             "AllValueData_GetObjectValue.gen.cpp"]
SCALAR_KINDS = ("int", "long", "float", "text")
SCALAR_CPP = {"int": "std::int32_t", "long": "std::int64_t", "float": "float"}


def parent_lookup(nodes):
    """path -> (class of the node's parent, the node's member name), from the node rows."""
    node_class = {"": "Root"}
    for r in nodes:
        if r["kind"] == "node":
            node_class[r["path"]] = r["cls"]

    def parent_of(path):
        head, _, name = path.rpartition(".")
        return node_class[head], name

    return parent_of


def generate_keys(nodes):
    """The node key accessors of AllValueData: one switch per accessor over the constant keys
    of its kinds (the compiler turns each into a search over the sorted keys), and one walker
    per node class from the root (every node class stands at exactly one place)."""
    files = OrderedDict()
    parent_of = parent_lookup(nodes)

    w = [TOOL_BANNER, "#pragma once\n// Walks from the tree root to each node class, null when a node on the way is missing.\n",
         '#include "data/generated/TreeData.gen.h"\n\nnamespace farsail::treewalk {\n\n',
         "inline TreeData::Root* Root(TreeData::Root* r) { return r; }\n"]
    for r in nodes:
        if r["kind"] != "node":
            continue
        parent, name = parent_of(r["path"])
        w.append(f"inline TreeData::{r['cls']}* {r['cls']}(TreeData::Root* r) {{ auto* p = {parent}(r); "
                 f"return p ? p->{name}().get() : nullptr; }}\n")
    w.append("\n}  // namespace farsail::treewalk\n")
    files["AllValueData_walk.gen.h"] = "".join(w)
    head = [TOOL_BANNER, '#include "data/AllValueData.h"\n#include "data/AllValueData_keys.h"\n'
            '#include "data/generated/AllValueData_walk.gen.h"\n\n', "using namespace farsail;\n\n"]
    scalars = [r for r in nodes if r["kind"] in SCALAR_KINDS]
    composites = [r for r in nodes if r["kind"] not in SCALAR_KINDS]

    def case(r, body):
        parent, name = parent_of(r["path"])
        return (f"        case {r['key']}: {{  // {r['path']}\n"
                f"            auto* n = treewalk::{parent}(r);\n"
                f"            if (!n) return MissingNode({r['key']});\n"
                f"            {body.format(name=name, key=r['key'])}\n        }}\n")

    g = head + ["Result<std::string> AllValueData::GetStrValue(std::int32_t hashcode) const {\n",
                "    TreeData::Root* r = rootData.get();\n    switch (hashcode) {\n"]
    for r in scalars:
        g.append(case(r, "return KeyValueText(n->{name}());"))
    g.append("        default:\n            return std::string();\n    }\n}\n")
    files["AllValueData_GetStrValue.gen.cpp"] = "".join(g)
    g = head + ["Result<void> AllValueData::SetValue(std::int32_t hashcode, std::string_view value) {\n",
                "    TreeData::Root* r = rootData.get();\n    switch (hashcode) {\n"]
    for r in scalars:
        if r["kind"] == "text":
            body = "n->{name}(std::string(value));\n            return Ok();"
        else:
            body = (SCALAR_CPP[r["kind"]] + " v{{}};\n            if (auto e = ParseKeyValue({key}, value, v); !e) return e;\n"
                    "            n->{name}(v);\n            return Ok();")
        g.append(case(r, body))
    g.append("        default:\n            return Ok();\n    }\n}\n")
    files["AllValueData_SetValue.gen.cpp"] = "".join(g)
    g = head + ["Result<std::shared_ptr<void>> AllValueData::GetObjectValue(std::int32_t hashcode) const {\n",
                "    TreeData::Root* r = rootData.get();\n    switch (hashcode) {\n"]
    for r in composites:
        g.append(case(r, "return std::shared_ptr<void>(n->{name}());"))
    g.append("        default:\n            return std::shared_ptr<void>();\n    }\n}\n")
    files["AllValueData_GetObjectValue.gen.cpp"] = "".join(g)
    return files


# The handlers are written into HANDLER_CHUNKS sources so they compile in parallel;
# ValueHandlers.gen.cpp holds the table of them all.
HANDLER_CHUNKS = 3
HANDLER_FILES = [f"ValueHandlers{i}.gen.cpp" for i in range(HANDLER_CHUNKS)] + ["ValueHandlers.gen.cpp"]
HANDLER_PARSE = {"int": "ParseIntValue", "long": "ParseLongValue", "float": "ParseFloatValue", "text": "CutTextValue"}


def generate_handlers(nodes):
    """One value handler per value node, in tree order: it walks from the root to the node's
    parent (through the walkers of AllValueData_walk.gen.h) and applies the node's rule through
    the helpers of data/ValueHandlers.h."""
    parent_of = parent_lookup(nodes)
    files = {}
    per_chunk = (len(nodes) + HANDLER_CHUNKS - 1) // HANDLER_CHUNKS
    for chunk in range(HANDLER_CHUNKS):
        c = [TOOL_BANNER, f"// The value handlers of the data tree, part {chunk + 1} of {HANDLER_CHUNKS}, in tree order.\n",
             '#include "data/ValueHandlers.h"\n#include "data/generated/AllValueData_walk.gen.h"\n\n',
             "namespace farsail::value_handlers {\n\n"]
        for i in range(chunk * per_chunk, min(len(nodes), (chunk + 1) * per_chunk)):
            r = nodes[i]
            parent, name = parent_of(r["path"])
            key, path, kind = r["key"], r["path"], r["kind"]
            c.append(f"Result<void> H{i}(TreeData::Root* r, std::string_view json) {{  // {path}\n    return ")
            if kind in HANDLER_PARSE:
                c.append(f'ApplyScalar({key}, "{path}", treewalk::{parent}(r), json, &{HANDLER_PARSE[kind]},\n'
                         f"        [](auto& n, auto v) {{ n.{name}(std::move(v)); }});\n}}\n")
            elif kind == "node":
                c.append(f'ApplyReplace<TreeData::{r["cls"]}>({key}, "{path}", treewalk::{parent}(r), json,\n'
                         f"        [](auto& n, auto v) {{ n.{name}(std::move(v)); }});\n}}\n")
            elif kind == "maptext":
                c.append(f'ApplyTextMap({key}, "{path}", treewalk::{parent}(r), json,\n'
                         f"        [](auto& n, auto v) {{ n.{name}(std::move(v)); }});\n}}\n")
            else:
                base = "TreeListBase" if kind == "list" else "TreeMapBase"
                apply = "ApplyList" if kind == "list" else "ApplyMap"
                c.append(f'{apply}<TreeData::{r["cls"]}>({key}, "{path}", json, [r]() -> {base}* {{\n'
                         f"        auto* n = treewalk::{parent}(r);\n"
                         f"        return n ? n->{name}().get() : nullptr;\n    }});\n}}\n")
        c.append("\n}  // namespace farsail::value_handlers\n")
        files[f"ValueHandlers{chunk}.gen.cpp"] = "".join(c)
    c = [TOOL_BANNER, "// The table of the data tree's value handlers, one per value node, in tree order.\n",
         '#include "data/ValueHandlers.h"\n\n', "namespace farsail {\n\nnamespace value_handlers {\n\n"]
    for i in range(len(nodes)):
        c.append(f"Result<void> H{i}(TreeData::Root* r, std::string_view json);\n")
    c.append("\n}  // namespace value_handlers\n\nnamespace {\n\nconst ValueHandlerRow kHandlers[] = {\n")
    for i, r in enumerate(nodes):
        c.append(f'    {{{r["key"]}, "{r["path"]}", &value_handlers::H{i}}},\n')
    c.append("};\n\n}  // namespace\n\n"
             "std::span<const ValueHandlerRow> ValueHandlerRows() { return kHandlers; }\n\n"
             "}  // namespace farsail\n")
    files["ValueHandlers.gen.cpp"] = "".join(c)
    return files


PROTO_FILES = ["ProtoCenter_routes.gen.h", "ProtoCenter_routes.gen.cpp", "AllValueData_CallServerByKey.gen.cpp"]


def reads_node_path(m):
    """A member read from a node named by its path (not the key list, not a bare node key)."""
    return m["source"] != KEY_LIST and not re.fullmatch(r"-?\d+", m["source"])


def member_names(members):
    """The JSON names of a record's members, the rule the server's Go structs follow too
    (farsail-treetool): a member read from a node path is named by the path's last segment
    (its name in the route data), unless two such members end in the same segment; then each
    of them is named by its path with '.' replaced by '_' and a leading "Root"
    (Our.Temp.Id -> Root_Our_Temp_Id). A key list member and the key-only member keep their
    names."""
    ends = [m["source"].rsplit(".", 1)[-1] for m in members if reads_node_path(m)]
    if len(ends) == len(set(ends)):
        return [m["name"] for m in members]
    return ["Root_" + m["source"].replace(".", "_") if reads_node_path(m) else m["name"] for m in members]


def builder_name(route):
    """The request builder of a route: the route with every '/' replaced by '_' ("Hero/LvUp" -> Hero_LvUp)."""
    return route.replace("/", "_")


def generate_proto_center(protocol, routes):
    """The request records of the routes (RequestRouteRows(), in routes.txt order, members named by
    member_names), one static request builder of ProtoCenter per route of protocol.txt, in protocol
    order, and the branch of AllValueData::CallServerByKey from each protocol key to its builder. A
    builder whose route has its record calls the one table-driven builder (ProtoCenter::Build) on its
    row; a route without a record yet logs that and sends nothing (ProtoCenter::NoRecord)."""
    row_of = {r["route"]: i for i, r in enumerate(routes)}
    h = [TOOL_BANNER, "// The request builders of ProtoCenter, one per route; included inside the class (public).\n",
         "// callback: run after a successful reply; keys: the key list of a record that takes keys[0].\n"]
    for p in protocol:
        h.append(f"static void {builder_name(p['route'])}(std::function<void()> callback = {{}}, "
                 "const std::vector<std::int32_t>& keys = {});\n")
    files = {"ProtoCenter_routes.gen.h": "".join(h)}
    c = [TOOL_BANNER, '#include "data/ProtoCenter.h"\n\n#include <utility>\n\n'
         '#include "data/generated/TreeDataFwd.gen.h"\n\nnamespace farsail {\n\nnamespace {\n\n']
    keys = {r["route"]: r["key"] for r in protocol}
    for i, r in enumerate(routes):
        if r["members"]:
            c.append(f"const RequestMemberRow kMembers{i}[] = {{\n")
            for m, name in zip(r["members"], member_names(r["members"])):
                from_keys = "true" if m["source"] == KEY_LIST else "false"
                target = f"&TreeMeta::Info<TreeData::{m['cls']}>" if m.get("cls") else "nullptr"
                c.append(f'    {{"{name}", TreeKind::{KIND_ENUM[m["type"]]}, {from_keys}, {m.get("key", 0)}, {target}}},\n')
            c.append("};\n")
    c.append("\nconst RequestRouteRow kRoutes[] = {\n")
    for i, r in enumerate(routes):
        span = f"kMembers{i}" if r["members"] else "{}"
        c.append(f'    {{{keys[r["route"]]}, "{r["route"]}", {span}}},\n')
    c.append("};\n\n}  // namespace\n\n"
             "std::span<const RequestRouteRow> RequestRouteRows() { return kRoutes; }\n\n}  // namespace farsail\n\n")
    for p in protocol:
        name = builder_name(p["route"])
        if p["route"] in row_of:
            c.append(f"void ProtoCenter::{name}(std::function<void()> callback, const std::vector<std::int32_t>& keys) {{\n"
                     f"    Build(farsail::RequestRouteRows()[{row_of[p['route']]}], std::move(callback), &keys);\n}}\n")
        else:
            c.append(f"void ProtoCenter::{name}(std::function<void()>, const std::vector<std::int32_t>&) {{\n"
                     f'    NoRecord("{p["route"]}");\n}}\n')
    files["ProtoCenter_routes.gen.cpp"] = "".join(c)
    c = [TOOL_BANNER, "// The call by protocol key: each protocol key starts the request builder of its route; any\n"
         "// other key (node keys included) starts nothing.\n",
         '#include "data/AllValueData.h"\n#include "data/ProtoCenter.h"\n\n#include <utility>\n\n',
         "void AllValueData::CallServerByKey(std::int32_t hashcode, std::function<void()> callback,\n"
         "                                   std::vector<std::int32_t> keys) {\n    switch (hashcode) {\n"]
    for p in protocol:
        c.append(f"        case {p['key']}:\n            ProtoCenter::{builder_name(p['route'])}(std::move(callback), keys);\n"
                 "            break;\n")
    c.append("        default:\n            break;\n    }\n}\n")
    files["AllValueData_CallServerByKey.gen.cpp"] = "".join(c)
    return files


def output_names(classes):
    names = ["TreeDataFwd.gen.h", "TreeData.gen.h", "TreeNodes.gen.h", "TreeNodes.gen.cpp"] + KEY_FILES
    for g, ks in group_classes(classes).items():
        names.append(f"TreeData_{g}.gen.h")
        records = [k for k in ks if k.tag != "display"]
        for n in range((len(records) + CLASSES_PER_SOURCE - 1) // CLASSES_PER_SOURCE or 1):
            names.append(f"TreeData_{g}_{n}.gen.cpp")
    names += HANDLER_FILES + PROTO_FILES
    return names


def generate(classes, nodes, protocol, routes):
    files = OrderedDict()
    groups = group_classes(classes)
    home = {k.cpp(): g for g, ks in groups.items() for k in ks}
    records = [k for k in classes.values() if k.tag != "display"]
    tree = [k for k in records if k.tag != "global"]
    glob = [k for k in records if k.tag == "global"]
    entry_kinds = {}
    for kk in records:
        for m in kk.members:
            if m.kind in ("list", "map"):
                entry_kinds.setdefault(m.target, set()).add(m.kind)
    # Forward declarations and the member table declarations.
    h = [BANNER, "#pragma once\n// Every record class of the player data tree, declared; the classes themselves are in\n"
         "// TreeData_<area>.gen.h (TreeData.gen.h includes them all).\n",
         '#include "data/TreeMeta.h"\n\nnamespace TreeData {\n']
    h += [f"class {k.name};\n" for k in tree]
    h.append("}  // namespace TreeData\n\n")
    h += [f"class {k.name};\n" for k in glob]
    h.append("\nnamespace farsail {\n")
    h += [f"template <>\nconst TreeClassInfo& TreeMeta::Info<{k.cpp()}>();\n" for k in records]
    h.append("}  // namespace farsail\n")
    files["TreeDataFwd.gen.h"] = "".join(h)
    files["TreeData.gen.h"] = "".join(
        [BANNER, "#pragma once\n// Every record class of the player data tree.\n"] +
        [f'#include "data/generated/TreeData_{g}.gen.h"\n' for g in groups])
    for g, ks in groups.items():
        h = [BANNER, "#pragma once\n#include <cstdint>\n#include <memory>\n#include <string>\n\n",
             '#include "data/generated/TreeDataFwd.gen.h"\n\n']
        inner = [k for k in ks if k.tag in ("", "free")]
        if inner:
            h.append("namespace TreeData {\n\n")
            for k in inner:
                emit_record(k, h)
            h.append("}  // namespace TreeData\n\n")
        for k in ks:
            if k.tag == "global":
                emit_record(k, h)
        disp = [k for k in ks if k.tag == "display"]
        if disp:
            h.append("// Display records: public fields, built by feature code from tree entries.\n")
            for k in disp:
                emit_display(k, h)
        files[f"TreeData_{g}.gen.h"] = "".join(h)
        part_records = [k for k in ks if k.tag != "display"]
        parts = [part_records[i:i + CLASSES_PER_SOURCE] for i in range(0, len(part_records), CLASSES_PER_SOURCE)] or [[]]
        for n, part in enumerate(parts):
            needs = [g]
            for k in part:
                for m in k.members:
                    if m.kind == "node" and home[f"TreeData::{m.target}"] not in needs:
                        needs.append(home[f"TreeData::{m.target}"])
            c = [BANNER, "#include <cstddef>\n#include <type_traits>\n#include <utility>\n\n"]
            c += [f'#include "data/generated/TreeData_{x}.gen.h"\n' for x in needs]
            c.append("\n")
            for k in part:
                inits = []
                for m in k.members:
                    if m.kind == "node":
                        inits.append(f"_{m.name}(std::make_shared<TreeData::{m.target}>())")
                    elif m.kind in ("list", "map", "maptext"):
                        inits.append(f"_{m.name}(std::make_shared<{field_type(m)[16:-1]}>())")
                c.append(f"{k.cpp()}::{k.name}()" + (("\n    : " + ",\n      ".join(inits)) if inits else "") + " {}\n")
                c.append(f"{k.cpp()}::~{k.name}() = default;\n")
                for m in k.members:
                    move = "value" if m.kind in ("int", "long", "float") else "std::move(value)"
                    c.append(f"void {k.cpp()}::{m.name}({field_type(m)} value) {{ farsail::TreeStore(_{m.name}, {move}); }}\n")
                c.append("\n")
            c.append("namespace farsail {\n\n")
            for k in part:
                uses = entry_kinds.get(k.name, set()) if k.tag != "global" else set()
                c.append(f"static_assert(std::is_standard_layout_v<{k.cpp()}>);\n\n")
                c.append(f"template <>\nconst TreeClassInfo& TreeMeta::Info<{k.cpp()}>() {{\n")
                span = "{}"
                if k.members:
                    c.append("    static const TreeMemberInfo kMembers[] = {\n")
                    for m in k.members:
                        target = f"&Info<TreeData::{m.target}>" if m.target else "nullptr"
                        c.append(f'        {{"{m.name}", TreeKind::{KIND_ENUM[m.kind]}, '
                                 f'offsetof({k.cpp()}, _{m.name}), {target}}},\n')
                    c.append("    };\n")
                    span = "kMembers"
                lops = f"&ListOf<{k.cpp()}>" if "list" in uses else "nullptr"
                mops = f"&MapOf<{k.cpp()}>" if "map" in uses else "nullptr"
                c.append(f'    static const TreeClassInfo kInfo{{"{k.name}", "{k.qualified()}", {span}, '
                         f'&Create<{k.cpp()}>, &SlotGet<{k.cpp()}>, &SlotSet<{k.cpp()}>, {lops}, {mops}}};\n    return kInfo;\n}}\n\n')
            c.append("}  // namespace farsail\n")
            files[f"TreeData_{g}_{n}.gen.cpp"] = "".join(c)
    # Value node table, protocol key table and the class list.
    t = [BANNER, "#pragma once\n// The value nodes of the data tree in tree order, and the protocol keys of the routes.\n",
         "#include <cstdint>\n#include <span>\n\n#include \"data/TreeMeta.h\"\n\nnamespace farsail {\n\n",
         "struct TreeNodeRow {\n    std::int32_t key;\n    const char* path;\n    TreeKind kind;\n"
         "    const char* rule;       // how a server value lands: scalar parse, replace, list or map merge\n"
         "    const char* className;  // node class or entry class; \"\" for scalars and the text map\n};\n\n",
         "struct ProtocolKeyRow {\n    std::int32_t key;\n    const char* route;\n};\n\n",
         "// One member of a request record: its JSON name, its kind and where its value comes from.\n"
         "struct RequestMemberRow {\n    const char* name;\n    TreeKind kind;\n"
         "    bool fromKeys;          // the first element of the caller's key list\n"
         "    std::int32_t nodeKey;   // else the node it is read from\n"
         "    const TreeClassInfo& (*target)();  // record or entry class of a composite node; null else\n};\n\n",
         "// The request record of a route, its members in record order.\n"
         "struct RequestRouteRow {\n    std::int32_t key;  // the route's protocol key\n    const char* route;\n"
         "    std::span<const RequestMemberRow> members;\n};\n\n",
         "std::span<const TreeNodeRow> TreeNodeRows();\nstd::span<const ProtocolKeyRow> ProtocolKeyRows();\n"
         "std::span<const RequestRouteRow> RequestRouteRows();\n\n",
         "}  // namespace farsail\n"]
    files["TreeNodes.gen.h"] = "".join(t)
    c = [BANNER, '#include "data/generated/TreeNodes.gen.h"\n#include "data/generated/TreeDataFwd.gen.h"\n\n',
         "namespace farsail {\n\nnamespace {\n\nconst TreeNodeRow kNodes[] = {\n"]
    for r in nodes:
        c.append(f'    {{{r["key"]}, "{r["path"]}", TreeKind::{KIND_ENUM[r["kind"]]}, "{r["rule"]}", "{r["cls"]}"}},\n')
    c.append("};\n\nconst ProtocolKeyRow kProtocol[] = {\n")
    for r in protocol:
        c.append(f'    {{{r["key"]}, "{r["route"]}"}},\n')
    c.append("};\n\n}  // namespace\n\n")
    c.append("std::span<const TreeNodeRow> TreeNodeRows() { return kNodes; }\n")
    c.append("std::span<const ProtocolKeyRow> ProtocolKeyRows() { return kProtocol; }\n\n")
    c.append("std::span<const TreeClassInfo* const> TreeMeta::AllClasses() {\n")
    c.append("    static const TreeClassInfo* const kAll[] = {\n")
    c += [f"        &Info<{k.cpp()}>(),\n" for k in records]
    c.append("    };\n    return kAll;\n}\n\n}  // namespace farsail\n")
    files["TreeNodes.gen.cpp"] = "".join(c)
    files.update(generate_keys(nodes))
    files.update(generate_handlers(nodes))
    files.update(generate_proto_center(protocol, routes))
    assert list(files) == output_names(classes) or sorted(files) == sorted(output_names(classes))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", required=True, help="folder holding classes.txt, nodes.txt, protocol.txt, routes.txt")
    parser.add_argument("--out", help="output folder (receives data/generated/...)")
    parser.add_argument("--check", action="store_true", help="validate only")
    parser.add_argument("--list", action="store_true", help="print the names of the files it writes")
    args = parser.parse_args()
    errors = []
    classes = parse_classes(os.path.join(args.schema, "classes.txt"), errors)
    nodes, counts = parse_nodes(os.path.join(args.schema, "nodes.txt"), errors)
    protocol, proto_count = parse_protocol(os.path.join(args.schema, "protocol.txt"), errors)
    routes, route_counts = parse_routes(os.path.join(args.schema, "routes.txt"), errors)
    if not errors:
        errors = validate(classes, nodes, counts, protocol, proto_count)
        errors += validate_routes(routes, route_counts, nodes, protocol)
    if errors:
        for e in errors:
            print(f"schema error: {e}", file=sys.stderr)
        return 1
    if args.list:
        print(";".join(output_names(classes)))
        return 0
    if args.check or not args.out:
        return 0
    write_if_changed(os.path.join(args.out, "data", "generated"), generate(classes, nodes, protocol, routes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
