#pragma once
// Base64 of the standard alphabet with '=' padding (RFC 4648, section 4), the one
// form the client writes and reads: cipher texts, uploaded files, key parts.
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace farsail {

std::string Base64Encode(std::string_view bytes);

// Strict: the length is a multiple of 4, padding only at the end, nothing outside
// the alphabet (no line breaks or blanks). Anything else is an error.
Result<std::string> Base64Decode(std::string_view text);

}  // namespace farsail
