/*
 * Reads the schema's text files into a TreeSchema and checks that they agree with each other. Load
 * takes classes, node rows, protocol routes and, if present, request records, and returns at the
 * first line of the wrong form. Validate then compares the content and gathers its findings into
 * one error text, one per line. Load does not call Validate, so a loaded schema may still be
 * inconsistent; class conflicts that Load notices wait in m_loadErrors until Validate reports
 * them. Line numbers are kept with the rows so that both can point to the place in the file.
 */
#include "tools/TreeSchema.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "data/TreeMeta.h"
#include "platform/base/NumberFormat.h"

namespace farsail {

namespace {

// The rule words a node row may carry. A list or map whose entry class has a float Key, or no Key,
// expects a word outside this set ("list-float", "map-?"), so no row for it passes Validate.
const std::set<std::string> kRules = {"int",     "long",     "float",     "string",
                                      "replace", "list-int", "list-long", "list-string",
                                      "map-int", "map-long", "map-string"};

// Kinds that must name a class. "maptext" is not among them: its values are plain text, so
// Validate rejects a class name after it.
bool IsComposite(const std::string& kind) {
    return kind == "node" || kind == "list" || kind == "map";
}

// Splits at white space, so runs of blanks and the indentation of a line yield no empty words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// out is overwritten even when the text is no number, so use it after a true result.
bool ParseKey(const std::string& text, std::int64_t& out) {
    auto parsed = ParseInt64(text);
    out = parsed.value;
    return parsed.has_value();
}

// Lines that carry content: (line number, text); blank lines and '#' comments skipped.
Result<std::vector<std::pair<int, std::string>>> ReadLines(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are in the file on each platform; the '\r' of a CRLF
    // line is removed by hand below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"cannot read " + path.string()};
    }
    std::vector<std::pair<int, std::string>> lines;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Skipped lines are counted too, so the number matches the line in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        auto first = line.find_first_not_of(' ');
        // A '#' counts as a comment after leading spaces as well, but not behind other content on
        // the line.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // The indentation stays in the text because Load uses the first character to tell a
        // heading from a member line.
        lines.emplace_back(number, line);
    }
    return lines;
}

// Derives the rule a node row must state from the class member. A list whose entry class has a
// text Key gives "list-string", a map with an int Key gives "map-int", and "?" stands for an entry
// class that is unknown or has no Key.
std::string ExpectedRule(const TreeSchemaMember& m, const TreeSchema& schema) {
    if (m.kind == "text") {
        return "string";
    }
    if (m.kind == "int" || m.kind == "long" || m.kind == "float") {
        return m.kind;
    }
    if (m.kind == "node" || m.kind == "maptext") {
        return "replace";
    }
    const TreeSchemaClass* entry = schema.FindClass(m.target);
    const TreeSchemaMember* key = entry ? entry->Find("Key") : nullptr;
    std::string keyKind = key ? (key->kind == "text" ? "string" : key->kind) : "?";
    return m.kind + "-" + keyKind;
}

// Returns the complaint, or empty text for a good key. Zero has its own test because it would pass
// the division test; -256 and 384 pass, while 300 leaves a remainder of 44 and fails.
std::string CheckKey(std::int64_t key) {
    if (key == 0) {
        return "key 0";
    }
    if (key < INT32_MIN || key > INT32_MAX) {
        return "key " + Format(key) + " is not a signed 32-bit number";
    }
    if (key % 128 != 0) {
        return "key " + Format(key) + " is not a multiple of 128";
    }
    return "";
}

}  // namespace

// The pointer leads into members and is valid while that vector is unchanged; null means there is
// no such member.
const TreeSchemaMember* TreeSchemaClass::Find(const std::string& member) const {
    for (const auto& m : members) {
        if (m.name == member) {
            return &m;
        }
    }
    return nullptr;
}

// Skips classes outside TreeData, so a class there with the same name is not returned. The pointer
// leads into classes and ends with a change to that vector.
const TreeSchemaClass* TreeSchema::FindClass(const std::string& name) const {
    for (const auto& k : classes) {
        if (k.name == name && k.InTreeData()) {
            return &k;
        }
    }
    return nullptr;
}

