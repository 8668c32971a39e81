#include "data/TreeJson.h"

#include "data/TreeJson_walk.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/Json.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberDigits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/Utf16.h"

// [SECTION] error texts and type names
// [SECTION] reader: the SAX handler and its frames
// [SECTION] reader: entry points
// [SECTION] writer

namespace farsail {

// =============================================================================================
// [SECTION] error texts and type names
// =============================================================================================

namespace {

// Longest value quoted in an error text, in UTF-16 code units.
constexpr std::size_t kMaxQuotedUnits = 80;

// Records whose every value is a credential.
bool IsCredentialClass(const TreeClassInfo& cls) {
    static const TreeClassInfo* const account = TreeMeta::FindClass("TreeData.Account");
    static const TreeClassInfo* const sdk = TreeMeta::FindClass("TreeData.SDK");
    return &cls == account || &cls == sdk;
}

// JSON numbers are always read in the invariant culture.
const NumberFormat& Invariant() {
    static const NumberFormat& invariant = NumberFormat::Invariant();
    return invariant;
}

std::string Quoted(std::string_view value, bool secret) {
    if (secret) {
        return std::string(kRedacted);
    }
    if (value.size() <= kMaxQuotedUnits || utf16::Length(value) <= kMaxQuotedUnits) {
        return std::string(value);
    }
    return utf16::Substring(value, 0, kMaxQuotedUnits) + "...";
}

std::string CantAssign(std::string_view value, std::string_view jsonType, const std::string& type,
                       bool secret) {
    return "Can't assign value '" + Quoted(value, secret) + "' (type " + std::string(jsonType) +
           ") to type " + type;
}

std::string CantAssignNull(const std::string& type) {
    return "Can't assign null to an instance of type " + type;
}

std::string CantActAsArray(const std::string& type) {
    return "Type " + type + " can't act as an array";
}

}  // namespace

std::string TreeJson::KindTypeName(TreeKind kind, const TreeClassInfo* target) {
    const std::string entry = target ? target->qualifiedName : "?";
    switch (kind) {
        case TreeKind::Text:
            return "string";
        case TreeKind::Node:
            return entry;
        case TreeKind::List:
            return "List<" + entry + ">";
        case TreeKind::Map:
            return "Dictionary<string," + entry + ">";
        case TreeKind::TextMap:
            return "Dictionary<string,string>";
        case TreeKind::Int:
        case TreeKind::Long:
        case TreeKind::Float:
            break;
    }
    // The numbers have the same type name as schema name.
    return TreeKindName(kind);
}

// =============================================================================================
// [SECTION] reader: the SAX handler and its frames
// =============================================================================================

namespace {

enum class Want : std::uint8_t { Record, List, Map, TextMap };

// One open object or array being filled.
struct Frame {
    explicit Frame(Want w) : want(w) {}

    Want want;
    bool secret = false;                     // values inside are credentials
    bool keepNulls = false;                  // top-level collection: a null element stays a null entry
    const TreeClassInfo* cls = nullptr;      // record class, or entry class of a collection
    void* record = nullptr;                  // Record
    TreeListBase* list = nullptr;            // List
    TreeMapBase* map = nullptr;              // Map
    TreeTextMap* textMap = nullptr;          // TextMap
    const TreeMemberInfo* member = nullptr;  // Record: member of the pending value (null: skip it)
    std::size_t hint = 0;                    // Record: index of the member expected next
    std::uint64_t refilled = 0;              // Record: child nodes already named once (first 64 members)
    std::string key;                         // Map, TextMap: name of the pending value
};

// What the next value fills.
struct Slot {
    TreeKind kind;
    const TreeClassInfo* target = nullptr;   // node class or entry class
    const TreeMemberInfo* member = nullptr;  // the record member, when the slot is one
    bool secret = false;                     // inside a credential record (see Secret())
};

// Whether the slot's value is a credential: inside a credential record, a member of a
// sensitive name, or a credential record itself. Asked only when it matters (an error
// text, a nested value), since the name test takes a lock.
bool Secret(const Slot& slot) {
    return slot.secret || (slot.member && IsSensitiveName(slot.member->name)) ||
           (slot.target && IsCredentialClass(*slot.target));
}

class Mapper : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Mapper> {
public:
    // The root value: a record of `cls` (already created), or a collection.
    Mapper(Want want, const TreeClassInfo* cls) : m_rootWant(want), m_rootCls(cls) { m_frames.reserve(16); }

    void* rootRecord = nullptr;
    TreeListBase rootList;
    TreeMapBase rootMap;
    TreeTextMap rootTextMap;
    bool rootDone = false;
    std::string error;
    // Set by Run: the start of the text being parsed and, on a second pass, the numbers
    // beyond the double range blanked out of it (by their offset).
    const char* base = nullptr;
    const std::map<std::size_t, std::string>* huge = nullptr;

