/*
 * Computes MD5 as hex text, in one call or piece by piece. Both ways end in ToHex, which writes
 * two characters per byte. A Md5Stream is ready for Update from construction and again after each
 * FinishHex.
 */
#include "platform/base/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace farsail {
namespace {

std::string ToHex(const unsigned char* digest, unsigned int length, HexCase hexCase) {
    const char* hex = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string Md5Hex(std::string_view bytes, HexCase hexCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return ToHex(digest, length, hexCase);
}

// Owns the OpenSSL context, so it is also freed when the Md5Stream constructor throws: m_context
// is already built by then.
struct Md5Stream::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Md5Stream::Md5Stream() : m_context(std::make_unique<Context>()) {
    if (m_context->md == nullptr || EVP_DigestInit_ex(m_context->md, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
}

// Defined here because unique_ptr needs the complete Context to delete it.
Md5Stream::~Md5Stream() = default;

void Md5Stream::Update(std::string_view bytes) {
    if (!bytes.empty())
        EVP_DigestUpdate(m_context->md, bytes.data(), bytes.size());
}

std::string Md5Stream::FinishHex(HexCase hexCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->md, digest, &length);
    // A finalised context takes no more data until it is initialised again; this makes the next
    // Update start a new digest.
    EVP_DigestInit_ex(m_context->md, EVP_md5(), nullptr);
    return ToHex(digest, length, hexCase);
}

}  // namespace farsail
