/*
 * Checks that requests built from the live tree carry the right members, types and text, and that
 * calls by row, by protocol key and by static function end at the same route. The cases put values
 * into the tree, start a request and read its text from the waiting requests of GameServerNetwork,
 * where it stays because the queue is busy. A waiting route blocks its next request, so cases that
 * call a route again take it out first with Finish, which also runs the continuation, or Forget,
 * which does not.
 */
#include "data/ProtoCenter.h"
#include "common/NodeKeys.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DataFixture.h"
#include "platform/engine/Log.h"

namespace farsail::testing {
namespace {
using farsail::testing::node_keys::kTempNum;

constexpr std::int32_t kTempRollName = -2079008000;  // Our.Temp.RollName

// The helpers work on the static containers of GameServerNetwork and on the live tree of the base
// fixture. Those that return a value report a failure and go on with a stand-by value, since
// gtest's ASSERT macros need a void function.
class ProtoCenterTest : public DataTest {
protected:
    // The request waiting under the route (the queue is busy in these tests, so it waits):
    // the last of the kept list for the routes it keeps, else the one of the pending map.
    static const CallServerData* Waiting(const std::string& route) {
        const auto& kept = GameServerNetwork::lstCallServerDatas;
        // Searched from the back, so the newest of several kept requests for a route is found.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            if (it->messageName == route) {
                return &*it;
            }
        }
        if (GameServerNetwork::dicCallServerDatas.ContainsKey(route)) {
            // The pointer leads into the container itself, so it must not be used after Forget has
            // removed the entry.
            return &GameServerNetwork::dicCallServerDatas.at(route);
        }
        return nullptr;
    }
    // Returns a copy of the text, which stays valid after the request is taken out. With nothing
    // waiting the case fails and gets an empty text.
    static std::string Queued(const std::string& route) {
        const CallServerData* waiting = Waiting(route);
        EXPECT_NE(waiting, nullptr) << route;
        return waiting ? waiting->data : std::string();
    }
    // The route's waiting requests taken out, so that the next call of it is queued.
    static void Forget(const std::string& route) {
        // Both containers are cleared, because the caller need not know which of them the route
        // uses.
        GameServerNetwork::dicCallServerDatas.Remove(route);
        std::erase_if(GameServerNetwork::lstCallServerDatas,
                      [&](const CallServerData& d) { return d.messageName == route; });
    }
    // Runs the waiting request's continuation, then takes the route's requests out.
    static void Finish(const std::string& route) {
        const CallServerData* call = Waiting(route);
        ASSERT_NE(call, nullptr) << route;
        // The continuation runs before Forget, since the call lives in the container that Forget
        // empties. The reply passed in is an empty text.
        call->callback("");
        Forget(route);
    }
    static const RequestRouteRow& Route(const std::string& route) {
        const RequestRouteRow* row = ProtoCenter::FindRoute(route);
        EXPECT_NE(row, nullptr) << route;
        // Static, so that the reference returned for an unknown route stays valid. It is a row
        // without members, and the lookup failure is already recorded.
        static const RequestRouteRow kNone{0, "", {}};
        return row ? *row : kNone;
    }
    // A refused value fails the case at once, instead of showing up later as a puzzling request
    // text.
    void Set(std::int32_t key, const std::string& text) {
        ASSERT_TRUE(AllValueData::Instance().SetValue(key, text).ok());
    }
    // A scalar node of the tree set by its path.
    void SetAt(std::string_view path, const std::string& text) {
        const TreeNodeRow* node = NodeAt(path);
        ASSERT_NE(node, nullptr) << path;
        Set(node->key, text);
    }
    static const TreeNodeRow* NodeAt(std::string_view path) {
        for (const TreeNodeRow& n : TreeNodeRows()) {
            if (path == n.path) {
                return &n;
            }
        }
        return nullptr;
    }
    // Tells real tree nodes from keys that a route may read but the tree does not have, as the
    // time stamp of the fight routes.
    static bool NamesNode(std::int32_t key) {
        for (const TreeNodeRow& n : TreeNodeRows()) {
            if (n.key == key) {
                return true;
            }
        }
        return false;
    }
};

