#pragma once
// Text forms of the node key accessors (AllValueData), shared by the generated
// dispatch: numbers in the NumberFormat::Current() culture, text unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace farsail {

std::string KeyValueText(std::int32_t value);
std::string KeyValueText(std::int64_t value);
std::string KeyValueText(float value);
inline const std::string& KeyValueText(const std::string& value) {
    return value;
}

// Reads `text` for the scalar node `hashcode`; the error names the key, its path and
// the kind, and quotes the text unless the key carries credentials.
Result<void> ParseKeyValue(std::int32_t hashcode, std::string_view text, std::int32_t& out);
Result<void> ParseKeyValue(std::int32_t hashcode, std::string_view text, std::int64_t& out);
Result<void> ParseKeyValue(std::int32_t hashcode, std::string_view text, float& out);

}  // namespace farsail
