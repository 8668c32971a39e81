// TableHelp [fields] [naming] [attributes]: the class fields, the naming rule, attribute
// texts and tree records as display records, merging of attribute texts, the orders of
// attribute lists, inscription attributes and texts, suit texts and maximum rolls.
#include "features/heroes/TableHelp.h"

#include <algorithm>
#include <utility>

#include "features/heroes/TableHelp_internal.h"
#include "platform/engine/Log.h"
#include "util/ListTool.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"

namespace farsail::heroes {

// ------------------------------------------------------------------ helpers

Result<int32_t> ParseInt(std::string_view field, std::string_view text) {
    // The field is what gets converted; the whole text serves only to make the error message
    // traceable to its table cell. ParseLong and ParseFloat follow the same pattern.
    int32_t out = 0;
    if (!farsail::tables::ParseCellInt32(field, out)) {
        return Err{"not an integer: \"" + std::string(field) + "\" in \"" + std::string(text) + "\""};
    }
    return out;
}

Result<int64_t> ParseLong(std::string_view field, std::string_view text) {
    int64_t out = 0;
    if (!farsail::tables::ParseCellInt64(field, out)) {
        return Err{"not an integer: \"" + std::string(field) + "\" in \"" + std::string(text) + "\""};
    }
    return out;
}

Result<float> ParseFloat(std::string_view field, std::string_view text) {
    float out = 0;
    if (!farsail::tables::ParseCellFloat(field, out)) {
        return Err{"not a number: \"" + std::string(field) + "\" in \"" + std::string(text) + "\""};
    }
    return out;
}

Result<Item> ParseItem(std::string_view item) {
    std::vector<std::string_view> f = Split(item, u'_');
    // Fields after the third are ignored. The kind in f[1] stays text and is not checked here,
    // whereas ParseTriple insists on an integer kind.
    if (f.size() < 3) {
        return Err{"attribute item needs type_kind_value: \"" + std::string(item) + "\""};
    }
    auto type = ParseInt(f[0], item);
    if (!type) {
        return Err{type.error()};
    }
    auto value = ParseFloat(f[2], item);
    if (!value) {
        return Err{value.error()};
    }
    return Item{*type, f[1], *value};
}

namespace {

// The row address identifies the table row and the slot tells apart several texts of the same row.
// The pointer is only compared and hashed, never followed.
struct ParsedKey {
    const void* row;
    int slot;
    bool operator==(const ParsedKey&) const = default;
};
struct ParsedKeyHash {
    size_t operator()(const ParsedKey& k) const {
        return std::hash<const void*>{}(k.row) * 31u + static_cast<size_t>(k.slot);
    }
};
struct ParsedCache {
    // Held weakly, so the cache does not keep a replaced table manager alive.
    std::weak_ptr<TableMgr> owner;
    std::unordered_map<ParsedKey, std::shared_ptr<const ParsedItems>, ParsedKeyHash> entries;
};
ParsedCache& TheParsedCache() {
    static ParsedCache cache;
    return cache;
}

}  // namespace

Result<std::shared_ptr<const ParsedItems>> ParsedList(const void* row, int slot, std::string_view text) {
    ParsedCache& cache = TheParsedCache();
    std::shared_ptr<TableMgr> mgr = TableMgr::Shared();
    // The keys are row addresses, which mean nothing once the tables behind them are gone, so a
    // new manager empties the whole cache before the lookup.
    if (cache.owner.lock() != mgr) {
        cache.entries.clear();
        cache.owner = mgr;
    }
    auto it = cache.entries.find({row, slot});
    // The text is compared, so a row reloaded at the same address is parsed again.
    if (it != cache.entries.end() && it->second->text == text) {
        return it->second;
    }
    auto parsed = std::make_shared<ParsedItems>();
    // The text is copied into the entry before it is split, because the pieces are views: they
    // must point into memory that lives as long as the entry, not into the caller's text.
    parsed->text = std::string(text);
    if (!parsed->text.empty()) {
        for (std::string_view piece : Split(parsed->text, u'|')) {
            if (piece.empty()) {
                break;  // as GetBaseAttributes: an empty item ends the list
            }
            auto item = ParseItem(piece);
            if (!item) {
                // Leaving before the store means a failed parse is not cached; the next call
                // parses the text again and reports the same error.
                return Err{item.error()};
            }
            parsed->items.push_back(*item);
        }
    }
    // Callers share ownership of a read-only list, so one they still hold survives the clearing or
    // replacement of its cache entry.
    std::shared_ptr<const ParsedItems> out = parsed;
    cache.entries[{row, slot}] = out;
    return out;
}

Result<std::shared_ptr<Table::hero_value>> HeroValue(int32_t type) {
    return RowOf(Cache().hero_valueTable(), type, "hero_value");
}

Result<std::shared_ptr<TreeData::Root>> Root() {
    std::shared_ptr<TreeData::Root> root = AllValueData::Instance().rootData;
    if (!root) {
        // Turning a missing tree into an error here lets the lookups below use the root without
        // their own null test.
        return Err{"the data tree is not loaded"};
    }
    return root;
}

Result<std::shared_ptr<TreeData::UserEquipsone>> UserEquip(std::string_view serial) {
    auto root = Root();
    if (!root) {
        return Err{root.error()};
    }
    std::shared_ptr<TreeData::UserEquipsone> one = (*root)->Our()->Item()->UserEquips()->Find(serial);
    if (!one) {
        // A missing piece is an error and not a null pointer, so a successful result can be
        // dereferenced directly. HaveHero keeps the same rule.
        return Err{"Our.Item.UserEquips: no piece " + std::string(serial)};
    }
    return one;
}

Result<std::shared_ptr<TreeData::UserEquipsone>> UserEquip(int32_t serial) {
    // The tree is keyed by text, so the number is formatted first and both overloads share one
    // lookup.
    return UserEquip(farsail::Format(serial));
}

Result<std::shared_ptr<TreeData::HaveHeroDicone>> HaveHero(int32_t heroId) {
    auto root = Root();
    if (!root) {
        return Err{root.error()};
    }
    std::shared_ptr<TreeData::HaveHeroDicone> hero =
        (*root)->Our()->Hero()->HaveHeroDic()->Find(farsail::Format(heroId));
    if (!hero) {
        return Err{"Our.Hero.HaveHeroDic: no hero " + farsail::Format(heroId)};
    }
    return hero;
}

}  // namespace farsail::heroes

