/*
 * Encrypts text with AES into Base64 and back, and builds two time-dependent credentials on top of
 * that. Both builders take the same path: Join picks a part order from the time and glues three
 * parts together, then Encrypt runs RunCipher and encodes the bytes. A failure there becomes an
 * error line and an empty string. Keys, orders and step are mutable statics, so a change to them
 * shows in the next token or password until RestoreSettings copies the build constants back.
 */
#include "net/CryptionTool.h"

#include <openssl/evp.h>

#include <memory>

#include "boot/BuildSettings.h"
#include "boot/Config.h"
#include "platform/base/Base64.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "util/TimeTool.h"

using farsail::Error;
using farsail::Result;

namespace {

std::vector<CryptionTool::PartOrder> Orders(const farsail::build::PartOrders& rows) {
    return {rows.begin(), rows.end()};
}

// The key length alone selects the AES variant. The nullptr for other lengths is what RunCipher
// turns into its length error.
const EVP_CIPHER* CipherFor(size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One CBC pass; the IV is the key's first 16 bytes (all of a 16-byte key).
Result<std::string> RunCipher(std::string_view input, std::string_view key, bool encrypt) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (cipher == nullptr) {
        return Error{"AES: the key is " + std::to_string(key.size()) + " bytes, not 16, 24 or 32"};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // OpenSSL is told no key length and reads as many bytes as the cipher needs, so the length
    // check has to come first. A failed allocation is caught by !ctx before the context is used.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, keyBytes, encrypt ? 1 : 0) != 1) {
        return Error{"AES: cannot start the cipher"};
    }
    // Padding adds 1 to 16 bytes, so 20 bytes of input give 32 and 16 bytes also give 32. One
    // spare block covers the largest case.
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    // Update writes the blocks it can complete and Final puts the last one right behind them,
    // hence the offset by written. When decrypting, Final is also the step that checks the
    // padding.
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1) {
        return Error{encrypt ? "AES: encryption failed" : "AES: wrong key or padding"};
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

std::string CryptionTool::PwdKey(farsail::build::kPwdKey);
std::string CryptionTool::ServiceKey(farsail::build::kServiceKey);
std::vector<CryptionTool::PartOrder> CryptionTool::TokenOrders = Orders(farsail::build::kTokenPartOrders);
std::vector<CryptionTool::PartOrder> CryptionTool::TmpPwdOrders = Orders(farsail::build::kTmpPwdPartOrders);
int CryptionTool::OrderStep = farsail::build::kPartOrderStep;

Result<std::string> CryptionTool::Encrypt(std::string_view encryptStr, std::string_view key) {
    Result<std::string> cipher = RunCipher(encryptStr, key, true);
    if (!cipher) {
        return cipher;
    }
    return farsail::Base64Encode(*cipher);
}

Result<std::string> CryptionTool::Decrypt(std::string_view decryptStr, std::string_view key) {
    // A Base64 error is passed on unchanged, so its text differs from the cipher's own errors.
    Result<std::string> bytes = farsail::Base64Decode(decryptStr);
    if (!bytes) {
        return bytes;
    }
    return RunCipher(*bytes, key, false);
}

std::string CryptionTool::Join(const std::vector<PartOrder>& orders, int32_t t,
                               const std::array<std::string, 3>& parts, std::string_view separator) {
    const PartOrder fallback{0, 1, 2};
    const PartOrder* order = &fallback;
    if (!orders.empty()) {
        // A step of zero or less counts as 1, which keeps the division below defined.
        const int64_t step = OrderStep > 0 ? OrderStep : 1;
        const int64_t count = static_cast<int64_t>(orders.size());
        // Non-negative also for times before 1970.
        const int64_t row = ((int64_t{t} / step) % count + count) % count;
        // With step 60 and 3 rows, t = 250 gives 250 / 60 = 4 and row 1; t = -70 gives -1, then -1
        // + 3 = 2, so row 2.
        order = &orders[static_cast<size_t>(row)];
    }
    std::string joined;
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            joined += separator;
        }
        const int part = (*order)[i];
        // A part number outside 0 to 2 adds empty text but keeps its separator: order {2, 0, 5}
        // over a, b, t joins to "t|a|".
        joined += part >= 0 && part < 3 ? parts[static_cast<size_t>(part)] : std::string();
    }
    return joined;
}

std::string CryptionTool::GetMonoToken(const std::string& a, const std::string& b, int32_t t) {
    Result<std::string> token = Encrypt(Join(TokenOrders, t, {a, b, farsail::Format(t)}, "|"), ServiceKey);
    if (!token) {
        farsail::engine::Log::Error("token: " + token.error());
        return std::string();
    }
    return *token;
}

std::string CryptionTool::GetTmpPwd(const std::string& a, const std::string& b) {
    // The clock is read once so that the chosen row, the encrypted time and LoginTimeStr agree.
    // LoginTimeStr is set before encryption and therefore holds the new time even when "" is
    // returned.
    const int32_t t = TimeTool::GetUtcTimeInt();
    LoginTimeStr = farsail::Format(t);
    Result<std::string> pwd = Encrypt(Join(TmpPwdOrders, t, {a, b, LoginTimeStr}, "\u271F"), PwdKey);
    if (!pwd) {
        farsail::engine::Log::Error("temporary password: " + pwd.error());
        return std::string();
    }
    return *pwd;
}

Result<void> CryptionTool::SaveUserProfile(int language) {
    // The language in memory changes before the write and stays changed when the write fails.
    Config::language = static_cast<Language>(language);
    const std::string json = "{\"Language\":" + farsail::Format(language) +
                             ",\"ReadPrivacy\":" + (Config::ReadPrivacy ? "true" : "false") +
                             ",\"ReadUserPri\":" + (Config::ReadUserPri ? "true" : "false") + "}";
    Result<void> written = farsail::WriteFileAtomic(Config::UserProfileLoadPath(), json);
    if (!written) {
        farsail::engine::Log::Error("用户配置保存失败: " + written.error());
    }
    return written;
}

void CryptionTool::RestoreSettings() {
    PwdKey = std::string(farsail::build::kPwdKey);
    ServiceKey = std::string(farsail::build::kServiceKey);
    TokenOrders = Orders(farsail::build::kTokenPartOrders);
    TmpPwdOrders = Orders(farsail::build::kTmpPwdPartOrders);
    OrderStep = farsail::build::kPartOrderStep;
    LoginTimeStr.clear();
}
