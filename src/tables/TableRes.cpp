#include "tables/TableRes.h"

#include "util/RegexTool.h"

farsail::Result<std::string> TableRes::RowsJson(std::string_view result) {
    farsail::Result<TableRes> res = farsail::json::FromJson<TableRes>(result);
    if (!res) {
        return farsail::Error{res.error()};
    }
    // The decoding keeps the text valid JSON of the same rows: a cell whose own text holds a
    // backslash, 'u' and four hexadecimal digits, or a control character (which the writer
    // escapes), stays as it is.
    return RegexTool::ToUTF8Json(farsail::json::ToJson(res->Data));
}