// The scalar fixture of a member kind, and whether a JSON value has that kind.
const char* FixtureOf(TreeKind kind) {
    // The values are chosen to show damage: -7 loses its sign if read as unsigned, 5000000000 is
    // above the 32-bit limit of 2147483647, and the text holds a quote that needs escaping and a
    // three-byte UTF-8 character.
    switch (kind) {
        case TreeKind::Int:
            return "-7";
        case TreeKind::Long:
            return "5000000000";
        default:
            return "q\"\xE8\x88\xB9";
    }
}
// A written record: an object of exactly the class's members, in declaration order.
void ExpectRecordOf(const rapidjson::Value& v, const TreeClassInfo& cls) {
    // The type and the count are asserted first, because the walk below reads a member for each
    // one the class declares and must not run past the end.
    ASSERT_TRUE(v.IsObject()) << cls.name;
    ASSERT_EQ(v.MemberCount(), cls.members.size()) << cls.name;
    auto it = v.MemberBegin();
    for (const TreeMemberInfo& m : cls.members) {
        EXPECT_STREQ(it->name.GetString(), m.name) << cls.name;
        ++it;
    }
}
// IsInt64 also accepts small numbers, so a Long member holding 0 passes. Node and Map both fall
// under the default, as both are written as objects.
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
    // The route table is the whole protocol: every route once, in builder order.
    ASSERT_EQ(RequestRouteRows().size(), ProtocolKeyRows().size());
    // The sizes were asserted equal just above, so one index is good for both tables.
    for (std::size_t i = 0; i < ProtocolKeyRows().size(); ++i) {
        EXPECT_EQ(RequestRouteRows()[i].key, ProtocolKeyRows()[i].key);
        EXPECT_STREQ(RequestRouteRows()[i].route, ProtocolKeyRows()[i].route);
    }
    // Fixture values in every source node: the scalar fixture of its kind, one fresh
    // entry in every list and map (under the key "1").
    std::set<std::int32_t> filled;
    for (const RequestRouteRow& row : RequestRouteRows()) {
        for (const RequestMemberRow& m : row.members) {
            // Skips members taken from the key list, keys without a node and nodes already filled.
            // Several routes can read the same list, and a second entry in it would break the
            // check for exactly one element. The insert comes last, so only real nodes are
            // remembered.
            if (m.fromKeys || !NamesNode(m.nodeKey) || !filled.insert(m.nodeKey).second) {
                continue;
            }
            // A member without a target class is a scalar and can be set from text. The others are
            // filled through their object below.
            if (!m.target) {
                Set(m.nodeKey, FixtureOf(m.kind));
                continue;
            }
            auto object = AllValueData::Instance().GetObjectValue(m.nodeKey);
            ASSERT_TRUE(object && object.value()) << row.route << " " << m.name;
            if (m.kind == TreeKind::List) {
                // The cast relies on the member's kind matching the node's real type. The new
                // entry is made by the class that the member names, so its members are the ones
                // ExpectRecordOf later looks for.
                static_cast<TreeListBase*>(object.value().get())->RawAppend(m.target().create());
            } else if (m.kind == TreeKind::Map) {
                static_cast<TreeMapBase*>(object.value().get())->RawPut("1", m.target().create());
            }
        }
    }
    // Two keys, of which a request uses the first: a member from the keys must read 1005, never 9.
    const std::vector<std::int32_t> keys{1005, 9};
    for (const RequestRouteRow& row : RequestRouteRows()) {
        SCOPED_TRACE(row.route);
        // Counted anew for each route, so the check at the end proves one run for this request,
        // not one in total.
        int ran = 0;
        ProtoCenter::Build(
            row, [&] { ++ran; }, &keys);
        std::string text = Queued(row.route);
        rapidjson::Document doc;
        ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError()) << text;
        ASSERT_TRUE(doc.IsObject());
        // Equal counts rule out extra members. With the name check on each step, this fixes the
        // order as well.
        ASSERT_EQ(doc.MemberCount(), row.members.size()) << text;
        auto it = doc.MemberBegin();
        for (const RequestMemberRow& m : row.members) {
            SCOPED_TRACE(m.name);
            EXPECT_STREQ(it->name.GetString(), m.name);
            const rapidjson::Value& v = it->value;
            ++it;
            ASSERT_TRUE(HasKind(v, m.kind)) << text;
            if (m.fromKeys) {
                EXPECT_EQ(v.GetInt(), 1005);
            } else if (!NamesNode(m.nodeKey)) {
                // The fight routes' time stamp reads a key that names no node: 0.
                EXPECT_EQ(m.kind, TreeKind::Long);
                EXPECT_EQ(v.GetInt64(), 0);
            } else if (m.kind == TreeKind::Int) {
                EXPECT_EQ(v.GetInt(), -7);
            } else if (m.kind == TreeKind::Long) {
                EXPECT_EQ(v.GetInt64(), 5000000000LL);
            } else if (m.kind == TreeKind::Text) {
                EXPECT_STREQ(v.GetString(), "q\"\xE8\x88\xB9");
            } else if (m.kind == TreeKind::Node) {
                ExpectRecordOf(v, m.target());
            } else if (m.kind == TreeKind::List) {
                // Exactly the one entry added above, which also confirms that no node was filled
                // twice.
                ASSERT_EQ(v.Size(), 1u) << text;
                ExpectRecordOf(v[0], m.target());
            } else {
                ASSERT_EQ(v.MemberCount(), 1u) << text;
                EXPECT_STREQ(v.MemberBegin()->name.GetString(), "1");
                ExpectRecordOf(v.MemberBegin()->value, m.target());
            }
        }
        // The continuation runs the caller's callback.
        Finish(row.route);
        EXPECT_EQ(ran, 1);
    }
}

