#pragma once
// CryptionTool: the "token" request header, the temporary login password, AES text
// encryption and the user profile file.
//
// Encrypt: AES in CBC mode with PKCS#7 padding; the key and the initialisation
// vector are both the UTF-8 bytes of the key text (16 bytes give AES-128; 24 and 32
// give AES-192 and AES-256; other lengths are refused). Plain text in, Base64 out.
//
// The token and the temporary password join three parts with a separator in one of
// several part orders, picked by the time t: row (t / OrderStep) mod the row count.
// Keys, orders and step are settings of the build (boot/BuildSettings.h) shared with
// the game server; tests set their own here.
// Main thread only: GetTmpPwd and GetA share LoginTimeStr.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

class CryptionTool {
public:
    using PartOrder = std::array<int, 3>;

    static std::string PwdKey;
    static std::string ServiceKey;
    static std::vector<PartOrder> TokenOrders;
    static std::vector<PartOrder> TmpPwdOrders;
    static int OrderStep;
    // The time text of the last temporary password; "" until one is made, and after Reset.
    static inline std::string LoginTimeStr;

    [[nodiscard]] static farsail::Result<std::string> Encrypt(std::string_view encryptStr,
                                                              std::string_view key);
    // Fails for text that is not Base64, a wrong key or wrong padding.
    [[nodiscard]] static farsail::Result<std::string> Decrypt(std::string_view decryptStr,
                                                              std::string_view key);

    // The "token" header value of session token a, request url b and Unix second t
    // (a may be empty). "" with an error line when the settings cannot encrypt.
    static std::string GetMonoToken(const std::string& a, const std::string& b, int32_t t);
    // The temporary login password of a and b at the device's UTC second, which is
    // kept in LoginTimeStr; "" with an error line when the settings cannot encrypt.
    static std::string GetTmpPwd(const std::string& a, const std::string& b);
    static std::string GetA() { return LoginTimeStr; }
    static void Reset() { LoginTimeStr.clear(); }

    // Sets Config::language and replaces the user profile file with it and the two
    // privacy flags, atomically: a failed write keeps the old file and is reported.
    [[nodiscard]] static farsail::Result<void> SaveUserProfile(int language);

    // Back to the build's settings (keys, orders, step) and an empty LoginTimeStr.
    static void RestoreSettings();

private:
    static std::string Join(const std::vector<PartOrder>& orders, int32_t t,
                            const std::array<std::string, 3>& parts, std::string_view separator);
};
