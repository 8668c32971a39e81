/*
 * Hashes the bytes with OpenSSL's one-shot EVP_Digest, then writes each digest byte as two hex
 * digits, high half first: 0xAF becomes "af", or "AF" with HexCase::Upper.
 */
#include "util/Digest.h"

#include <openssl/evp.h>

namespace farsail {

std::string Md5Hex(std::string_view bytes, HexCase hexCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    const char* hex = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace farsail
