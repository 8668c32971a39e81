#include "data/ProtoCenter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "platform/engine/Log.h"

namespace farsail::testing {
namespace {

constexpr std::int32_t kTempNum = 1393916928;        // Our.Temp.Num
constexpr std::int32_t kTempRollName = -2079008000;  // Our.Temp.RollName

class ProtoCenterTest : public DataTest {
protected:
    // The request waiting under the route (the queue is busy in these tests, so it waits:
    // the always-queued routes in the pending list, the others in the pending map).
    static CallServerData* Waiting(const std::string& route) {
        if (GameServerNetwork::dicCallServerDatas.ContainsKey(route)) {
            return const_cast<CallServerData*>(&GameServerNetwork::dicCallServerDatas.at(route));
        }
        for (CallServerData& call : GameServerNetwork::lstCallServerDatas) {
            if (call.messageName == route) {
                return &call;
            }
        }
        return nullptr;
    }
    static std::string Queued(const std::string& route) {
        const CallServerData* call = Waiting(route);
        EXPECT_NE(call, nullptr) << route;
        return call ? call->data : std::string();
    }
    // Runs the waiting request's continuation, then drops the request.
    static void Finish(const std::string& route) {
        CallServerData* call = Waiting(route);
        ASSERT_NE(call, nullptr) << route;
        call->callback("");
        GameServerNetwork::dicCallServerDatas.Remove(route);
        std::erase_if(GameServerNetwork::lstCallServerDatas, [&](const CallServerData& c) { return c.messageName == route; });
    }
    static const RequestRouteRow& Route(const std::string& route) {
        const RequestRouteRow* row = ProtoCenter::FindRoute(route);
        EXPECT_NE(row, nullptr) << route;
        static const RequestRouteRow kNone{0, "", {}};
        return row ? *row : kNone;
    }
    void Set(std::int32_t key, const std::string& text) { ASSERT_TRUE(AllValueData::Instance().SetValue(key, text).ok()); }
};

// The scalar fixture of a member kind, and whether a JSON value has that kind.
const char* FixtureOf(TreeKind kind) {
    switch (kind) {
        case TreeKind::Int:
            return "-7";
        case TreeKind::Long:
            return "5000000000";
        default:
            return "q\"\xE8\x88\xB9";
    }
}
bool HasKind(const rapidjson::Value& v, TreeKind kind) {
    switch (kind) {
        case TreeKind::Int:
            return v.IsInt();
        case TreeKind::Long:
            return v.IsInt64();
        case TreeKind::Text:
            return v.IsString();
        case TreeKind::List:
            return v.IsArray();
        default:
            return v.IsObject();
    }
}

TEST_F(ProtoCenterTest, EveryRouteSendsItsMembersInOrderWithTheirTypes) {
    ASSERT_FALSE(RequestRouteRows().empty());
    for (const RequestRouteRow& row : RequestRouteRows()) {
        for (const RequestMemberRow& m : row.members) {
            if (!m.fromKeys && !m.target) {
                Set(m.nodeKey, FixtureOf(m.kind));
            }
        }
    }
    const std::vector<std::int32_t> keys{1005, 9};
    for (const RequestRouteRow& row : RequestRouteRows()) {
        SCOPED_TRACE(row.route);
        int ran = 0;
        ProtoCenter::Build(row, [&] { ++ran; }, &keys);
        std::string text = Queued(row.route);
        rapidjson::Document doc;
        ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError()) << text;
        ASSERT_TRUE(doc.IsObject());
        ASSERT_EQ(doc.MemberCount(), row.members.size()) << text;
        auto it = doc.MemberBegin();
        for (const RequestMemberRow& m : row.members) {
            EXPECT_STREQ(it->name.GetString(), m.name);
            EXPECT_TRUE(HasKind(it->value, m.kind)) << m.name << " in " << text;
            if (m.fromKeys) {
                EXPECT_EQ(it->value.GetInt(), 1005);
            } else if (m.kind == TreeKind::Int) {
                EXPECT_EQ(it->value.GetInt(), -7);
            } else if (m.kind == TreeKind::Long) {
                EXPECT_EQ(it->value.GetInt64(), 5000000000LL);
            } else if (m.kind == TreeKind::Text) {
                EXPECT_STREQ(it->value.GetString(), "q\"\xE8\x88\xB9");
            }
            ++it;
        }
        // The continuation runs the caller's callback.
        Finish(row.route);
        EXPECT_EQ(ran, 1);
    }
}

TEST_F(ProtoCenterTest, RequestTextsOfTheExamples) {
    Set(kTempNum, "3");
    Set(kTempRollName, "\xE8\x88\xB9\xE9\x95\xBF");
    auto& temp = *root().Our()->Temp();
    for (int id : {4, -2}) {
        auto e = std::make_shared<TreeData::IdLstone>();
        e->Key(id);
        temp.IdLst()->push_back(e);
    }
    auto offer = std::make_shared<TreeData::OfferArgone>();
    offer->Key(7);
    offer->Num(5000000000LL);
    temp.OfferArg()->Put("7", offer);
    auto& log = *root().Our()->LogData();
    log.DeviceId("dev");
    log.Channel(2);
    log.OsTypeStr("Android");
    log.IphoneType("M\xC3\xA9");
    log.OsType(1);
    log.ABVersion(12);
    log.Arg("");
    log.GlobalUserId("g1");
    log.Version("1.0.3");
    log.Language(-1);
    root().Our()->Account()->Username("cap");
    root().Our()->Account()->Password("p\\w");

    struct Case {
        std::string route;
        std::vector<std::int32_t> keys;
        std::string text;
    };
    const Case cases[] = {
        {"Hero/Enter", {}, "{}"},
        {"Hero/LvUp", {1005}, R"({"Key":1005,"Num":3})"},
        {"Hero/ClassUp", {-4, 8}, R"({"Key":-4})"},
        {"Hero/Reset", {}, R"({"IdLst":[{"Key":4},{"Key":-2}]})"},
        {"Hero/OfferHero", {}, R"({"OfferArg":{"7":{"Key":7,"Num":5000000000}}})"},
        {"Hero/SetBattle", {}, R"({"MtDic":{}})"},
        {"Account/CreateRole", {}, R"({"IconId":0,"IconBoxId":0,"Id":0,"RollName":"\u8239\u957F","LogData":)"
                                   R"({"DeviceId":"dev","Channel":2,"OsTypeStr":"Android","IphoneType":"M\u00E9",)"
                                   R"("OsType":1,"ABVersion":12,"Arg":"","GlobalUserId":"g1","Version":"1.0.3","Language":-1}})"},
        {"Account/Login", {}, R"({"Username":"cap","Password":"p\\w","LogData":{"DeviceId":"dev","Channel":2,)"
                              R"("OsTypeStr":"Android","IphoneType":"M\u00E9","OsType":1,"ABVersion":12,"Arg":"",)"
                              R"("GlobalUserId":"g1","Version":"1.0.3","Language":-1}})"},
    };
    for (const Case& c : cases) {
        ProtoCenter::Build(Route(c.route), {}, &c.keys);
        EXPECT_EQ(Queued(c.route), c.text) << c.route;
    }
}

TEST_F(ProtoCenterTest, TheTextIsFixedAtTheCall) {
    Set(kTempNum, "3");
    const std::vector<std::int32_t> keys{1};
    ProtoCenter::Build(Route("Hero/LvUp"), {}, &keys);
    Set(kTempNum, "4");
    root().Our()->Temp()->IdLst()->push_back(std::make_shared<TreeData::IdLstone>());
    EXPECT_EQ(Queued("Hero/LvUp"), R"({"Key":1,"Num":3})");
}

TEST_F(ProtoCenterTest, AKeyRouteWithoutKeysLogsAndSendsNothing) {
    std::vector<std::string> errors;
    int id = engine::Log::AddListener([&](engine::LogLevel level, std::string_view message, std::string_view) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    const std::vector<std::int32_t> none;
    ProtoCenter::Build(Route("Hero/LvUp"), [] { FAIL() << "no request, no callback"; }, nullptr);
    ProtoCenter::Build(Route("Hero/ClassUp"), {}, &none);
    engine::Log::RemoveListener(id);
    EXPECT_FALSE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/LvUp"));
    EXPECT_FALSE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/ClassUp"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Hero/LvUp"), std::string::npos);
    EXPECT_NE(errors[1].find("Hero/ClassUp"), std::string::npos);
    // A route without a key member ignores the missing list.
    ProtoCenter::Build(Route("Hero/Enter"), {}, nullptr);
    EXPECT_EQ(Queued("Hero/Enter"), "{}");
}

