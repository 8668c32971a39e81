#pragma once
// A table cell the world-scene records read as an integer: decimal text through the
// strict reader; anything else reads 0 with one error line naming the cell.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"

namespace farsail::scene {

// `what` names the cell for the error line ("NPC 5's AI").
inline std::int32_t ReadTableInt(std::string_view text, const std::string& what) {
    farsail::ParseResult<std::int32_t> read = farsail::ParseInt32(text);
    if (read) {
        return read.value;
    }
    farsail::engine::Log::Error(what + " '" + std::string(text) + "' is not a whole number; read as 0");
    return 0;
}

}  // namespace farsail::scene