    // ---- SAX events --------------------------------------------------------------------------

    bool Null() {
        if (m_skip) {
            return true;
        }
        if (m_frames.empty()) {
            if (m_rootWant == Want::Record) {
                rootDone = true;  // JSON null for a record: the fresh record stands
                return true;
            }
            return Fail(CantAssignNull(RootTypeName()));
        }
        Frame& f = m_frames.back();
        switch (f.want) {
            case Want::Record:
                return f.member ? MemberNull(f, *f.member) : true;
            case Want::List:
                f.list->RawAppend(f.keepNulls ? nullptr : f.cls->create());
                return true;
            case Want::Map:
                return MapPut(f, f.keepNulls ? nullptr : f.cls->create());
            case Want::TextMap:
                return TextPut(f, std::string());
        }
        return true;
    }

    bool Bool(bool b) { return Scalar(b ? "true" : "false", "boolean", false); }

    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        if (huge != nullptr && base != nullptr) {
            if (auto it = huge->find(static_cast<std::size_t>(str - base)); it != huge->end()) {
                return Scalar(it->second, "number", true);
            }
        }
        return Scalar(std::string_view(str, length), "number", true);
    }

    bool String(const char* str, rapidjson::SizeType length, bool) {
        if (m_skip) {
            return true;
        }
        // The string was decoded in place in our own copy of the text: a lone surrogate
        // escape is mended to U+FFFD where it stands.
        utf16::MendSurrogates(const_cast<char*>(str), length);
        std::string_view text(str, length);
        if (!m_frames.empty()) {
            Frame& f = m_frames.back();
            if (f.want == Want::Record && f.member && f.member->kind == TreeKind::Text) {
                TreeField<std::string>(f.record, *f.member).assign(text);
                return true;
            }
            if (f.want == Want::TextMap) {
                return TextPut(f, std::string(text));
            }
        }
        return Scalar(text, "string", false);
    }

    bool Key(const char* str, rapidjson::SizeType length, bool) {
        if (m_skip) {
            return true;
        }
        Frame& f = m_frames.back();
        utf16::MendSurrogates(const_cast<char*>(str), length);
        std::string_view name(str, length);
        if (f.want == Want::Record) {
            f.member = treejson::FindMember(*f.cls, name, f.hint);
        } else {
            f.key.assign(name);
        }
        return true;
    }

    bool StartObject() {
        if (!Deeper()) {
            return false;
        }
        if (m_skip) {
            ++m_skip;
            return true;
        }
        if (m_frames.empty()) {
            if (m_rootWant == Want::List) {
                return Fail(CantAssign("{...}", "object", RootTypeName(), false));
            }
            Frame& f = m_frames.emplace_back(m_rootWant);
            f.cls = m_rootCls;
            if (m_rootWant == Want::Record) {
                f.record = rootRecord;
                f.secret = IsCredentialClass(*m_rootCls);
            } else if (m_rootWant == Want::Map) {
                f.map = &rootMap;
                f.keepNulls = true;
            } else {
                f.textMap = &rootTextMap;
            }
            return true;
        }
        Slot slot;
        if (!SlotOfValue(slot)) {
            ++m_skip;
            return true;
        }
        switch (slot.kind) {
            case TreeKind::Node:
                return OpenRecord(slot, StoreNode(slot));
            case TreeKind::Map: {
                TreeMapBase* map = ClearedMap(slot);
                Frame& f = m_frames.emplace_back(Want::Map);
                f.cls = slot.target;
                f.map = map;
                f.secret = Secret(slot);
                return true;
            }
            case TreeKind::TextMap: {
                TreeTextMap* textMap = ClearedTextMap();
                Frame& f = m_frames.emplace_back(Want::TextMap);
                f.textMap = textMap;
                f.secret = Secret(slot);
                return true;
            }
            case TreeKind::List:
                // An entry of a list or map (the slot of an element), or a list member given an object.
                if (IsElementSlot()) {
                    return OpenRecord(slot, StoreElement(slot));
                }
                return Fail(CantAssign("{...}", "object", TreeJson::KindTypeName(slot.kind, slot.target),
                                       Secret(slot)));
            default:
                return Fail(CantAssign("{...}", "object", TreeJson::KindTypeName(slot.kind, slot.target),
                                       Secret(slot)));
        }
    }

    bool EndObject(rapidjson::SizeType) { return Close(); }

