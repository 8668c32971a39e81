#pragma once
// Shapes shared by every generated data tree record (namespace TreeData) and the
// member tables that generic code walks.
//
// A record holds 32-bit int, 64-bit long, 32-bit float and text members by value
// and its child nodes, lists and maps through std::shared_ptr, so a whole node or
// collection can be replaced by another object and compared by identity. A list
// keeps its entry records in order; a map keeps them under their key text in
// insertion order. Entries are found by the text of their Key, never by object
// equality.
//
// The generator writes, for every record class, a TreeClassInfo (reached through
// TreeMeta::Info<T>()) listing its members in declaration order with their kind
// and byte offset; readers that only know a member's kind (the JSON mapping, the
// key walkers) use the typed helpers below to reach the field.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/TreeCollections.h"
#include "data/TreeRelease.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"

namespace farsail {

using TreeTextMap = OrderedMap<std::string, std::string>;

// The setter rule of every record: store only when the new value differs. Text
// compares by value (an equal text keeps the stored string), nodes and
// collections by identity (a new but equal object still replaces the old one).
template <typename Field, typename Value>
inline void TreeStore(Field& field, Value&& value) {
    if (field != value) {
        field = std::forward<Value>(value);
    }
}
// A node or collection replaced is released through TreeRelease: freed off this thread
// when nothing else holds it.
template <typename T, typename Value>
inline void TreeStore(std::shared_ptr<T>& field, Value&& value) {
    if (field != value) {
        TreeRelease::Drop(std::exchange(field, std::forward<Value>(value)));
    }
}

// Member kinds of a record, as the schema names them.
enum class TreeKind : std::uint8_t { Int, Long, Float, Text, Node, List, Map, TextMap };

const char* TreeKindName(TreeKind kind);
// The kind the schema names `name` ("int" ... "maptext"), if any.
std::optional<TreeKind> TreeKindNamed(std::string_view name);

struct TreeClassInfo;

struct TreeMemberInfo {
    const char* name;
    TreeKind kind;
    std::uint32_t offset;              // byte offset of the private field in its record
    const TreeClassInfo& (*target)();  // node class or entry class; null for scalars and the text map
};

struct TreeClassInfo {
    const char* name;           // class name as declared ("Itemlistone")
    const char* qualifiedName;  // "TreeData.Itemlistone", or the bare name outside the namespace
    std::span<const TreeMemberInfo> members;
    std::shared_ptr<void> (*create)();   // a freshly constructed record
    void* (*slotGet)(const void* slot);  // the record held by a std::shared_ptr<T> field
    void (*slotSet)(void* slot,
                    std::shared_ptr<void> record);  // stores it there unless it is the same object
    // The collection held by a std::shared_ptr<TreeList<T>> / <TreeMap<T>> field; set
    // when the class serves as a list or map entry (null otherwise, and for an absent collection).
    TreeListBase* (*listOf)(const void* slot);
    TreeMapBase* (*mapOf)(const void* slot);

    const TreeMemberInfo* Find(std::string_view member) const;
};

// Access to the generated tables; generated records name it their friend so the
// tables can hold the offsets of private fields.
struct TreeMeta {
    template <typename T>
    static const TreeClassInfo& Info();

    // Every generated class, in schema order.
    static std::span<const TreeClassInfo* const> AllClasses();
    // The class of that declared name; "TreeData.X" or "X" both find a TreeData class first.
    static const TreeClassInfo* FindClass(std::string_view name);

    template <typename T>
    static std::shared_ptr<void> Create() {
        return std::make_shared<T>();
    }
    template <typename T>
    static void* SlotGet(const void* slot) {
        return static_cast<const std::shared_ptr<T>*>(slot)->get();
    }
    template <typename T>
    static void SlotSet(void* slot, std::shared_ptr<void> record) {
        TreeStore(*static_cast<std::shared_ptr<T>*>(slot), std::static_pointer_cast<T>(std::move(record)));
    }
    template <typename E>
    static TreeListBase* ListOf(const void* slot) {
        return static_cast<const std::shared_ptr<TreeList<E>>*>(slot)->get();
    }
    template <typename E>
    static TreeMapBase* MapOf(const void* slot) {
        return static_cast<const std::shared_ptr<TreeMap<E>>*>(slot)->get();
    }
};

// The field of a member inside a record, typed by the caller after checking the kind.
template <typename Field>
Field& TreeField(void* record, const TreeMemberInfo& member) {
    return *reinterpret_cast<Field*>(static_cast<char*>(record) + member.offset);
}
template <typename Field>
const Field& TreeField(const void* record, const TreeMemberInfo& member) {
    return *reinterpret_cast<const Field*>(static_cast<const char*>(record) + member.offset);
}

// Decimal text of an entry key (int, long or text) as the tree compares keys.
inline const std::string& TreeKeyText(const std::string& key) {
    return key;
}
inline std::string TreeKeyText(std::int32_t key) {
    return Format(key);
}
inline std::string TreeKeyText(std::int64_t key) {
    return Format(key);
}

// The first entry of a list whose Key reads as `keyText`; null when there is none.
template <typename E>
std::shared_ptr<E> FindByKey(const TreeList<E>& list, std::string_view keyText) {
    for (const auto& entry : list) {
        if (entry && TreeKeyText(entry->Key()) == keyText) {
            return entry;
        }
    }
    return nullptr;
}

// The entry of a map under `key`; null when there is none.
template <typename E>
std::shared_ptr<E> FindByKey(const TreeMap<E>& map, std::string_view key) {
    return map.Find(key);
}

}  // namespace farsail
