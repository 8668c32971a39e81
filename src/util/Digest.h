#pragma once
// MD5 of bytes as hexadecimal text, the one digest helper of the game code.
#include <string>
#include <string_view>

namespace farsail {

enum class HexCase { Lower, Upper };

std::string Md5Hex(std::string_view bytes, HexCase hexCase = HexCase::Lower);

}  // namespace farsail
