#pragma once
// CryptionTool: the cipher helpers of the transport. So far only what the senders
// call is here: the "token" header and the login time text. The temporary login
// password, decryption and the user profile rewrite come with the transport.
//
// The header key ServiceKey is a setting of the build shared with the game server
// (16 ASCII characters); it is empty until the build configures it, and while it
// is empty no token can be signed and GetMonoToken gives the empty text. The key
// never reaches a log. All static; main thread only.
#include <cstdint>
#include <string>

#include "platform/base/Result.h"

class CryptionTool {
public:
    // Key of the "token" header (AES-128: 16 ASCII characters).
    static std::string ServiceKey;
    // The time text of the last temporary login password; empty at start and after Reset.
    static std::string LoginTimeStr;

    // AES-128-CBC with PKCS#7 padding, key and vector both the bytes of `key`; the
    // Base64 text of the cipher bytes. A key that is not 16 bytes is an error.
    [[nodiscard]] static farsail::Result<std::string> Encrypt(const std::string& encryptStr,
                                                              const std::string& key);
    // The "token" header value of session token `a`, request address `b` and time `t`:
    // "a|b|t" encrypted under ServiceKey; "" while no key is configured.
    static std::string GetMonoToken(const std::string& a, const std::string& b, int32_t t);
    // LoginTimeStr.
    static std::string GetA() { return LoginTimeStr; }
    // Empties LoginTimeStr.
    static void Reset() { LoginTimeStr.clear(); }
};