    bool StartArray() {
        if (!Deeper()) {
            return false;
        }
        if (m_skip) {
            ++m_skip;
            return true;
        }
        if (m_frames.empty()) {
            if (m_rootWant != Want::List) {
                return Fail(CantActAsArray(RootTypeName()));
            }
            Frame& f = m_frames.emplace_back(Want::List);
            f.cls = m_rootCls;
            f.list = &rootList;
            f.keepNulls = true;
            return true;
        }
        Slot slot;
        if (!SlotOfValue(slot)) {
            ++m_skip;
            return true;
        }
        if (slot.kind == TreeKind::List && !IsElementSlot()) {
            TreeListBase* list = ClearedList(slot);
            Frame& f = m_frames.emplace_back(Want::List);
            f.cls = slot.target;
            f.list = list;
            f.secret = Secret(slot);
            return true;
        }
        if (IsElementSlot() || slot.kind == TreeKind::Node || slot.kind == TreeKind::Map ||
            slot.kind == TreeKind::TextMap) {
            return Fail(CantActAsArray(IsElementSlot() ? slot.target->qualifiedName
                                                       : TreeJson::KindTypeName(slot.kind, slot.target)));
        }
        return Fail(
            CantAssign("[...]", "array", TreeJson::KindTypeName(slot.kind, slot.target), Secret(slot)));
    }

    bool EndArray(rapidjson::SizeType) { return Close(); }

private:
    Want m_rootWant;
    const TreeClassInfo* m_rootCls;
    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    std::size_t m_skip = 0;  // > 0 while inside a skipped value: its open nesting

    bool Fail(std::string text) {
        error = std::move(text);
        return false;
    }

    std::string RootTypeName() const {
        switch (m_rootWant) {
            case Want::Record:
                return m_rootCls->qualifiedName;
            case Want::List:
                return TreeJson::KindTypeName(TreeKind::List, m_rootCls);
            case Want::Map:
                return TreeJson::KindTypeName(TreeKind::Map, m_rootCls);
            case Want::TextMap:
                return TreeJson::KindTypeName(TreeKind::TextMap, nullptr);
        }
        return "?";
    }

    bool Deeper() {
        if (++m_depth > limits::kMaxJsonDepth) {
            return Fail("JSON nested deeper than " + std::to_string(limits::kMaxJsonDepth) + " levels");
        }
        return true;
    }

    bool Close() {
        --m_depth;
        if (m_skip) {
            --m_skip;
            return true;
        }
        m_frames.pop_back();
        if (m_frames.empty()) {
            rootDone = true;
        } else if (m_frames.back().want == Want::Record) {
            m_frames.back().member = nullptr;
        }
        return true;
    }

    bool IsElementSlot() const {
        Want w = m_frames.back().want;
        return w == Want::List || w == Want::Map;
    }

    // The slot of the next value inside the open frame; false when the value is skipped.
    // Elements of a list or map report kind List with the entry class as target.
    bool SlotOfValue(Slot& slot) const {
        const Frame& f = m_frames.back();
        switch (f.want) {
            case Want::Record:
                if (!f.member) {
                    return false;
                }
                slot.kind = f.member->kind;
                slot.target = f.member->target ? &f.member->target() : nullptr;
                slot.member = f.member;
                slot.secret = f.secret;
                return true;
            case Want::List:
            case Want::Map:
                slot.kind = TreeKind::List;
                slot.target = f.cls;
                slot.secret = f.secret;
                return true;
            case Want::TextMap:
                slot.kind = TreeKind::Text;
                slot.secret = f.secret;
                return true;
        }
        return false;
    }

    bool OpenRecord(const Slot& slot, void* record) {
        if (!record) {
            return false;
        }
        Frame& f = m_frames.emplace_back(Want::Record);
        f.cls = slot.target;
        f.record = record;
        f.secret = Secret(slot);
        return true;
    }

    // The child node of the member of the open record: the one its constructor made, the
    // first time the member is named; a fresh one stored there after that.
    void* StoreNode(const Slot& slot) {
        Frame& f = m_frames.back();
        const auto index = static_cast<std::size_t>(f.member - f.cls->members.data());
        const std::uint64_t bit = index < 64 ? std::uint64_t{1} << index : 0;
        const bool fresh = bit != 0 && (f.refilled & bit) == 0;
        f.refilled |= bit;
        if (void* made =
                fresh ? slot.target->slotGet(static_cast<char*>(f.record) + f.member->offset) : nullptr) {
            return made;
        }
        std::shared_ptr<void> child = slot.target->create();
        void* raw = child.get();
        slot.target->slotSet(static_cast<char*>(f.record) + f.member->offset, std::move(child));
        return raw;
    }

