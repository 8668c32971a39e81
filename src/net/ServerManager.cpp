/*
 * Encrypts short texts with RSA through OpenSSL's EVP interface and encodes bytes as Base64.
 * RSAEncrypt has ReadPublicKey turn the XML into an EVP key, widens the text to UTF-16 and
 * encrypts it in a single block. The OpenSSL objects sit in unique_ptr aliases that carry their
 * free functions, so each early error return releases what was made before it.
 */
#include "net/ServerManager.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <pugixml.hpp>

#include "platform/base/Base64.h"
#include "platform/base/Utf16.h"

using farsail::Error;
using farsail::Result;

namespace {

using Bignum = std::unique_ptr<BIGNUM, decltype(&BN_free)>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)>;
using Params = std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A big-endian integer given as Base64 text; null when it is not Base64 or empty.
Bignum ReadInteger(const pugi::xml_node& keyValue, const char* name) {
    Result<std::string> bytes = farsail::Base64Decode(keyValue.child(name).text().as_string());
    if (!bytes || bytes->empty()) {
        return Bignum(nullptr, &BN_free);
    }
    return Bignum(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes->data()),
                            static_cast<int>(bytes->size()), nullptr),
                  &BN_free);
}

Result<Key> ReadPublicKey(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        return Error{"RSA: the key is not XML"};
    }
    // A missing element yields a null node, whose children read as empty text; ReadInteger then
    // returns null, and the check below reports it.
    pugi::xml_node keyValue = doc.child("RSAKeyValue");
    Bignum modulus = ReadInteger(keyValue, "Modulus");
    Bignum exponent = ReadInteger(keyValue, "Exponent");
    if (!keyValue || !modulus || !exponent) {
        return Error{"RSA: the key has no Base64 Modulus and Exponent under RSAKeyValue"};
    }
    ParamBuilder builder(OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free);
    if (!builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()) != 1) {
        return Error{"RSA: cannot build the key"};
    }
    // The builder refers to the two numbers until this call copies them, so both must still be
    // alive here.
    Params params(OSSL_PARAM_BLD_to_param(builder.get()), &OSSL_PARAM_free);
    KeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* raw = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        return Error{"RSA: the key is not a usable public key"};
    }
    // EVP_PKEY_fromdata gives ownership of raw to the caller, and Key takes it over.
    return Key(raw, &EVP_PKEY_free);
}

}  // namespace

Result<std::string> ServerManager::RSAEncrypt(std::string_view text, std::string_view publicKey) {
    Result<Key> key = ReadPublicKey(publicKey);
    if (!key) {
        return Error{key.error()};
    }
    std::string plain;
    for (char16_t unit : farsail::utf16::FromUtf8(text)) {
        // The low byte goes first: U+4E2D is stored as 2D 4E.
        plain.push_back(static_cast<char>(unit & 0xFF));
        plain.push_back(static_cast<char>(unit >> 8));
    }
    KeyContext ctx(EVP_PKEY_CTX_new(key->get(), nullptr), &EVP_PKEY_CTX_free);
    size_t size = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    // The null output buffer makes the last call report only the size needed, the modulus length.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &size, in, plain.size()) != 1) {
        return Error{"RSA: cannot start the encryption"};
    }
    std::string out(size, '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size, in, plain.size()) !=
        1) {
        // The padding takes at least 11 bytes, so a 2048-bit key holds 256 - 11 = 245 bytes, or
        // 122 UTF-16 units.
        return Error{"RSA: the text is too long for the key"};
    }
    // The second call sets size to the bytes actually written.
    out.resize(size);
    return out;
}

std::string ServerManager::ToHexString(std::string_view bytes) {
    return farsail::Base64Encode(bytes);
}
