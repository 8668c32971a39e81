#pragma once
// ServerManager: RSA encryption under a public key in the XML Signature form
// (<RSAKeyValue><Modulus>…</Modulus><Exponent>…</Exponent></RSAKeyValue>, both
// Base64 big-endian integers), and the Base64 text of bytes.
#include <string>
#include <string_view>

#include "boot/Single2.h"
#include "platform/base/Result.h"

class ServerManager : public Single2<ServerManager> {
public:
    // Read by nothing; kept for the scripts.
    static inline bool IsCallServeringOld = false;

    // The text as UTF-16 little-endian bytes (no byte-order mark), RSA-encrypted with
    // PKCS#1 v1.5 padding. Fails for a malformed key or a text too long for it.
    [[nodiscard]] static farsail::Result<std::string> RSAEncrypt(std::string_view text,
                                                                 std::string_view publicKey);
    // The Base64 text of the bytes (not hexadecimal digits, whatever the name says).
    static std::string ToHexString(std::string_view bytes);
};