    // A fresh entry appended to the open list or put under the pending name of the open map.
    void* StoreElement(const Slot& slot) {
        Frame& f = m_frames.back();
        std::shared_ptr<void> entry = slot.target->create();
        void* raw = entry.get();
        if (f.want == Want::List) {
            f.list->RawAppend(std::move(entry));
            return raw;
        }
        return MapPut(f, std::move(entry)) ? raw : nullptr;
    }

    // The member's collection, emptied: the record is fresh and ours alone, so emptying it
    // in place is the same as a fresh collection, and a member named twice keeps the later one.
    TreeListBase* ClearedList(const Slot& slot) {
        Frame& f = m_frames.back();
        TreeListBase* list = slot.target->listOf(static_cast<char*>(f.record) + f.member->offset);
        list->clear();
        return list;
    }
    TreeMapBase* ClearedMap(const Slot& slot) {
        Frame& f = m_frames.back();
        TreeMapBase* map = slot.target->mapOf(static_cast<char*>(f.record) + f.member->offset);
        map->clear();
        return map;
    }
    TreeTextMap* ClearedTextMap() {
        Frame& f = m_frames.back();
        auto& field = TreeField<std::shared_ptr<TreeTextMap>>(f.record, *f.member);
        if (!field) {
            field = std::make_shared<TreeTextMap>();
        }
        field->clear();
        return field.get();
    }

    bool MapPut(Frame& f, std::shared_ptr<void> entry) {
        if (!f.map->RawInsert(f.key, std::move(entry))) {
            return Fail("Map " + TreeJson::KindTypeName(TreeKind::Map, f.cls) + " names the key '" +
                        Quoted(f.key, f.secret) + "' twice");
        }
        return true;
    }
    bool TextPut(Frame& f, std::string value) {
        if (!f.textMap->emplace(f.key, std::move(value)).second) {
            return Fail("Map " + TreeJson::KindTypeName(TreeKind::TextMap, nullptr) + " names the key '" +
                        Quoted(f.key, f.secret) + "' twice");
        }
        return true;
    }

    bool MemberNull(Frame& f, const TreeMemberInfo& m) {
        if (!treejson::MemberToDefault(m, static_cast<char*>(f.record) + m.offset)) {
            return Fail(CantAssignNull(TreeJson::KindTypeName(m.kind, nullptr)));
        }
        return true;
    }

    // A number, string or boolean; `number` tells that `text` is a JSON number's text.
    bool Scalar(std::string_view text, std::string_view jsonType, bool number) {
        if (m_skip) {
            return true;
        }
        if (m_frames.empty()) {
            return Fail(CantAssign(text, jsonType, RootTypeName(), false));
        }
        Frame& f = m_frames.back();
        Slot slot;
        if (!SlotOfValue(slot)) {
            return true;
        }
        if (f.want != Want::Record) {
            std::string type = f.want == Want::TextMap ? "string" : f.cls->qualifiedName;
            return Fail(CantAssign(text, jsonType, type, Secret(slot)));
        }
        void* field = static_cast<char*>(f.record) + f.member->offset;
        if (number) {
            bool integer = treejson::IsIntegerText(text);
            switch (slot.kind) {
                case TreeKind::Int:
                    if (integer) {
                        if (auto v = ParseInt32(text, Invariant())) {
                            *static_cast<std::int32_t*>(field) = *v;
                            return true;
                        }
                    }
                    break;
                case TreeKind::Long:
                    if (integer) {
                        if (auto v = ParseInt64(text, Invariant())) {
                            *static_cast<std::int64_t*>(field) = *v;
                            return true;
                        }
                    }
                    break;
                case TreeKind::Float:
                    if (integer) {
                        if (auto v = ParseInt32(text, Invariant())) {
                            *static_cast<float*>(field) = static_cast<float>(*v);
                            return true;
                        }
                    } else if (auto v = ParseFloat(text, Invariant())) {
                        *static_cast<float*>(field) = *v;
                        return true;
                    }
                    break;
                default:
                    break;
            }
        }
        return Fail(CantAssign(text, jsonType, TreeJson::KindTypeName(slot.kind, slot.target), Secret(slot)));
    }
};

// Runs the reader over the whole text; the error of the handler, or of the grammar.
// The text is parsed in place in a copy of its own (strings are decoded where they
// stand), which costs one copy and saves one per string.
// The numbers of `json` the grammar refuses as beyond the double range (a long digit run or a
// long exponent; generous: a blanked number still reaches a read member as its own text),
// blanked in `text` as "0" and spaces of the same length, their own text kept by offset.
// False when there is none.
bool BlankHugeNumbers(std::string_view json, std::string& text, std::map<std::size_t, std::string>& huge) {
    text.assign(json);
    ForEachOutsideStrings(text, [&](std::size_t i) {
        const char c = text[i];
        if (c != '-' && (c < '0' || c > '9')) {
            return i;
        }
        std::size_t end = i;
        std::size_t exponentDigits = 0;
        bool inExponent = false;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '+' ||
                text[end] == '.' || text[end] == 'e' || text[end] == 'E')) {
            if (text[end] == 'e' || text[end] == 'E') {
                inExponent = true;
            } else if (inExponent && std::isdigit(static_cast<unsigned char>(text[end]))) {
                ++exponentDigits;
            }
            ++end;
        }
        if (end - i > 300 || exponentDigits >= 3) {
            huge.emplace(i, text.substr(i, end - i));
            text[i] = '0';
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        }
        return end - 1;
    });
    return !huge.empty();
}