Result<TreeSchema> TreeSchema::Load(const std::filesystem::path& folder) {
    TreeSchema schema;
    auto fail = [](const std::string& file, int line, const std::string& what) {
        return Error{file + ":" + Format(line) + ": " + what};
    };

    auto classLines = ReadLines(folder / "classes.txt");
    if (!classLines) {
        return Error{classLines.error()};
    }
    std::vector<TreeSchemaClass> blocks;
    for (const auto& [number, text] : *classLines) {
        auto w = Words(text);
        // An unindented line opens a class; a line that starts with a space belongs to the last
        // class opened.
        if (text[0] != ' ') {
            bool tagOk =
                w.size() == 2 || (w.size() == 3 && (w[2] == "free" || w[2] == "global" || w[2] == "display"));
            if (w[0] != "class" || !tagOk) {
                return fail("classes.txt", number, "expected 'class <Name> [free|global|display]'");
            }
            blocks.push_back(TreeSchemaClass{w[1], w.size() == 3 ? w[2] : "", {}, {}, number});
            continue;
        }
        if (blocks.empty()) {
            return fail("classes.txt", number, "member outside a class");
        }
        // Tested before the word count because a constructor may name no field or many. The word
        // is thereby reserved and cannot be a member's name.
        if (w[0] == "ctor") {
            blocks.back().ctors.emplace_back(w.begin() + 1, w.end());
            continue;
        }
        if (w.size() != 2 && w.size() != 3) {
            return fail("classes.txt", number, "expected '<Member> <kind> [<Class>]'");
        }
        blocks.back().members.push_back(TreeSchemaMember{w[0], w[1], w.size() == 3 ? w[2] : "", number});
    }
    for (auto& block : blocks) {
        // Declarations are the same class if both name and side match, so one inside TreeData and
        // one outside may share a name and are both kept.
        auto same = std::find_if(schema.classes.begin(), schema.classes.end(), [&](const TreeSchemaClass& k) {
            return k.name == block.name && k.InTreeData() == block.InTreeData();
        });
        if (same == schema.classes.end()) {
            schema.classes.push_back(std::move(block));
            continue;
        }
        // An identical repeat is dropped without a message. Constructor lines are not compared,
        // and those of the first declaration stay. The size test must come before std::equal,
        // which takes the length from the first range alone.
        bool equal = same->tag == block.tag && same->members.size() == block.members.size() &&
                     std::equal(block.members.begin(), block.members.end(), same->members.begin(),
                                [](const TreeSchemaMember& a, const TreeSchemaMember& b) {
                                    return a.name == b.name && a.kind == b.kind && a.target == b.target;
                                });
        if (!equal) {
            // Stored instead of returned, so that loading goes on and Validate can report it along
            // with its other findings.
            schema.m_loadErrors.push_back("classes.txt:" + Format(block.line) + ": class " + block.name +
                                          " is declared again with different members (first at line " +
                                          Format(same->line) + ")");
        }
    }

    auto nodeLines = ReadLines(folder / "nodes.txt");
    if (!nodeLines) {
        return Error{nodeLines.error()};
    }
    for (const auto& [number, text] : *nodeLines) {
        auto w = Words(text);
        if (w[0] == "@counts") {
            for (size_t i = 1; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                std::int64_t count = 0;
                if (eq == std::string::npos || !ParseKey(w[i].substr(eq + 1), count)) {
                    return fail("nodes.txt", number, "expected '@counts <kind>=<number>...'");
                }
                // A line such as "@counts node=12 list=3" stores both numbers for Validate; a kind
                // stated twice keeps the later number.
                schema.statedCounts[w[i].substr(0, eq)] = static_cast<int>(count);
            }
            continue;
        }
        TreeSchemaNode row;
        if ((w.size() != 4 && w.size() != 5) || !ParseKey(w[0], row.key)) {
            return fail("nodes.txt", number, "expected '<key> <path> <kind> <rule> [<class>]'");
        }
        row.path = w[1];
        row.kind = w[2];
        row.rule = w[3];
        row.className = w.size() == 5 ? w[4] : "";
        row.line = number;
        // File order is kept because Validate compares the rows by position with the walk over the
        // classes.
        schema.nodes.push_back(std::move(row));
    }

    auto routeLines = ReadLines(folder / "protocol.txt");
    if (!routeLines) {
        return Error{routeLines.error()};
    }
    for (const auto& [number, text] : *routeLines) {
        auto w = Words(text);
        std::int64_t count = 0;
        // A malformed count line falls through to the row check and is refused there, since
        // "@count" is not a number.
        if (w[0] == "@count" && w.size() == 2 && ParseKey(w[1], count)) {
            schema.statedRouteCount = static_cast<int>(count);
            continue;
        }
        TreeSchemaRoute row;
        if (w.size() != 2 || !ParseKey(w[0], row.key)) {
            return fail("protocol.txt", number, "expected '<key> <route>'");
        }
        row.route = w[1];
        row.line = number;
        schema.routes.push_back(std::move(row));
    }

    // The request records: a route line, then its indented member lines.
    if (std::filesystem::exists(folder / "routes.txt")) {
        // The file is optional; without it requests stays empty and TreeAssetData::AddRequests
        // adds nothing.
        auto requestLines = ReadLines(folder / "routes.txt");
        if (!requestLines) {
            return Error{requestLines.error()};
        }
        // Member sources may name a node by path, so this needs the node rows read above.
        std::map<std::string, std::int64_t> keyOf;
        for (const auto& n : schema.nodes) {
            keyOf.emplace(n.path, n.key);
        }
        for (const auto& [number, text] : *requestLines) {
            auto w = Words(text);
            if (w[0] == "@counts") {
                continue;  // the stated counts are the build generator's check
            }
            if (text[0] != ' ' && text[0] != '\t') {
                if (w.size() != 1) {
                    return fail("routes.txt", number, "expected '<route>'");
                }
                schema.requests.push_back(TreeSchemaRequest{w[0], {}, number});
                continue;
            }
            // A member line needs a route above it to belong to. The fourth word is accepted but
            // not stored.
            if (schema.requests.empty() || (w.size() != 3 && w.size() != 4)) {
                return fail("routes.txt", number,
                            "expected '  <member> <type> <source> [<class>]' below a route");
            }
            TreeSchemaRequestMember m{w[0], w[1], w[2], false, 0, number};
            // The source is tried as the key list word, then as a node path, then as a plain
            // number. The number is taken even if no node has that key; AddRequests then adds the
            // type to the parameter.
            if (m.source == "keys[0]") {
                m.fromKeys = true;
            } else if (auto it = keyOf.find(m.source); it != keyOf.end()) {
                m.nodeKey = it->second;
            } else if (!ParseKey(m.source, m.nodeKey)) {
                return fail("routes.txt", number, "no node " + m.source);
            }
            schema.requests.back().members.push_back(std::move(m));
        }
    }
    return schema;
}

