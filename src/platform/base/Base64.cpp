/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decoding first checks
 * length, alphabet and padding itself, then uses the padding count from that pass to cut the
 * decoded block to its true length.
 */
#include "platform/base/Base64.h"

#include <openssl/evp.h>

namespace farsail {

std::string Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 4 bytes need 4 * 2 + 1 = 9. The resize below drops that NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

Result<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Error{"Base64: length " + std::to_string(text.size()) + " is not a multiple of 4"};
    }
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '+' || c == '/';
        if (c == '=') {
            // Only the last one or two characters may be padding.
            if (i + 2 < text.size()) {
                return Error{"Base64: padding before the end"};
            }
            ++padding;
        } else if (!alphabet || padding > 0) {
            return Error{"Base64: invalid character at " + std::to_string(i)};
        }
    }
    // Room for the full block, padding included: "TQ==" decodes to 3 bytes, and its padding of 2
    // leaves 1.
    std::string out(text.size() / 4 * 3, '\0');
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) {
        return Error{"Base64: not decodable"};
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

}  // namespace farsail