Result<void> Run(std::string_view json, Mapper& mapper, bool* numberTooBig = nullptr) {
    // Text is taken as sent, byte for byte (the UTF-16 helpers read a stray byte as U+FFFD).
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;
    std::string buffer(json);
    MendLoneSurrogateEscapes(buffer.data(), buffer.size());  // a lone surrogate reads as U+FFFD
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::Reader reader;
    mapper.base = buffer.data();
    rapidjson::ParseResult result = reader.Parse<kFlags>(stream, mapper);
    if (!result) {
        if (numberTooBig != nullptr) {
            *numberTooBig = mapper.error.empty() && result.Code() == rapidjson::kParseErrorNumberTooBig;
        }
        if (!mapper.error.empty()) {
            return Error{mapper.error};
        }
        return Error{std::string("Invalid JSON at offset ") + std::to_string(result.Offset()) + ": " +
                     rapidjson::GetParseError_En(result.Code())};
    }
    if (stream.Tell() != json.size()) {  // a NUL byte ends the in-place stream early
        return Error{"Invalid JSON at offset " + std::to_string(stream.Tell()) + ": Invalid value."};
    }
    return Ok();
}

bool BlankOnly(std::string_view json) {
    for (char c : json) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

}  // namespace

// =============================================================================================
// [SECTION] reader: entry points
// =============================================================================================

namespace {

// Runs `read` over the text; when the grammar refused a number beyond the double range,
// once more over a copy with such numbers blanked: a skipped member may hold any number,
// and a read member still judges the number's own text.
template <class T, class Read>
Result<T> ReadWithHugeNumbers(std::string_view json, Read read) {
    bool numberTooBig = false;
    Result<T> first = read(json, nullptr, &numberTooBig);
    std::string text;
    std::map<std::size_t, std::string> huge;
    if (first || !numberTooBig || !BlankHugeNumbers(json, text, huge)) {
        return first;
    }
    return read(text, &huge, nullptr);
}

}  // namespace

Result<std::shared_ptr<void>> treejson::ExactRecord(std::string_view json, const TreeClassInfo& cls) {
    return ReadWithHugeNumbers<std::shared_ptr<void>>(
        json,
        [&](std::string_view text, const std::map<std::size_t, std::string>* huge,
            bool* tooBig) -> Result<std::shared_ptr<void>> {
            std::shared_ptr<void> record = cls.create();
            Mapper mapper(Want::Record, &cls);
            mapper.rootRecord = record.get();
            mapper.huge = huge;
            if (auto r = Run(text, mapper, tooBig); !r) {
                return Error{r.error()};
            }
            return record;
        });
}

namespace {

const TreeJson::ReadRoom*& InnermostRoom() {
    thread_local const TreeJson::ReadRoom* innermost = nullptr;
    return innermost;
}

}  // namespace

TreeJson::ReadRoom::ReadRoom(const std::string& buffer)
    : m_begin(buffer.data()), m_end(buffer.data() + buffer.capacity()), m_outer(InnermostRoom()) {
    InnermostRoom() = this;
}

TreeJson::ReadRoom::~ReadRoom() {
    InnermostRoom() = m_outer;
}

std::size_t TreeJson::ReadRoom::After(std::string_view text) {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    for (const ReadRoom* room = InnermostRoom(); room != nullptr; room = room->m_outer) {
        const auto begin = reinterpret_cast<std::uintptr_t>(room->m_begin);
        const auto end = reinterpret_cast<std::uintptr_t>(room->m_end);
        if (at >= begin && at <= end && text.size() <= end - at) {
            return end - at - text.size();
        }
    }
    return 0;
}

void TreeJson::MakeReadRoom(std::string& text) {
    const std::size_t size = text.size();
    text.reserve(size + kReadRoom);
    text.append(kReadRoom, ' ');
    text.resize(size);
}

