#include "data/TreeCollections.h"

#include <cassert>
#include <functional>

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

namespace {

std::size_t HashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

std::ptrdiff_t TreeMapBase::IndexOf(std::string_view key) const {
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].key == key) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = m_index[slot];
        if (at == 0) {
            return -1;
        }
        if (m_entries[at - 1].key == key) {
            return static_cast<std::ptrdiff_t>(at - 1);
        }
    }
}

void TreeMapBase::Reindex() {
    m_index.clear();
    if (m_entries.size() <= kIndexFrom) {
        return;
    }
    std::size_t slots = 64;
    while (slots < m_entries.size() * 2) {
        slots *= 2;
    }
    m_index.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t slot = HashKey(m_entries[i].key) & mask;
        while (m_index[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        m_index[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

void TreeMapBase::Append(std::string_view key, std::shared_ptr<void> entry) {
    if (m_entries.capacity() == 0) {
        m_entries.reserve(2);
    }
    m_entries.push_back(Entry{std::string(key), std::move(entry)});
    if (m_entries.size() <= kIndexFrom) {
        return;
    }
    // At most half the slots in use.
    if (m_index.size() < m_entries.size() * 2) {
        Reindex();
        return;
    }
    const std::size_t mask = m_index.size() - 1;
    std::size_t slot = HashKey(key) & mask;
    while (m_index[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    m_index[slot] = static_cast<std::uint32_t>(m_entries.size());
}

const std::string& TreeMapBase::KeyAt(std::size_t index) const {
    assert(index < m_entries.size() && "map index out of range");
    return m_entries[index].key;
}

const std::shared_ptr<void>& TreeMapBase::RawAt(std::size_t index) const {
    assert(index < m_entries.size() && "map index out of range");
    return m_entries[index].value;
}

void TreeMapBase::RawSetAt(std::size_t index, std::shared_ptr<void> entry) {
    assert(index < m_entries.size() && "map index out of range");
    m_entries[index].value = std::move(entry);
}

void TreeMapBase::RawPut(std::string_view key, std::shared_ptr<void> entry) {
    const std::ptrdiff_t at = IndexOf(key);
    if (at >= 0) {
        m_entries[static_cast<std::size_t>(at)].value = std::move(entry);
    } else {
        Append(key, std::move(entry));
    }
}

bool TreeMapBase::RawInsert(std::string_view key, std::shared_ptr<void> entry) {
    if (IndexOf(key) >= 0) {
        return false;
    }
    Append(key, std::move(entry));
    return true;
}

bool TreeMapBase::Erase(std::string_view key) {
    const std::ptrdiff_t at = IndexOf(key);
    if (at < 0) {
        return false;
    }
    EraseAt(static_cast<std::size_t>(at));
    return true;
}

void TreeMapBase::EraseAt(std::size_t index) {
    assert(index < m_entries.size() && "map index out of range");
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex();
}

void TreeMapBase::EraseMarked(const std::vector<std::uint8_t>& marked) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i >= marked.size() || !marked[i]) {
            if (kept != i) {
                m_entries[kept] = std::move(m_entries[i]);
            }
            ++kept;
        }
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    Reindex();
}

}  // namespace farsail
