#pragma once
// XXTea: the published XXTEA cipher (Corrected Block TEA) and the byte form the TCP
// command channel offers for its bodies.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XXTea {
public:
    // Encrypts `v` in place under `key` exactly as published: delta 0x9E3779B9,
    // 6 + 52 / n cycles over the n words. Fewer than two words are left unchanged.
    static void Encrypt(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& key);

    // Bytes of `Target` packed little-endian into words (the last one zero-filled) plus
    // a word holding the byte count, encrypted under the UTF-8 key text (the build's
    // default key when empty; packed the same way, zero words up to four, at most the
    // first four used) and written out little-endian: 4 * (ceil(len / 4) + 1) bytes.
    // Empty data gives empty data.
    static std::string Encrypt2(std::string_view Target, std::string_view Key);
};