using namespace farsail::heroes;
using farsail::Format;
template <typename T>
using Result = farsail::Result<T>;

// ------------------------------------------------------------------ [fields]

namespace {

// Values that TheFields fills and the static accessors of TableHelp hand out. addtionlist has its
// fixed content from the start, while addtionNamelist starts empty and is left to callers to fill.
struct Fields {
    int32_t InsMaxLv = 0;
    std::vector<std::string> EquitStrs;
    std::vector<std::string> addtionlist{"4_1", "7_1", "6_1", "5_1"};
    std::vector<std::string> addtionNamelist;
};

// Set on first use, and again on the first use after the table manager was replaced
// (the re-login reset), so the fields follow the tables they were read from.
Fields& TheFields() {
    static Fields fields;
    static std::weak_ptr<TableMgr> owner;
    std::shared_ptr<TableMgr> mgr = TableMgr::Shared();
    // If there is no manager yet, both sides are null and compare equal, so the defaults stay and
    // the filling waits for a later call that finds one.
    if (owner.lock() != mgr) {
        owner = mgr;
        // Starting from a fresh Fields keeps EquitStrs at three entries, since the loop below
        // appends. It also discards whatever callers had put into addtionNamelist.
        fields = Fields{};
        auto table = Cache().inscriptions_lv_upTable();
        // The maximum level is the row count of the table, so it relies on one row per level.
        // Without the table it stays 0 until the manager is replaced again.
        fields.InsMaxLv = table ? static_cast<int32_t>(table->size()) : 0;
        for (const char* head : {"2件套属性:", "4件套属性:", "6件套属性:"}) {
            fields.EquitStrs.push_back(StringTool::ChangeTextStr(head));
        }
    }
    return fields;
}

bool IsPlainPower(int32_t t) {
    return t >= 4 && t <= 7;
}
// These four types mirror 4 to 7 at a distance of 402, which NameRecord uses to find the plain
// name.
bool IsEquipOnly(int32_t t) {
    return t >= 406 && t <= 409;
}

}  // namespace

int32_t TableHelp::InsMaxLv() {
    return TheFields().InsMaxLv;
}
// The reference points into static storage and stays usable, but its content is rebuilt when an
// accessor is first called after a manager change; positions and iterators should not be kept
// across that.
const std::vector<std::string>& TableHelp::EquitStrs() {
    return TheFields().EquitStrs;
}
const std::vector<std::string>& TableHelp::addtionlist() {
    return TheFields().addtionlist;
}
// Handed out as writable: this is the shared list itself, so a change made by one caller is seen
// by all others.
std::vector<std::string>& TableHelp::addtionNamelist() {
    return TheFields().addtionNamelist;
}

// ------------------------------------------------------------------ [naming]

