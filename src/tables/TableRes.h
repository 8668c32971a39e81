#pragma once
// TableRes: table rows handed over as JSON, each row a map from column name to cell text,
// read into records of the caller's class. It stands beside the table reader; nothing in
// the program calls it.
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/base/JsonMapper.h"
#include "platform/base/Result.h"

class TableRes {
public:
    // One map per row: column name to cell text.
    std::vector<std::map<std::string, std::string>> Data;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("Data", &TableRes::Data));
    }

    // The rows of `result`, a JSON object whose "Data" lists the rows, as a list of T in row
    // order: each cell goes to the member of T's JSON table named like its column (so it
    // must take a text), other columns are ignored. A text that is not such an object, or a
    // cell its member cannot take, fails with the place named.
    template <class T>
    [[nodiscard]] static farsail::Result<std::vector<T>> GetRows(std::string_view result);

private:
    // `result` read as a TableRes and its Data written back as JSON, \u escapes decoded.
    [[nodiscard]] static farsail::Result<std::string> RowsJson(std::string_view result);
};

template <class T>
farsail::Result<std::vector<T>> TableRes::GetRows(std::string_view result) {
    static_assert(farsail::json::Record<T>, "GetRows reads rows into a record with a JSON member table");
    farsail::Result<std::string> rows = RowsJson(result);
    if (!rows) {
        return farsail::Error{"TableRes.GetRows: " + rows.error()};
    }
    farsail::Result<std::vector<T>> read = farsail::json::FromJson<std::vector<T>>(*rows);
    if (!read) {
        return farsail::Error{"TableRes.GetRows: " + read.error()};
    }
    return read;
}
