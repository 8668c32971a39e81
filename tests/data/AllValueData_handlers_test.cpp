/*
 * Checks two paths through AllValueData: SetOneData, which turns a key and its text into a write
 * on the data tree, and CallServerByKey, which turns a protocol key into a queued server request.
 * Writes land in the tree of the fixture's own object, while request bodies are built from the
 * singleton's tree, so the tests fill whichever one the path reads. The singleton and the
 * GameServerNetwork queues are shared by the whole process and are set up afresh around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/NodeKeys.h"
#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/ProtocolKeys.h"
#include "data/TreeData.h"
#include "net/GameServerNetwork.h"

namespace {
using farsail::testing::node_keys::kItemlist;
using farsail::testing::node_keys::kTemp;
using farsail::testing::node_keys::kTempId;
using farsail::testing::node_keys::kTempNum;

constexpr std::int32_t kLogin = 2082055296;  // protocol key of "Account/Login"
constexpr std::int32_t kLvUp = -407593728;   // protocol key of "Hero/LvUp"

struct AllValueDataHandlers : ::testing::Test {
    AllValueData data;
    void SetUp() override {
        data.rootData = std::make_shared<TreeData::Root>();
        // The builders read the singleton's tree; the held queue keeps what they hand it.
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
    }
    // A queued request can hold a callback that captures a test's locals by reference, and both
    // the queue and the singleton outlive the test.
    void TearDown() override {
        GameServerNetwork::Init();
        AllValueData::Instance().rootData.reset();
    }
    // Counts both containers, so zero means that no request was queued in either.
    static std::size_t Waiting() {
        return GameServerNetwork::dicCallServerDatas.size() + GameServerNetwork::lstCallServerDatas.size();
    }
};

TEST_F(AllValueDataHandlers, TheFirstValueFillsTheRegistryInTableOrderEvenWhenItFails) {
    EXPECT_TRUE(data.SetDataDic.empty());
    EXPECT_FALSE(data.SetOneData(kTempNum, "not a number").ok());
    auto rows = farsail::TreeNodeRows();
    // Asserted before the loop because the loop indexes the rows by the registry's position.
    ASSERT_EQ(data.SetDataDic.size(), 976u);
    std::size_t i = 0;
    for (const auto& entry : data.SetDataDic) {
        ASSERT_EQ(entry.first, rows[i].key) << i;
        ++i;
    }
    EXPECT_EQ(data.rootData->Our()->Temp()->Num(), 0);
}

TEST_F(AllValueDataHandlers, AFilledRegistryIsNotFilledAgain) {
    ASSERT_TRUE(data.SetOneData(kTempNum, "1").ok());
    // The missing entry is the probe: it stays missing after the next write only if that write did
    // not refill the registry.
    data.SetDataDic.erase(kTempId);  // a fill would bring it back
    ASSERT_TRUE(data.SetOneData(kTempNum, "2").ok());
    EXPECT_EQ(data.SetDataDic.count(kTempId), 0u);
    EXPECT_EQ(data.rootData->Our()->Temp()->Num(), 2);
    // Without a handler the key changes nothing.
    EXPECT_TRUE(data.SetOneData(kTempId, "5").ok());
    EXPECT_EQ(data.rootData->Our()->Temp()->Id(), 0);
    // SetInit itself starts over.
    data.SetInit();
    EXPECT_EQ(data.SetDataDic.size(), 976u);
}

TEST_F(AllValueDataHandlers, PairsApplyInStreamOrderAgainstTheCurrentRoot) {
    struct Pair {
        std::int32_t key;
        const char* json;
    };
    // Order decides the result: Id becomes 3, the JSON for Temp brings Num 5, and the later 7 must
    // land on the Temp left by that JSON.
    const Pair stream[] = {
        {kTempId, "3"}, {kTemp, R"({"Num":5})"}, {kTempId, "7"}, {kItemlist, R"({"9":{"Num":2}})"}};
    for (const auto& p : stream) {
        ASSERT_TRUE(data.SetOneData(p.key, p.json).ok()) << p.key;
    }
    const auto& temp = *data.rootData->Our()->Temp();
    EXPECT_EQ(temp.Num(), 5);
    EXPECT_EQ(temp.Id(), 7);
    EXPECT_EQ(data.rootData->Our()->Item()->Itemlist()->at("9")->Num(), 2);

    // A tree set later is the one the handlers write.
    data.rootData = std::make_shared<TreeData::Root>();
    // The registry was filled under the earlier root, so this passes only if a handler looks up
    // rootData when it runs.
    ASSERT_TRUE(data.SetOneData(kTempId, "8").ok());
    EXPECT_EQ(data.rootData->Our()->Temp()->Id(), 8);
}

TEST_F(AllValueDataHandlers, NoRootFailsAndKeysOfNoNodeDoNothing) {
    data.rootData.reset();
    EXPECT_FALSE(data.SetOneData(kTempNum, "1").ok());
    data.rootData = std::make_shared<TreeData::Root>();
    // The last key is the smallest 32-bit integer, spelled as a subtraction because 2147483648
    // does not fit an int literal.
    for (std::int32_t key : {kLogin, 0, 128, -2147483647 - 1}) {
        EXPECT_TRUE(data.SetOneData(key, "{}").ok()) << key;
    }
}

TEST_F(AllValueDataHandlers, ProtocolKeysReachTheBuilderOfTheirRoute) {
    AllValueData::Instance().rootData->Our()->Account()->Username("cap");
    AllValueData::Instance().rootData->Our()->Temp()->Num(3);
    int ran = 0;
    data.CallServerByKey(kLogin, [&] { ++ran; }, {4, 5});
    // Of the arguments 4 and 5, only the 4 shows up in this body, as Key; Num is the 3 set on the
    // singleton's tree above.
    data.CallServerByKey(kLvUp, {}, {4, 5});
    ASSERT_EQ(Waiting(), 2u);
    ASSERT_TRUE(GameServerNetwork::dicCallServerDatas.ContainsKey("Account/Login"));
    const CallServerData& login = GameServerNetwork::dicCallServerDatas.at("Account/Login");
    // A search from position 0 that must return 0 is a prefix test; what LogData contains is left
    // open.
    EXPECT_EQ(login.data.rfind(R"({"Username":"cap","Password":"","LogData":{)", 0), 0u) << login.data;
    ASSERT_TRUE(login.callback);
    login.callback("");
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/LvUp"));
    EXPECT_EQ(GameServerNetwork::dicCallServerDatas.at("Hero/LvUp").data, R"({"Key":4,"Num":3})");

    // Every protocol key finds its own route.
    for (const auto& row : farsail::ProtocolKeyRows()) {
        // Were two routes to share a key, the lookup would return the same row for both and one
        // comparison would fail.
        const farsail::ProtocolKeyRow* found = farsail::FindProtocolKey(row.key);
        ASSERT_NE(found, nullptr) << row.route;
        EXPECT_STREQ(found->route, row.route);
    }
    EXPECT_EQ(farsail::ProtocolKeyRows().size(), 382u);
    EXPECT_STREQ(farsail::FindProtocolKey(kLvUp)->route, "Hero/LvUp");
}

TEST_F(AllValueDataHandlers, NodeKeysAndUnknownKeysStartNoRequest) {
    bool ran = false;
    for (std::int32_t key : {kItemlist, kTempNum, 0, 128}) {
        data.CallServerByKey(key, [&] { ran = true; }, {1});
    }
    EXPECT_EQ(Waiting(), 0u);
    // The callback of an ignored key is dropped, not run at once.
    EXPECT_FALSE(ran);
}

}  // namespace
