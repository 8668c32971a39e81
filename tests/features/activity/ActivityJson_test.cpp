/*
 * Checks how activity configuration text turns into generated record objects, and what numbers and
 * texts come out of the JSON readers. Tests that name a class go through Read when the text should
 * map and call ReadConfig directly when it should fail. The schema tests instead walk the
 * generated field table and class list with ReadByName and DefaultsByName, so a newly generated
 * class is covered without a new test. The last test sends one table of values through the bounded
 * parse, the struct mapper and the activity configurations, turning each result into a string so
 * that one expectation serves several readers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/FakeTranslations.h"
#include "features/activity/ActivityConfigs.gen.h"
#include "platform/base/Json.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"

namespace farsail::testing {
namespace {

using activity::ReadConfig;

// Reads text that is expected to map. A failure is recorded without stopping the test, and a
// default record is returned in its place, so callers can dereference the result without a null
// check.
template <typename R>
std::shared_ptr<R> Read(const std::string& json) {
    auto read = ReadConfig<R>(json);
    EXPECT_TRUE(read) << json << ": " << (read ? "" : read.error());
    return read ? read.value() : std::make_shared<R>();
}

// Each case holds its own checks in a lambda. An ASSERT that fails inside one returns from that
// lambda alone, so the cases after it still run.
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
             // Absent does not mean the same for every class: the Title above starts as none,
             // while this record starts with an empty list and an empty text. The default belongs
             // to the field, not to its kind.
             auto need = Read<Activity::ScoreNeedItem>("{}");
             ASSERT_TRUE(need->Range());
             EXPECT_TRUE(need->Range()->empty());
             EXPECT_EQ(need->Title(), std::optional<std::string>(""));
             auto online = Read<Activity::ActiveOnlineAward>("{}");
             EXPECT_FALSE(online->IsNew());
             ASSERT_TRUE(online->Items());
             EXPECT_TRUE(online->Items()->empty());
             // This default is the text "0", not a number and not an empty text.
             EXPECT_EQ(Read<Activity::ActiveShipRisk::IslandOutAward>("{}")->Type(),
                       std::optional<std::string>("0"));
         }},
        {"present values of every kind",
         [] {
             // 9000000000 is past 32 bits, so the list elements have to be read as 64-bit values.
             // The nested value under Extra must not disturb the members read before it.
             auto task = Read<Activity::ActiveTaskItem>(
                 R"({"SType":2,"Title":"t","Condition":[17,3098,9000000000],"Score":-5,"Id":7,"Extra":{"a":[1,{}]}})");
             EXPECT_EQ(task->SType(), 2);
             EXPECT_EQ(task->Title(), std::optional<std::string>("t"));
             EXPECT_EQ(task->Condition(), (std::optional<std::vector<std::int64_t>>({17, 3098, 9000000000})));
             EXPECT_EQ(task->Score(), -5);
             EXPECT_EQ(task->Id(), 7);
             // The empty inner list stays as a row of its own. Dropping it would move {4} from
             // index 2 to index 1.
             auto level = Read<Activity::LevelItem>(R"({"Awards":[[1,2,3],[],[4]],"Id":3})");
             EXPECT_EQ(level->Awards(), (activity::AwardRows({{1, 2, 3}, {}, {4}})));
             auto tier = Read<Activity::ActiveOneDayBuyReturnItem>(R"({"Amount":6.5,"IsLimit":true})");
             EXPECT_FLOAT_EQ(tier->Amount(), 6.5f);
             EXPECT_TRUE(tier->IsLimit());
             // 0.1 has no exact binary form, so this comparison would fail if the value passed
             // through a float on its way. 6.5 above is exact in both widths and could not show
             // that.
             auto flash = Read<Activity::ActiveFlashRechargeItem>(R"({"Amount":0.1})");
             EXPECT_DOUBLE_EQ(flash->Amount(), 0.1);
             auto online =
                 Read<Activity::ActiveOnlineAward>(R"({"Items":[{"Id":1,"Time":60,"IsGrand":true},null]})");
             // The null element counts towards the size, so code that walks Items has to expect
             // null pointers among the records.
             ASSERT_EQ(online->Items()->size(), 2u);
             EXPECT_EQ(online->Items()->at(0)->Time(), 60);
             EXPECT_TRUE(online->Items()->at(0)->IsGrand());
             EXPECT_EQ(online->Items()->at(1), nullptr) << "a null element stays a null record";
         }},
        {"nested records, maps of records and maps of maps",
         [] {
             // The text names "b" before "a" on purpose: a sorted map would put "a" first and fail
             // the order check below.
             auto gift = Read<Activity::ActiveBackGift>(
                 R"({"Tasks":{"b":{"Id":2},"a":{"Id":1}},"ValueNoMap":{"x":{"1":5,"2":6}},"UseProp":{"Score":9}})");
             ASSERT_TRUE(gift->Tasks());
             ASSERT_EQ(gift->Tasks()->size(), 2u);
             EXPECT_EQ(gift->Tasks()->begin()->first, "b") << "member order kept";
             EXPECT_EQ(gift->Tasks()->at("a")->Id(), 1);
             EXPECT_EQ(gift->ValueNoMap()->at("x").at("2"), 6);
             ASSERT_TRUE(gift->UseProp());
             EXPECT_EQ(gift->UseProp()->Score(), 9);
             // The text gives the inner record only a Score, so its own UseProp member comes from
             // the constructor and not from the text.
             ASSERT_TRUE(gift->UseProp()->UseProp()) << "the nested record's own defaults";
             EXPECT_FALSE(gift->Levels());
         }},
        {"null sets texts, lists, maps and records to none",
         [] {
             // Range and Title start out non-empty in this class, as the first case shows. Finding
             // none here therefore proves that null overwrites the default instead of being
             // skipped like an absent key.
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
             // A key in the wrong case is skipped without an error, so the misspelt member is
             // simply missing from the result. In the next line "id":4 is skipped, then 5 is
             // replaced by 6.
             EXPECT_FALSE(Read<Activity::ActiveTask>(R"({"tasks":{"1":{"Id":1}}})")->Tasks());
             EXPECT_EQ(Read<Activity::ActiveTaskItem>(R"({"id":4,"Id":5,"Id":6})")->Id(), 6);
         }},
        {"the empty configuration skips every key; blank text gives defaults",
         [] {
             // Only success matters for a class without fields, so the result is tested directly.
             // The two lines after it show that blank and empty text, which are not valid JSON,
             // still count as an empty object.
             EXPECT_TRUE(ReadConfig<Activity::ActiveConfig>(R"({"Tasks":{"1":{}},"x":[1,2],"y":null})"));
             EXPECT_EQ(Read<Activity::ActiveTaskItem>(" \n")->Id(), 0);
             EXPECT_FALSE(Read<Activity::ActiveTask>("")->Tasks());
         }},
    };
    for (const Case& c : cases) {
        // Adds the case name to every failure reported from inside the lambda, whose own line
        // numbers do not tell which rule was being checked.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Every refused text must give an error that helps to find the spot: the member's name when a
// value does not fit, or an offset when the text is not valid JSON.
TEST(ActivityJson, FailuresAreErrorsNamingTheMember) {
    // Builds 200 objects nested in one another and closes them all, so the depth is the one thing
    // left to refuse.
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        deep += "{\"a\":";
    }
    deep += "1" + std::string(200, '}');
    struct Case {
        std::string json;
        std::string mentions;
    };
    // The values sit just outside what a field takes. 4294967296 is 2^32, which would turn into 0
    // if it were cut to 32 bits, and 1.5 must not be rounded. Null is refused for a number, and
    // also as an element of a number list, although null for the whole list is accepted.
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
        // Fatal, because the next line asks for the error, which exists only when the read failed.
        ASSERT_FALSE(read) << c.json;
        EXPECT_NE(read.error().find(c.mentions), std::string::npos) << c.json << " -> " << read.error();
    }
    // 1e300 fits a double but not this float field. The lines below refuse a number for a boolean,
    // plain numbers where rows are expected, a list for a record, and a bad member inside a nested
    // record, which fails the outer read too.
    EXPECT_FALSE(ReadConfig<Activity::ActiveOneDayBuyReturnItem>(R"({"Amount":1e300})"));
    EXPECT_FALSE(ReadConfig<Activity::ActiveOnlineAward>(R"({"IsNew":1})"));
    EXPECT_FALSE(ReadConfig<Activity::LevelItem>(R"({"Awards":[1,2]})"));
    EXPECT_FALSE(ReadConfig<Activity::ActiveBackGift>(R"({"UseProp":[1]})"));
    EXPECT_FALSE(ReadConfig<Activity::ActiveBackGift>(R"({"UseProp":{"Score":"x"}})"));
    // The title alone fills the whole limit, and the 12 characters of braces, key and quotes
    // around it take the text past it.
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
    // Lets the check with an empty object run when the class name changes from one row to the
    // next, rather than for every field.
    std::string last;
    for (const activity::FieldSchema& f : fields) {
        const std::string cls(f.className);
        if (cls != last) {
            EXPECT_TRUE(activity::ReadByName(cls, "{}")) << cls;
            last = cls;
        }
        const std::string key(f.key);
        // These kinds have no way to hold none, which is why null is an error for them and for no
        // other kind.
        const bool scalar = f.kind == "int" || f.kind == "long" || f.kind == "float" || f.kind == "double" ||
                            f.kind == "bool";
        auto null = activity::ReadByName(cls, "{\"" + key + "\":null}");
        EXPECT_EQ(static_cast<bool>(null), !scalar) << cls << "." << key << " null";
        // Picks a value that the field's kind cannot accept: a list for maps and records, an
        // object for everything else. Searching backwards from position 0 makes the comparison a
        // test for a prefix, so any kind that begins with "map" counts.
        const bool objectKind = f.kind.rfind("map", 0) == 0 || f.kind == "record";
        const std::string wrong = objectKind ? "[1]" : "{\"x\":1}";
        EXPECT_FALSE(activity::ReadByName(cls, "{\"" + key + "\":" + wrong + "}")) << cls << "." << key;
        std::string lower = key;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, and a plain char can be negative.
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        // The lower-case key carries the wrong value on purpose: the read can succeed only if the
        // value was skipped and never converted. Keys that already start in lower case have no
        // second spelling to try.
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
    // Groups the field table as class, then key, then default. Classes without fields have no row
    // in that table, so they do not appear here.
    std::map<std::string, std::map<std::string, std::string>> expected;
    for (const activity::FieldSchema& f : activity::AllFieldSchemas()) {
        expected[std::string(f.className)][std::string(f.key)] = std::string(f.fallback);
    }
    for (const auto& [cls, fields] : expected) {
        auto described = activity::DefaultsByName(cls);
        // Checked before the keys because a field missing from the description would otherwise go
        // unnoticed: the loop below visits only what was described. An unknown key makes at()
        // throw, which fails the test as well.
        ASSERT_EQ(described.size(), fields.size()) << cls;
        for (const auto& [key, state] : described) {
            EXPECT_EQ(state, fields.at(std::string(key))) << cls << "." << key;
        }
    }
    // Spot checks of what the schema holds, from the record classes themselves.
    EXPECT_EQ(Activity::ScoreNeedItem().Title(), std::optional<std::string>(""));
    // The two classes have an Items list each but different defaults, an empty list here and none
    // in the next line.
    EXPECT_TRUE(Activity::ActiveOnlineAward().Items().has_value());
    EXPECT_FALSE(Activity::ActiveFlashRecharge().Items().has_value());
    // An unknown name gives an empty description here, whereas ReadByName reports an error for it.
    EXPECT_TRUE(activity::DefaultsByName("Activity.NoSuchClass").empty());
}

// The class list names every class once, those without fields too, and each reads by its name.
TEST(ActivityJson, EveryClassIsListedOnceAndReadsByItsName) {
    const std::vector<std::string_view>& names = activity::AllClassNames();
    // A set drops repeated names, so equal sizes mean that no name occurs twice.
    const std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    // Ties the two generated tables together: a class with fields that is missing from the name
    // list would count 0 here.
    for (const activity::FieldSchema& f : activity::AllFieldSchemas()) {
        EXPECT_EQ(unique.count(f.className), 1u) << f.className;
    }
    EXPECT_EQ(unique.count("Activity.ActiveConfig"), 1u) << "a class without fields";
    EXPECT_EQ(unique.count("Activity.ActiveShipRisk.IslandOutAward"), 1u) << "a nested class";
    for (std::string_view name : names) {
        // The unknown key must be skipped whatever its value, which holds for classes without
        // fields too. The next line shows that the outermost value has to be an object.
        EXPECT_TRUE(activity::ReadByName(name, R"({"NoSuchKey":[1]})").ok()) << name;
        EXPECT_FALSE(activity::ReadByName(name, "[1]").ok()) << name;
    }
}

// Translation happens when a getter is called, not when the text is read or set. The record keeps
// the stored text, and the getter falls back to it when the language has no entry.
TEST(ActivityJson, TranslatingGetters) {
    FakeTranslations english(Language::English);
    // One entry serves all the getters below: Name of the tab and both Title and Content of the
    // page look the text up in this table.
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

// Holds both widths so that one mapper type can show a double and a float reading of the same
// number. A call fills one member, chosen by the key in the text.
struct MappedNumbers {
    double Wide = 0;
    float Narrow = 0;
    static constexpr auto JsonMembers() {
        return std::make_tuple(json::Field("wide", &MappedNumbers::Wide),
                               json::Field("narrow", &MappedNumbers::Narrow));
    }
};
struct MappedText {
    std::string Text;
    static constexpr auto JsonMembers() { return std::make_tuple(json::Field("text", &MappedText::Text)); }
};
// An AnyValue keeps the JSON text of its value instead of a converted number, so a reading of it
// has to parse that text again.
struct MappedAny {
    json::AnyValue Any;
    static constexpr auto JsonMembers() { return std::make_tuple(json::Field("any", &MappedAny::Any)); }
};

// What a reader made of one value: "refused", or the value read ("R" form for numbers).
template <typename T>
std::string Outcome(const Result<T>& read, const std::function<std::string(const T&)>& value) {
    // The conversion runs only after a successful read. A refusal becomes an ordinary string and
    // can stand in the same expectation column as a number.
    return read ? value(read.value()) : "refused";
}

// The same numbers and texts through every JSON reader of the program: the bounded parse,
// the mapper's double, float, text and AnyValue members, the activity configurations'
// double, float and text fields. Each number reads correctly rounded; no reader hands on
// ±infinity, a float past its range or an encoded surrogate: a lone surrogate escape, low
// or high, reads as U+FFFD.
TEST(JsonReaders, NumbersPastTheRangeAndLoneSurrogatesInEveryReader) {
    // The value is wrapped in a list, so numbers and texts alike arrive as element 0 of a
    // document.
    auto bounded = [](const std::string& value) {
        rapidjson::Document doc;
        Result<void> parsed = ParseJsonBounded("[" + value + "]", doc);
        if (!parsed) {
            return std::string("refused");
        }
        const rapidjson::Value& v = doc[0];
        // The length is passed on so that a text with a zero character inside would not be cut
        // there.
        return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : Format(v.GetDouble(), "R");
    };
    auto mapped = [](const std::string& member, const std::string& value) {
        const std::string text = "{\"" + member + "\":" + value + "}";
        if (member == "text") {
            return Outcome<MappedText>(json::FromJson<MappedText>(text),
                                       [](const MappedText& r) { return r.Text; });
        }
        return Outcome<MappedNumbers>(json::FromJson<MappedNumbers>(text), [&](const MappedNumbers& r) {
            // Narrow is formatted as a float, which gives the shorter digits of that width:
            // 197537.20919826542 comes out as 197537.2 and not as the digits of the widened
            // double.
            return member == "wide" ? Format(r.Wide, "R") : Format(r.Narrow, "R");
        });
    };
    // The AnyValue's text, read again by the bounded parse.
    auto mappedAny = [](const std::string& value) {
        auto read = json::FromJson<MappedAny>("{\"any\":" + value + "}");
        if (!read) {
            return std::string("refused");
        }
        rapidjson::Document doc;
        // A kept text that the bounded parse cannot read back as a number gives a string that
        // matches no expectation, so a value let through unread shows up as a failure with its
        // text.
        if (!ParseJsonBounded(read->Any.json, doc).ok() || !doc.IsNumber()) {
            return "kept '" + read->Any.json + "'";
        }
        return Format(doc.GetDouble(), "R");
    };
    using DoubleItem = std::shared_ptr<Activity::ActiveFlashRechargeItem>;
    using FloatItem = std::shared_ptr<Activity::ActiveOneDayBuyReturnItem>;
    using TextItem = std::shared_ptr<Activity::ActiveTaskItem>;
    auto activityDouble = [](const std::string& value) {
        return Outcome<DoubleItem>(
            ReadConfig<Activity::ActiveFlashRechargeItem>("{\"Amount\":" + value + "}"),
            [](const DoubleItem& r) { return Format(r->Amount(), "R"); });
    };
    auto activityFloat = [](const std::string& value) {
        return Outcome<FloatItem>(
            ReadConfig<Activity::ActiveOneDayBuyReturnItem>("{\"Amount\":" + value + "}"),
            [](const FloatItem& r) { return Format(r->Amount(), "R"); });
    };
    auto activityText = [](const std::string& value) {
        return Outcome<TextItem>(ReadConfig<Activity::ActiveTaskItem>("{\"Title\":" + value + "}"),
                                 [](const TextItem& r) { return r->Title().value_or("<none>"); });
    };

    struct NumberCase {
        std::string value;
        std::string asDouble;  // bounded parse, double members and fields
        std::string asFloat;   // float members and fields
    };
    const std::string refused = "refused";
    // 2^1024 - 2^971, the largest double, and 2^1024 - 2^970, half a unit above it (which
    // rounds to infinity), as their 309-digit integers.
    const std::string largest =
        "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
        "71540458"
        "9535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551"
        "33942304"
        "583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";
    // This is the exact tie between the largest double and the next step above it. Ties round to
    // the even neighbour, which here is infinity, so the number is refused although it lies just
    // half a unit past the largest double.
    const std::string halfAbove =
        "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
        "96330286"
        "4166928879109465555478519404026306574886715058206819089020007083836762738548458177115317644757302700"
        "69855571"
        "366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792";
    // The range is judged on the value, not on the exponent as written: 1000e306 is 1e309 and
    // refused, while 100e306 is 1e308 and read. A zero stays zero under any exponent. Numbers too
    // small for the type are not refused but round to 0, as 1e-46 does for a float, whose least
    // value is about 1.4e-45.
    const NumberCase numbers[] = {
        {"2e308", refused, refused},
        {"-2e308", refused, refused},
        {"1.7976931348623158e308", "1.7976931348623157E+308", refused},  // rounds to the largest double
        {"1.7976931348623159e308", refused, refused},
        {largest, "1.7976931348623157E+308", refused},
        {"-" + largest, "-1.7976931348623157E+308", refused},
        {halfAbove, refused, refused},
        {"1e309", refused, refused},
        {"1000e306", refused, refused},
        {"0.02e310", refused, refused},
        {"0.0000179769313486232e313", refused, refused},
        {"1e308", "1E+308", refused},
        {"100e306", "1E+308", refused},
        {"-1.5e307", "-1.5E+307", refused},
        {"3.5e38", "3.5E+38", refused},
        {"1e39", "1E+39", refused},
        {"-1e39", "-1E+39", refused},
        {"3.4e38", "3.4E+38", "3.4E+38"},
        {"2.5", "2.5", "2.5"},
        {"0.0", "0", "0"},
        {"1e-400", "0", "0"},
        {"0e999999", "0", "0"},
        {"0e400", "0", "0"},
        {"-0.0e400", "0", "0"},
        {"2.4703282292062328e-324", "4.94065645841247E-324", "0"},  // rounds up to the least double
        {"2.4703282292062327e-324", "0", "0"},
        {"2.2250738585072011e-308", "2.2250738585072009E-308", "0"},  // the largest subnormal
        {"197537.20919826542", "197537.20919826542", "197537.2"},
        {"123456789012345678901234567890", "1.2345678901234568E+29", "1.23456789E+29"},
        {"3.40282347E+38", "3.40282347E+38", "3.40282347E+38"},  // the largest float as the writer writes it
        {"3.4028235e38", "3.4028235E+38", "3.40282347E+38"},
        {"3.4028236e38", "3.4028236E+38", refused},
        {"1e-46", "1E-46", "0"},
    };
    // Four readers share the double column and two share the float column, so a reader that rounds
    // or refuses differently from the rest fails on its own line.
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(bounded(c.value), c.asDouble) << c.value;
        EXPECT_EQ(mapped("wide", c.value), c.asDouble) << c.value;
        EXPECT_EQ(activityDouble(c.value), c.asDouble) << c.value;
        EXPECT_EQ(mappedAny(c.value), c.asDouble) << c.value;
        // A number the bounded parse refuses is refused by the float readers too.
        EXPECT_EQ(mapped("narrow", c.value), c.asFloat) << c.value;
        EXPECT_EQ(activityFloat(c.value), c.asFloat) << c.value;
    }

    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string kFffd = "\xEF\xBF\xBD";
    struct TextCase {
        std::string value;
        std::string read;
    };
    // Raw strings keep the escapes intact, so it is the JSON reader that decodes them. A high
    // escape followed by a low one is a proper pair and gives one character, U+1F600, in four
    // bytes.
    const TextCase texts[] = {
        {R"("\uDC00")", kFffd},
        {R"("\uDFAA")", kFffd},
        {R"("x\udfaay")", "x" + kFffd + "y"},
        {R"("\uDC00\uD800")", kFffd + kFffd},  // a low one before a high one is no pair
        {R"("\uD800")", kFffd},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\\uDC00")", "\\uDC00"},  // an escaped backslash, then text
    };
    for (const TextCase& c : texts) {
        EXPECT_EQ(bounded(c.value), c.read) << c.value;
        EXPECT_EQ(mapped("text", c.value), c.read) << c.value;
        EXPECT_EQ(activityText(c.value), c.read) << c.value;
    }
    // A skipped member may hold such a number; a read one may not.
    EXPECT_EQ(mapped("wide", "1,\"other\":2e308"), "1");
    // The value argument carries a second member, so the text becomes {"Amount":1,"Other":2e308}.
    // The mapper call before it read 1 from the same shape because it never converts the member it
    // skips.
    EXPECT_EQ(activityDouble("1,\"Other\":2e308"), refused) << "a configuration is parsed whole";
}

}  // namespace
}  // namespace farsail::testing