Result<std::shared_ptr<void>> TreeJson::ReadRecord(std::string_view json, const TreeClassInfo& cls) {
    if (BlankOnly(json)) {
        return cls.create();
    }
    if (std::shared_ptr<void> record = cls.create();
        treejson::QuickRecord(json, cls, record.get(), ReadRoom::After(json))) {
        return record;
    }
    return treejson::ExactRecord(json, cls);
}

namespace {

// The exact read of a whole collection: a mapper that wants `want` of `entry`, and its root
// collection `root` once the text has read.
template <class T>
Result<T> ExactCollection(std::string_view json, Want want, const TreeClassInfo* entry, T Mapper::*root) {
    return ReadWithHugeNumbers<T>(json,
                                  [&](std::string_view text, const std::map<std::size_t, std::string>* huge,
                                      bool* tooBig) -> Result<T> {
                                      Mapper mapper(want, entry);
                                      mapper.huge = huge;
                                      if (auto r = Run(text, mapper, tooBig); !r) {
                                          return Error{r.error()};
                                      }
                                      return std::move(mapper.*root);
                                  });
}

}  // namespace

Result<TreeListBase> TreeJson::ReadList(std::string_view json, const TreeClassInfo& entry) {
    if (TreeListBase list; treejson::QuickList(json, entry, list, ReadRoom::After(json))) {
        return list;
    }
    return ExactCollection(json, Want::List, &entry, &Mapper::rootList);
}

Result<TreeMapBase> TreeJson::ReadMap(std::string_view json, const TreeClassInfo& entry) {
    if (TreeMapBase map; treejson::QuickMap(json, entry, map, ReadRoom::After(json))) {
        return map;
    }
    return ExactCollection(json, Want::Map, &entry, &Mapper::rootMap);
}

Result<TreeTextMap> TreeJson::ReadTextMap(std::string_view json) {
    if (TreeTextMap map; treejson::QuickTextMap(json, map, ReadRoom::After(json))) {
        return map;
    }
    return ExactCollection(json, Want::TextMap, nullptr, &Mapper::rootTextMap);
}

namespace {

struct LiteralHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LiteralHandler> {
    std::optional<std::string> text;
    bool Default() { return false; }
    bool String(const char* str, rapidjson::SizeType length, bool) {
        text.emplace(str, length);
        utf16::MendSurrogates(*text);
        return true;
    }
};

}  // namespace

std::optional<std::string> TreeJson::ReadStringLiteral(std::string_view json) {
    if (json.size() < 2 || json.front() != '"' || json.back() != '"') {
        return std::nullopt;
    }
    LiteralHandler handler;
    // The encoding check takes every byte a lead byte announces before it looks at them, so
    // a sequence cut short by the closing quote would read past the terminator: the padding
    // keeps those reads inside the buffer (a zero byte is never a continuation byte).
    std::string buffer(json);
    MendLoneSurrogateEscapes(buffer.data(), buffer.size());
    buffer.append(3, '\0');
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag;
    if (!reader.Parse<kFlags>(stream, handler) || stream.Tell() != json.size()) {
        return std::nullopt;
    }
    return std::move(handler.text);
}

// =============================================================================================
// [SECTION] writer
// =============================================================================================

namespace {

// The writer's output: a cursor over the caller's string, which grows by doubling and is
// cut to the bytes written when the outermost call ends. Short pieces go through memcpy
// into reserved room, not through std::string's own appends.
class Out {
public:
    explicit Out(std::string& text) : m_text(text), m_len(text.size()) {}
    ~Out() { m_text.resize(m_len); }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    // Room for `n` more bytes at the cursor; Advance moves past what was put there.
    char* Room(std::size_t n) {
        if (m_len + n > m_text.size()) {
            Grow(n);
        }
        return m_text.data() + m_len;
    }
    void Advance(std::size_t n) { m_len += n; }
    void Put(char c) {
        *Room(1) = c;
        ++m_len;
    }
    void Append(const char* data, std::size_t n) {
        std::memcpy(Room(n), data, n);
        m_len += n;
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }

private:
    void Grow(std::size_t n) { m_text.resize(std::max({m_text.size() * 2, m_len + n, std::size_t{256}})); }

    std::string& m_text;
    std::size_t m_len;
};

// The short escape of a byte, or 0 when it has none.
char ShortEscape(unsigned char c) {
    switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        default:
            return 0;
    }
}

void AppendUnitEscape(char16_t unit, const char* hex, Out& out) {
    char* p = out.Room(6);
    p[0] = '\\';
    p[1] = 'u';
    p[2] = hex[(unit >> 12) & 15];
    p[3] = hex[(unit >> 8) & 15];
    p[4] = hex[(unit >> 4) & 15];
    p[5] = hex[unit & 15];
    out.Advance(6);
}