// Compares whole request texts byte for byte, so escapes, empty containers and member order count
// too, which the walk over all routes does not pin down.
TEST_F(ProtoCenterTest, RequestTextsOfTheExamples) {
    Set(kTempNum, "3");
    Set(kTempRollName, "\xE8\x88\xB9\xE9\x95\xBF");
    // Values differ from path to path where a mix-up is likely, such as Id 21, IdType 22 and
    // BagUseType 23, so a member read from the wrong node shows in the text.
    const std::pair<const char*, const char*> scalars[] = {
        {"Our.Temp.Id", "21"},
        {"Our.Temp.IdType", "22"},
        {"Our.Temp.BagUseType", "23"},
        {"Our.Temp.StrId", "s"},
        {"Our.Temp.TempStr", "t\""},
        {"Our.Temp.RoleId", "r9"},
        {"Our.Temp.FlagId", "f\x7F"},
        {"Our.Temp.BoxId", "b"},
        {"Our.Temp.Power", "-5000000000"},
        {"Our.Temp.ChatTemp.Message", "hi\n"},
        {"Our.Temp.ChatTemp.LastTime", "5000000000"},
        {"Our.Temp.ChatTemp.CType", "2"},
        {"Our.Temp.ChatTemp.Channel", "-1"},
        {"Our.Temp1.CreateTeamTemp.Name", "T"},
        {"Our.Temp1.CreateTeamTemp.OpenType", "1"},
        {"Our.Temp1.CreateTeamTemp.Power", "2000000000"},
        {"Our.Temp1.CreateTeamTemp.HeroId", "1005"},
        {"Our.Temp1.PvpTime", "1700000000123"},
        {"Activity.ActivityId", "a1"},
        {"Activity.Id", "31"},
        {"Activity.Num", "4294967296"},
        {"Our.SeaEvent.SyncTypeId", "5"},
        {"Our.SeaEvent.SyncData", "{}"},
        {"Our.SeaEvent.PushA", "A"},
        {"Our.SeaEvent.PushB", "B"},
        {"All.RechargeReq.Id", "1"},
        {"All.RechargeReq.Type", "2"},
        {"All.RechargeReq.ActivityId", "a1r"},
        {"All.RechargeReq.AppOrderId", "o"},
        {"All.RechargeReq.AppUserId", "u"},
        {"All.SDK.Token", "tk"},
    };
    for (const auto& [path, text] : scalars) {
        SetAt(path, text);
    }
    auto& temp = *root().Our()->Temp();
    // Added as 4, then -2, and expected in that order: a list is written as it was filled, not
    // sorted.
    for (int id : {4, -2}) {
        auto e = std::make_shared<TreeData::IdLstone>();
        e->Key(id);
        temp.IdLst()->push_back(e);
    }
    auto offer = std::make_shared<TreeData::OfferArgone>();
    offer->Key(7);
    offer->Num(5000000000LL);
    // The map key is the text "7" while the record's own Key is the number 7. Both appear in the
    // request: {"7":{"Key":7,...}}.
    temp.OfferArg()->Put("7", offer);
    auto achieved = std::make_shared<TreeData::Idsone>();
    achieved->Key(7);
    temp.Ids()->Put("7", achieved);
    auto used = std::make_shared<TreeData::UseEquipsone>();
    used->Key(2);
    used->EquipSerId(901);
    temp.UseEquips()->push_back(used);
    auto worn = std::make_shared<TreeData::HeroEquitsone>();
    worn->Key(3);
    worn->EquipSerId(77);
    temp.HeroEquits()->Put("3", worn);
    auto& log = *root().Our()->LogData();
    log.DeviceId("dev");
    log.Channel(2);
    log.OsTypeStr("Android");
    log.IphoneType("M\xC3\xA9");
    log.OsType(1);
    log.ABVersion(12);
    // An empty text is still written as "Arg":"", so no member drops out for lack of a value.
    log.Arg("");
    log.GlobalUserId("g1");
    log.Version("1.0.3");
    log.Language(-1);
    root().Our()->Account()->Username("cap");
    root().Our()->Account()->Password("p\\w");
    // Shared by the three routes that carry the log data, CreateRole, Login and Recharge.
    const std::string logData =
        R"({"DeviceId":"dev","Channel":2,"OsTypeStr":"Android","IphoneType":"M\u00E9",)"
        R"("OsType":1,"ABVersion":12,"Arg":"","GlobalUserId":"g1","Version":"1.0.3","Language":-1})";
    // Run as the `before` of the second Mail/Enter case, so the first one can still show the empty
    // list as "StrIds":[]. The cases after it find both mails.
    const auto twoMails = [&] {
        for (const char* id : {"11", "12"}) {
            auto e = std::make_shared<TreeData::StrIdsone>();
            e->Key(id);
            temp.StrIds()->push_back(e);
        }
    };
    // Runs for the last case only; moved further up, it would turn the "Num":3 of the cases in
    // between into 1.
    const auto oneItem = [&] { Set(kTempNum, "1"); };
    const std::string mails = R"({"Key":"11"},{"Key":"12"})";

    // In order: a case's `before` changes the tree for it and the cases after it.
    struct Case {
        std::string route;
        std::vector<std::int32_t> keys;
        std::string text;
        std::function<void()> before = {};
    };
    // Expected texts in running order. Hero/ClassUp gets the keys -4 and 8 and sends "Key":-4, so
    // extra keys are ignored. Routes with the same members may order them differently:
    // GetTaskAward starts with Id, ActiveBackGiftLevelAwardGet with ActivityId.
    const Case cases[] = {
        {"Hero/Enter", {}, "{}"},
        {"Hero/LvUp", {1005}, R"({"Key":1005,"Num":3})"},
        {"Hero/ClassUp", {-4, 8}, R"({"Key":-4})"},
        {"Hero/QualityUp", {-4}, R"({"Key":-4})"},
        {"Hero/Reset", {}, R"({"IdLst":[{"Key":4},{"Key":-2}]})"},
        {"Hero/OfferHero", {}, R"({"OfferArg":{"7":{"Key":7,"Num":5000000000}}})"},
        {"Hero/SetBattle", {}, R"({"MtDic":{}})"},
        {"Hero/SetEquip", {12}, R"({"Key":12,"HeroEquits":{"3":{"Key":3,"EquipSerId":77}}})"},
        {"Account/CreateRole",
         {},
         R"({"IconId":0,"IconBoxId":0,"Id":0,"RollName":"\u8239\u957F","LogData":)" + logData + "}"},
        {"Account/Login", {}, R"({"Username":"cap","Password":"p\\w","LogData":)" + logData + "}"},
        {"Game/ChangeName", {}, R"({"RollName":"\u8239\u957F"})"},
        {"Game/AchieveGetAll", {}, R"({"Ids":{"7":{"Key":7}}})"},
        {"Game/BagUse",
         {30001},
         R"({"Key":30001,"Num":3,"BagUseType":23,"IdLst":[{"Key":4},{"Key":-2}],"Id":21})"},
        {"Mail/Enter", {}, R"({"StrIds":[]})"},
        {"Mail/Enter", {}, R"({"StrIds":[)" + mails + "]}", twoMails},
        {"HeroExam/Send", {}, R"({"Id":21,"StrIds":[)" + mails + "]}"},
        {"UnionWar/Repalce", {}, R"({"StrIds":[)" + mails + R"(],"IdType":22})"},
        {"Fight/FightUser", {}, R"({"OurBattleDic":{},"Time":0,"StrId":"s"})"},
        {"Pvp/FightPassive", {}, R"({"OurBattleDic":{},"Time":0})"},
        {"Pvp/FightActive", {}, R"({"StrId":"s","OurBattleDic":{},"Time":0})"},
        {"Pvp/FightPursued", {}, R"({"StrId":"s","OurBattleDic":{},"Time":0})"},
        {"MPvp/FightMatch", {}, R"({"OurBattleDic":{},"Time":0})"},
        {"MPvp/FightRank", {}, R"({"StrId":"s","OurBattleDic":{},"Time":0})"},
        {"LadderRace/FightUser", {}, R"({"StrId":"s","TempStr":"t\"","Time":0})"},
        {"Recharge/Recharge",
         {},
         R"({"RechargeReq":{"Id":1,"Type":2,"ActivityId":"a1r","Index":0,"AppOrderId":"o",)"
         R"("AppUserId":"u"},"LogData":)" +
             logData + R"(,"Token":"tk"})"},
        {"Push/Send", {}, R"({"Message":"hi\n","LastTime":5000000000,"Arg1":"","CType":2,"Channel":-1})"},
        {"Friend/GiveGifts",
         {},
         R"({"IdType":22,"Id":21,"Num":3,"TempStr":"t\"","RoleId":"r9","FlagId":"f\u007F"})"},
        {"Explore/HandupPirate", {}, R"({"Id":21,"StrId":"s","BattleTypeInfo":{},"Num":3})"},
        {"Team/Create", {}, R"({"Name":"T","OpenType":1,"Power":2000000000,"HeroId":1005,"ChooseCave":0})"},
        {"Union/ChangePower", {}, R"({"Power":-5000000000})"},
        {"Pvp/ShowVidio", {}, R"({"StrId":"s","Id":21,"PvpTime":1700000000123})"},
        {"Activity/ActiveOptionalCall", {2}, R"({"ActivityId":"a1","Id":31,"ChooseKey":2})"},
        {"Activity/ActiveEveryOneOrb", {}, R"({"ActivityId":"a1","Id":31,"Num":4294967296})"},
        {"Activity/ActiveBackGiftSend", {}, R"({"ActivityId":"a1","Num":4294967296})"},
        {"Activity/GetTaskAward", {}, R"({"Id":31,"ActivityId":"a1"})"},
        {"Activity/ActiveBackGiftLevelAwardGet", {}, R"({"ActivityId":"a1","Id":31})"},
        {"PushTem/OpenBox",
         {},
         R"({"StrId":"s","TempStr":"t\"","SyncTypeId":5,"SyncData":"{}","BoxId":"b"})"},
        {"PushTem/GetBox", {}, R"({"StrId":"s","TempStr":"t\"","SyncTypeId":5,"SyncData":"{}","BoxId":"b"})"},
        {"PushTem/SynPush", {}, R"({"SyncTypeId":5,"SyncData":"{}","PushA":"A","PushB":"B"})"},
        {"Game/EquipUp", {5}, R"({"UseEquips":[{"Key":2,"EquipSerId":901}],"Key":5,"Num":1})", oneItem},
    };
    for (const Case& c : cases) {
        // Changes the tree before the request is built, because the text is made during Build.
        if (c.before) {
            c.before();
        }
        ProtoCenter::Build(Route(c.route), {}, &c.keys);
        EXPECT_EQ(Queued(c.route), c.text) << c.route;
        // A second request of a waiting route would be dropped: let the next case send.
        Forget(c.route);
    }
}

