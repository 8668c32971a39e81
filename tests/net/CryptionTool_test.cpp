/*
 * Checks encryption, Base64, compression and the saving of the user profile. Cipher texts made
 * with the openssl command line pin the exact format, while round trips and decryption show that
 * the content survives. Bad input has to come back as a failed result or an empty string.
 * CryptionTool takes its keys and part orders from static settings, which the tests overwrite and
 * the fixture restores.
 */
#include "net/CryptionTool.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/FakeClock.h"
#include "net/Compression.h"
#include "net/ServerManager.h"
#include "platform/base/Base64.h"
#include "platform/base/FileUtil.h"

namespace {

using farsail::Base64Decode;
using farsail::Base64Encode;
using farsail::testing::ConfigScope;
using farsail::testing::FakeClock;

// Sixteen bytes, the key size of AES-128 and also the block size, which is why it can serve as the
// vector too.
const std::string kKey = "0123456789abcdef";
// Stands between the parts of a temporary password; the request token uses '|' instead.
const std::string kSep = "\xE2\x9C\x9F";  // '✟'

// Tests change keys, orders and the step freely; restoring them here keeps one test's settings out
// of the next.
class CryptionToolTest : public ::testing::Test {
protected:
    void TearDown() override { CryptionTool::RestoreSettings(); }
};

TEST_F(CryptionToolTest, EncryptMatchesAesCbcWithTheKeyAsVectorAndRoundTrips) {
    struct Case {
        std::string plain;
        std::string cipher;  // made with the openssl command line, key and IV = kKey
    };
    // PKCS#7 fills up to whole blocks of 16 bytes. "abc" becomes one block, 24 Base64 characters;
    // the second text is 35 bytes in UTF-8, so three blocks and 64 characters.
    const Case cases[] = {
        {"abc", "oOaWhtl60o/eWk89PutFWw=="},
        {"远帆纪事|https://gs/|1700000000",
         "dJcImh8fE71Uvl6IohGOVZnbT391xF3kenBBHA8aTXpK4210HPxBq2sp1Ws6PYFK"},
    };
    for (const Case& c : cases) {
        auto encrypted = CryptionTool::Encrypt(c.plain, kKey);
        ASSERT_TRUE(encrypted.ok()) << encrypted.error();
        EXPECT_EQ(*encrypted, c.cipher);
        EXPECT_EQ(CryptionTool::Decrypt(*encrypted, kKey).value_or("?"), c.plain);
    }
    // Empty text still encrypts to one block of padding, and it must come back as a success with
    // nothing in it, not as a failure.
    EXPECT_EQ(CryptionTool::Decrypt(*CryptionTool::Encrypt("", kKey), kKey).value_or("?"), "");
}

TEST_F(CryptionToolTest, BadInputAndKeysAreFailuresNotGarbage) {
    EXPECT_FALSE(CryptionTool::Decrypt("not base64!", kKey).ok());
    // Plain CBC carries no check value, so a wrong key is noticed only when the padding comes out
    // malformed. This fixed pair of cipher text and key gives that result on every run.
    EXPECT_FALSE(
        CryptionTool::Decrypt("oOaWhtl60o/eWk89PutFWw==", "fedcba9876543210").ok());  // padding fails
    EXPECT_FALSE(CryptionTool::Encrypt("abc", "short").ok());
    EXPECT_FALSE(CryptionTool::Decrypt("oOaWhtl60o/eWk89PutFWw==", "").ok());
}

TEST(Base64Test, EncodesAndDecodesStrictly) {
    // The three lengths cover both kinds of padding and none: one byte ends in "==", two in "=",
    // three in neither. The bytes 0, 1, 2 need an explicit length, since the literal would
    // otherwise end at its first zero.
    const std::pair<std::string, std::string> pairs[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\1\2", 3), "AAEC"}};
    for (const auto& [bytes, text] : pairs) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text).value_or("?"), bytes) << text;
    }
    // In turn: a missing padding character, too much padding, data after padding, a line break, a
    // space, and two encoded texts joined together.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v\n", "Zm 9", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64Decode(bad).ok()) << bad;
    }
}

// The parts are token 0, address 1 and time 2. The order used is the time divided by OrderStep,
// modulo the number of orders: 15 / 10 gives order 1, {2, 0, 1}, so the time comes first. 29 gives
// order 2, and 30 wraps round to order 0.
TEST_F(CryptionToolTest, TokenJoinsItsPartsInTheOrderTheTimePicks) {
    CryptionTool::ServiceKey = kKey;
    CryptionTool::TokenOrders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    CryptionTool::OrderStep = 10;
    struct Case {
        std::string token;
        int32_t t;
        std::string joined;
    };
    const Case cases[] = {
        {"tok", 5, "tok|https://gs/Hero/LvUp|5"},   {"tok", 15, "15|tok|https://gs/Hero/LvUp"},
        {"tok", 29, "https://gs/Hero/LvUp|29|tok"}, {"tok", 30, "tok|https://gs/Hero/LvUp|30"},
        {"", 1, "|https://gs/Hero/LvUp|1"},  // an empty session token still yields a value
    };
    for (const Case& c : cases) {
        const std::string header = CryptionTool::GetMonoToken(c.token, "https://gs/Hero/LvUp", c.t);
        ASSERT_FALSE(header.empty());
        EXPECT_EQ(CryptionTool::Decrypt(header, kKey).value_or("?"), c.joined) << c.t;
    }
}

