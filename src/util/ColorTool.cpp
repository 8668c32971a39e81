#include "util/ColorTool.h"

#include "platform/engine/Log.h"
#include "util/GameLookups.h"
#include "util/NumberFormat.h"

std::string ColorTool::ChangeColor(std::string_view str, int32_t index) {
    const auto& fn = farsail::lookups::TablesOf().BaseColorName;
    std::optional<std::string> code = fn ? fn(index) : std::nullopt;
    if (!code) {
        farsail::engine::Log::Error("ColorTool: table basecolor has no row " + farsail::Format(index));
        code.emplace();
    }
    // The code goes in before the text, so a text holding "x" or "str" is never touched.
    std::string out = "<color=#" + *code + ">";
    out += str;
    out += "</color>";
    return out;
}
