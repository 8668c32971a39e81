/*
 * Does the untyped storage work behind the typed list and map views, reaching entries by position
 * or, in maps, by key text. Positions are checked by assert alone, so with NDEBUG defined the
 * caller must keep them in range. An erase moves later entries down by one, so positions obtained
 * earlier, such as from IndexOf, must be looked up again.
 */
#include "data/TreeCollections.h"

#include <cassert>

namespace farsail {

const std::shared_ptr<void>& TreeListBase::RawAt(std::size_t index) const {
    assert(index < m_items.size() && "list index out of range");
    return m_items[index];
}

void TreeListBase::RawSet(std::size_t index, std::shared_ptr<void> entry) {
    assert(index < m_items.size() && "list index out of range");
    m_items[index] = std::move(entry);
}

void TreeListBase::RawAppend(std::shared_ptr<void> entry) {
    m_items.push_back(std::move(entry));
}

void TreeListBase::EraseAt(std::size_t index) {
    assert(index < m_items.size() && "list index out of range");
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

std::ptrdiff_t TreeMapBase::IndexOf(std::string_view key) const {
    auto it = m_items.find(std::string(key));
    // The distance from the start is the position that KeyAt, RawAt and EraseAt accept.
    return it == m_items.end() ? -1 : it - m_items.begin();
}

const std::string& TreeMapBase::KeyAt(std::size_t index) const {
    assert(index < m_items.size() && "map index out of range");
    return m_items.nth(index)->first;
}

const std::shared_ptr<void>& TreeMapBase::RawAt(std::size_t index) const {
    assert(index < m_items.size() && "map index out of range");
    return m_items.nth(index)->second;
}

void TreeMapBase::RawSetAt(std::size_t index, std::shared_ptr<void> entry) {
    assert(index < m_items.size() && "map index out of range");
    m_items.nth(index).value() = std::move(entry);
}

void TreeMapBase::RawPut(std::string_view key, std::shared_ptr<void> entry) {
    m_items[std::string(key)] = std::move(entry);
}

bool TreeMapBase::RawInsert(std::string_view key, std::shared_ptr<void> entry) {
    // When the key exists, the stored entry stays, unlike in RawPut, which replaces it.
    return m_items.emplace(std::string(key), std::move(entry)).second;
}

bool TreeMapBase::Erase(std::string_view key) {
    return m_items.erase(std::string(key)) > 0;
}

void TreeMapBase::EraseAt(std::size_t index) {
    assert(index < m_items.size() && "map index out of range");
    m_items.erase(m_items.nth(index));
}

// Rebuilds the map from the survivors instead of shifting entries at each erase. With entries a,
// b, c and marks {0, 1}, b goes; c stays because position 2 has no mark.
void TreeMapBase::EraseMarked(const std::vector<std::uint8_t>& marked) {
    OrderedMap<std::string, std::shared_ptr<void>> kept;
    kept.reserve(m_items.size());
    std::size_t index = 0;
    for (auto it = m_items.begin(); it != m_items.end(); ++it, ++index) {
        if (index >= marked.size() || !marked[index]) {
            // The move leaves the old map holding null entries, which the assignment after the
            // loop discards.
            kept.emplace(it->first, std::move(it.value()));
        }
    }
    m_items = std::move(kept);
}

}  // namespace farsail
