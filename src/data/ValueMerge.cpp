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
#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/ValueHandlers.h"
#include "platform/base/OrderedMap.h"

namespace farsail {

namespace {

// The compiler's 128-bit integer, for the high half of a 64-bit product (an extension of
// g++ and clang, hence __extension__).
__extension__ typedef unsigned __int128 U128;

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct Chain {
    std::uint32_t head;
    std::uint32_t tail;
};

// Integer keys through a mixing hash: std::hash of an integer is the integer itself,
// and runs of consecutive keys then fill long runs of neighbouring buckets. Keys are
// mixed in groups of kGroup consecutive values that keep their order inside one
// group of slots, so the usual runs of record ids still look up cache line by cache
// line.
constexpr unsigned kGroupBits = 3;
inline std::size_t MixKey(std::int64_t key) {
    auto low = static_cast<std::size_t>(static_cast<std::uint64_t>(key) & ((1u << kGroupBits) - 1));
    auto x = static_cast<std::uint64_t>(key) >> kGroupBits;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x << kGroupBits) | low;
}

// Key -> chain of an integer-keyed list. Record ids are mostly a dense range, so while
// the keys stay within a few times their count of one another the index is a table
// addressed by key - base, walked in key order like the records themselves; keys that
// spread further move it to open addressing with linear probing in one flat array.
// Spread keys planned from a stored range take their slots in key order across the span
// the expected keys cover (ids at a stride or at random over a range then fill the table
// evenly, and records that come in key order touch it cache line by cache line); keys
// that crowd one part of the range (an insertion probing too far) move it to the mixing
// hash. Chain pointers stay valid until the next insertion.
class IntIndex {
public:
    // The stored keys' range and number, and how many keys may come in all, before the
    // first insertion.
    void Plan(std::int64_t min, std::int64_t max, std::size_t stored, std::size_t count) {
        const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
        if (min <= max && Dense(span, count)) {
            m_direct = true;
            m_base = min;
            m_table.assign(static_cast<std::size_t>(max - min) + 1, Chain{kNone, kEmpty});
            return;
        }
        if (min < max && stored >= 2) {
            // Keys spread over a range: slots in key order across the span the keys to come
            // are expected to fill at the stored keys' density.
            const std::uint64_t gap = span / (stored - 1);
            if (gap > 0 &&
                gap <= std::numeric_limits<std::uint64_t>::max() / std::max<std::size_t>(count, 1)) {
                m_base = min;
                m_span = gap * std::max<std::size_t>(count, 1);
            }
        }
        Reserve(count);
    }

