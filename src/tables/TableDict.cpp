/*
 * Hides the map from row key to row position behind RowIndex::Impl, so the header included for
 * every row class does not need OrderedMap.
 */
#include "tables/TableDict.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"

namespace farsail::tables {

struct RowIndex::Impl {
    OrderedMap<int32_t, size_t> positions;
};

RowIndex::RowIndex() : m_impl(std::make_unique<Impl>()) {}
RowIndex::~RowIndex() = default;
RowIndex::RowIndex(RowIndex&&) noexcept = default;
RowIndex& RowIndex::operator=(RowIndex&&) noexcept = default;

size_t RowIndex::Find(int32_t key) const {
    auto it = m_impl->positions.find(key);
    return it == m_impl->positions.end() ? npos : it->second;
}

// A repeated key keeps its first position, and the false result lets TableDict::TryAdd stop before
// it touches its rows.
bool RowIndex::Insert(int32_t key, size_t position) {
    return m_impl->positions.try_emplace(key, position).second;
}

void RowIndex::Reserve(size_t count) {
    m_impl->positions.reserve(count);
}

void ThrowMissingKey(int32_t key) {
    throw std::out_of_range("table has no row " + Format(key));
}

}  // namespace farsail::tables
