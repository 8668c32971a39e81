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
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/NumberFormat.h"
#include "util/OrderedMap.h"

namespace farsail {

template <typename E>
using TreeList = std::vector<std::shared_ptr<E>>;
template <typename E>
using TreeMap = OrderedMap<std::string, std::shared_ptr<E>>;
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

// Member kinds of a record, as the schema names them.
enum class TreeKind : std::uint8_t { Int, Long, Float, Text, Node, List, Map, TextMap };

const char* TreeKindName(TreeKind kind);

struct TreeClassInfo;

struct TreeMemberInfo {
    const char* name;
    TreeKind kind;
    std::uint32_t offset;                 // byte offset of the private field in its record
    const TreeClassInfo& (*target)();     // node class or entry class; null for scalars and the text map
};

// Type-erased operations on a list or map of one entry class, reached through the
// std::shared_ptr field ("slot") that holds the collection. Entries travel as
// std::shared_ptr<void> made by `create` of the entry class.
struct TreeCollectionOps {
    const void* (*container)(const void* slot);  // the list or map object; null when absent
    std::size_t (*size)(const void* slot);
    void* (*at)(const void* slot, std::size_t index);                  // list: entry; map: value at position
    const std::string* (*keyAt)(const void* slot, std::size_t index);  // map key at position; null for lists
    std::ptrdiff_t (*find)(const void* slot, std::string_view key);    // map position of key, -1; lists: -1
    void (*setAt)(void* slot, std::size_t index, std::shared_ptr<void> entry);  // replace in place
    void (*eraseAt)(void* slot, std::size_t index);                            // keeps the order of the rest
    // List: appends the entry (key ignored). Map: replaces the value under key in place, or adds it at the end.
    void (*append)(void* slot, std::string_view key, std::shared_ptr<void> entry);
};

struct TreeClassInfo {
    const char* name;           // class name as declared ("Itemlistone")
    const char* qualifiedName;  // "TreeData.Itemlistone", or the bare name outside the namespace
    std::span<const TreeMemberInfo> members;
    std::shared_ptr<void> (*create)();               // a freshly constructed record
    void* (*slotGet)(const void* slot);              // the record held by a std::shared_ptr<T> field
    void (*slotSet)(void* slot, std::shared_ptr<void> record);  // stores it there unless it is the same object
    const TreeCollectionOps* listOps;                // when the class is a list entry
    const TreeCollectionOps* mapOps;                 // when the class is a map entry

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
    static const TreeCollectionOps kListOps;
    template <typename E>
    static const TreeCollectionOps kMapOps;
};

template <typename E>
inline const TreeCollectionOps TreeMeta::kListOps = {
    [](const void* slot) -> const void* { return static_cast<const std::shared_ptr<TreeList<E>>*>(slot)->get(); },
    [](const void* slot) -> std::size_t { return (*static_cast<const std::shared_ptr<TreeList<E>>*>(slot))->size(); },
    [](const void* slot, std::size_t i) -> void* {
        return (**static_cast<const std::shared_ptr<TreeList<E>>*>(slot))[i].get();
    },
    [](const void*, std::size_t) -> const std::string* { return nullptr; },
    [](const void*, std::string_view) -> std::ptrdiff_t { return -1; },
    [](void* slot, std::size_t i, std::shared_ptr<void> entry) {
        (**static_cast<std::shared_ptr<TreeList<E>>*>(slot))[i] = std::static_pointer_cast<E>(std::move(entry));
    },
    [](void* slot, std::size_t i) {
        auto& list = **static_cast<std::shared_ptr<TreeList<E>>*>(slot);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    },
    [](void* slot, std::string_view, std::shared_ptr<void> entry) {
        (*static_cast<std::shared_ptr<TreeList<E>>*>(slot))->push_back(std::static_pointer_cast<E>(std::move(entry)));
    },
};

template <typename E>
inline const TreeCollectionOps TreeMeta::kMapOps = {
    [](const void* slot) -> const void* { return static_cast<const std::shared_ptr<TreeMap<E>>*>(slot)->get(); },
    [](const void* slot) -> std::size_t { return (*static_cast<const std::shared_ptr<TreeMap<E>>*>(slot))->size(); },
    [](const void* slot, std::size_t i) -> void* {
        return (*static_cast<const std::shared_ptr<TreeMap<E>>*>(slot))->nth(i)->second.get();
    },
    [](const void* slot, std::size_t i) -> const std::string* {
        return &(*static_cast<const std::shared_ptr<TreeMap<E>>*>(slot))->nth(i)->first;
    },
    [](const void* slot, std::string_view key) -> std::ptrdiff_t {
        const auto& map = **static_cast<const std::shared_ptr<TreeMap<E>>*>(slot);
        auto it = map.find(std::string(key));
        return it == map.end() ? -1 : it - map.begin();
    },
    [](void* slot, std::size_t i, std::shared_ptr<void> entry) {
        (*static_cast<std::shared_ptr<TreeMap<E>>*>(slot))->nth(i).value() =
            std::static_pointer_cast<E>(std::move(entry));
    },
    [](void* slot, std::size_t i) {
        auto& map = **static_cast<std::shared_ptr<TreeMap<E>>*>(slot);
        map.erase(map.nth(i));
    },
    [](void* slot, std::string_view key, std::shared_ptr<void> entry) {
        (**static_cast<std::shared_ptr<TreeMap<E>>*>(slot))[std::string(key)] =
            std::static_pointer_cast<E>(std::move(entry));
    },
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
inline const std::string& TreeKeyText(const std::string& key) { return key; }
inline std::string TreeKeyText(std::int32_t key) { return Format(key); }
inline std::string TreeKeyText(std::int64_t key) { return Format(key); }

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
    auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : it->second;
}

}  // namespace farsail