void WriteStoreString(std::string_view text, Out& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run = 0;  // start of the stretch that needs no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.Append(text.data() + run, i - run);
        run = i + 1;
        if (char e = ShortEscape(c)) {
            char* p = out.Room(2);
            p[0] = '\\';
            p[1] = e;
            out.Advance(2);
        } else {
            AppendUnitEscape(c, kHex, out);
        }
    }
    out.Append(text.data() + run, text.size() - run);
}

void WriteRequestString(std::string_view text, Out& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t run = 0;  // start of the stretch of plain ASCII
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c <= 0x7E && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.Append(text.data() + run, i - run);
        if (c < 0x80) {
            ++i;
            if (char e = ShortEscape(c)) {
                char* p = out.Room(2);
                p[0] = '\\';
                p[1] = e;
                out.Advance(2);
            } else {
                AppendUnitEscape(c, kHex, out);
            }
        } else {
            char32_t cp = utf16::DecodeUtf8(text, i);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                AppendUnitEscape(static_cast<char16_t>(0xD800 + (cp >> 10)), kHex, out);
                AppendUnitEscape(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), kHex, out);
            } else {
                AppendUnitEscape(static_cast<char16_t>(cp), kHex, out);
            }
        }
        run = i;
    }
    out.Append(text.data() + run, text.size() - run);
}

void WriteStringTo(std::string_view text, Out& out, JsonForm form) {
    out.Put('"');
    if (form == JsonForm::Request) {
        WriteRequestString(text, out);
    } else {
        WriteStoreString(text, out);
    }
    out.Put('"');
}

template <typename T>
void WriteIntegerTo(T value, Out& out) {
    char* p = out.Room(24);
    out.Advance(static_cast<std::size_t>(std::to_chars(p, p + 24, value).ptr - p));
}

void WriteFloatTo(float value, Out& out, JsonForm form) {
    if (form == JsonForm::Store && std::isfinite(value)) {
        char* p = out.Room(kRoundTripRoom);
        out.Advance(FormatRoundTrip(value, p));
        return;
    }
    std::string text;
    TreeJson::WriteFloat(value, text, form);
    out.Append(text);
}

void WriteRecordTo(const void* record, const TreeClassInfo& cls, Out& out, JsonForm form);

void WriteListTo(const TreeListBase& list, const TreeClassInfo& entry, Out& out, JsonForm form) {
    out.Put('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) {
            out.Put(',');
        }
        WriteRecordTo(list.RawAt(i).get(), entry, out, form);
    }
    out.Put(']');
}

void WriteMapTo(const TreeMapBase& map, const TreeClassInfo& entry, Out& out, JsonForm form) {
    out.Put('{');
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (i) {
            out.Put(',');
        }
        WriteStringTo(map.KeyAt(i), out, form);
        out.Put(':');
        WriteRecordTo(map.RawAt(i).get(), entry, out, form);
    }
    out.Put('}');
}

void WriteTextMapTo(const TreeTextMap& map, Out& out, JsonForm form) {
    out.Put('{');
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            out.Put(',');
        }
        first = false;
        WriteStringTo(key, out, form);
        out.Put(':');
        WriteStringTo(value, out, form);
    }
    out.Put('}');
}

// The value of one member of a record (not its name).
void WriteMemberTo(const void* record, const TreeMemberInfo& m, Out& out, JsonForm form) {
    const char* field = static_cast<const char*>(record) + m.offset;
    switch (m.kind) {
        case TreeKind::Int:
            WriteIntegerTo(*reinterpret_cast<const std::int32_t*>(field), out);
            break;
        case TreeKind::Long:
            WriteIntegerTo(*reinterpret_cast<const std::int64_t*>(field), out);
            break;
        case TreeKind::Float:
            WriteFloatTo(*reinterpret_cast<const float*>(field), out, form);
            break;
        case TreeKind::Text:
            WriteStringTo(*reinterpret_cast<const std::string*>(field), out, form);
            break;
        case TreeKind::Node:
            WriteRecordTo(m.target().slotGet(field), m.target(), out, form);
            break;
        case TreeKind::List:
            if (const TreeListBase* list = m.target().listOf(field)) {
                WriteListTo(*list, m.target(), out, form);
            } else {
                out.Append("null");
            }
            break;
        case TreeKind::Map:
            if (const TreeMapBase* map = m.target().mapOf(field)) {
                WriteMapTo(*map, m.target(), out, form);
            } else {
                out.Append("null");
            }
            break;
        case TreeKind::TextMap:
            if (const auto& map = *reinterpret_cast<const std::shared_ptr<TreeTextMap>*>(field)) {
                WriteTextMapTo(*map, out, form);
            } else {
                out.Append("null");
            }
            break;
    }
}