TEST_F(CryptionToolTest, TokenKnownAnswerUnderAnotherKey) {
    // AES-128-CBC, PKCS#7, key and vector "k3y-of-16-bytes!", in Base64 (openssl command line).
    EXPECT_EQ(CryptionTool::Encrypt("", "k3y-of-16-bytes!").value_or("?"), "chVdYieLhcVlynp5AAgJGA==");
    CryptionTool::ServiceKey = "k3y-of-16-bytes!";
    // With a single order the time cannot change the arrangement, so the expected text does not
    // depend on OrderStep, which is not set here.
    CryptionTool::TokenOrders = {{0, 1, 2}};
    EXPECT_EQ(CryptionTool::GetMonoToken("session", "https://h/Game/x", 1700000012),
              "0HGPwpq8zZC1i1c2JqjBXDNHEBHIdev8Ownm+7EY4fRx7jgftmzGl4hf2UtF5fq1");
    CryptionTool::ServiceKey.clear();
    EXPECT_EQ(CryptionTool::GetMonoToken("session", "https://h/Game/x", 1700000012), "")
        << "a key that cannot encrypt gives no token";
}

TEST_F(CryptionToolTest, TemporaryPasswordKeepsItsTimeUntilReset) {
    // Milliseconds; the password carries whole seconds, 1700000001.
    FakeClock clock{1700000001000};
    CryptionTool::PwdKey = kKey;
    CryptionTool::TmpPwdOrders = {{0, 1, 2}, {2, 1, 0}};
    // One second per order, so even and odd seconds alternate between the two.
    CryptionTool::OrderStep = 1;
    EXPECT_EQ(CryptionTool::GetA(), "");
    const std::string pwd = CryptionTool::GetTmpPwd("user", "secret");
    EXPECT_EQ(CryptionTool::GetA(), "1700000001");
    // 1700000001 is odd: the second order.
    EXPECT_EQ(CryptionTool::Decrypt(pwd, kKey).value_or("?"), "1700000001" + kSep + "secret" + kSep + "user");
    // GetA gives the time that went into the password, not the present one, so a minute later it
    // must still match the password.
    clock.AdvanceMs(60000);
    EXPECT_EQ(CryptionTool::GetA(), "1700000001");  // kept until the next password
    CryptionTool::Reset();
    EXPECT_EQ(CryptionTool::GetA(), "");
}

// ---------------------------------------------------------------- RSA

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Returns a number of the key as big-endian bytes without leading zeros, the form the XML key
// holds in Base64. OpenSSL allocates the number because n starts as null, so it is freed here.
std::string BigEndian(const EVP_PKEY* key, const char* name) {
    BIGNUM* n = nullptr;
    EXPECT_EQ(EVP_PKEY_get_bn_param(key, name, &n), 1);
    std::string bytes(static_cast<size_t>(BN_num_bytes(n)), '\0');
    BN_bn2bin(n, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(n);
    return bytes;
}

// The private half of the test, since RSAEncrypt only needs the public numbers. On failure it
// returns a marker text, which makes the caller's comparison fail with something readable.
std::string Decrypt(EVP_PKEY* key, const std::string& cipher) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    EVP_PKEY_decrypt_init(ctx.get());
    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
    size_t size = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
    // With no output buffer this only reports the largest possible size; the second call decrypts
    // and sets the true length, to which the buffer is then cut.
    EVP_PKEY_decrypt(ctx.get(), nullptr, &size, in, cipher.size());
    std::string out(size, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size, in, cipher.size()) !=
        1) {
        return "<not decryptable>";
    }
    out.resize(size);
    return out;
}

// The key is new on every run and the padding random, so the result is checked by decrypting it
// and not against a fixed text.
TEST(ServerManagerTest, RsaEncryptsUtf16LittleEndianUnderAnXmlKey) {
    PKey key(EVP_RSA_gen(1024), &EVP_PKEY_free);
    ASSERT_NE(key, nullptr);
    const std::string xml =
        "<RSAKeyValue><Modulus>" + Base64Encode(BigEndian(key.get(), OSSL_PKEY_PARAM_RSA_N)) +
        "</Modulus><Exponent>" + Base64Encode(BigEndian(key.get(), OSSL_PKEY_PARAM_RSA_E)) +
        "</Exponent></RSAKeyValue>";
    auto cipher = ServerManager::RSAEncrypt("A远", xml);
    ASSERT_TRUE(cipher.ok()) << cipher.error();
    // As long as the modulus: 1024 bits are 128 bytes, whatever the length of the text.
    EXPECT_EQ(cipher->size(), 128u);
    EXPECT_EQ(Decrypt(key.get(), *cipher), std::string("A\0\xDC\x8F", 4));  // U+0041, U+8FDC
    // Random padding: the same text twice gives two cipher texts.
    EXPECT_NE(*cipher, ServerManager::RSAEncrypt("A远", xml).value_or(""));

    // In turn: no XML at all, a missing exponent, and a modulus that is not Base64.
    for (const std::string& bad :
         {std::string("not xml"), std::string("<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>"),
          std::string("<RSAKeyValue><Modulus>!!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>")}) {
        EXPECT_FALSE(ServerManager::RSAEncrypt("x", bad).ok()) << bad;
    }
    // PKCS#1 v1.5 padding takes at least 11 of the 128 bytes, leaving 117, while 200 letters are
    // 400 bytes in UTF-16.
    EXPECT_FALSE(ServerManager::RSAEncrypt(std::string(200, 'x'), xml).ok());  // longer than the key allows
}

