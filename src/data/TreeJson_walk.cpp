#include "data/TreeJson_walk.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "data/TreeJson.h"

#include "platform/base/Limits.h"
#include "platform/base/NumberDigits.h"
#include "platform/base/NumberFormat.h"

namespace farsail::treejson {

namespace {

namespace od = simdjson::ondemand;
using Type = od::json_type;

static_assert(TreeJson::kReadRoom >= simdjson::SIMDJSON_PADDING);

// Documents up to this size keep the parser's buffers for the next read (replies
// arrive one after another); larger ones give them back afterwards.
constexpr std::size_t kKeptCapacity = std::size_t{16} << 20;

// The parser and a padded copy of the text, one per thread.
struct Walk {
    od::parser parser;
    std::string text;
};

Walk& ThisThreadWalk() {
    thread_local Walk walk;
    return walk;
}

// Whether every digit before the exponent is 0 (the number is an exact zero).
bool IsZeroToken(std::string_view token) {
    for (char c : token) {
        if (c == 'e' || c == 'E') {
            break;
        }
        if (c >= '1' && c <= '9') {
            return false;
        }
    }
    return true;
}

bool IsNull(od::value& v) {
    bool null = false;
    return !v.is_null().get(null) && null;
}

bool ReadInt64(od::value& v, std::int64_t& out) {
    return !v.get_int64().get(out);
}

bool ReadInt32(od::value& v, std::int32_t& out) {
    std::int64_t wide = 0;
    if (!ReadInt64(v, wide) || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(wide);
    return true;
}

// The number token at the start of `raw` (a raw token: the number and the blanks after it).
std::string_view NumberText(std::string_view raw) {
    std::size_t n = 0;
    while (n < raw.size() && raw[n] != ' ' && raw[n] != '\t' && raw[n] != '\n' && raw[n] != '\r') {
        ++n;
    }
    return raw.substr(0, n);
}

// As the exact reader: an integer within 32 bits, or a fraction / exponent read as the
// float nearest its decimal value; an exact zero (of either sign) is +0; a value that
// leaves the float range fails. Anything near the double's own edges (subnormal,
// underflow to zero) goes the exact way.
bool ReadFloat(od::value& v, float& out) {
    std::string_view token = v.raw_json_token();
    if (IsIntegerText(token)) {
        std::int32_t whole = 0;
        if (!ReadInt32(v, whole)) {
            return false;
        }
        out = static_cast<float>(whole);
        return true;
    }
    double d = 0;
    if (v.get_double().get(d)) {
        return false;  // no JSON number
    }
    token = NumberText(token);
    // The parser's own value of a number of more than 19 digits after "0." is wrong (it
    // judges the overflow of its 64-bit digit sum by the place of the first nonzero digit,
    // not by the digit count); a token that long is read again by the conversion of every
    // JSON reader.
    constexpr std::size_t kParserDigits = 19;
    if (token.size() > kParserDigits && !number::ReadJsonDouble(token, d)) {
        return false;  // past the double range
    }
    if (d == 0) {
        if (!IsZeroToken(token)) {
            return false;
        }
        out = 0.0f;
        return true;
    }
    if (!std::isnormal(d)) {
        return false;
    }
    return number::NarrowToNearestFloat(d, token, out);  // a value past the float range fails
}

// The store-form text of a fresh record of `cls` (TreeJson::FreshText), looked up once
// per class and thread.
const std::string& FreshTextOf(const TreeClassInfo& cls) {
    thread_local std::unordered_map<const TreeClassInfo*, const std::string*> known;
    const std::string*& text = known[&cls];
    if (!text) {
        text = &TreeJson::FreshText(cls);
    }
    return *text;
}

class Filler {
public:
    // `end`: the end of the text being walked (its padding follows).
    explicit Filler(const char* end) : m_end(end) {}

    // A value no member takes: read through, each scalar checked as the grammar wants.
    bool Skip(od::value& v, std::size_t depth) {
        Type type;
        if (v.type().get(type)) {
            return false;
        }
        switch (type) {
            case Type::object: {
                od::object object;
                if (depth + 1 > limits::kMaxJsonDepth || v.get_object().get(object)) {
                    return false;
                }
                for (auto item : object) {
                    od::field field;
                    std::string_view name;
                    if (std::move(item).get(field) || field.unescaped_key().get(name) ||
                        !Skip(field.value(), depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case Type::array: {
                od::array array;
                if (depth + 1 > limits::kMaxJsonDepth || v.get_array().get(array)) {
                    return false;
                }
                for (auto item : array) {
                    od::value element;
                    if (item.get(element) || !Skip(element, depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case Type::number: {
                double d = 0;
                return !v.get_double().get(d);
            }
            case Type::string: {
                std::string_view s;
                return !v.get_string().get(s);
            }
            case Type::boolean: {
                bool b = false;
                return !v.get_bool().get(b);
            }
            case Type::null:
                return IsNull(v);
        }
        return false;
    }

    // The members of one object into `record` (of `cls`), at nesting `depth`.
    bool Record(od::object& object, const TreeClassInfo& cls, void* record, std::size_t depth) {
        std::size_t hint = 0;
        std::uint64_t refilled = 0;  // child nodes already named once in this object (first 64 members)
        for (auto item : object) {
            od::field field;
            std::string_view name;
            if (std::move(item).get(field) || field.unescaped_key().get(name)) {
                return false;
            }
            const TreeMemberInfo* member = FindMember(cls, name, hint);
            if (!member) {
                if (!Skip(field.value(), depth)) {
                    return false;
                }
                continue;
            }
            const auto index = static_cast<std::size_t>(member - cls.members.data());
            const std::uint64_t bit = index < 64 ? std::uint64_t{1} << index : 0;
            const bool fresh = bit != 0 && (refilled & bit) == 0;
            if (member->kind == TreeKind::Node) {
                refilled |= bit;
            }
            if (!Member(field.value(), *member, static_cast<char*>(record) + member->offset, fresh, depth)) {
                return false;
            }
        }
        return true;
    }

    // The entries of one array appended to `list`.
    bool List(od::array& array, const TreeClassInfo& entry, TreeListBase& list, bool keepNulls,
              std::size_t depth) {
        for (auto item : array) {
            od::value element;
            Type type;
            if (item.get(element) || element.type().get(type)) {
                return false;
            }
            if (type == Type::null) {
                if (!IsNull(element)) {
                    return false;
                }
                list.RawAppend(keepNulls ? nullptr : entry.create());
                continue;
            }
            od::object object;
            if (type != Type::object || depth + 1 > limits::kMaxJsonDepth ||
                element.get_object().get(object)) {
                return false;
            }
            std::shared_ptr<void> record = entry.create();
            void* raw = record.get();
            list.RawAppend(std::move(record));
            if (!Record(object, entry, raw, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // The entries of one object put into `map` under their member names; the map is sized
    // for them first, so it grows once.
    bool Map(od::object& object, const TreeClassInfo& entry, TreeMapBase& map, bool keepNulls,
             std::size_t depth) {
        std::size_t count = 0;
        if (object.count_fields().get(count)) {
            return false;
        }
        if (count != 0) {
            map.reserve(map.size() + count);
        }
        for (auto item : object) {
            od::field field;
            std::string_view key;
            Type type;
            if (std::move(item).get(field) || field.unescaped_key().get(key) ||
                field.value().type().get(type)) {
                return false;
            }
            if (type == Type::null) {
                if (!IsNull(field.value()) || !map.RawInsert(key, keepNulls ? nullptr : entry.create())) {
                    return false;
                }
                continue;
            }
            od::object child;
            if (type != Type::object || depth + 1 > limits::kMaxJsonDepth ||
                field.value().get_object().get(child)) {
                return false;
            }
            std::shared_ptr<void> record = entry.create();
            void* raw = record.get();
            if (!map.RawInsert(key, std::move(record)) || !Record(child, entry, raw, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // The strings of one object put into `map` under their member names.
    bool TextMap(od::object& object, TreeTextMap& map) {
        for (auto item : object) {
            od::field field;
            std::string_view key;
            Type type;
            if (std::move(item).get(field) || field.unescaped_key().get(key) ||
                field.value().type().get(type)) {
                return false;
            }
            std::string_view text;
            if (type == Type::null ? !IsNull(field.value())
                                   : type != Type::string || field.value().get_string().get(text)) {
                return false;
            }
            if (!map.emplace(std::string(key), std::string(text)).second) {
                return false;
            }
        }
        return true;
    }

private:
    const char* m_end;

    // Whether the value's text is, byte for byte, the store-form text of a fresh record of
    // `cls`. Such text is complete JSON, so the value is exactly that text and reads as the
    // fresh record; it is left unread, and the object's walk steps over it.
    bool IsFreshText(od::value& v, const TreeClassInfo& cls) {
        const char* at = v.raw_json_token().data();
        const std::string& fresh = FreshTextOf(cls);
        return static_cast<std::size_t>(m_end - at) >= fresh.size() &&
               std::memcmp(at, fresh.data(), fresh.size()) == 0;
    }

    // The object `v` of type `type` one level below `depth`; false for anything else.
    static bool OpenObject(od::value& v, Type type, std::size_t depth, od::object& object) {
        return type == Type::object && depth + 1 <= limits::kMaxJsonDepth && !v.get_object().get(object);
    }

    // The member's collection, emptied: the record is fresh, so emptying it in place is a
    // fresh collection, and a member named twice keeps the later one.
    template <class Collection>
    static Collection& Cleared(Collection& c) {
        c.clear();
        return c;
    }

    // One member's value into its field; `fresh`: a child node may be filled where it stands.
    bool Member(od::value& v, const TreeMemberInfo& m, char* field, bool fresh, std::size_t depth) {
        Type type;
        if (v.type().get(type)) {
            return false;
        }
        if (type == Type::null) {
            return IsNull(v) && MemberToDefault(m, field);
        }
        switch (m.kind) {
            case TreeKind::Int:
                return type == Type::number && ReadInt32(v, *reinterpret_cast<std::int32_t*>(field));
            case TreeKind::Long:
                return type == Type::number && ReadInt64(v, *reinterpret_cast<std::int64_t*>(field));
            case TreeKind::Float:
                return type == Type::number && ReadFloat(v, *reinterpret_cast<float*>(field));
            case TreeKind::Text: {
                std::string_view text;
                if (type != Type::string || v.get_string().get(text)) {
                    return false;
                }
                reinterpret_cast<std::string*>(field)->assign(text);
                return true;
            }
            case TreeKind::Node: {
                const TreeClassInfo& target = m.target();
                void* child = fresh ? target.slotGet(field) : nullptr;
                // A fresh record's child node as the constructor made it: the local store
                // holds whole default subtrees, written by the store form.
                if (child && type == Type::object && depth + 1 <= limits::kMaxJsonDepth &&
                    IsFreshText(v, target)) {
                    return true;
                }
                od::object object;
                if (!OpenObject(v, type, depth, object)) {
                    return false;
                }
                if (!child) {
                    std::shared_ptr<void> made = target.create();
                    child = made.get();
                    target.slotSet(field, std::move(made));
                }
                return Record(object, target, child, depth + 1);
            }
            case TreeKind::List: {
                od::array array;
                return type == Type::array && depth + 1 <= limits::kMaxJsonDepth &&
                       !v.get_array().get(array) &&
                       List(array, m.target(), Cleared(*m.target().listOf(field)), false, depth + 1);
            }
            case TreeKind::Map: {
                od::object object;
                return OpenObject(v, type, depth, object) &&
                       Map(object, m.target(), Cleared(*m.target().mapOf(field)), false, depth + 1);
            }
            case TreeKind::TextMap: {
                od::object object;
                auto& map = *reinterpret_cast<std::shared_ptr<TreeTextMap>*>(field);
                if (!map) {
                    map = std::make_shared<TreeTextMap>();
                }
                return OpenObject(v, type, depth, object) && TextMap(object, Cleared(*map));
            }
        }
        return false;
    }
};

// Parses `json` and hands the root to `read` (which returns false to give up); true
// when `read` took the root and nothing but white space follows it. With `room` readable
// bytes after the text (at least the parser's padding) it is parsed where it stands;
// otherwise in a padded copy.
template <class Read>
bool WithRoot(std::string_view json, std::size_t room, Read read) {
    Walk& walk = ThisThreadWalk();
    const char* text = json.data();
    if (room < simdjson::SIMDJSON_PADDING) {
        walk.text.resize(json.size() + simdjson::SIMDJSON_PADDING);
        std::memcpy(walk.text.data(), json.data(), json.size());
        std::memset(walk.text.data() + json.size(), ' ', simdjson::SIMDJSON_PADDING);
        text = walk.text.data();
    }
    bool ok = false;
    {
        od::document doc;
        if (!walk.parser.iterate(text, json.size(), json.size() + simdjson::SIMDJSON_PADDING).get(doc)) {
            const char* rest = nullptr;
            ok = read(doc, text + json.size()) && doc.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
        }
    }
    if (walk.parser.capacity() > kKeptCapacity) {
        walk.parser = od::parser();
        std::string().swap(walk.text);
    }
    return ok;
}

Type RootType(od::document& doc, bool& ok) {
    Type type = Type::null;
    ok = !doc.type().get(type);
    return type;
}

}  // namespace

bool IsIntegerText(std::string_view text) {
    for (char c : text) {
        if (c == '.' || c == 'e' || c == 'E') {
            return false;
        }
    }
    return true;
}

bool MemberToDefault(const TreeMemberInfo& m, char* field) {
    switch (m.kind) {
        case TreeKind::Int:
        case TreeKind::Long:
        case TreeKind::Float:
            return false;
        case TreeKind::Text:
            reinterpret_cast<std::string*>(field)->clear();
            return true;
        case TreeKind::Node:
            m.target().slotSet(field, m.target().create());
            return true;
        case TreeKind::List:
            m.target().listOf(field)->clear();
            return true;
        case TreeKind::Map:
            m.target().mapOf(field)->clear();
            return true;
        case TreeKind::TextMap:
            if (auto& map = *reinterpret_cast<std::shared_ptr<TreeTextMap>*>(field)) {
                map->clear();
                return true;
            }
            return false;
    }
    return false;
}

const TreeMemberInfo* FindMember(const TreeClassInfo& cls, std::string_view name, std::size_t& hint) {
    auto is = [&](const TreeMemberInfo& m) {
        std::size_t i = 0;
        while (i < name.size() && m.name[i] != '\0' && m.name[i] == name[i]) {
            ++i;
        }
        return i == name.size() && m.name[i] == '\0';
    };
    const auto& members = cls.members;
    if (hint < members.size() && is(members[hint])) {
        return &members[hint++];
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (is(members[i])) {
            hint = i + 1;
            return &members[i];
        }
    }
    return nullptr;
}

bool QuickRecord(std::string_view json, const TreeClassInfo& cls, void* record, std::size_t room) {
    return WithRoot(json, room, [&](od::document& doc, const char* end) {
        bool ok = false;
        const Type type = RootType(doc, ok);
        if (!ok) {
            return false;
        }
        if (type == Type::null) {
            bool null = false;
            return !doc.is_null().get(null) && null;  // the fresh record stands
        }
        od::object object;
        return type == Type::object && !doc.get_object().get(object) &&
               Filler(end).Record(object, cls, record, 1);
    });
}

bool QuickList(std::string_view json, const TreeClassInfo& entry, TreeListBase& list, std::size_t room) {
    return WithRoot(json, room, [&](od::document& doc, const char* end) {
        bool ok = false;
        od::array array;
        return RootType(doc, ok) == Type::array && ok && !doc.get_array().get(array) &&
               Filler(end).List(array, entry, list, true, 1);
    });
}

bool QuickMap(std::string_view json, const TreeClassInfo& entry, TreeMapBase& map, std::size_t room) {
    return WithRoot(json, room, [&](od::document& doc, const char* end) {
        bool ok = false;
        od::object object;
        return RootType(doc, ok) == Type::object && ok && !doc.get_object().get(object) &&
               Filler(end).Map(object, entry, map, true, 1);
    });
}

bool QuickTextMap(std::string_view json, TreeTextMap& map, std::size_t room) {
    return WithRoot(json, room, [&](od::document& doc, const char* end) {
        bool ok = false;
        od::object object;
        return RootType(doc, ok) == Type::object && ok && !doc.get_object().get(object) &&
               Filler(end).TextMap(object, map);
    });
}

}  // namespace farsail::treejson
