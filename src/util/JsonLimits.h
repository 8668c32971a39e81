#pragma once
// Parses JSON text from outside (server replies, pushes, local files) with the
// program's depth and size caps, so a hostile text cannot exhaust the stack.
#include <string_view>

#include <rapidjson/document.h>

#include "util/Limits.h"
#include "util/Result.h"

namespace farsail {

// Deepest array/object nesting of the text (strings are skipped correctly).
size_t JsonDepth(std::string_view text);

// Parses into `doc`; refuses texts nested deeper than maxDepth or larger than maxBytes.
Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc,
                              size_t maxDepth = limits::kMaxJsonDepth,
                              size_t maxBytes = limits::kMaxDownloadBytes);

}  // namespace farsail
