// List merge by record key and map merge by entry key.
//
// The list merge keeps the semantics of applying the records one after the other
// on the list itself (first match by key text, removal of every match, appending on
// a miss) but works on the list's entries taken out once, with one hash index from
// key to the chain of live positions holding it: positions only grow at the end and
// a removal empties a whole chain, so the chain's head is always the first match.
// Removed positions are marked and dropped in one pass when the merge ends, on
// success or failure alike, so the list holds exactly what the records before a
// failure made of it.
//
// The map merge finds entries by hashed look-up; its removals are marked and dropped
// in one pass at its end, since the tree's maps keep insertion order and removing one
// entry would shift all those after it.
//
// Integer keys are indexed by value: a key text equals another exactly when the
// numbers are equal, and "-" in front of the text of k is the text of -k (the
// smallest key has no positive counterpart and so removes nothing). Text keys are
// indexed by views into the records' own Key texts; every record met during the merge
// stays alive until it ends.
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/ValueHandlers.h"
#include "util/OrderedMap.h"

namespace farsail {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct Chain {
    std::uint32_t head;
    std::uint32_t tail;
};

template <typename T>
class ListMerge {
public:
    using Index = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, std::int64_t>;

    ListMerge(TreeListBase& list, const TreeMemberInfo& key) : m_list(list), m_key(key) {
        m_items = m_list.RawTake();
        std::size_t n = m_items.size();
        m_dead.assign(n, 0);
        m_next.assign(n, kNone);
        m_index.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!m_items[i]) {
                m_nulls = true;
                if (m_firstNull == kNone) {
                    m_firstNull = static_cast<std::uint32_t>(i);
                }
                continue;
            }
            Link(OwnKey(m_items[i].get()), static_cast<std::uint32_t>(i));
        }
    }

    ~ListMerge() {
        std::vector<std::shared_ptr<void>> kept;
        kept.reserve(m_items.size() - m_removed);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (!m_dead[i]) {
                kept.push_back(std::move(m_items[i]));
            }
        }
        m_list.RawAssign(std::move(kept));
    }

    ListMerge(const ListMerge&) = delete;
    ListMerge& operator=(const ListMerge&) = delete;

    Result<void> Apply(const std::shared_ptr<void>& record, std::size_t element) {
        const T& key = TreeField<T>(record.get(), m_key);
        bool removal;
        Index target;
        if constexpr (std::is_same_v<T, std::string>) {
            removal = !key.empty() && key[0] == '-';
            target = removal ? std::string_view(key).substr(1) : std::string_view(key);
        } else {
            removal = key < 0;
            if (std::is_same_v<T, std::int64_t> && key == std::numeric_limits<T>::min()) {
                // "-" and the digits of a magnitude no key of this width has.
                if (m_nulls) {
                    return NullMet(element);
                }
                return Ok();
            }
            target = removal ? -static_cast<std::int64_t>(key) : static_cast<std::int64_t>(key);
        }
        auto found = m_index.find(target);
        if (found != m_index.end() && found->second.head == kNone) {
            found = m_index.end();  // a key whose records were all removed
        }
        if (removal) {
            // A removal passes over the whole list.
            if (m_nulls) {
                return NullMet(element);
            }
            if (found != m_index.end()) {
                for (std::uint32_t at = found->second.head; at != kNone; at = m_next[at]) {
                    m_dead[at] = 1;
                    ++m_removed;
                }
                found.value() = Chain{kNone, kNone};
            }
            return Ok();
        }
        // The scan from the start stops at the first match, or meets a null record before it.
        if (m_firstNull != kNone && (found == m_index.end() || m_firstNull < found->second.head)) {
            return NullMet(element);
        }
        bool emptyKey = false;
        if constexpr (std::is_same_v<T, std::string>) {
            emptyKey = key.empty();
        }
        if (found == m_index.end() || emptyKey) {
            auto at = static_cast<std::uint32_t>(m_items.size());
            m_items.push_back(record);
            m_dead.push_back(0);
            m_next.push_back(kNone);
            Link(target, at);
        } else {
            m_retired.push_back(std::move(m_items[found->second.head]));
            m_items[found->second.head] = record;
        }
        return Ok();
    }

