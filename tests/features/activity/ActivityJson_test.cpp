#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/FakeTranslations.h"
#include "features/activity/ActivityConfigs.gen.h"
#include "platform/base/Limits.h"

namespace farsail::testing {
namespace {

using activity::ReadConfig;

template <typename R>
std::shared_ptr<R> Read(const std::string& json) {
    auto read = ReadConfig<R>(json);
    EXPECT_TRUE(read) << json << ": " << (read ? "" : read.error());
    return read ? read.value() : std::make_shared<R>();
}

TEST(ActivityJson, ReaderRulesPerFieldKind) {
    struct Case {
        std::string name;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"absent keys keep the defaults: 0, none, empty, \"\"",
         [] {
             auto task = Read<Activity::ActiveTaskItem>("{}");
             EXPECT_EQ(task->SType(), 0);
             EXPECT_EQ(task->Score(), 0);
             EXPECT_FALSE(task->Title());
             EXPECT_FALSE(task->Condition());
             auto need = Read<Activity::ScoreNeedItem>("{}");
             ASSERT_TRUE(need->Range());
             EXPECT_TRUE(need->Range()->empty());
             EXPECT_EQ(need->Title(), std::optional<std::string>(""));
             auto online = Read<Activity::ActiveOnlineAward>("{}");
             EXPECT_FALSE(online->IsNew());
             ASSERT_TRUE(online->Items());
             EXPECT_TRUE(online->Items()->empty());
             EXPECT_EQ(Read<Activity::ActiveShipRisk::IslandOutAward>("{}")->Type(),
                       std::optional<std::string>("0"));
         }},
        {"present values of every kind",
         [] {
             auto task = Read<Activity::ActiveTaskItem>(
                 R"({"SType":2,"Title":"t","Condition":[17,3098,9000000000],"Score":-5,"Id":7,"Extra":{"a":[1,{}]}})");
             EXPECT_EQ(task->SType(), 2);
             EXPECT_EQ(task->Title(), std::optional<std::string>("t"));
             EXPECT_EQ(task->Condition(), (std::optional<std::vector<std::int64_t>>({17, 3098, 9000000000})));
             EXPECT_EQ(task->Score(), -5);
             EXPECT_EQ(task->Id(), 7);
             auto level = Read<Activity::LevelItem>(R"({"Awards":[[1,2,3],[],[4]],"Id":3})");
             EXPECT_EQ(level->Awards(), (activity::AwardRows({{1, 2, 3}, {}, {4}})));
             auto tier = Read<Activity::ActiveOneDayBuyReturnItem>(R"({"Amount":6.5,"IsLimit":true})");
             EXPECT_FLOAT_EQ(tier->Amount(), 6.5f);
             EXPECT_TRUE(tier->IsLimit());
             auto flash = Read<Activity::ActiveFlashRechargeItem>(R"({"Amount":0.1})");
             EXPECT_DOUBLE_EQ(flash->Amount(), 0.1);
             auto online =
                 Read<Activity::ActiveOnlineAward>(R"({"Items":[{"Id":1,"Time":60,"IsGrand":true},null]})");
             ASSERT_EQ(online->Items()->size(), 2u);
             EXPECT_EQ(online->Items()->at(0)->Time(), 60);
             EXPECT_TRUE(online->Items()->at(0)->IsGrand());
             EXPECT_EQ(online->Items()->at(1), nullptr) << "a null element stays a null record";
         }},
        {"nested records, maps of records and maps of maps",
         [] {
             auto gift = Read<Activity::ActiveBackGift>(
                 R"({"Tasks":{"b":{"Id":2},"a":{"Id":1}},"ValueNoMap":{"x":{"1":5,"2":6}},"UseProp":{"Score":9}})");
             ASSERT_TRUE(gift->Tasks());
             ASSERT_EQ(gift->Tasks()->size(), 2u);
             EXPECT_EQ(gift->Tasks()->begin()->first, "b") << "member order kept";
             EXPECT_EQ(gift->Tasks()->at("a")->Id(), 1);
             EXPECT_EQ(gift->ValueNoMap()->at("x").at("2"), 6);
             ASSERT_TRUE(gift->UseProp());
             EXPECT_EQ(gift->UseProp()->Score(), 9);
             ASSERT_TRUE(gift->UseProp()->UseProp()) << "the nested record's own defaults";
             EXPECT_FALSE(gift->Levels());
         }},
        {"null sets texts, lists, maps and records to none",
         [] {
             auto need = Read<Activity::ScoreNeedItem>(R"({"Range":null,"Title":null})");
             EXPECT_FALSE(need->Range());
             EXPECT_FALSE(need->Title());
             auto gift = Read<Activity::ActiveBackGift>(R"({"Tasks":null,"UseProp":null,"ValueNoMap":null})");
             EXPECT_FALSE(gift->Tasks());
             EXPECT_FALSE(gift->UseProp());
             EXPECT_FALSE(gift->ValueNoMap());
             EXPECT_FALSE(Read<Activity::ActiveOnlineAward>(R"({"Items":null})")->Items());
         }},
        {"keys match in exact case only; a key named twice keeps the later",
         [] {
             EXPECT_FALSE(Read<Activity::ActiveTask>(R"({"tasks":{"1":{"Id":1}}})")->Tasks());
             EXPECT_EQ(Read<Activity::ActiveTaskItem>(R"({"id":4,"Id":5,"Id":6})")->Id(), 6);
         }},
        {"the empty configuration skips every key; blank text gives defaults",
         [] {
             EXPECT_TRUE(ReadConfig<Activity::ActiveConfig>(R"({"Tasks":{"1":{}},"x":[1,2],"y":null})"));
             EXPECT_EQ(Read<Activity::ActiveTaskItem>(" \n")->Id(), 0);
             EXPECT_FALSE(Read<Activity::ActiveTask>("")->Tasks());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(ActivityJson, FailuresAreErrorsNamingTheMember) {
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        deep += "{\"a\":";
    }
    deep += "1" + std::string(200, '}');
    struct Case {
        std::string json;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {R"({"SType":"1"})", "SType"},
        {R"({"SType":1.5})", "SType"},
        {R"({"SType":4294967296})", "SType"},
        {R"({"SType":null})", "SType"},
        {R"({"Score":1e30})", "Score"},
        {R"({"Title":5})", "Title"},
        {R"({"Condition":{"a":1}})", "Condition"},
        {R"({"Condition":[1,"2"]})", "Condition"},
        {R"({"Condition":[1,null]})", "Condition"},
        {"[1,2]", "object"},
        {"{\"Id\":", "offset"},
        {"{\"Id\":1} x", "offset"},
        {deep, "deep"},
    };
    for (const Case& c : cases) {
        auto read = ReadConfig<Activity::ActiveTaskItem>(c.json);
        ASSERT_FALSE(read) << c.json;
        EXPECT_NE(read.error().find(c.mentions), std::string::npos) << c.json << " -> " << read.error();
    }
    EXPECT_FALSE(ReadConfig<Activity::ActiveOneDayBuyReturnItem>(R"({"Amount":1e300})"));
    EXPECT_FALSE(ReadConfig<Activity::ActiveOnlineAward>(R"({"IsNew":1})"));
    EXPECT_FALSE(ReadConfig<Activity::LevelItem>(R"({"Awards":[1,2]})"));
    EXPECT_FALSE(ReadConfig<Activity::ActiveBackGift>(R"({"UseProp":[1]})"));
    EXPECT_FALSE(ReadConfig<Activity::ActiveBackGift>(R"({"UseProp":{"Score":"x"}})"));
    const std::string huge =
        "{\"Title\":\"" + std::string(farsail::limits::kMaxActivityConfigBytes, 'x') + "\"}";
    EXPECT_FALSE(ReadConfig<Activity::ActiveTaskItem>(huge));
}

// Every field of every generated class, from the generated field table: absent keeps the
// default, null is none for the object kinds and an error for numbers and booleans, a value
// of a wrong JSON type is an error, and a key in another case is skipped.
TEST(ActivityJson, EveryFieldOfEveryClassFollowsItsKind) {
    const auto& fields = activity::AllFieldSchemas();
    ASSERT_FALSE(fields.empty());
    std::string last;
    for (const activity::FieldSchema& f : fields) {
        const std::string cls(f.className);
        if (cls != last) {
            EXPECT_TRUE(activity::ReadByName(cls, "{}")) << cls;
            last = cls;
        }
        const std::string key(f.key);
        const bool scalar = f.kind == "int" || f.kind == "long" || f.kind == "float" || f.kind == "double" ||
                            f.kind == "bool";
        auto null = activity::ReadByName(cls, "{\"" + key + "\":null}");
        EXPECT_EQ(static_cast<bool>(null), !scalar) << cls << "." << key << " null";
        const bool objectKind = f.kind.rfind("map", 0) == 0 || f.kind == "record";
        const std::string wrong = objectKind ? "[1]" : "{\"x\":1}";
        EXPECT_FALSE(activity::ReadByName(cls, "{\"" + key + "\":" + wrong + "}")) << cls << "." << key;
        std::string lower = key;
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        if (lower != key) {
            EXPECT_TRUE(activity::ReadByName(cls, "{\"" + lower + "\":" + wrong + "}"))
                << cls << "." << lower;
        }
        if (scalar) {
            EXPECT_TRUE(f.fallback == "0" || f.fallback == "false") << cls << "." << key;
        }
    }
    EXPECT_FALSE(activity::ReadByName("Activity.NoSuchClass", "{}"));
}

// The constructor of every class gives each field the default the schema names.
TEST(ActivityJson, EveryClassStartsFromTheSchemaDefaults) {
    std::map<std::string, std::map<std::string, std::string>> expected;
    for (const activity::FieldSchema& f : activity::AllFieldSchemas()) {
        expected[std::string(f.className)][std::string(f.key)] = std::string(f.fallback);
    }
    for (const auto& [cls, fields] : expected) {
        auto described = activity::DefaultsByName(cls);
        ASSERT_EQ(described.size(), fields.size()) << cls;
        for (const auto& [key, state] : described) {
            EXPECT_EQ(state, fields.at(std::string(key))) << cls << "." << key;
        }
    }
    // Spot checks of what the schema holds, from the record classes themselves.
    EXPECT_EQ(Activity::ScoreNeedItem().Title(), std::optional<std::string>(""));
    EXPECT_TRUE(Activity::ActiveOnlineAward().Items().has_value());
    EXPECT_FALSE(Activity::ActiveFlashRecharge().Items().has_value());
    EXPECT_TRUE(activity::DefaultsByName("Activity.NoSuchClass").empty());
}

TEST(ActivityJson, TranslatingGetters) {
    FakeTranslations english(Language::English);
    english.Build(&TableMgr::activeConfigMscs)["攻略"] = "Guide";
    auto tab = Read<Activity::ActiveWalkthroughTab>(R"({"Name":"攻略","Title":"无译文","Time":null})");
    EXPECT_EQ(tab->Name(), "Guide");
    EXPECT_EQ(tab->Title(), "无译文") << "without a translation the stored text";
    EXPECT_EQ(tab->Time(), "") << "none reads as the empty text";
    EXPECT_EQ(Read<Activity::ActiveWalkthroughTab>("{}")->Name(), "");
    tab->Name(std::string("攻略"));
    EXPECT_EQ(tab->Name(), "Guide") << "the setter stores the untranslated text";
    auto page = Read<Activity::ActiveWalkthroughContent>(R"({"Title":"攻略","Content":"攻略"})");
    EXPECT_EQ(page->Title(), "Guide");
    EXPECT_EQ(page->Content(), "Guide");
}

}  // namespace
}  // namespace farsail::testing