// Errors logged while the listener lives.
struct ErrorLog {
    std::vector<std::string> lines;
    int id;
    ErrorLog() {
        id = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message, std::string_view) {
            if (level == engine::LogLevel::Error) {
                lines.emplace_back(message);
            }
        });
    }
    ~ErrorLog() { engine::Log::RemoveListener(id); }
};

TEST_F(ProtoCenterTest, EveryProtocolKeyReachesTheBuilderOfItsRoute) {
    for (const RequestRouteRow& row : RequestRouteRows()) {
        for (const RequestMemberRow& m : row.members) {
            if (!m.fromKeys && !m.target) {
                Set(m.nodeKey, FixtureOf(m.kind));
            }
        }
    }
    const std::vector<std::int32_t> keys{77, 3};
    for (const ProtocolKeyRow& key : ProtocolKeyRows()) {
        SCOPED_TRACE(key.route);
        const RequestRouteRow* row = ProtoCenter::FindRoute(key.route);
        ErrorLog log;
        int ran = 0;
        data().CallServerByKey(key.key, [&] { ++ran; }, keys);
        if (!row) {
            // No record in the route data yet: one error naming the route, nothing queued.
            EXPECT_EQ(Waiting(key.route), nullptr);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(key.route), std::string::npos) << log.lines[0];
            continue;
        }
        EXPECT_EQ(row->key, key.key);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(Queued(key.route), ProtoCenter::RequestText(*row, &keys).value());
        Finish(key.route);
        EXPECT_EQ(ran, 1);
    }
    // A node key is no protocol key: nothing is built.
    ErrorLog log;
    data().CallServerByKey(kTempNum, [] { FAIL() << "a node key starts nothing"; }, keys);
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty());
    EXPECT_TRUE(GameServerNetwork::lstCallServerDatas.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProtoCenterTest, TheStaticsBuildTheirRoute) {
    Set(kTempNum, "12");
    int ran = 0;
    ProtoCenter::Hero_LvUp([&] { ++ran; }, {31});
    ProtoCenter::Hero_Enter();
    EXPECT_EQ(Queued("Hero/LvUp"), R"({"Key":31,"Num":12})");
    EXPECT_EQ(Queued("Hero/Enter"), "{}");
    Finish("Hero/LvUp");
    EXPECT_EQ(ran, 1);
    // Called without a key list, a key route sends nothing.
    ErrorLog log;
    ProtoCenter::Hero_ClassUp([] { FAIL() << "nothing sent, no callback"; });
    EXPECT_FALSE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/ClassUp"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Hero/ClassUp"), std::string::npos);
}

}  // namespace
}  // namespace farsail::testing
