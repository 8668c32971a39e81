#include "net/CryptionTool.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "platform/engine/Log.h"
#include "util/NumberFormat.h"

std::string CryptionTool::ServiceKey;
std::string CryptionTool::LoginTimeStr;

farsail::Result<std::string> CryptionTool::Encrypt(const std::string& encryptStr, const std::string& key) {
    constexpr std::size_t kKeyBytes = 16;
    if (key.size() != kKeyBytes) {
        return farsail::Error{"CryptionTool.Encrypt: the key is not 16 bytes"};
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    std::vector<unsigned char> cipher(encryptStr.size() + kKeyBytes);
    int written = 0;
    int last = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, keyBytes, keyBytes) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher.data(), &written,
                          reinterpret_cast<const unsigned char*>(encryptStr.data()),
                          static_cast<int>(encryptStr.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher.data() + written, &last) != 1) {
        return farsail::Error{"CryptionTool.Encrypt: the cipher failed"};
    }
    const int length = written + last;
    std::string base64(static_cast<std::size_t>(4 * ((length + 2) / 3)), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), cipher.data(), length);
    return base64;
}

std::string CryptionTool::GetMonoToken(const std::string& a, const std::string& b, int32_t t) {
    if (ServiceKey.empty()) {
        return {};
    }
    farsail::Result<std::string> token = Encrypt(a + "|" + b + "|" + farsail::Format(t), ServiceKey);
    if (!token) {
        farsail::engine::Log::Error("GetMonoToken: " + token.error());
        return {};
    }
    return std::move(token).value();
}
