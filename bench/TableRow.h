#pragma once
// One table row in the stored text form, with the named cells set and every other
// cell `fill`, for benchmarks that serve their tables from memory.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/RowFormat.h"

namespace farsail::bench {

template <typename R>
std::string Row(std::initializer_list<std::pair<std::string_view, std::string>> values,
                const std::string& fill = {}) {
    const farsail::tables::RowFormat& format = R::Format();
    std::vector<std::string> cells(static_cast<size_t>(format.cellCount), fill);
    for (const auto& [name, value] : values) {
        for (const auto& column : format.columns) {
            if (column.name == name) {
                cells[static_cast<size_t>(column.cell)] = value;
            }
        }
    }
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        out += (i ? "\xE2\x86\x95" : "") + cells[i];
    }
    return out;
}

}  // namespace farsail::bench