    Chain* find(std::int64_t key) {
        if (m_direct) {
            const std::uint64_t at = Offset(key);
            if (at >= m_table.size() || m_table[at].tail == kEmpty) {
                return nullptr;
            }
            return &m_table[at];
        }
        if (m_slots.empty()) {
            return nullptr;
        }
        for (std::size_t i = Home(key);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.chain.tail == kEmpty) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.chain;
            }
        }
    }

    // The chain of key, set to `chain` when the key is new; second: whether it was added.
    std::pair<Chain*, bool> try_emplace(std::int64_t key, Chain chain) {
        if (m_direct) {
            std::uint64_t at = Offset(key);
            if (key >= m_base && at >= m_table.size() && Dense(at, m_count + 1)) {
                m_table.resize(std::max<std::size_t>(m_table.size() * 2, static_cast<std::size_t>(at) + 1),
                               Chain{kNone, kEmpty});
            }
            if (key >= m_base && at < m_table.size()) {
                Chain& slot = m_table[at];
                if (slot.tail != kEmpty) {
                    return {&slot, false};
                }
                slot = chain;
                ++m_count;
                return {&slot, true};
            }
            ToHashed();
        }
        if ((m_count + 1) * 3 > m_slots.size() * 2) {  // load at most 2/3
            Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        }
        std::size_t probes = 0;
        for (std::size_t i = Home(key);; i = (i + 1) & m_mask) {
            if (m_mult != 0 && ++probes > kMaxOrderedProbes) {
                // The keys crowd part of the range: the mixing hash from here on.
                m_span = 0;
                Rehash(m_slots.size());
                return try_emplace(key, chain);
            }
            Slot& slot = m_slots[i];
            if (slot.chain.tail == kEmpty) {
                slot = Slot{key, chain};
                ++m_count;
                return {&slot.chain, true};
            }
            if (slot.key == key) {
                return {&slot.chain, false};
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = kNone - 1;  // no list position reaches it
    // Longest probe of an insertion into the key-ordered slots before they give way.
    static constexpr std::size_t kMaxOrderedProbes = 64;
    struct Slot {
        std::int64_t key;
        Chain chain;
    };

    // A span of keys worth a table: at most four entries a key (plus a small floor).
    static bool Dense(std::uint64_t span, std::size_t count) {
        return span < 4 * static_cast<std::uint64_t>(count) + 64;
    }

    std::uint64_t Offset(std::int64_t key) const {
        return static_cast<std::uint64_t>(key) - static_cast<std::uint64_t>(m_base);
    }

    void Reserve(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < count + count / 2) {
            capacity <<= 1;
        }
        if (capacity > m_slots.size()) {
            Rehash(capacity);
        }
    }

    void ToHashed() {
        std::vector<Chain> table = std::move(m_table);
        m_table.clear();
        m_direct = false;
        m_span = 0;
        Reserve(m_count + 1);
        m_count = 0;
        for (std::size_t at = 0; at < table.size(); ++at) {
            if (table[at].tail != kEmpty) {
                try_emplace(m_base + static_cast<std::int64_t>(at), table[at]);
            }
        }
    }

    // The first slot of a key: in key order over the expected span (the table then fills
    // in the order the records come, cache line by cache line), or by the mixing hash.
    std::size_t Home(std::int64_t key) const {
        if (m_mult != 0) {
            const auto offset = static_cast<std::uint64_t>(key) - static_cast<std::uint64_t>(m_base);
            return static_cast<std::size_t>((static_cast<U128>(offset) * m_mult) >> 32) & m_mask;
        }
        return MixKey(key) & m_mask;
    }

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old =
            std::exchange(m_slots, std::vector<Slot>(capacity, Slot{0, Chain{kNone, kEmpty}}));
        m_mask = capacity - 1;
        // Slots per key unit, in 32.32 fixed point (0: the mixing hash).
        m_mult = m_span != 0 ? static_cast<std::uint64_t>((static_cast<U128>(capacity) << 32) / m_span) : 0;
        m_count = 0;
        for (const Slot& slot : old) {
            if (slot.chain.tail != kEmpty) {
                try_emplace(slot.key, slot.chain);
            }
        }
    }

    bool m_direct = false;
    std::int64_t m_base = 0;
    std::uint64_t m_span = 0;  // hashed: the span of keys the slots are laid over in order (0: mixed)
    std::uint64_t m_mult = 0;
    std::vector<Chain> m_table;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

// Key -> chain of a text-keyed list, by views into the records' Key texts.
class TextIndex {
public:
    void reserve(std::size_t count) { m_map.reserve(count); }
    Chain* find(std::string_view key) {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : &it.value();
    }
    std::pair<Chain*, bool> try_emplace(std::string_view key, Chain chain) {
        auto [it, added] = m_map.try_emplace(key, chain);
        return {&it.value(), added};
    }

private:
    OrderedMap<std::string_view, Chain> m_map;  // open addressing: far fewer cache misses than node maps
};

template <typename T>
class ListMerge {
public:
    using Index = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, std::int64_t>;

    // incoming: the number of records to come, so the index and the lists grow once.
    ListMerge(TreeListBase& list, const TreeMemberInfo& key, std::size_t incoming)
        : m_list(list), m_key(key) {
        m_items = m_list.RawTake();
        std::size_t n = m_items.size();
        m_items.reserve(n + incoming);
        m_dead.reserve(n + incoming);
        m_next.reserve(n + incoming);
        m_dead.assign(n, 0);
        m_next.assign(n, kNone);
        std::vector<Index> keys(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!m_items[i]) {
                m_nulls = true;
                if (m_firstNull == kNone) {
                    m_firstNull = static_cast<std::uint32_t>(i);
                }
                continue;
            }
            keys[i] = OwnKey(m_items[i].get());
        }
        if constexpr (std::is_same_v<T, std::string>) {
            m_index.reserve(n + incoming);
        } else {
            Index min = std::numeric_limits<Index>::max();
            Index max = std::numeric_limits<Index>::min();
            std::size_t nulls = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (m_items[i]) {
                    min = std::min(min, keys[i]);
                    max = std::max(max, keys[i]);
                } else {
                    ++nulls;
                }
            }
            m_index.Plan(min, max, n - nulls, n + incoming);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (m_items[i]) {
                Link(keys[i], static_cast<std::uint32_t>(i));
            }
        }
    }

    ~ListMerge() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (!m_dead[i]) {
                if (kept != i) {
                    m_items[kept] = std::move(m_items[i]);
                }
                ++kept;
            }
        }
        m_items.resize(kept);
        m_list.RawAssign(std::move(m_items));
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
        Chain* found = m_index.find(target);
        if (found && found->head == kNone) {
            found = nullptr;  // a key whose records were all removed
        }
        if (removal) {
            // A removal passes over the whole list.
            if (m_nulls) {
                return NullMet(element);
            }
            if (found) {
                for (std::uint32_t at = found->head; at != kNone; at = m_next[at]) {
                    m_dead[at] = 1;
                }
                *found = Chain{kNone, kNone};
            }
            return Ok();
        }
        // The scan from the start stops at the first match, or meets a null record before it.
        if (m_firstNull != kNone && (!found || m_firstNull < found->head)) {
            return NullMet(element);
        }
        bool emptyKey = false;
        if constexpr (std::is_same_v<T, std::string>) {
            emptyKey = key.empty();
        }
        if (!found || emptyKey) {
            auto at = static_cast<std::uint32_t>(m_items.size());
            m_items.push_back(record);
            m_dead.push_back(0);
            m_next.push_back(kNone);
            Link(target, at);
        } else {
            if constexpr (std::is_same_v<T, std::string>) {
                m_retired.push_back(std::move(m_items[found->head]));  // the index views its Key
            }
            m_items[found->head] = record;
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
        auto [chain, added] = m_index.try_emplace(key, Chain{at, at});
        if (!added && chain->head == kNone) {
            *chain = Chain{at, at};
        } else if (!added) {
            m_next[chain->tail] = at;
            chain->tail = at;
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
    std::vector<std::shared_ptr<void>>
        m_retired;  // replaced text-keyed records, whose Key texts the index may view
    std::conditional_t<std::is_same_v<T, std::string>, TextIndex, IntIndex> m_index;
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
            merge = std::make_unique<ListMerge<T>>(*list, key, incoming.size() - e);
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