// Collects findings instead of stopping at the first, beginning with those left by Load. The row
// comparison with the tree runs after the class checks and is skipped if they found anything; key,
// count and route checks run in either case.
Result<void> TreeSchema::Validate() const {
    std::vector<std::string> errors = m_loadErrors;
    auto at = [](const char* file, int line) { return std::string(file) + ":" + Format(line) + ": "; };

    // Classes: kinds, names, references.
    std::map<std::string, std::set<std::string>> entryUse;
    // For a class used as a child node, the classes that hold it, one entry per use, so two uses
    // within one class count as two places.
    std::map<std::string, std::vector<std::string>> nodeUse;
    for (const auto& k : classes) {
        std::set<std::string> seen;
        for (const auto& m : k.members) {
            std::string where = at("classes.txt", m.line) + "class " + k.name + ", member " + m.name + ": ";
            if (!TreeKindNamed(m.kind)) {
                errors.push_back(where + "unknown kind '" + m.kind + "'");
                // With an unknown kind the tests below would have no meaning, so the member is
                // left after this one message.
                continue;
            }
            if (!seen.insert(m.name).second) {
                errors.push_back(where + "declared twice");
            }
            if (m.name == k.name) {
                errors.push_back(where + "named like its class");
            }
            // True in both wrong cases: a node, list or map without a class, and another kind with
            // one.
            if (IsComposite(m.kind) != !m.target.empty()) {
                errors.push_back(where + (IsComposite(m.kind) ? "names no class" : "a scalar names a class"));
                continue;
            }
            if (m.target.empty()) {
                continue;
            }
            if (!FindClass(m.target)) {
                errors.push_back(where + "unknown class " + m.target);
                continue;
            }
            if (m.kind == "node") {
                // A child node Our must be of class Our and a list Item must hold Itemone. The
                // generation relies on this: the walk takes a node's name as its class, and
                // ValueNodes adds "one" for the entries.
                if (m.target != m.name) {
                    errors.push_back(where + "a child node must be of class " + m.name + ", not " + m.target);
                }
                nodeUse[m.target].push_back(k.name);
            } else {
                if (m.target != m.name + "one") {
                    errors.push_back(where + "a " + m.kind + " must hold entries of class " + m.name +
                                     "one, not " + m.target);
                }
                // A set of kinds, so an entry class may serve several lists or several maps; what
                // is refused is use by both.
                entryUse[m.target].insert(m.kind);
            }
        }
        if (k.tag == "global") {
            const TreeSchemaClass* twin = FindClass(k.name);
            // The namesake inside TreeData must have the same member names and kinds in the same
            // order. Without a namesake there is nothing to compare.
            if (twin && (twin->members.size() != k.members.size() ||
                         !std::equal(k.members.begin(), k.members.end(), twin->members.begin(),
                                     [](const auto& a, const auto& b) {
                                         return a.name == b.name && a.kind == b.kind;
                                     }))) {
                errors.push_back(at("classes.txt", k.line) + "class " + k.name +
                                 " outside TreeData differs from its namesake");
            }
        }
        for (const auto& ctor : k.ctors) {
            for (const auto& arg : ctor) {
                // Constructor arguments are the names of the class's own members, so each must be
                // found among them.
                if (!k.Find(arg)) {
                    errors.push_back(at("classes.txt", k.line) + "class " + k.name +
                                     ": constructor names unknown field " + arg);
                }
            }
        }
    }
    for (const auto& [name, kinds] : entryUse) {
        if (kinds.size() > 1) {
            errors.push_back("classes.txt: entry class " + name + " serves both a list and a map");
        }
    }
    for (const auto& [name, users] : nodeUse) {
        if (users.size() > 1) {
            errors.push_back("classes.txt: node class " + name + " stands at more than one place");
        }
    }
    const TreeSchemaClass* root = FindClass("Root");
    if (!root) {
        errors.push_back("classes.txt: no class Root");
    }
    // Node containment must end: every constructor creates its child nodes.
    std::map<std::string, int> state;
    // Depth-first search with a mark per class: 0 not seen, 1 being expanded, 2 done. Reaching a
    // class marked 1 means it lies inside itself: if A holds node B and B holds node A, the second
    // visit to A reports it.
    std::function<bool(const std::string&)> finite = [&](const std::string& name) {
        int& s = state[name];
        if (s == 1) {
            errors.push_back("classes.txt: class " + name + " contains itself");
            return false;
        }
        if (s == 2) {
            return true;
        }
        s = 1;
        const TreeSchemaClass* k = FindClass(name);
        bool ok = true;
        for (const auto& m : k ? k->members : std::vector<TreeSchemaMember>{}) {
            // Lists and maps are not followed, so an entry class may hold a collection of its own
            // class; BuildFromSchema cuts that case off with its chain.
            if (m.kind == "node" && FindClass(m.target)) {
                // The call stands before ok so that it runs even after an earlier member has
                // failed.
                ok = finite(m.target) && ok;
            }
        }
        state[name] = 2;
        return ok;
    };
    for (const auto& k : classes) {
        if (k.InTreeData() && !finite(k.name)) {
            // Stops at the first root of a failed search, so the same loop is not hunted again
            // from other classes.
            break;
        }
    }

    // Value nodes: exactly the tree walk, in order.
    if (root && errors.empty()) {
        struct Step {
            std::string path;
            // Points into classes, which does not change during Validate.
            const TreeSchemaMember* member;
        };
        std::vector<Step> walk;
        // Lists nodes before their children, in member order, without going into list or map
        // entries. The unchecked FindClass and the plain recursion depend on the errors.empty()
        // test above, which rules out unknown classes and endless nesting.
        std::function<void(const TreeSchemaClass&, const std::string&)> descend =
            [&](const TreeSchemaClass& k, const std::string& path) {
                for (const auto& m : k.members) {
                    std::string p = path.empty() ? m.name : path + "." + m.name;
                    walk.push_back({p, &m});
                    if (m.kind == "node") {
                        descend(*FindClass(m.target), p);
                    }
                }
            };
        descend(*root, "");
        for (size_t i = 0; i < walk.size(); ++i) {
            if (i >= nodes.size()) {
                errors.push_back("nodes.txt: no row for the value node " + walk[i].path);
                // The walk has outrun the rows, so each later step would miss its row too; one
                // message is enough.
                break;
            }
            const auto& row = nodes[i];
            const auto& m = *walk[i].member;
            std::string where = at("nodes.txt", row.line) + row.path + ": ";
            if (row.path != walk[i].path) {
                errors.push_back(where + "row out of tree order, expected " + walk[i].path);
                // After one misplaced or missing row the following ones are likely shifted as
                // well, so the comparison ends here rather than reporting each of them.
                break;
            }
            if (!TreeKindNamed(row.kind)) {
                errors.push_back(where + "unknown kind '" + row.kind + "'");
            } else if (row.kind != m.kind) {
                errors.push_back(where + "kind " + row.kind + " but the class member is " + m.kind);
            }
            std::string rule = ExpectedRule(m, *this);
            if (!kRules.count(row.rule)) {
                errors.push_back(where + "unknown rule '" + row.rule + "'");
            } else if (row.rule != rule) {
                errors.push_back(where + "rule " + row.rule + ", expected " + rule);
            }
            if (row.className != m.target) {
                errors.push_back(where + "class " + (row.className.empty() ? "-" : row.className) +
                                 ", the member holds " + (m.target.empty() ? "-" : m.target));
            }
        }
        if (nodes.size() > walk.size()) {
            // Names just the first surplus row.
            errors.push_back(at("nodes.txt", nodes[walk.size()].line) + nodes[walk.size()].path +
                             ": no value node of the tree");
        }
    }

    // Keys.
    std::map<std::int64_t, std::string> nodeKeys;
    std::map<std::string, int> counts;
    for (const auto& row : nodes) {
        ++counts[row.kind];
        if (auto bad = CheckKey(row.key); !bad.empty()) {
            errors.push_back(at("nodes.txt", row.line) + row.path + ": " + bad);
        }
        // The first path for a key stays in the map, so the message can name both rows. The map
        // also serves the route check below.
        auto [it, fresh] = nodeKeys.emplace(row.key, row.path);
        if (!fresh) {
            errors.push_back(at("nodes.txt", row.line) + "duplicate node key " + Format(row.key) + " (" +
                             it->second + " and " + row.path + ")");
        }
    }
    for (const auto& [kind, stated] : statedCounts) {
        // A kind that is stated but has no rows counts as 0 here; a kind without a stated number
        // is not compared.
        if (counts[kind] != stated) {
            errors.push_back("nodes.txt: " + Format(counts[kind]) + " " + kind +
                             " nodes, the schema states " + Format(stated));
        }
    }
    std::set<std::int64_t> routeKeys;
    for (const auto& row : routes) {
        if (auto bad = CheckKey(row.key); !bad.empty()) {
            errors.push_back(at("protocol.txt", row.line) + row.route + ": " + bad);
        }
        // Node keys and protocol keys share one number range, so a route may not take a key a node
        // has.
        if (auto it = nodeKeys.find(row.key); it != nodeKeys.end()) {
            errors.push_back(at("protocol.txt", row.line) + "protocol key " + Format(row.key) + " of " +
                             row.route + " is also the node key of " + it->second);
        }
        if (!routeKeys.insert(row.key).second) {
            errors.push_back(at("protocol.txt", row.line) + "duplicate protocol key " + Format(row.key));
        }
    }
    // The request builders follow the walk over the modules (a route's segments but the
    // last), so the routes of each module stand together.
    std::map<std::string, size_t> lastAt;
    for (size_t i = 0; i < routes.size(); ++i) {
        const std::string& route = routes[i].route;
        // Goes through the module prefixes of a route: "a/b/x" belongs to "a" and to "a/b". A
        // route without a slash belongs to no module.
        for (auto slash = route.find('/'); slash != std::string::npos; slash = route.find('/', slash + 1)) {
            const std::string module = route.substr(0, slash);
            auto [it, fresh] = lastAt.emplace(module, i);
            // lastAt holds the index of a module's latest route, which must be the one just
            // before. With a/x, b/y, a/z the third route finds 0 for "a", and 0 + 1 is not 2, so
            // it is reported.
            if (!fresh && it->second + 1 != i) {
                errors.push_back(at("protocol.txt", routes[i].line) + route +
                                 ": apart from the other routes of " + module);
            }
            // Updated after a report too, so one gap gives one message and not one for each route
            // that follows it.
            it->second = i;
        }
    }
    // A negative stated count turns this comparison off.
    if (statedRouteCount >= 0 && statedRouteCount != static_cast<int>(routes.size())) {
        errors.push_back("protocol.txt: " + Format(routes.size()) + " protocol keys, the schema states " +
                         Format(statedRouteCount));
    }

    if (errors.empty()) {
        return Ok();
    }
    std::string text;
    for (const auto& e : errors) {
        // The line break goes before each finding but the first, so the text has no empty line at
        // either end.
        text += (text.empty() ? "" : "\n") + e;
    }
    return Error{text};
}

}  // namespace farsail
