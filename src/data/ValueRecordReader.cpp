// Interim record reading for the value handlers, over the RapidJSON DOM, until the
// data tree's JSON mapper is in: records are read member by member through their member
// tables, scalars by their kind and child nodes recursively; lists, maps and text maps
// inside a record keep their constructed (empty) state.
#include "data/ValueRecordReader.h"

#include <set>
#include <string>

#include <rapidjson/document.h>

#include "util/JsonLimits.h"
#include "util/NumberFormat.h"

namespace farsail {

namespace {

std::string_view KindType(TreeKind kind) {
    switch (kind) {
        case TreeKind::Int:
            return "int";
        case TreeKind::Long:
            return "long";
        case TreeKind::Float:
            return "float";
        case TreeKind::Text:
            return "string";
        default:
            return "object";
    }
}

Error Mismatch(const TreeMemberInfo& m) {
    return Error{std::string("Can't assign value of member ") + m.name + " to type " + std::string(KindType(m.kind))};
}

Result<void> ReadInto(const rapidjson::Value& v, void* record, const TreeClassInfo& cls);

Result<void> ReadMember(const rapidjson::Value& v, void* record, const TreeMemberInfo& m) {
    switch (m.kind) {
        case TreeKind::Int:
            if (!v.IsInt()) {
                return Mismatch(m);
            }
            TreeField<std::int32_t>(record, m) = v.GetInt();
            return Ok();
        case TreeKind::Long:
            if (!v.IsInt64()) {
                return Mismatch(m);
            }
            TreeField<std::int64_t>(record, m) = v.GetInt64();
            return Ok();
        case TreeKind::Float: {
            if (!v.IsNumber() || (!v.IsInt() && !v.IsDouble())) {
                return Mismatch(m);
            }
            double d = v.GetDouble();
            if (d > 3.4028234663852886e38 || d < -3.4028234663852886e38) {
                return Mismatch(m);
            }
            TreeField<float>(record, m) = static_cast<float>(d);
            return Ok();
        }
        case TreeKind::Text:
            if (v.IsNull()) {
                return Ok();
            }
            if (!v.IsString()) {
                return Mismatch(m);
            }
            TreeField<std::string>(record, m).assign(v.GetString(), v.GetStringLength());
            return Ok();
        case TreeKind::Node: {
            if (v.IsNull()) {
                return Ok();
            }
            if (!v.IsObject()) {
                return Mismatch(m);
            }
            const TreeClassInfo& child = m.target();
            auto fresh = child.create();
            if (auto r = ReadInto(v, fresh.get(), child); !r) {
                return r;
            }
            child.slotSet(static_cast<char*>(record) + m.offset, std::move(fresh));
            return Ok();
        }
        default:
            return Ok();
    }
}

Result<void> ReadInto(const rapidjson::Value& v, void* record, const TreeClassInfo& cls) {
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        const TreeMemberInfo* m = cls.Find(std::string_view(it->name.GetString(), it->name.GetStringLength()));
        if (!m) {
            continue;
        }
        if (auto r = ReadMember(it->value, record, *m); !r) {
            return r;
        }
    }
    return Ok();
}

Result<std::shared_ptr<void>> ReadObject(const rapidjson::Value& v, const TreeClassInfo& cls) {
    if (!v.IsObject()) {
        return Error{std::string("Type TreeData.") + cls.name + " can't act as an array"};
    }
    auto fresh = cls.create();
    if (auto r = ReadInto(v, fresh.get(), cls); !r) {
        return Error{r.error()};
    }
    return fresh;
}

bool Blank(std::string_view json) {
    return json.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

Result<void> Parse(std::string_view json, rapidjson::Document& doc) {
    return ParseJsonBounded(json, doc);
}

Result<void> NoRepeats(const rapidjson::Value& v) {
    std::set<std::string_view> names;
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        if (!names.emplace(it->name.GetString(), it->name.GetStringLength()).second) {
            return Error{"the key '" + std::string(it->name.GetString()) + "' occurs twice"};
        }
    }
    return Ok();
}

}  // namespace

Result<std::shared_ptr<void>> ReadRecord(std::string_view json, const TreeClassInfo& cls) {
    if (Blank(json)) {
        return cls.create();
    }
    rapidjson::Document doc;
    if (auto r = Parse(json, doc); !r) {
        return Error{r.error()};
    }
    if (doc.IsNull()) {
        return cls.create();
    }
    return ReadObject(doc, cls);
}

Result<TreeListBase> ReadRecordList(std::string_view json, const TreeClassInfo& cls) {
    rapidjson::Document doc;
    if (auto r = Parse(json, doc); !r) {
        return Error{r.error()};
    }
    if (!doc.IsArray()) {
        return Error{std::string("a list of TreeData.") + cls.name + " needs an array"};
    }
    TreeListBase list;
    for (const auto& element : doc.GetArray()) {
        if (element.IsNull()) {
            list.RawAppend(nullptr);
            continue;
        }
        auto record = ReadObject(element, cls);
        if (!record) {
            return Error{record.error()};
        }
        list.RawAppend(std::move(record.value()));
    }
    return list;
}

Result<TreeMapBase> ReadRecordMap(std::string_view json, const TreeClassInfo& cls) {
    rapidjson::Document doc;
    if (auto r = Parse(json, doc); !r) {
        return Error{r.error()};
    }
    if (!doc.IsObject()) {
        return Error{std::string("a map of TreeData.") + cls.name + " needs an object"};
    }
    if (auto r = NoRepeats(doc); !r) {
        return Error{r.error()};
    }
    TreeMapBase map;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string_view name(it->name.GetString(), it->name.GetStringLength());
        if (it->value.IsNull()) {
            (void)map.RawInsert(name, nullptr);
            continue;
        }
        auto record = ReadObject(it->value, cls);
        if (!record) {
            return Error{record.error()};
        }
        (void)map.RawInsert(name, std::move(record.value()));
    }
    return map;
}

Result<TreeTextMap> ReadTextMap(std::string_view json) {
    rapidjson::Document doc;
    if (auto r = Parse(json, doc); !r) {
        return Error{r.error()};
    }
    if (!doc.IsObject()) {
        return Error{"a text map needs an object"};
    }
    if (auto r = NoRepeats(doc); !r) {
        return Error{r.error()};
    }
    TreeTextMap map;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            return Error{"a text map holds strings only"};
        }
        map.emplace(std::string(it->name.GetString(), it->name.GetStringLength()),
                    std::string(it->value.GetString(), it->value.GetStringLength()));
    }
    return map;
}

}  // namespace farsail