private:
    Index OwnKey(const void* record) const {
        const T& key = TreeField<T>(record, m_key);
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string_view(key);
        } else {
            return static_cast<std::int64_t>(key);
        }
    }

    void Link(Index key, std::uint32_t at) {
        auto [it, added] = m_index.try_emplace(key, Chain{at, at});
        if (!added && it->second.head == kNone) {
            it.value() = Chain{at, at};
        } else if (!added) {
            m_next[it->second.tail] = at;
            it.value().tail = at;
        }
    }

    Result<void> NullMet(std::size_t element) const {
        return Error{"record " + std::to_string(element) + " meets a null record stored at position " +
                     std::to_string(m_firstNull)};
    }

    TreeListBase& m_list;
    const TreeMemberInfo& m_key;
    std::vector<std::shared_ptr<void>> m_items;
    std::vector<std::uint8_t> m_dead;
    std::vector<std::uint32_t> m_next;
    std::vector<std::shared_ptr<void>> m_retired;  // replaced records, whose Key texts the index may view
    OrderedMap<Index, Chain> m_index;              // open addressing: far fewer cache misses than node maps
    std::size_t m_removed = 0;
    std::uint32_t m_firstNull = kNone;
    bool m_nulls = false;
};

template <typename T>
Result<void> MergeList(TreeListBase* list, const TreeListBase& incoming, const TreeMemberInfo& key) {
    std::unique_ptr<ListMerge<T>> merge;
    for (std::size_t e = 0; e < incoming.size(); ++e) {
        const auto& record = incoming.RawAt(e);
        if (!record) {
            return Error{"record " + std::to_string(e) + " is null"};
        }
        if (!list) {
            return Error{"the list is missing"};
        }
        if (!merge) {
            merge = std::make_unique<ListMerge<T>>(*list, key);
        }
        if (auto r = merge->Apply(record, e); !r) {
            return r;
        }
    }
    return Ok();
}

const TreeMemberInfo* KeyOf(const TreeClassInfo& cls) {
    return cls.Find("Key");
}

template <typename T>
bool Removes(const void* entry, const TreeMemberInfo& key) {
    return TreeField<T>(entry, key) < 0;
}

}  // namespace

Result<void> MergeListRecords(TreeListBase* list, const TreeListBase& incoming, const TreeClassInfo& cls) {
    const TreeMemberInfo* key = KeyOf(cls);
    if (!key) {
        return Error{std::string("the record class ") + cls.name + " has no Key"};
    }
    switch (key->kind) {
        case TreeKind::Int:
            return MergeList<std::int32_t>(list, incoming, *key);
        case TreeKind::Long:
            return MergeList<std::int64_t>(list, incoming, *key);
        case TreeKind::Text:
            return MergeList<std::string>(list, incoming, *key);
        default:
            return Error{std::string("the Key of ") + cls.name + " is no int, long or text"};
    }
}

Result<void> MergeMapEntries(TreeMapBase* map, const TreeMapBase& incoming, const TreeClassInfo& cls) {
    const TreeMemberInfo* key = KeyOf(cls);
    bool (*removes)(const void*, const TreeMemberInfo&) = nullptr;
    if (key && key->kind == TreeKind::Int) {
        removes = &Removes<std::int32_t>;
    } else if (key && key->kind == TreeKind::Long) {
        removes = &Removes<std::int64_t>;
    }
    // A map value names each member once, so a removed name is never met again in this
    // merge: removals are marked and dropped together when it ends (new names only go to
    // the end, so the marks keep their positions), instead of shifting the map each time.
    std::vector<std::uint8_t> removed;
    bool anyRemoved = false;
    struct Flush {
        TreeMapBase*& map;
        std::vector<std::uint8_t>& removed;
        bool& any;
        ~Flush() {
            if (any) {
                map->EraseMarked(removed);
            }
        }
    } flush{map, removed, anyRemoved};
    for (std::size_t e = 0; e < incoming.size(); ++e) {
        const std::string& name = incoming.KeyAt(e);
        const auto& entry = incoming.RawAt(e);
        if (!entry) {
            return Error{"the entry '" + name + "' is null"};
        }
        if (!map) {
            return Error{"the map is missing"};
        }
        auto at = map->IndexOf(name);
        if (removes && removes(entry.get(), *key)) {
            if (at >= 0) {
                removed.resize(map->size(), 0);
                removed[static_cast<std::size_t>(at)] = 1;
                anyRemoved = true;
            }
            continue;
        }
        if (at >= 0) {
            map->RawSetAt(static_cast<std::size_t>(at), entry);
        } else {
            (void)map->RawInsert(name, entry);
        }
    }
    return Ok();
}

}  // namespace farsail
