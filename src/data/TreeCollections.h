#pragma once
// The two collections of the data tree: a list of entry records kept in order and
// a map from key text to entry records kept in insertion order.
//
// Every list and every map stores its entries untyped (std::shared_ptr<void>) in
// one shared implementation, TreeListBase / TreeMapBase, so the hundreds of entry
// classes do not each instantiate a container; TreeList<E> and TreeMap<E> are thin
// typed views over it. Typed code uses the views; generic code (the member tables,
// the JSON mapping, the value merges) works on the bases, and must store only
// records of the entry class (made by that class's `create`).
//
// Entries are found by the text of their Key, never by object equality; a map
// replaces an entry in place (keeping its position) and adds new keys at the end.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/OrderedMap.h"

namespace farsail {

class TreeListBase {
public:
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

    // Precondition: index < size().
    const std::shared_ptr<void>& RawAt(std::size_t index) const;
    void RawSet(std::size_t index, std::shared_ptr<void> entry);
    void RawAppend(std::shared_ptr<void> entry);
    void EraseAt(std::size_t index);  // keeps the order of the rest
    // Bulk access for whole-list rewrites (the value merges): takes the entries out,
    // leaving the list empty, and puts a rewritten sequence back.
    std::vector<std::shared_ptr<void>> RawTake() { return std::exchange(m_items, {}); }
    void RawAssign(std::vector<std::shared_ptr<void>> items) { m_items = std::move(items); }

protected:
    std::vector<std::shared_ptr<void>> m_items;
};

class TreeMapBase {
public:
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    // Room for `count` entries in all, so filling it up to that grows nothing.
    void reserve(std::size_t count) { m_items.reserve(count); }

    // Position of `key`, or -1.
    std::ptrdiff_t IndexOf(std::string_view key) const;
    // Precondition: index < size().
    const std::string& KeyAt(std::size_t index) const;
    const std::shared_ptr<void>& RawAt(std::size_t index) const;
    void RawSetAt(std::size_t index, std::shared_ptr<void> entry);
    // Replaces the entry under `key` in place, or adds it at the end.
    void RawPut(std::string_view key, std::shared_ptr<void> entry);
    // Adds the entry unless the key is present; true when added.
    bool RawInsert(std::string_view key, std::shared_ptr<void> entry);
    bool Erase(std::string_view key);  // keeps the order of the rest
    void EraseAt(std::size_t index);
    // Removes every entry whose position is marked (positions past the end of `marked`
    // stay) in one pass, keeping the order of the rest.
    void EraseMarked(const std::vector<std::uint8_t>& marked);

protected:
    OrderedMap<std::string, std::shared_ptr<void>> m_items;
};

template <typename E>
class TreeList : public TreeListBase {
public:
    using value_type = std::shared_ptr<E>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::shared_ptr<E>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::shared_ptr<E>;

        const_iterator() = default;
        explicit const_iterator(std::vector<std::shared_ptr<void>>::const_iterator it) : m_it(it) {}
        std::shared_ptr<E> operator*() const { return std::static_pointer_cast<E>(*m_it); }
        std::shared_ptr<E> operator[](difference_type n) const {
            return std::static_pointer_cast<E>(m_it[n]);
        }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++m_it;
            return old;
        }
        const_iterator& operator--() {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) {
            auto old = *this;
            --m_it;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            m_it += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            m_it -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.m_it - b.m_it;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_it == b.m_it; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.m_it <=> b.m_it;
        }

    private:
        friend class TreeList;
        std::vector<std::shared_ptr<void>>::const_iterator m_it;
    };
    using iterator = const_iterator;

    TreeList() = default;
    TreeList(std::initializer_list<std::shared_ptr<E>> entries) { assign(entries); }

    // Precondition: index < size().
    std::shared_ptr<E> operator[](std::size_t index) const {
        return std::static_pointer_cast<E>(RawAt(index));
    }
    std::shared_ptr<E> front() const { return (*this)[0]; }
    std::shared_ptr<E> back() const { return (*this)[size() - 1]; }
    void push_back(std::shared_ptr<E> entry) { RawAppend(std::move(entry)); }
    void Set(std::size_t index, std::shared_ptr<E> entry) { RawSet(index, std::move(entry)); }
    void assign(std::initializer_list<std::shared_ptr<E>> entries) {
        m_items.assign(entries.begin(), entries.end());
    }
    const_iterator erase(const_iterator it) { return const_iterator(m_items.erase(it.m_it)); }

    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }
};

template <typename E>
class TreeMap : public TreeMapBase {
public:
    using value_type = std::pair<const std::string&, std::shared_ptr<E>>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = typename TreeMap::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        struct Arrow {
            value_type pair;
            const value_type* operator->() const { return &pair; }
        };
        using pointer = Arrow;

        const_iterator() = default;
        const_iterator(const TreeMap* map, std::size_t index) : m_map(map), m_index(index) {}
        value_type operator*() const {
            return {m_map->KeyAt(m_index), std::static_pointer_cast<E>(m_map->RawAt(m_index))};
        }
        Arrow operator->() const { return Arrow{**this}; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++m_index;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.m_index == b.m_index;
        }
        std::size_t index() const { return m_index; }

    private:
        const TreeMap* m_map = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;

    // The entry under `key`; null when there is none.
    std::shared_ptr<E> Find(std::string_view key) const {
        auto at = IndexOf(key);
        return at < 0 ? nullptr : std::static_pointer_cast<E>(RawAt(static_cast<std::size_t>(at)));
    }
    const_iterator find(std::string_view key) const {
        auto at = IndexOf(key);
        return at < 0 ? end() : const_iterator(this, static_cast<std::size_t>(at));
    }
    bool contains(std::string_view key) const { return IndexOf(key) >= 0; }
    std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
    // Precondition: the key is present.
    std::shared_ptr<E> at(std::string_view key) const { return Find(key); }
    // Replaces the entry under `key` in place, or adds it at the end.
    void Put(std::string_view key, std::shared_ptr<E> entry) { RawPut(key, std::move(entry)); }
    // Adds the pair unless its key is present; true when added.
    bool insert(std::pair<std::string, std::shared_ptr<E>> pair) {
        return RawInsert(pair.first, std::move(pair.second));
    }
    std::shared_ptr<E> ValueAt(std::size_t index) const { return std::static_pointer_cast<E>(RawAt(index)); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
};

}  // namespace farsail
