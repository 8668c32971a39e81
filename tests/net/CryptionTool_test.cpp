#include "net/CryptionTool.h"

#include <gtest/gtest.h>

namespace {

TEST(CryptionTool, TokenIsTheJoinedPartsEncryptedUnderTheServiceKey) {
    // Known answers of AES-128-CBC, PKCS#7, key and vector "k3y-of-16-bytes!", in Base64.
    auto empty = CryptionTool::Encrypt("", "k3y-of-16-bytes!");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, "chVdYieLhcVlynp5AAgJGA==");
    EXPECT_FALSE(CryptionTool::Encrypt("x", "short").ok());

    EXPECT_EQ(CryptionTool::GetMonoToken("session", "https://h/Game/x", 1700000012), "")
        << "no key configured";
    CryptionTool::ServiceKey = "k3y-of-16-bytes!";
    EXPECT_EQ(CryptionTool::GetMonoToken("session", "https://h/Game/x", 1700000012),
              "0HGPwpq8zZC1i1c2JqjBXDNHEBHIdev8Ownm+7EY4fRx7jgftmzGl4hf2UtF5fq1");
    CryptionTool::ServiceKey.clear();
}

TEST(CryptionTool, LoginTimeTextUntilReset) {
    EXPECT_EQ(CryptionTool::GetA(), "");
    CryptionTool::LoginTimeStr = "1700000000";
    EXPECT_EQ(CryptionTool::GetA(), "1700000000");
    CryptionTool::Reset();
    EXPECT_EQ(CryptionTool::GetA(), "");
}

}  // namespace
