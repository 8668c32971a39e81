#pragma once
// A table in memory: row key -> row, enumerated in the order of the table text.
//
// The rows sit in one vector in table order; a key index shared by every row
// class finds them, so the 351 row classes share one map implementation (and
// building a table costs no per-class hashing code). Rows are added only while
// the table is read; afterwards the table is shared by every caller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace farsail::tables {

// Key -> position in table order.
class RowIndex {
public:
    RowIndex();
    ~RowIndex();
    RowIndex(RowIndex&&) noexcept;
    RowIndex& operator=(RowIndex&&) noexcept;

    // Position of the key; npos when absent.
    size_t Find(int32_t key) const;
    // False when the key is already there.
    bool Insert(int32_t key, size_t position);
    void Reserve(size_t count);

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

[[noreturn]] void ThrowMissingKey(int32_t key);

template <typename R>
class TableDict {
public:
    using key_type = int32_t;
    using mapped_type = std::shared_ptr<R>;
    using value_type = std::pair<int32_t, std::shared_ptr<R>>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }

    const_iterator find(int32_t key) const {
        size_t at = m_index.Find(key);
        return at == RowIndex::npos ? m_rows.end() : m_rows.begin() + static_cast<std::ptrdiff_t>(at);
    }
    bool contains(int32_t key) const { return m_index.Find(key) != RowIndex::npos; }
    size_t count(int32_t key) const { return contains(key) ? 1 : 0; }
    // The row of a key; throws std::out_of_range when there is none.
    const std::shared_ptr<R>& at(int32_t key) const {
        size_t at = m_index.Find(key);
        if (at == RowIndex::npos) {
            ThrowMissingKey(key);
        }
        return m_rows[at].second;
    }
    // The row of a key, or null.
    std::shared_ptr<R> Get(int32_t key) const {
        size_t at = m_index.Find(key);
        return at == RowIndex::npos ? nullptr : m_rows[at].second;
    }

    // Adds a row at the end; false (and nothing added) when the key is there.
    bool TryAdd(int32_t key, std::shared_ptr<R> row) {
        if (!m_index.Insert(key, m_rows.size())) {
            return false;
        }
        m_rows.emplace_back(key, std::move(row));
        return true;
    }
    void reserve(size_t count) {
        m_rows.reserve(count);
        m_index.Reserve(count);
    }

private:
    std::vector<value_type> m_rows;
    RowIndex m_index;
};

template <typename R>
using TablePtr = std::shared_ptr<TableDict<R>>;

}  // namespace farsail::tables