// `"name":` of a member (names are plain ASCII identifiers).
void WriteMemberName(const TreeMemberInfo& m, Out& out) {
    const std::size_t n = std::strlen(m.name);
    char* p = out.Room(n + 3);
    p[0] = '"';
    std::memcpy(p + 1, m.name, n);
    p[n + 1] = '"';
    p[n + 2] = ':';
    out.Advance(n + 3);
}

void WriteRecordTo(const void* record, const TreeClassInfo& cls, Out& out, JsonForm form) {
    if (!record) {
        out.Append("null");
        return;
    }
    out.Put('{');
    bool first = true;
    for (const TreeMemberInfo& m : cls.members) {
        if (!first) {
            out.Put(',');
        }
        first = false;
        WriteMemberName(m, out);
        WriteMemberTo(record, m, out, form);
    }
    out.Put('}');
}

// The store-form texts of a freshly constructed record of each class: the whole record
// and each member's value, made once per class from a record its `create` makes.
struct FreshTexts {
    std::string record;
    std::vector<std::string> members;
};

const FreshTexts& FreshOf(const TreeClassInfo& cls) {
    static std::mutex lock;
    static std::unordered_map<const TreeClassInfo*, FreshTexts> made;  // nodes never move
    std::lock_guard<std::mutex> guard(lock);
    auto [it, added] = made.try_emplace(&cls);
    if (added) {
        std::shared_ptr<void> fresh = cls.create();
        FreshTexts& texts = it->second;
        {
            Out out(texts.record);
            WriteRecordTo(fresh.get(), cls, out, JsonForm::Store);
        }
        texts.members.resize(cls.members.size());
        for (std::size_t i = 0; i < cls.members.size(); ++i) {
            Out out(texts.members[i]);
            WriteMemberTo(fresh.get(), cls.members[i], out, JsonForm::Store);
        }
    }
    return it->second;
}

}  // namespace

void TreeJson::WriteString(std::string_view text, std::string& out, JsonForm form) {
    Out to(out);
    WriteStringTo(text, to, form);
}

void TreeJson::WriteFloat(float value, std::string& out, JsonForm form) {
    // JSON has no NaN or infinity; the readers never store them, so only a direct
    // write can bring one here, and it is written as 0 to keep the text readable.
    if (!std::isfinite(value)) {
        out.append(form == JsonForm::Request ? "0.0" : "0");
        return;
    }
    if (form == JsonForm::Store) {
        out.append(Format(value, "R"));
        return;
    }
    std::string text = Format(static_cast<double>(value));
    out.append(text);
    if (text.find_first_of(".E") == std::string::npos) {
        out.append(".0");
    }
}

void TreeJson::WriteRecord(const void* record, const TreeClassInfo& cls, std::string& out, JsonForm form) {
    Out to(out);
    WriteRecordTo(record, cls, to, form);
}

void TreeJson::WriteList(const TreeListBase& list, const TreeClassInfo& entry, std::string& out,
                         JsonForm form) {
    Out to(out);
    WriteListTo(list, entry, to, form);
}

void TreeJson::WriteMap(const TreeMapBase& map, const TreeClassInfo& entry, std::string& out, JsonForm form) {
    Out to(out);
    WriteMapTo(map, entry, to, form);
}

void TreeJson::WriteTextMap(const TreeTextMap& map, std::string& out, JsonForm form) {
    Out to(out);
    WriteTextMapTo(map, to, form);
}

const std::string& TreeJson::FreshText(const TreeClassInfo& cls) {
    return FreshOf(cls).record;
}

void TreeJson::WriteWith(const TreeClassInfo& cls, std::span<const Replacement> replacements,
                         std::string& out) {
    const FreshTexts& fresh = FreshOf(cls);
    Out to(out);
    to.Put('{');
    for (std::size_t i = 0; i < cls.members.size(); ++i) {
        const TreeMemberInfo& m = cls.members[i];
        if (i) {
            to.Put(',');
        }
        WriteMemberName(m, to);
        const Replacement* given = nullptr;
        for (const Replacement& r : replacements) {
            if (std::strcmp(r.member, m.name) == 0) {
                given = &r;
            }
        }
        if (!given) {
            to.Append(fresh.members[i]);
        } else if (given->text) {
            to.Append(*given->text);
        } else {
            WriteRecordTo(given->record, m.target ? m.target() : cls, to, JsonForm::Store);
        }
    }
    to.Put('}');
}

}  // namespace farsail