Result<TableHelp::Record> TableHelp::NameRecord(int32_t type, bool flat, float value) {
    // The type's own row is required even when its name is replaced further down, so an unknown
    // type fails in every case.
    auto row = HeroValue(type);
    if (!row) {
        return farsail::Error{row.error()};
    }
    auto rec = std::make_shared<BaseEquitAttirbuteData>();
    rec->str = (*row)->name();
    rec->num = value;
    rec->addType = type;
    if (!flat) {
        // For a percentage, types 4 to 7 get a suffix on the name as well as the sign, which keeps
        // them apart from the flat attribute of the same name; other types get the sign alone.
        if (IsPlainPower(type)) {
            rec->str += StringTool::ChangeTextStr("加成");
        }
        rec->modify = "%";
    } else if (IsEquipOnly(type)) {
        // Flat 407 takes its name from row 5 (407 - 402). Only the text changes: addType remains
        // 407, so later sorting uses the Sort of row 407.
        auto plain = HeroValue(type - 402);
        if (!plain) {
            return farsail::Error{plain.error()};
        }
        rec->str = (*plain)->name();
    }
    return rec;
}

// ------------------------------------------------------------------ [attributes]

Result<TableHelp::Record> TableHelp::EuipMainAttribute(int32_t equitId, int32_t lv) {
    auto row = RowOf(Cache().equipTable(), equitId, "equip");
    if (!row) {
        return farsail::Error{row.error()};
    }
    const Table::equip& e = **row;
    // Slot 0 is the cache slot for MainAdditionValues. Another text of the same row needs its own
    // slot, or the two would keep displacing each other.
    auto parsed = ParsedList(&e, 0, e.MainAdditionValues);
    if (!parsed) {
        return farsail::Error{parsed.error()};
    }
    // ParsedList accepts an empty text and returns an empty list, so this test must come before
    // front().
    if ((*parsed)->items.empty()) {
        return farsail::Error{"equip " + Format(equitId) + ": no MainAdditionValues"};
    }
    // Only the first item counts as the main attribute. With value 100, a growth of 5 and level 3
    // the record shows 115.
    const Item& item = (*parsed)->items.front();
    // The growth is an integer product; only the sum is taken in float.
    float num = item.value + static_cast<float>(Mul32(lv, e.AdditionGrowth));
    return NameRecord(item.type, item.Flat(), num);
}

Result<TableHelp::Records> TableHelp::GetAttributes(std::string_view text) {
    if (text.empty()) {
        return Records{};
    }
    return GetBaseAttributes(Split(text, u'|'), true);
}

Result<TableHelp::Records> TableHelp::GetBaseAttributes(const std::vector<std::string_view>& items,
                                                        bool Sort) {
    Records out;
    for (std::string_view text : items) {
        if (text.empty()) {
            // An empty item ends the call at once with the records gathered so far, in text order
            // even when Sort is set: "4_1_10||5_1_3" gives one record.
            return out;
        }
        auto item = ParseItem(text);
        if (!item) {
            return farsail::Error{item.error()};
        }
        auto rec = NameRecord(item->type, item->Flat(), item->value);
        if (!rec) {
            // One bad item fails the whole call; no partial list is returned.
            return farsail::Error{rec.error()};
        }
        out.push_back(std::move(*rec));
    }
    if (Sort) {
        return SortOrderA(std::move(out));
    }
    return out;
}

namespace {

// One item as AttributeOne reads it: integer type and kind, float value.
struct Triple {
    int32_t type;
    int32_t kind;
    float value;
};

Result<Triple> ParseTriple(std::string_view piece) {
    std::vector<std::string_view> f = Split(piece, u'_');
    if (f.size() < 3) {
        return farsail::Error{"attribute item needs type_kind_value: \"" + std::string(piece) + "\""};
    }
    auto type = ParseInt(f[0], piece);
    auto kind = ParseInt(f[1], piece);
    auto value = ParseFloat(f[2], piece);
    // All three fields are parsed before the test, and the error reported is the first in the
    // order type, kind, value.
    if (!type || !kind || !value) {
        return farsail::Error{!type ? type.error() : !kind ? kind.error() : value.error()};
    }
    return Triple{*type, *kind, *value};
}

// Every '|' item of a non-empty text, in order.
template <typename F>
Result<void> ForEachTriple(std::string_view text, F&& f) {
    if (text.empty()) {
        return farsail::Ok();
    }
    // Unlike GetBaseAttributes, an empty piece is an error here, because it cannot supply three
    // fields. Text with a trailing '|' is therefore rejected.
    for (std::string_view piece : Split(text, u'|')) {
        auto t = ParseTriple(piece);
        if (!t) {
            return farsail::Error{t.error()};
        }
        // Items ahead of a bad one have already been passed on when the error is returned, so
        // callers must drop what they collected, as the ones below do.
        f(*t);
    }
    return farsail::Ok();
}

}  // namespace

