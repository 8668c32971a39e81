#pragma once
// The one operation of every configuration-table row class.
#include <cstdint>
#include <string_view>

class ITable {
public:
    virtual ~ITable() = default;
    // Fills the row's fields from the cells of one row text and returns the row's key.
    // A malformed row is logged under the class name and gives the key 0 (or the key
    // when only a later cell was bad); the table reader skips such rows instead.
    virtual int32_t Init(std::string_view row) = 0;
};
