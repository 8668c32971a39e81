#include "net/GameServerNetwork.h"

#include <gtest/gtest.h>

namespace {

TEST(GameServerNetwork, AlwaysQueuedRoutesAndOneWaitingRequestPerRoute) {
    GameServerNetwork::Init();
    std::vector<std::string> replies;
    auto note = [&replies](std::string who) {
        return [&replies, who](const std::string& r) { replies.push_back(who + r); };
    };
    GameServerNetwork::CallServer("Hero/Up", "{\"a\":1}", note("first"));
    GameServerNetwork::CallServer("Hero/Up", "{\"a\":2}", note("dropped"));
    GameServerNetwork::CallServer("Common/GetUsers", "u1", note("u1"));
    GameServerNetwork::CallServer("Common/GetUsers", "u2", note("u2"));
    GameServerNetwork::CallServer("Common/GetUnions", "n1", nullptr);
    GameServerNetwork::CallServer("Bag/Use", "{}", note("bag"));

    ASSERT_EQ(GameServerNetwork::lstCallServerDatas.size(), 3u);
    EXPECT_EQ(GameServerNetwork::lstCallServerDatas[0].data, "u1");
    EXPECT_EQ(GameServerNetwork::lstCallServerDatas[1].data, "u2");
    EXPECT_EQ(GameServerNetwork::lstCallServerDatas[2].messageName, "Common/GetUnions");
    ASSERT_EQ(GameServerNetwork::dicCallServerDatas.size(), 2u);
    EXPECT_EQ(GameServerNetwork::dicCallServerDatas.at("Hero/Up").data, "{\"a\":1}")
        << "the later call is dropped";
    EXPECT_EQ(GameServerNetwork::dicCallServerDatas.begin()->first, "Hero/Up") << "waiting in call order";
    GameServerNetwork::dicCallServerDatas.at("Hero/Up").callback("!");
    EXPECT_EQ(replies, (std::vector<std::string>{"first!"}));

    GameServerNetwork::Init();
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty());
    EXPECT_TRUE(GameServerNetwork::lstCallServerDatas.empty());
    EXPECT_FALSE(GameServerNetwork::isCalling);
}

}  // namespace