// Turns a text into addition records in text order, without merging equal types. The optional adds
// raise the values: "4_1_10" with an addition of type 4 and value 5 gives 15.
Result<TableHelp::Additions> TableHelp::AttributeOne(std::string_view text, const Additions* adds) {
    Additions out;
    auto parsed = ForEachTriple(text, [&](const Triple& t) {
        auto one = std::make_shared<TreeData::Additionsone>();
        one->AddType(t.type);
        one->ValueType(t.kind);
        float v = t.value;
        if (adds != nullptr) {
            for (const Addition& a : *adds) {
                // The match is by type alone and stops at the first hit. Two items of type 4 with
                // different kinds both receive the same bonus, and a second addition of type 4 is
                // not used. Null entries are passed over.
                if (a && a->AddType() == t.type) {
                    v += a->Value();
                    break;
                }
            }
        }
        one->Value(v);
        out.push_back(std::move(one));
    });
    if (!parsed) {
        return farsail::Error{parsed.error()};
    }
    return out;
}

namespace {

// Sums by type, then by kind, both in first-seen order (the lists are short).
class UnionSums {
public:
    void Add(const Triple& t) {
        auto type =
            std::find_if(m_types.begin(), m_types.end(), [&](const auto& e) { return e.type == t.type; });
        if (type == m_types.end()) {
            // The insert may move the vector's storage, so the iterator is taken anew from its
            // result before type->kinds is used.
            type = m_types.insert(m_types.end(), {t.type, {}});
        }
        // Flat and percentage values of one type must not be added together, hence the second
        // level by kind. "4_1_10|5_1_3|4_0_2|4_1_5" is written as "4_1_15|4_0_2|5_1_3": kinds of a
        // type end up side by side.
        auto kind = std::find_if(type->kinds.begin(), type->kinds.end(),
                                 [&](const auto& k) { return k.first == t.kind; });
        if (kind == type->kinds.end()) {
            type->kinds.emplace_back(t.kind, t.value);
        } else {
            kind->second += t.value;
        }
    }
    // type_kind_value items joined by '|'; zero sums are left out.
    std::string Write() const {
        std::string out;
        for (const auto& type : m_types) {
            for (const auto& [kind, value] : type.kinds) {
                // Values that cancel out, such as 10 and -10, disappear. If every sum is zero the
                // result is an empty text, which the readers of such texts accept as an empty
                // list.
                if (value == 0) {
                    continue;
                }
                // Testing the output instead of the position keeps a skipped zero from leaving a
                // stray '|', which ForEachTriple would reject.
                if (!out.empty()) {
                    out += '|';
                }
                out += Format(type.type);
                out += '_';
                out += Format(kind);
                out += '_';
                out += Format(value);
            }
        }
        return out;
    }

private:
    struct Type {
        int32_t type;
        std::vector<std::pair<int32_t, float>> kinds;
    };
    std::vector<Type> m_types;
};

}  // namespace

Result<std::string> TableHelp::AdditionUnion(std::string_view text) {
    UnionSums sums;
    auto parsed = ForEachTriple(text, [&](const Triple& t) { sums.Add(t); });
    if (!parsed) {
        return farsail::Error{parsed.error()};
    }
    return sums.Write();
}

Result<std::string> TableHelp::AdditionUnion(std::string_view one, std::string_view two) {
    UnionSums sums;
    // The second text is summed first, so its types lead the result and its errors win: "4_1_10"
    // with "5_1_3|4_1_2" gives "5_1_3|4_1_12".
    auto second = ForEachTriple(two, [&](const Triple& t) { sums.Add(t); });
    if (!second) {
        return farsail::Error{second.error()};
    }
    auto first = ForEachTriple(one, [&](const Triple& t) { sums.Add(t); });
    if (!first) {
        return farsail::Error{first.error()};
    }
    return sums.Write();
}

