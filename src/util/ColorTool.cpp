#include "util/ColorTool.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

std::string ColorTool::ChangeColor(std::string_view str, int32_t index) {
    auto row = TableCache::Instance().basecolorTable()->Get(index);
    if (!row) {
        farsail::engine::Log::Error("ColorTool: table basecolor has no row " + farsail::Format(index));
    }
    // The code goes in before the text, so a text holding "x" or "str" is never touched.
    std::string out = "<color=#" + (row ? row->name : std::string()) + ">";
    out += str;
    out += "</color>";
    return out;
}