// Despite the name, the bytes 0, 1, 2 give "AAEC" and not "000102".
TEST(ServerManagerTest, ToHexStringIsBase64) {
    EXPECT_EQ(ServerManager::ToHexString(std::string("\0\1\2", 3)), "AAEC");
    EXPECT_EQ(ServerManager::ToHexString(""), "");
}

// ---------------------------------------------------------------- zlib

TEST(CompressionTest, BytesAndStreamsRoundTrip) {
    std::string big;
    for (int i = 0; i < 5000; ++i) {
        big += static_cast<char>(i * 7 % 251);
    }
    // Covers nothing, a single byte, one long run, and a pattern that repeats only every 251
    // bytes.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string(4500, 'z'), big}) {
        const std::string packed = Compression::compressBytes(bytes);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78) << "a zlib header";
        EXPECT_EQ(Compression::deCompressBytes(packed).value_or("?"), bytes) << bytes.size();

        std::istringstream source(bytes);
        std::unique_ptr<std::stringstream> compressed = Compression::compressStream(source);
        auto restored = Compression::deCompressStream(*compressed);
        ASSERT_TRUE(restored.ok()) << restored.error();
        EXPECT_EQ((*restored)->str(), bytes);
    }
}

TEST(CompressionTest, DataThatIsNotZlibFails) {
    EXPECT_FALSE(Compression::deCompressBytes("not zlib at all").ok());
    // A valid start cut in half must be an error too, not a success with part of the data.
    const std::string packed = Compression::compressBytes(std::string(3000, 'q'));
    EXPECT_FALSE(Compression::deCompressBytes(packed.substr(0, packed.size() / 2)).ok());
}

TEST(CompressionTest, CopyStreamCopiesEverythingAndFlushes) {
    std::string bytes(4500, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Runs through all byte values, so zeros and line breaks have to pass unchanged.
        bytes[i] = static_cast<char>(i % 256);
    }
    std::istringstream input(bytes);
    std::ostringstream output;
    Compression::CopyStream(input, output);
    EXPECT_EQ(output.str(), bytes);
}

// ---------------------------------------------------------------- user profile

// Limits the size of files this process writes, for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error that the code can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers only the soft limit; with the hard one unchanged, the destructor may raise it
        // again without privileges.
        rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

TEST(UserProfileTest, SaveWritesWhatStartUpReads) {
    ConfigScope scope;
    Config::ReadPrivacy = true;
    Config::ReadUserPri = false;
    ASSERT_TRUE(CryptionTool::SaveUserProfile(2).ok());
    EXPECT_EQ(Config::language, Language::English);
    EXPECT_EQ(farsail::ReadFileBytes(Config::UserProfileLoadPath()).value_or("?"),
              R"({"Language":2,"ReadPrivacy":true,"ReadUserPri":false})");
    // Set away from the saved values, so that the checks below can only pass if LoadUserProfile
    // read them from the file.
    Config::language = Language::chinese;
    Config::ReadPrivacy = false;
    Config::LoadUserProfile();
    EXPECT_EQ(Config::language, Language::English);
    EXPECT_TRUE(Config::ReadPrivacy);
}

TEST(UserProfileTest, FailedWriteKeepsTheOldFileAndIsReported) {
    ConfigScope scope;
    const std::string old = R"({"Language":1,"ReadPrivacy":false,"ReadUserPri":true})";
    ASSERT_TRUE(farsail::WriteFileAtomic(Config::UserProfileLoadPath(), old).ok());
    farsail::Result<void> saved = farsail::Ok();
    {
        // Eight bytes are fewer than the profile text needs, so the write cannot finish. The inner
        // scope lifts the limit again before the checks run.
        FileSizeLimit limit(8);
        saved = CryptionTool::SaveUserProfile(2);
    }
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(farsail::ReadFileBytes(Config::UserProfileLoadPath()).value_or("?"), old);
    // Only the profile itself may remain in the folder; a temporary file left by the failed write
    // would show up here.
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(scope.host->PersistentDataPath())) {
        leftovers.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(leftovers, std::vector<std::string>{"UserProfile"});
}

}  // namespace