namespace {

// The Sort of every record's type, looked up before any comparison.
Result<std::vector<int32_t>> SortKeys(const TableHelp::Records& records) {
    std::vector<int32_t> keys;
    keys.reserve(records.size());
    // Each record is dereferenced, so the list must hold no null records. The keys come back in
    // the same positions as the records, which SortByRank relies on.
    for (const auto& r : records) {
        auto row = HeroValue(r->addType);
        if (!row) {
            return farsail::Error{row.error()};
        }
        keys.push_back((*row)->Sort);
    }
    return keys;
}

int Three(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
// Compares bytes, not a language's alphabet, and reduces the result to -1, 0 or 1 like the integer
// overload.
int Three(const std::string& a, const std::string& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Sort 0 first, then ascending Sort, then the tie key; two Sort-0 records keep their order.
template <typename Tie>
Result<TableHelp::Records> SortByRank(TableHelp::Records records, Tie tie) {
    // Looking up all keys beforehand lets a missing row return as an error; the comparison itself
    // has no way to report one.
    auto keys = SortKeys(records);
    if (!keys) {
        return farsail::Error{keys.error()};
    }
    std::vector<std::pair<int32_t, TableHelp::Record>> pairs;
    pairs.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        pairs.emplace_back((*keys)[i], records[i]);
    }
    ListTool::Sort(pairs, [&](const auto& a, const auto& b) {
        // Sort 0 is handled apart, so it also precedes negative values: keys 3, 0, 1 end as 0, 1,
        // 3. Two zeros count as equal and never reach the tie key.
        if (a.first == 0 || b.first == 0) {
            return a.first == b.first ? 0 : (a.first == 0 ? -1 : 1);
        }
        if (a.first != b.first) {
            return Three(a.first, b.first);
        }
        return tie(*a.second, *b.second);
    });
    TableHelp::Records out;
    out.reserve(pairs.size());
    for (auto& p : pairs) {
        out.push_back(std::move(p.second));
    }
    return out;
}

bool IsPercent(const std::string& modify) {
    return modify.find('%') != std::string::npos;
}

// The element type picks the matching AssiAttributeOne overload, so one body serves several list
// types. Elements are dereferenced and must not be null; the first failure discards the records
// built so far.
template <typename List>
Result<TableHelp::Records> BuildAssi(const List& list) {
    TableHelp::Records out;
    for (const auto& one : list) {
        auto rec = TableHelp::AssiAttributeOne(*one);
        if (!rec) {
            return farsail::Error{rec.error()};
        }
        out.push_back(std::move(*rec));
    }
    return out;
}

// Builds and then sorts by order A; an error from the building step is passed on unchanged.
// AssiOrderB differs only in its final sort.
template <typename List>
Result<TableHelp::Records> AssiOrderA(const List& list) {
    auto recs = BuildAssi(list);
    if (!recs) {
        return recs;
    }
    return TableHelp::SortOrderA(std::move(*recs));
}

template <typename List>
Result<TableHelp::Records> AssiOrderB(const List& list) {
    auto recs = BuildAssi(list);
    if (!recs) {
        return recs;
    }
    return TableHelp::SortOrderB(std::move(*recs));
}

}  // namespace

// Records with the same nonzero Sort are ordered by display name, which puts a plain name ahead of
// the same name with a suffix.
Result<TableHelp::Records> TableHelp::SortOrderA(Records records) {
    return SortByRank(
        std::move(records),
        [](const BaseEquitAttirbuteData& a, const BaseEquitAttirbuteData& b) { return Three(a.str, b.str); });
}

// Here the tie key is the unit: the empty text sorts before "%", so flat values precede
// percentages of the same Sort.
Result<TableHelp::Records> TableHelp::SortOrderB(Records records) {
    return SortByRank(std::move(records),
                      [](const BaseEquitAttirbuteData& a, const BaseEquitAttirbuteData& b) {
                          return Three(a.modify, b.modify);
                      });
}

// Sorts a keyed summary into a new one and leaves the argument untouched. Unlike orders A and B
// there is no special case for Sort 0; it simply takes its numeric place.
Result<TableHelp::Summary> TableHelp::SortOrderC(const Summary& summary) {
    farsail::OrderedMap<std::string, int32_t> keys;
    for (const auto& [key, rec] : summary) {
        auto row = HeroValue(rec->addType);
        if (!row) {
            return farsail::Error{row.error()};
        }
        // The ranks are stored under the summary's own keys, so the comparison can fetch them with
        // at(), which finds every key because this loop visited them all.
        keys.emplace(key, (*row)->Sort);
    }
    return ListTool::Sort(summary, [&](const auto& a, const auto& b) {
        int32_t sa = keys.at(a.first);
        int32_t sb = keys.at(b.first);
        if (sa != sb) {
            return Three(sa, sb);
        }
        // With equal Sort, flat entries precede percentages, and two of the same sort compare as
        // equal.
        return Three(IsPercent(a.second->modify) ? 1 : -1, IsPercent(b.second->modify) ? 1 : -1);
    });
}

Result<TableHelp::Records> TableHelp::EquipAssiAttribute(const Additions& list) {
    return AssiOrderA(list);
}
Result<TableHelp::Records> TableHelp::EquipAssiAttribute(const AdditionList& list) {
    return AssiOrderA(list);
}
Result<TableHelp::Records> TableHelp::GetEquipAssiAttributes(const AdditionList& list) {
    return AssiOrderA(list);
}
// Awaken lists use order B, ties by unit, while the addition lists above use order A, ties by
// name.
Result<TableHelp::Records> TableHelp::EquipAssiAttribute(const Awakens& list) {
    return AssiOrderB(list);
}
Result<TableHelp::Records> TableHelp::EquipAssiAttribute(const AwakenList& list) {
    return AssiOrderB(list);
}

Result<TableHelp::Record> TableHelp::AssiAttributeOne(const TreeData::Additionsone& one) {
    // ValueType 1 marks a flat value; any other number is treated as a percentage.
    return NameRecord(one.AddType(), one.ValueType() == 1, one.Value());
}
Result<TableHelp::Record> TableHelp::AssiAttributeOne(const TreeData::AwakenAdditionsone& one) {
    return NameRecord(one.AddType(), one.ValueType() == 1, one.Value());
}
Result<TableHelp::Record> TableHelp::AssiAttributeOne(const TreeData::StarAddition& one) {
    auto rec = NameRecord(one.AddType(), one.ValueType() == 1, one.Value());
    // The type is cleared only after NameRecord has used it to find the name. Sorting such a
    // record later would look up hero_value row 0.
    if (rec) {
        (*rec)->addType = 0;
    }
    return rec;
}

namespace {

Result<std::shared_ptr<Table::inscriptions>> Inscription(int32_t id) {
    return RowOf(Cache().inscriptionsTable(), id, "inscriptions");
}

// Part number int(InscriptionUp_type) - 1 of the level row's '^' groups.
Result<std::string_view> LevelGroup(const Table::inscriptions& ins, const Table::inscriptions_lv_up& lvRow) {
    // The column of the same name has two roles: in the inscription it is a number counted from 1,
    // in the level row a text of '^' groups. A "2" selects the second group.
    auto index = ParseInt(ins.InscriptionUp_type, "inscriptions " + Format(ins.id) + " InscriptionUp_type");
    if (!index) {
        return farsail::Error{index.error()};
    }
    std::vector<std::string_view> groups = Split(lvRow.InscriptionUp_type, u'^');
    int32_t at = *index - 1;
    if (at < 0 || static_cast<size_t>(at) >= groups.size()) {
        return farsail::Error{"inscriptions_lv_up " + Format(lvRow.id) + ": no level-up group " +
                              Format(*index)};
    }
    // The result is a view into the level row's text, so the caller has to keep that row alive
    // while using it.
    return groups[static_cast<size_t>(at)];
}

}  // namespace

// A success has two forms that callers must tell apart: an empty list for an inscription without
// Addition, and no value at all for one bound to a hero from level 2 on.
Result<std::optional<TableHelp::Records>> TableHelp::InsMainAttributes(int32_t id, int32_t lv) {
    auto row = Inscription(id);
    if (!row) {
        return farsail::Error{row.error()};
    }
    const Table::inscriptions& ins = **row;
    if (ins.Addition.empty()) {
        return std::optional<Records>(Records{});
    }
    std::string text = ins.Addition;
    // Level 1 and below show the table values as they are; growth starts at level 2.
    if (lv >= 2) {
        auto lvRow = RowOf(Cache().inscriptions_lv_upTable(), lv, "inscriptions_lv_up");
        if (!lvRow) {
            return farsail::Error{lvRow.error()};
        }
        // Tested after the level lookup, so a level missing from the table is an error for a
        // hero's inscription too.
        if (ins.heroId != 0) {
            return std::optional<Records>();
        }
        auto group = LevelGroup(ins, **lvRow);
        if (!group) {
            return farsail::Error{group.error()};
        }
        // The part after '&' holds the growth as ordinary attribute items; the part before it is
        // not used here.
        std::vector<std::string_view> f = Split(*group, u'&');
        if (f.size() < 2) {
            return farsail::Error{"inscriptions_lv_up " + Format(lv) + ": group without '&': \"" +
                                  std::string(*group) + "\""};
        }
        // Joining and summing adds the growth to matching types: "4_1_10" with "4_1_5" becomes
        // "4_1_15", and a type found only in the growth is appended. The part must not be empty,
        // because the trailing '|' would then be refused.
        auto merged = AdditionUnion(text + "|" + std::string(f[1]));
        if (!merged) {
            return farsail::Error{merged.error()};
        }
        text = std::move(*merged);
    }
    auto list = AttributeOne(text);
    if (!list) {
        return farsail::Error{list.error()};
    }
    auto recs = EquipAssiAttribute(*list);
    if (!recs) {
        return farsail::Error{recs.error()};
    }
    return std::optional<Records>(std::move(*recs));
}

Result<TableHelp::Records> TableHelp::InsMainAttribute(int32_t id, int32_t lv) {
    auto row = Inscription(id);
    if (!row) {
        return farsail::Error{row.error()};
    }
    const Table::inscriptions& ins = **row;
    Records out;
    if (ins.Addition.empty()) {
        return out;
    }
    std::vector<std::string_view> items = Split(ins.Addition, u'|');
    if (lv >= 2 && ins.heroId != 0) {
        // Yields one null record per item, so the count is right but there is nothing to show.
        // Callers must test each record before using it, and the list cannot go through the sort
        // functions.
        out.resize(items.size());
        return out;
    }
    float extra = 0;
    if (lv >= 2) {
        auto lvRow = RowOf(Cache().inscriptions_lv_upTable(), lv, "inscriptions_lv_up");
        if (!lvRow) {
            return farsail::Error{lvRow.error()};
        }
        auto group = LevelGroup(ins, **lvRow);
        if (!group) {
            return farsail::Error{group.error()};
        }
        // Only the number of the group's first item is used; its type and kind are ignored. With
        // "4_1_5" as that item, "4_1_10|5_1_20" shows 15 and 25, since the same extra is added to
        // every item.
        std::string_view first = Split(*group, u'|')[0];
        std::vector<std::string_view> f = Split(first, u'_');
        if (f.size() < 3) {
            return farsail::Error{"inscriptions_lv_up " + Format(lv) +
                                  ": level-up item needs three fields: \"" + std::string(first) + "\""};
        }
        auto v = ParseFloat(f[2], first);
        if (!v) {
            return farsail::Error{v.error()};
        }
        extra = *v;
    }
    for (std::string_view text : items) {
        auto item = ParseItem(text);
        if (!item) {
            return farsail::Error{item.error()};
        }
        if (lv >= 2) {
            // Records stay in table order here, whereas InsMainAttributes sorts them.
            auto rec = NameRecord(item->type, item->Flat(), item->value + extra);
            if (!rec) {
                return farsail::Error{rec.error()};
            }
            out.push_back(std::move(*rec));
        } else {
            auto name = HeroValue(item->type);
            if (!name) {
                return farsail::Error{name.error()};
            }
            // Below level 2 the record is filled by hand instead of through NameRecord: it carries
            // the bare row name, with no suffix or percent sign whatever the item's kind.
            auto rec = std::make_shared<BaseEquitAttirbuteData>();
            rec->str = (*name)->name();
            rec->num = item->value;
            rec->addType = item->type;
            out.push_back(std::move(rec));
        }
    }
    return out;
}

Result<TableHelp::Records> TableHelp::InsHeroSeniorAttr(int32_t id) {
    auto row = Inscription(id);
    if (!row) {
        return farsail::Error{row.error()};
    }
    const Table::inscriptions& ins = **row;
    std::string joined = ins.Addition;
    if (!ins.SeniorAddition.empty()) {
        // The separator is added only between two non-empty parts, because an empty item would
        // make AdditionUnion fail.
        joined += (joined.empty() ? "" : "|") + ins.SeniorAddition;
    }
    if (joined.empty()) {
        return Records{};
    }
    // Summing makes a type found in both texts show as one line: "4_1_10" and "4_1_5" give a
    // single record of 15.
    auto merged = AdditionUnion(joined);
    if (!merged) {
        return farsail::Error{merged.error()};
    }
    farsail::engine::Log::Error(*merged);
    auto list = AttributeOne(*merged);
    if (!list) {
        return farsail::Error{list.error()};
    }
    return EquipAssiAttribute(*list);
}

Result<TableHelp::Records> TableHelp::GetInsAttributes(int32_t id) {
    auto row = Inscription(id);
    if (!row) {
        return farsail::Error{row.error()};
    }
    if ((*row)->SeniorAddition.empty()) {
        return Records{};
    }
    // Shows the senior part alone and does not sum it, so a repeated type stays as separate
    // records.
    return GetBaseAttributes(Split((*row)->SeniorAddition, u'|'), true);
}

Result<bool> TableHelp::IsHaveSkill(int32_t id) {
    auto row = Inscription(id);
    if (!row) {
        return farsail::Error{row.error()};
    }
    return (*row)->skillId != 0;
}

Result<std::string> TableHelp::GetInsMsc(int32_t id, bool needTitle) {
    auto row = Inscription(id);
    if (!row) {
        return farsail::Error{row.error()};
    }
    const Table::inscriptions& ins = **row;
    std::string title;
    if (needTitle) {
        title = StringTool::ChangeTextStr(ins.heroId != 0 ? "◆专属被动:" : "◆通用被动:") + "\n";
        // With a title, an inscription without a skill gets a fixed phrase and no effect lookup
        // takes place.
        if (ins.skillId == 0) {
            return title + StringTool::ChangeTextStr("无被动");
        }
    }
    // Effect rows are numbered by skill, and this picks the first one: skill 12 leads to row
    // 12001.
    int32_t effectId = Add32(Mul32(ins.skillId, 1000), 1);
    auto table = Cache().skill_effectTable();
    std::shared_ptr<Table::skill_effect> effect = table ? table->Get(effectId) : nullptr;
    if (!effect) {
        // A missing effect comes back as a successful result holding a message, without the title,
        // so callers checking only for an error will display it.
        return "找不到技能Id:" + Format(effectId);
    }
    return title + RegexTool::ChangeNumColor(effect->desc());
}

Result<std::vector<std::string>> TableHelp::GetSuitEquitAttributes(int32_t equitId) {
    auto row = RowOf(Cache().equipTable(), equitId, "equip");
    if (!row) {
        return farsail::Error{row.error()};
    }
    // A piece outside any suit is a normal case and gives an empty list, while a suit id without a
    // row is an error.
    if ((*row)->equipSuitId == 0) {
        return std::vector<std::string>{};
    }
    auto suit = RowOf(Cache().equip_suitTable(), (*row)->equipSuitId, "equip_suit");
    if (!suit) {
        return farsail::Error{suit.error()};
    }
    // The order is for two, four and six pieces, the same as the headings in EquitStrs, so the two
    // lists can be matched by index.
    return std::vector<std::string>{(*suit)->towAddition, (*suit)->fourAddition, (*suit)->sixAddition};
}

Result<std::string> TableHelp::GetAdditionText(const BaseEquitAttirbuteData& data, bool Addsymbol,
                                               std::string_view decimals) {
    // The text itself goes into the format string after "F", so being a number in range is not
    // enough: a sign or blank must not get through either, hence the digits-only test.
    int32_t places = 0;
    if (!farsail::tables::ParseCellInt32(decimals, places) || places < 0 || places > 99 ||
        decimals.find_first_not_of("0123456789") != std::string_view::npos) {
        return farsail::Error{"GetAdditionText: decimals must be 0..99, not \"" + std::string(decimals) +
                              "\""};
    }
    std::string out = data.str;
    out += ' ';
    if (Addsymbol) {
        out += '+';
    }
    // Value 12.5 with unit "%", the plus sign and decimals "2" reads as the name, a blank and
    // "+12.50%".
    out += Format(data.num, "F" + std::string(decimals));
    out += data.modify;
    return out;
}

Result<std::string> TableHelp::GetAdditionText(std::string_view item) {
    auto parsed = ParseItem(item);
    if (!parsed) {
        return farsail::Error{parsed.error()};
    }
    auto rec = NameRecord(parsed->type, parsed->Flat(), parsed->value);
    if (!rec) {
        return farsail::Error{rec.error()};
    }
    return GetAdditionText(**rec, true, "2");
}

Result<std::vector<std::string>> TableHelp::GetEquitMaxValue(int32_t id) {
    auto row = RowOf(Cache().equipTable(), id, "equip");
    if (!row) {
        return farsail::Error{row.error()};
    }
    std::vector<std::string> out;
    const auto& maxima = TableMgr::Instance().EquipMaxAdditions;
    // The order 4, 5, 6, 7 decides the order of the lines; addtionlist names the same types in
    // another order.
    for (int32_t type : {4, 5, 6, 7}) {
        auto value = HeroValue(type);
        if (!value) {
            return farsail::Error{value.error()};
        }
        const std::string name = (*value)->name();
        // Name, quality and star are joined without separators, so quality 5 and star 3 look up
        // the name followed by "53". Whatever fills EquipMaxAdditions has to build its keys the
        // same way.
        std::string key = name + Format((*row)->quality) + Format((*row)->star);
        // Without the map the loop still checks the four rows, so the result is an empty list or
        // the error of a missing row.
        if (!maxima) {
            continue;
        }
        auto it = maxima->find(key);
        // A type with no recorded maximum is left out, so fewer than four lines can come back and
        // a line's index does not reveal its type.
        if (it == maxima->end()) {
            continue;
        }
        // The picture id stands before the '|' for the display to split off: picture 12 and
        // maximum 350 give "12|", the name and " +350".
        out.push_back(Format((*value)->PicId) + "|" + name + " +" + Format(it->second));
    }
    farsail::engine::Log::Error(Format(static_cast<int32_t>(out.size())));
    return out;
}
