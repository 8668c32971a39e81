#include "data/ProtoCenter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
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
    // The text queued under the route (the queue is busy in these tests, so it waits).
    static std::string Queued(const std::string& route) {
        EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.ContainsKey(route)) << route;
        if (!GameServerNetwork::dicCallServerDatas.ContainsKey(route)) {
            return {};
        }
        return GameServerNetwork::dicCallServerDatas.at(route).data;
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
        GameServerNetwork::dicCallServerDatas.at(row.route).callback("");
        EXPECT_EQ(ran, 1);
        GameServerNetwork::dicCallServerDatas.Remove(row.route);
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

}  // namespace
}  // namespace farsail::testing