// A request may wait in the queue while the game goes on. Its text must describe the moment of the
// call, so the later change of Num from 3 to 4 must not reach it.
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
    int id =
        engine::Log::AddListener([&](engine::LogLevel level, std::string_view message, std::string_view) {
            if (level == engine::LogLevel::Error) {
                errors.emplace_back(message);
            }
        });
    const std::vector<std::int32_t> none;
    // Both ways of having no key are tried: no list at all here, and an empty list in the next
    // call. Each must log one error naming its route, in the order of the calls.
    ProtoCenter::Build(
        Route("Hero/LvUp"), [] { FAIL() << "no request, no callback"; }, nullptr);
    ProtoCenter::Build(Route("Hero/ClassUp"), {}, &none);
    engine::Log::RemoveListener(id);
    EXPECT_FALSE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/LvUp"));
    EXPECT_FALSE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/ClassUp"));
    // Asserted, not just expected, because the next two lines index into the list.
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
    // The listener captures this object's address, so an ErrorLog has to stay where it was created
    // and must not be copied. The destructor removes the listener while the vector still exists.
    ErrorLog() {
        id = engine::Log::AddListener(
            [this](engine::LogLevel level, std::string_view message, std::string_view) {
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
            // Scalars alone are filled. Setting one again for another route overwrites it, so
            // unlike a list entry it needs no record of what was already done.
            if (!m.fromKeys && !m.target) {
                Set(m.nodeKey, FixtureOf(m.kind));
            }
        }
    }
    const std::vector<std::int32_t> keys{77, 3};
    for (const ProtocolKeyRow& key : ProtocolKeyRows()) {
        SCOPED_TRACE(key.route);
        const RequestRouteRow* row = ProtoCenter::FindRoute(key.route);
        // Created before the call and gone at the end of the pass, so its lines belong to this key
        // alone.
        ErrorLog log;
        int ran = 0;
        data().CallServerByKey(
            key.key, [&] { ++ran; }, keys);
        if (!row) {
            // No record in the route data yet: one error naming the route, nothing queued.
            EXPECT_EQ(Waiting(key.route), nullptr);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(key.route), std::string::npos) << log.lines[0];
            continue;
        }
        EXPECT_EQ(row->key, key.key);
        EXPECT_TRUE(log.lines.empty());
        // The expected text comes from the same row and keys. What is tested here is that the key
        // leads to the right route; the text itself is covered by the cases above.
        EXPECT_EQ(Queued(key.route), ProtoCenter::RequestText(*row, &keys).value());
        // Takes the request out as well, so both containers are empty after the loop, which the
        // checks for the node key below depend on.
        Finish(key.route);
        EXPECT_EQ(ran, 1);
    }
    // A node key is no protocol key: nothing is built.
    ErrorLog log;
    data().CallServerByKey(
        kTempNum, [] { FAIL() << "a node key starts nothing"; }, keys);
    // Unlike a key route without keys, a node key is passed over in silence: nothing queued, no
    // callback and no error line.
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty());
    EXPECT_TRUE(GameServerNetwork::lstCallServerDatas.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProtoCenterTest, TheStaticsBuildTheirRoute) {
    Set(kTempNum, "12");
    int ran = 0;
    // Goes through the static function with its key list in braces. The result must equal a direct
    // Build of the route: key 31 and the Num of 12 set above.
    ProtoCenter::Hero_LvUp([&] { ++ran; }, {31});
    ProtoCenter::Hero_Enter();
    EXPECT_EQ(Queued("Hero/LvUp"), R"({"Key":31,"Num":12})");
    EXPECT_EQ(Queued("Hero/Enter"), "{}");
    // Finishing this route leaves the waiting Hero/Enter alone, and the callback has run exactly
    // once.
    Finish("Hero/LvUp");
    EXPECT_EQ(ran, 1);
    // Called without a key list, a key route sends nothing.
    ErrorLog log;
    // Leaving out the key list ends like the null and empty lists given to Build: one error with
    // the route's name and no request.
    ProtoCenter::Hero_ClassUp([] { FAIL() << "nothing sent, no callback"; });
    EXPECT_FALSE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/ClassUp"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Hero/ClassUp"), std::string::npos);
}

}  // namespace
}  // namespace farsail::testing
