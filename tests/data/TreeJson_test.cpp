/*
 * Exercises the JSON reader and writer for TreeData records: what each member kind accepts, the
 * exact wording of refusals, what is skipped, and the bytes of the store and request forms. Two
 * readers are compared directly: a quick walk that may decline a text, and an exact reader that
 * gives either a record or an error. Fill and TextMaker both work from the member tables, one
 * giving a record distinct values and the other making random texts for a class. Results are
 * mostly compared by writing both records back out and matching the bytes, so these tests also
 * lean on the writer. Random seeds are fixed, so a failing text turns up again on the next run.
 */
#include "data/TreeJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/NumberSpellings.h"
#include "data/TreeJson_walk.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"

using farsail::JsonForm;
using farsail::TreeJson;
using farsail::TreeMeta;
using TreeData::Local;

namespace {

using Check = std::function<void(const Local&)>;

// Gives a null pointer after recording a failure, so a caller has to test the result before
// dereferencing it. It uses EXPECT rather than ASSERT because the ASSERT macros return without a
// value and so can't stand in a function that returns one.
std::shared_ptr<Local> ReadLocal(const std::string& json) {
    auto r = TreeJson::Read<Local>(json);
    EXPECT_TRUE(r.ok()) << json << ": " << (r.ok() ? "" : r.error());
    return r.ok() ? r.value() : nullptr;
}

// The marker for an accepted text matches no expected error, so a text that is wrongly accepted
// fails the caller's comparison and shows up as such in its output.
std::string ErrorOf(const std::string& json) {
    auto r = TreeJson::Read<Local>(json);
    return r.ok() ? "<accepted>" : r.error();
}

}  // namespace

// Kinds are judged by how a number is spelled as well as by its value. For an int, 12.0 and 1e2
// are refused although both are whole, and 2147483648 is refused as one past the largest int. For
// a float, the plain integer 2147483648 is refused while the larger 3e9 is accepted, because only
// the spelling without fraction or exponent is held to the int range.
TEST(TreeJson, MemberValuesAcceptedOrRejectedByKind) {
    struct Case {
        const char* json;
        const char* error;  // null: accepted, then `check` holds
        // Left empty in the refused rows. Calling an empty std::function throws, so a row whose
        // error is null must supply one.
        Check check;
    } cases[] = {
        {R"({"ResVersion":12})", nullptr, [](const Local& l) { EXPECT_EQ(l.ResVersion(), 12); }},
        {R"({"ResVersion":-2147483648})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.ResVersion(), INT32_MIN); }},
        {R"({"ResVersion":"12"})", "Can't assign value '12' (type string) to type int", {}},
        {R"({"ResVersion":true})", "Can't assign value 'true' (type boolean) to type int", {}},
        {R"({"ResVersion":12.0})", "Can't assign value '12.0' (type number) to type int", {}},
        {R"({"ResVersion":1e2})", "Can't assign value '1e2' (type number) to type int", {}},
        {R"({"ResVersion":2147483648})", "Can't assign value '2147483648' (type number) to type int", {}},
        {R"({"ResVersion":null})", "Can't assign null to an instance of type int", {}},
        {R"({"ResVersion":{}})", "Can't assign value '{...}' (type object) to type int", {}},
        {R"({"InCityWarTime":9223372036854775807})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.InCityWarTime(), INT64_MAX); }},
        {R"({"InCityWarTime":9223372036854775808})",
         "Can't assign value '9223372036854775808' (type number) to type long",
         {}},
        {R"({"InCityWarTime":-123456789012345678901234567890})",
         "Can't assign value '-123456789012345678901234567890' (type number) to type long",
         {}},
        {R"({"GameSetting":{"Bgvolue":1.5}})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.GameSetting()->Bgvolue(), 1.5f); }},
        {R"({"GameSetting":{"Bgvolue":7}})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.GameSetting()->Bgvolue(), 7.0f); }},
        {R"({"GameSetting":{"Bgvolue":1e-3}})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.GameSetting()->Bgvolue(), 0.001f); }},
        {R"({"GameSetting":{"Bgvolue":3e9}})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.GameSetting()->Bgvolue(), 3e9f); }},
        {R"({"GameSetting":{"Bgvolue":2147483648}})",
         "Can't assign value '2147483648' (type number) to type float",
         {}},
        {R"({"GameSetting":{"Bgvolue":1e39}})", "Can't assign value '1e39' (type number) to type float", {}},
        {R"({"GameSetting":{"Bgvolue":"1"}})", "Can't assign value '1' (type string) to type float", {}},
        {R"({"LastOpenName":"a\"b\\c\u00e9\ud83d\ude00\n"})", nullptr,
         [](const Local& l) { EXPECT_EQ(l.LastOpenName(), "a\"b\\c\xC3\xA9\xF0\x9F\x98\x80\n"); }},
        {R"({"LastOpenName":5})", "Can't assign value '5' (type number) to type string", {}},
        {R"({"LastOpenName":false})", "Can't assign value 'false' (type boolean) to type string", {}},
        {R"({"GameSetting":[]})", "Type TreeData.GameSetting can't act as an array", {}},
        {R"({"ScenePoses":[]})", "Type Dictionary<string,TreeData.ScenePosesone> can't act as an array", {}},
        {R"({"ScenePoses":{"5":[]}})", "Type TreeData.ScenePosesone can't act as an array", {}},
        {R"({"Guided":[5]})", "Can't assign value '5' (type number) to type TreeData.Guidedone", {}},
        {R"({"Guided":{}})", "Can't assign value '{...}' (type object) to type List<TreeData.Guidedone>", {}},
        {R"({"OneBackToSceneNames":{"a":"x","b":1}})",
         "Can't assign value '1' (type number) to type string",
         {}},
        // JSON null for a text, node or collection member gives the member's default.
        {R"({"LastOpenName":null})", nullptr, [](const Local& l) { EXPECT_EQ(l.LastOpenName(), ""); }},
        {R"({"GameSetting":null})", nullptr,
         [](const Local& l) {
             // An ASSERT in a lambda leaves only that lambda, so the remaining rows still run
             // after a failure here.
             ASSERT_TRUE(l.GameSetting());
             EXPECT_EQ(l.GameSetting()->QualityLevel(), 0);
         }},
        {R"({"Guided":null,"ScenePoses":null,"OneBackToSceneNames":null})", nullptr,
         [](const Local& l) {
             // The collections must be present and empty, not null pointers, because the next
             // check dereferences them.
             ASSERT_TRUE(l.Guided());
             ASSERT_TRUE(l.ScenePoses());
             ASSERT_TRUE(l.OneBackToSceneNames());
             EXPECT_TRUE(l.Guided()->empty() && l.ScenePoses()->empty() && l.OneBackToSceneNames()->empty());
         }},
        {R"({"Guided":[{"Key":3},null]})", nullptr,
         [](const Local& l) {
             ASSERT_EQ(l.Guided()->size(), 2u);
             EXPECT_EQ((*l.Guided())[0]->Key(), 3);
             // Inside a record, a null list entry becomes an entry with default values and keeps
             // its place in the list. TreeJson::ReadList, tested further down, leaves a null
             // pointer in that place instead.
             ASSERT_TRUE((*l.Guided())[1]);
             EXPECT_EQ((*l.Guided())[1]->Key(), 0);
         }},
        {R"({"ScenePoses":{"12":{"Key":-7,"RoleX":0.5},"012":{}},"OneBackToSceneNames":{"b":"B","a":"A"}})",
         nullptr,
         [](const Local& l) {
             ASSERT_EQ(l.ScenePoses()->size(), 2u);
             // Map keys are compared as text, so "12" and "012" make two entries even though they
             // spell the same number.
             EXPECT_EQ(l.ScenePoses()->KeyAt(0), "12");
             EXPECT_EQ(l.ScenePoses()->Find("12")->Key(), -7);
             EXPECT_EQ(l.ScenePoses()->Find("12")->RoleX(), 0.5f);
             EXPECT_TRUE(l.ScenePoses()->contains("012"));
             // "b" comes first because the text names it first. Sorting the keys would put "a"
             // here.
             EXPECT_EQ(l.OneBackToSceneNames()->begin()->first, "b");
             EXPECT_EQ(l.OneBackToSceneNames()->at("a"), "A");
         }},
    };
    for (const auto& c : cases) {
        if (c.error) {
            // The whole message is compared, so a change in the wording of an error has to be
            // carried into the table.
            EXPECT_EQ(ErrorOf(c.json), c.error) << c.json;
        } else if (auto local = ReadLocal(c.json)) {
            c.check(*local);
        }
    }
}

// A member named twice is replaced as a whole, not merged. This holds for a plain value, a child
// node, a list and a map alike.
TEST(TreeJson, RepeatedMemberKeepsTheLaterValueAndUnnamedMembersTheirDefaults) {
    auto l = ReadLocal(R"({"ResVersion":1,"GameSetting":{"Bgvolue":1},"Guided":[{"Key":1},{"Key":2}],)"
                       R"("ScenePoses":{"1":{}},"ResVersion":2,"GameSetting":{"QualityLevel":3},)"
                       R"("Guided":[{"Key":9}],"ScenePoses":{"1":{"Dir":4}}})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->ResVersion(), 2);
    // The first GameSetting object set this to 1. The second doesn't name it, so it is back at its
    // default.
    EXPECT_EQ(l->GameSetting()->Bgvolue(), 0.0f);
    EXPECT_EQ(l->GameSetting()->QualityLevel(), 3);
    // The later list takes the place of the two earlier entries and is not appended to them, which
    // would give three.
    ASSERT_EQ(l->Guided()->size(), 1u);
    EXPECT_EQ((*l->Guided())[0]->Key(), 9);
    // The key "1" stands in both ScenePoses objects, yet this is no repeated key: each object is a
    // map of its own, and the later one replaces the earlier.
    ASSERT_EQ(l->ScenePoses()->size(), 1u);
    EXPECT_EQ(l->ScenePoses()->Find("1")->Dir(), 4);
    EXPECT_EQ(l->LastOpenName(), "");
    // A member the text doesn't name still holds the object its constructor made.
    EXPECT_TRUE(l->StoryCache());
}

// Within one map a repeated key is an error, unlike a repeated record member, where the later
// value wins. The rule covers maps of records and maps of texts, at the top level and inside a
// record.
TEST(TreeJson, RepeatedMapNameRejectsTheWholeValue) {
    const auto& entry = farsail::TreeMeta::Info<TreeData::ScenePosesone>();
    auto top = TreeJson::ReadMap(R"({"5":{"Key":1},"6":{},"5":{"Key":2}})", entry);
    ASSERT_FALSE(top.ok());
    EXPECT_EQ(top.error(), "Map Dictionary<string,TreeData.ScenePosesone> names the key '5' twice");
    EXPECT_EQ(ErrorOf(R"({"ScenePoses":{"5":{},"5":{}}})"),
              "Map Dictionary<string,TreeData.ScenePosesone> names the key '5' twice");
    EXPECT_EQ(ErrorOf(R"({"OneBackToSceneNames":{"a":"1","a":"2"}})"),
              "Map Dictionary<string,string> names the key 'a' twice");
    // A null entry still counts as an entry: it adds to the size and holds its key's place in the
    // order, with a null pointer as its value.
    auto ok = TreeJson::ReadMap(R"({"5":{"Key":1},"6":null})", entry);
    ASSERT_TRUE(ok.ok());
    ASSERT_EQ(ok.value().size(), 2u);
    EXPECT_EQ(ok.value().KeyAt(1), "6");
    EXPECT_EQ(ok.value().RawAt(1), nullptr);  // left for the merge to reject
}

TEST(TreeJson, UnknownMembersOfAnyShapeAreSkipped) {
    // Names of real members are placed where they must not count: "ResVersion" within a skipped
    // object and as a text in a skipped list, and "resversion", which differs from the member only
    // in case.
    auto l = ReadLocal(R"({"Nope":{"ResVersion":5,"a":[1,{"b":null,"c":[[],{}]}],"d":"x"},"resversion":3,)"
                       R"("N2":[[["ResVersion"]]],"N3":123456789012345678901234567890,"N4":true,"N5":null,)"
                       R"("N6":"s","N7":-1.5e300,"GameSetting":{"Extra":{"Bgvolue":9},"Bgvolue":0.25},)"
                       R"("ResVersion":8})");
    ASSERT_TRUE(l);
    // Only the last member of the text gives 8. A result of 5 or 3 would mean that a nested or
    // differently cased name had been taken for the member.
    EXPECT_EQ(l->ResVersion(), 8);
    // The skipped Extra object holds a Bgvolue of 9, so 0.25 shows that skipping ends at the right
    // closing brace and reading goes on after it.
    EXPECT_EQ(l->GameSetting()->Bgvolue(), 0.25f);
}

TEST(TreeJson, LoneLowSurrogatesInTextsAndKeysReadAsReplacementCharacters) {
    auto root = TreeJson::Read<TreeData::Root>(R"({"Our":{"Role":{"Name":"Ann\udc00"}}})");
    ASSERT_TRUE(root.ok()) << root.error();
    EXPECT_EQ((*root)->Our()->Role()->Name(), "Ann\xEF\xBF\xBD");
    // Nothing ill-formed is written back out.
    const std::string written = TreeJson::Write(**root);
    // The byte ED begins the three-byte form a surrogate would take: U+DC00 would come out as ED
    // B0 80. No other character in this record has that byte, so finding none is enough.
    EXPECT_EQ(written.find('\xED'), std::string::npos);
    EXPECT_NE(written.find("Ann\xEF\xBF\xBD"), std::string::npos);
}

// The high surrogate stands right before the closing quote. A reader that looks there for its
// second half must not consume the quote, and the Lv member after it shows that the text is still
// read in step.
TEST(TreeJson, ALoneHighSurrogateReadsAsAReplacementCharacterAndTheRestOfTheRecordStays) {
    auto root = TreeJson::Read<TreeData::Root>(R"({"Our":{"Role":{"Name":"Ann\ud800","Lv":7}}})");
    ASSERT_TRUE(root.ok()) << root.error();
    EXPECT_EQ((*root)->Our()->Role()->Name(), "Ann\xEF\xBF\xBD");
    EXPECT_EQ((*root)->Our()->Role()->Lv(), 7);
}

// The largest double is about 1.8e308, so 1e309 can't be held in one. In a skipped member only the
// grammar of the number matters, while a member that is read needs the value.
TEST(TreeJson, NumbersBeyondTheDoubleRangeAreSkippedInSkippedMembersAndRefusedInReadOnes) {
    // 400 digits pass the double range without an exponent, so a check that looks only at
    // exponents would miss this number.
    const std::string digits400(400, '7');
    auto l = ReadLocal(R"({"N1":1e309,"N2":[-)" + digits400 +
                       R"(,{"x":2.5E-99999}],"ResVersion":8,)"
                       R"("T":"1e309 in a string","GameSetting":{"Extra":-1e400,"Bgvolue":0.25}})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->ResVersion(), 8);
    EXPECT_EQ(l->GameSetting()->Bgvolue(), 0.25f);
    // A read member keeps its error, naming the number as written.
    EXPECT_EQ(ErrorOf(R"({"ResVersion":1e309})"), "Can't assign value '1e309' (type number) to type int");
    EXPECT_EQ(ErrorOf(R"({"N":1,"GameSetting":{"Bgvolue":-1e309}})"),
              "Can't assign value '-1e309' (type number) to type float");
    // Only the end of the message is matched here, because a quoted number this long is cut short
    // in the error text.
    EXPECT_NE(ErrorOf(R"({"ResVersion":)" + digits400 + "}").find("to type int"), std::string::npos);
    // Text that is no JSON stays an error.
    EXPECT_NE(ErrorOf(R"({"N1":1e309,)").find("Invalid JSON"), std::string::npos);
}

TEST(TreeJson, TopLevelShapes) {
    // Text that is empty, blank or null reads as a record with its constructor's defaults, child
    // nodes included, and not as an error.
    for (const char* blank : {"", "  \n", "null", " null "}) {
        auto r = TreeJson::Read<Local>(blank);
        ASSERT_TRUE(r.ok()) << blank;
        EXPECT_TRUE(r.value()->GameSetting()) << blank;
    }
    EXPECT_EQ(ErrorOf("[]"), "Type TreeData.Local can't act as an array");
    EXPECT_EQ(ErrorOf("5"), "Can't assign value '5' (type number) to type TreeData.Local");
    // The offset counts bytes from zero: the first object fills 0 and 1, the space is 2, and the
    // second object starts at 3.
    EXPECT_NE(ErrorOf("{} {}").find("Invalid JSON at offset 3"), std::string::npos) << ErrorOf("{} {}");
    EXPECT_NE(ErrorOf(R"({"ResVersion":)").find("Invalid JSON"), std::string::npos);
    // The explicit length of 5 keeps the zero byte in the string. Built from the bare literal, the
    // text would end at that byte and be a plain "{}", which is accepted.
    EXPECT_NE(ErrorOf(std::string("{}\0{}", 5)).find("Invalid JSON at offset 2"), std::string::npos);

    const auto& guided = farsail::TreeMeta::Info<TreeData::Guidedone>();
    auto list = TreeJson::ReadList(R"([{"Key":1},null,{"Key":-1}])", guided);
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.value().size(), 3u);
    EXPECT_EQ(list.value().RawAt(1), nullptr);  // left for the merge to reject
    // The list hands out untyped pointers. The cast is right only because the list was read with
    // the type information of this same class.
    EXPECT_EQ(static_cast<TreeData::Guidedone*>(list.value().RawAt(2).get())->Key(), -1);
    // A list has no default to fall back on at the top level: null and empty text are both
    // refused, where a record would accept them.
    EXPECT_EQ(TreeJson::ReadList("null", guided).error(),
              "Can't assign null to an instance of type List<TreeData.Guidedone>");
    EXPECT_EQ(TreeJson::ReadList("{}", guided).error(),
              "Can't assign value '{...}' (type object) to type List<TreeData.Guidedone>");
    EXPECT_FALSE(TreeJson::ReadList("", guided).ok());
    // The type information passed in describes the entries, so the error names it as the value
    // type of the dictionary.
    EXPECT_EQ(TreeJson::ReadMap("[]", guided).error(),
              "Type Dictionary<string,TreeData.Guidedone> can't act as an array");
    auto text = TreeJson::ReadTextMap(R"({"x":"1","y":""})");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value().at("y"), "");
}

// The depth is far above the cap of 128, so a reader that recursed once per level without counting
// would risk running out of stack. The last check stays under the cap: 100 arrays inside one
// record make 101 levels.
TEST(TreeJson, DeepNestingFailsCleanly) {
    const std::size_t depth = 100000;
    // The brackets are balanced and sit in an unknown member, so the text is refused for its depth
    // alone, and skipped values are shown to count towards it.
    std::string skipped = R"({"Nope":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    EXPECT_EQ(ErrorOf(skipped), "JSON nested deeper than 128 levels");
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i) {
        objects += R"({"a":)";
    }
    // These objects are never closed. The depth error must therefore come at the cap, before the
    // reader gets to the missing braces at the end.
    EXPECT_EQ(ErrorOf(objects), "JSON nested deeper than 128 levels");
    std::string list = R"([{"Nope":)" + std::string(depth, '[');
    EXPECT_EQ(TreeJson::ReadList(list, farsail::TreeMeta::Info<TreeData::Guidedone>()).error(),
              "JSON nested deeper than 128 levels");
    // Well within the cap is fine.
    EXPECT_TRUE(
        TreeJson::Read<Local>(R"({"Nope":)" + std::string(100, '[') + std::string(100, ']') + "}").ok());
}

// For these members the error gives "***" in place of the value but still names the kind that was
// found, so a message remains useful in a log without carrying the value.
TEST(TreeJson, CredentialValuesNeverReachTheErrorText) {
    EXPECT_EQ(TreeJson::Read<TreeData::Account>(R"({"Password":12345})").error(),
              "Can't assign value '***' (type number) to type string");
    EXPECT_EQ(TreeJson::Read<TreeData::Account>(R"({"Username":true})").error(),
              "Can't assign value '***' (type boolean) to type string");
    // The masked member is two levels down here, so masking doesn't depend on its class being the
    // one that is read.
    auto our = TreeJson::Read<TreeData::Our>(R"({"Account":{"Token":987}})");
    EXPECT_EQ(our.error(), "Can't assign value '***' (type number) to type string");
    auto sdk = TreeJson::Read<TreeData::All>(R"({"SDK":{"OrderId":55}})");
    EXPECT_EQ(sdk.error(), "Can't assign value '***' (type number) to type string");
    // Others are quoted, cut to 80 UTF-16 units.
    std::string longNumber(200, '7');
    // The cut drops 120 of the 200 digits and marks the place with three dots. Each digit is one
    // UTF-16 unit, so the count of characters and of units agree.
    EXPECT_EQ(ErrorOf(R"({"LastOpenName":)" + longNumber + "}"),
              "Can't assign value '" + std::string(80, '7') + "...' (type number) to type string");
}

TEST(TreeJson, WriterIsCompactInDeclarationOrder) {
    TreeData::GameSetting setting;
    // Floats are written with the digits that read back as the same float: 0.6 and not the longer
    // value of the float as a double. A whole float such as 12345678 gets no fraction in this
    // form.
    setting.Bgvolue(0.6f);
    setting.Soundvolue(12345678.0f);
    setting.QualityLevel(-3);
    EXPECT_EQ(TreeJson::Write(setting),
              R"({"Bgvolue":0.6,"Soundvolue":12345678,"QualityLevel":-3,"ScreenHaveSkelIndex":0})");
    TreeData::Local local;
    local.LastOpenName("q\"\\\n\x01/\xC3\xA9");
    local.Guided()->push_back(std::make_shared<TreeData::Guidedone>());
    local.OneBackToSceneNames()->emplace("k", "v");
    std::string text = TreeJson::Write(local);
    EXPECT_NE(text.find(R"("ScenePoses":{},"LastOpenName":"q\"\\\n\u0001/)"
                        "\xC3\xA9"
                        R"(","OneBackToSceneNames":{"k":"v"})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("Guided":[{"Key":0}])"), std::string::npos) << text;
    // No text value or name in this record holds a space, so a space found anywhere would be one
    // the writer put between tokens.
    EXPECT_EQ(text.find(' '), std::string::npos);
}

namespace {

// Gives every value of the record (and of its children, collections and entries) a
// distinct non-default value through the member tables.
void Fill(void* record, const farsail::TreeClassInfo& cls, int& seed, int depth) {
    using farsail::TreeField;
    using farsail::TreeKind;
    for (const auto& m : cls.members) {
        // The offset counts from the start of the object, so the record has to be of exactly the
        // class that cls describes. Nothing here could notice a mismatch.
        char* field = static_cast<char*>(record) + m.offset;
        // Advanced for each member, nodes and collections too, and passed by reference through the
        // recursion, so no two values are made from the same number.
        ++seed;
        switch (m.kind) {
            case TreeKind::Int:
                // Odd seeds give large positive values and even ones small negative ones: 3 gives
                // 23757 and 4 gives -4.
                TreeField<std::int32_t>(record, m) = seed % 2 ? seed * 7919 : -seed;
                break;
            case TreeKind::Long:
                // Widened before the multiplication, as even seed 1 gives 3000000019, which
                // doesn't fit in 32 bits. A reader that narrowed the value would change it.
                TreeField<std::int64_t>(record, m) = static_cast<std::int64_t>(seed) * 3000000019LL;
                break;
            case TreeKind::Float:
                // Mixes values around -50 and up with small reciprocals: seed 4 gives about -48.52
                // and seed 3 gives a third. Many have no short exact form, which tests the digits
                // the writer picks.
                TreeField<float>(record, m) = seed % 3 ? seed * 0.37f - 50.0f : 1.0f / seed;
                break;
            case TreeKind::Text:
                // Each text carries a quote, a backslash, a two-byte character and a newline, so a
                // fault in escaping would show at whichever member it happens.
                TreeField<std::string>(record, m) = "t" + std::to_string(seed) + "\"\\\xC3\xA9\n";
                break;
            case TreeKind::Node:
                // Fills the child in place, so the node must already exist; a null slot would be
                // dereferenced. The depth is passed on unchanged, since only lists and maps
                // multiply the work.
                Fill(m.target().slotGet(field), m.target(), seed, depth);
                break;
            case TreeKind::List:
                // Every collection gets two entries, so the number of records doubles with each
                // nested level. From depth 3 on, collections stay empty, which also ends the
                // recursion for a class that holds a list of its own kind.
                if (depth < 3) {
                    for (int i = 0; i < 2; ++i) {
                        auto entry = m.target().create();
                        Fill(entry.get(), m.target(), seed, depth + 1);
                        m.target().listOf(field)->RawAppend(entry);
                    }
                }
                break;
            case TreeKind::Map:
                if (depth < 3) {
                    for (int i = 0; i < 2; ++i) {
                        auto entry = m.target().create();
                        Fill(entry.get(), m.target(), seed, depth + 1);
                        // The key is made after the entry is filled. Filling moves the seed on, so
                        // the two entries get different keys; equal ones would make the written
                        // text unreadable, as a repeated map key is refused.
                        m.target().mapOf(field)->RawPut("k" + std::to_string(seed), entry);
                    }
                }
                break;
            case TreeKind::TextMap:
                TreeField<std::shared_ptr<farsail::TreeTextMap>>(record, m)->emplace(
                    "n" + std::to_string(seed), "v");
                break;
        }
    }
}

}  // namespace

TEST(TreeJson, PopulatedRootWrittenAndReadBackIsIdentical) {
    TreeData::Root root;
    int seed = 0;
    Fill(&root, farsail::TreeMeta::Info<TreeData::Root>(), seed, 0);
    std::string first = TreeJson::Write(root);
    auto back = TreeJson::Read<TreeData::Root>(first);
    ASSERT_TRUE(back.ok()) << back.error();
    // Comparing the second writing with the first finds anything the reader drops or alters, but
    // not a member the writer leaves out both times. The typed checks below cover a few members
    // independently of the writer.
    EXPECT_EQ(TreeJson::Write(*back.value()), first);
    // Guards against an empty success: if Fill had changed nothing, the round trip would hold for
    // a default record.
    EXPECT_NE(first, TreeJson::Write(TreeData::Root()));
    // Spot checks on the typed side.
    EXPECT_EQ(back.value()->Local()->LastOpenName(), root.Local()->LastOpenName());
    EXPECT_EQ(back.value()->Local()->GameSetting()->Bgvolue(), root.Local()->GameSetting()->Bgvolue());
    // Fill puts two entries into each list it reaches above its depth limit.
    EXPECT_EQ(back.value()->Our()->Item()->Itemlist()->size(), 2u);
}

// The text must be exactly one literal from its first byte to its last, so even a space outside
// the quotes refuses it. Escapes that can't form a character are replaced, one U+FFFD for each
// lone surrogate, while raw bytes that are not UTF-8 refuse the whole literal.
TEST(TreeJson, StringLiteralsDecodeOnlyWhenWellFormed) {
    struct Case {
        // Held as a std::string with its own length because one row contains a zero byte, at which
        // a plain C string would end.
        std::string text;
        // Empty means the text is refused, which is distinct from the empty string that the
        // literal "" decodes to.
        std::optional<std::string> decoded;
    } cases[] = {
        {R"("abc")", "abc"},
        {R"("")", ""},
        {R"("a\"b\\c\/\n")", "a\"b\\c/\n"},
        {R"("\u00e9\ud83d\ude00")", "\xC3\xA9\xF0\x9F\x98\x80"},
        {R"("\ud83d")", "\xEF\xBF\xBD"},  // a lone high surrogate reads as U+FFFD too
        {R"("\ud83dx\\ud83d")", "\xEF\xBF\xBDx\\ud83d"},
        {R"("\udc00")", "\xEF\xBF\xBD"},  // a lone low surrogate reads as U+FFFD
        {R"("a\udfffb\udc00\udc01")",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\q")", std::nullopt},
        {R"("a"b")", std::nullopt},
        {R"( "abc")", std::nullopt},
        {R"("abc" )", std::nullopt},
        {"12345", std::nullopt},
        {"\"", std::nullopt},
        {std::string("\"a\0b\"", 5), std::nullopt},
        {"\"\xff\"", std::nullopt},
        {"\"abc\xf0\"", std::nullopt},  // a four-byte sequence cut short by the closing quote
        {"\"\xe4\xb8\"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TreeJson::ReadStringLiteral(c.text), c.decoded) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------
// request form
// ---------------------------------------------------------------------------------------------

TEST(TreeJson, RequestFormEscapesEverythingOutsidePrintableAscii) {
    struct Case {
        std::string text;
        std::string json;
    };
    // Hex digits are upper case in this form. Characters past U+FFFF are split into two units:
    // U+1F600 less 10000 is F600 hex, whose upper ten bits 3D give D83D and whose lower ten bits
    // 200 give DE00.
    const Case cases[] = {
        {"", R"("")"},
        {"plain ~ text 09", R"("plain ~ text 09")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x1F", 3), R"("\u0000\u0001\u001F")"},
        {"\x0B", R"("\u000B")"},  // line tabulation has no short form
        {"a\x7F"
         "b",
         R"("a\u007Fb")"},                                  // DEL
        {"\xE8\x88\xB9\xE9\x95\xBF", R"("\u8239\u957F")"},  // 船长
        {"\xC3\xA9", R"("\u00E9")"},
        {"x\xF0\x9F\x98\x80y", R"("x\uD83D\uDE00y")"},  // one code point, two units
        {"\\u0041", R"("\\u0041")"},                    // a player's literal escape stays literal
        {"\xFF", R"("\uFFFD")"},                        // a stray byte reads as the replacement character
    };
    for (const Case& c : cases) {
        std::string out;
        TreeJson::WriteString(c.text, out, JsonForm::Request);
        EXPECT_EQ(out, c.json) << c.json;
    }
    // The store form keeps non-ASCII text and DEL as they are.
    std::string store;
    // The same vertical tab is written with lower-case hex digits here, so the two forms differ
    // even for characters that both escape.
    TreeJson::WriteString("\x7F\xE8\x88\xB9\x0B", store);
    EXPECT_EQ(store, "\"\x7F\xE8\x88\xB9\\u000b\"");
}

TEST(TreeJson, RequestFormWritesFloatsWidenedInGeneralFormat) {
    struct Case {
        float value;
        const char* json;
    };
    // The float is widened to double and written with up to 15 significant digits, so 0.1f shows
    // its real value as 0.100000001490116. A result without fraction or exponent gets ".0", which
    // keeps it a floating number in the text.
    const Case cases[] = {
        {1.0f, "1.0"},
        {-3.0f, "-3.0"},
        {0.0f, "0.0"},
        {0.5f, "0.5"},
        {0.1f, "0.100000001490116"},
        {1e20f, "1.00000002004088E+20"},
        {1e-5f, "9.99999974737875E-06"},
        {123456.0f, "123456.0"},
    };
    for (const Case& c : cases) {
        std::string out;
        TreeJson::WriteFloat(c.value, out, JsonForm::Request);
        EXPECT_EQ(out, c.json) << c.json;
        std::string store;
        TreeJson::WriteFloat(c.value, store);
        // Without a form argument the store form applies, which formats the float itself and not
        // its widened value.
        EXPECT_EQ(store, farsail::Format(c.value, "R"));
    }
}

TEST(TreeJson, RequestFormWalksRecordsListsAndMapsInOrder) {
    TreeData::LogData log;
    // The byte E9 is é in Latin-1 but an incomplete sequence in UTF-8. It alone is replaced, and
    // the "v" after it is kept.
    log.DeviceId("d\xE9v");
    log.Channel(-2);
    log.OsTypeStr("Android");
    log.IphoneType("");
    log.OsType(1);
    log.ABVersion(7);
    log.Arg("a\"b");
    log.GlobalUserId("G");
    log.Version("1.2");
    log.Language(3);
    EXPECT_EQ(TreeJson::Write(log, JsonForm::Request),
              R"({"DeviceId":"d\uFFFDv","Channel":-2,"OsTypeStr":"Android","IphoneType":"",)"
              R"("OsType":1,"ABVersion":7,"Arg":"a\"b","GlobalUserId":"G","Version":"1.2","Language":3})");

    TreeData::MtDicone mt;
    mt.Key(4);
    EXPECT_EQ(TreeJson::Write(mt, JsonForm::Request), R"({"Key":4,"PosDic":{}})");
    auto pos = std::make_shared<TreeData::PosDicone>();
    pos->Key(9);
    pos->HeroId(1005);
    mt.PosDic()->Put("9", pos);
    auto second = std::make_shared<TreeData::PosDicone>();
    // HeroId is left unset on purpose: the expected text shows that members with default values
    // are written too.
    second->Key(2);
    mt.PosDic()->Put("\xE4\xB8\x80", second);  // map keys are text and escaped alike
    // The entry put in first is written first, and each map key is independent of the Key member
    // inside its entry.
    EXPECT_EQ(TreeJson::Write(mt, JsonForm::Request),
              R"({"Key":4,"PosDic":{"9":{"Key":9,"HeroId":1005},"\u4E00":{"Key":2,"HeroId":0}}})");

    TreeData::Temp temp;
    std::string out;
    // The list object carries no member table for the writer to use here, so the type information
    // of its entries is passed alongside.
    TreeJson::WriteList(*temp.StrIds(), TreeMeta::Info<TreeData::StrIdsone>(), out, JsonForm::Request);
    EXPECT_EQ(out, "[]");
    for (const char* key : {"11", "\xE8\x88\xB9"}) {
        auto e = std::make_shared<TreeData::StrIdsone>();
        e->Key(key);
        temp.StrIds()->push_back(e);
    }
    out.clear();
    TreeJson::WriteList(*temp.StrIds(), TreeMeta::Info<TreeData::StrIdsone>(), out, JsonForm::Request);
    EXPECT_EQ(out, R"([{"Key":"11"},{"Key":"\u8239"}])");
}

namespace {

// Random JSON texts for a record class, mostly well-typed, with the shapes and
// numbers where the quick walk and the exact reader could part ways.
class TextMaker {
public:
    // The seed fixes the sequence of draws. Several expressions draw twice around a +, whose
    // operands may be evaluated in either order, so another compiler can make other texts from the
    // same seed.
    explicit TextMaker(unsigned seed) : m_rng(seed) {}

    std::string Record(const farsail::TreeClassInfo& cls, int depth) {
        std::string out = "{";
        // Between none and five members. They are drawn with replacement, so the same member is
        // often named twice, a case in which the later value has to win.
        const int count = Pick(6);
        for (int i = 0; i < count; ++i) {
            if (i) {
                out += ',';
            }
            // About one member in six is an unknown one. The test for an empty class also keeps
            // the draw below from dividing by zero.
            if (Pick(6) == 0 || cls.members.empty()) {
                // The third name is "Key" spelled with an escape: it names a real member in
                // classes that have a Key and is unknown elsewhere, so names have to be decoded
                // before they are looked up.
                out += One({R"("Nope")", R"("resversion")", R"("Ke\u0079")", R"("\udc00")"}) + ":" +
                       Any(depth + 1);
                continue;
            }
            const auto& m = cls.members[Pick(static_cast<int>(cls.members.size()))];
            out += '"' + std::string(m.name) + "\":" + Value(m, depth + 1);
        }
        return out + "}";
    }

    // A whole text: a record, now and then cut, followed by junk or given a raw byte.
    std::string Text(const farsail::TreeClassInfo& cls) {
        std::string text = Record(cls, 1);
        // Three draws in twelve damage the text; the other nine leave it as it was made, though it
        // can still hold values that a reader refuses.
        switch (Pick(12)) {
            case 0:
                return text.substr(0, text.size() / 2);
            case 1:
                return text + " x";
            case 2:
                // The byte FF occurs nowhere in valid UTF-8, so the text is broken whether the
                // byte lands inside a string or between tokens.
                return text.insert(text.size() / 2, "\xff");
            default:
                return text;
        }
    }

private:
    std::mt19937 m_rng;

    // Gives 0 to n - 1, and n must be above zero. The remainder favours small results very
    // slightly, which doesn't matter for choosing test cases.
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    std::string One(std::initializer_list<const char*> options) {
        return *(options.begin() + Pick(static_cast<int>(options.size())));
    }

    std::string Any(int depth) {
        // From here on only plain values are made. Without the limit, arrays and objects could go
        // on nesting.
        if (depth > 4) {
            return One({"1", "null", "\"s\""});
        }
        switch (Pick(8)) {
            case 0:
                return "[" + Any(depth + 1) + "," + Any(depth + 1) + "]";
            case 1:
                return R"({"a":)" + Any(depth + 1) + "}";
            case 2:
                return One({"tru", "nul", "01", "1.", "-", "1e999", "[1 2]", "{\"a\" 1}"});  // not JSON
            default:
                return One({"true", "false", "null", "-0", "1e-400", "123456789012345678901234567890", "2.5",
                            R"("\u00e9\n")", R"("\udc00")", "[]", "{}"});
        }
    }

    // Makes a value that suits the member's kind, with numbers chosen at the edges: the last int
    // and the one after it, zeros with a sign, and floats that overflow, underflow or fall between
    // two floats.
    std::string Value(const farsail::TreeMemberInfo& m, int depth) {
        using farsail::TreeKind;
        // One value in ten ignores the kind, so that mismatches, nulls and containers in the wrong
        // place are seen as well.
        if (Pick(10) == 0) {
            return One({"null", "true", "\"7\"", "7", "[]", "{}"});
        }
        switch (m.kind) {
            case TreeKind::Int:
                return One({"0", "-0", "12", "-2147483648", "2147483647", "2147483648", "1.5", "1e2", "-12"});
            case TreeKind::Long:
                return One({"9223372036854775807", "-1", "9223372036854775808",
                            "123456789012345678901234567890", "1766800000"});
            case TreeKind::Float:
                // 16777217 is 2 to the power 24 plus one, the first whole number a float can't
                // hold, so reading it has to round.
                return One({"1.5", "-0.0", "7", "-7", "1e-400", "3.4e39", "2.5E-3", "-1e-50", "0e5",
                            "16777217", "1e-310", "0.1", "3.4028235e38", "2147483648", "-0",
                            "0.100000000000000000000", "0.1000000000000000000000e40", "1.0000000596046448",
                            "3.4028235677973366e38"});
            case TreeKind::Text:
                return One({R"("a")", R"("\u00e9\n\t\"")", R"("\ud83d\ude00")", R"("\udc00x")", R"("远帆")",
                            R"("\u0000")", R"("")", R"("\/")"});
            case TreeKind::Node:
                // Nodes and collections can lead back to further records, so past depth 6 an empty
                // object stands in and ends the recursion.
                return depth > 6 ? "{}" : Record(m.target(), depth);
            case TreeKind::List: {
                std::string out = "[";
                for (int i = Pick(3); i > 0; --i) {
                    // The opening bracket makes the length 1, so a length above 1 means that an
                    // entry is already there and a comma is due.
                    out += (out.size() > 1 ? "," : "") + (Pick(8) == 0 ? std::string("null")
                                                          : depth > 6  ? "{}"
                                                                       : Record(m.target(), depth + 1));
                }
                return out + "]";
            }
            case TreeKind::Map: {
                std::string out = "{";
                for (int i = Pick(3); i > 0; --i) {
                    // Up to two keys are drawn from three, so a map sometimes repeats a key and
                    // must then be refused. The last one is an escaped spelling of "3".
                    out += (out.size() > 1 ? "," : "") +
                           std::string(One({R"("1")", R"("2")", R"("\u0033")"})) + ":" +
                           (Pick(8) == 0 ? std::string("null")
                            : depth > 6  ? "{}"
                                         : Record(m.target(), depth + 1));
                }
                return out + "}";
            }
            case TreeKind::TextMap: {
                std::string out = "{";
                for (int i = Pick(3); i > 0; --i) {
                    out += (out.size() > 1 ? "," : "") + std::string(One({R"("a")", R"("b")", R"("c")"})) +
                           ":" + One({R"("x")", "null", R"("\u00e9")"});
                }
                return out + "}";
            }
        }
        return "null";
    }
};

}  // namespace

// Whatever the quick walk takes, the exact reader takes with the same record; what it
// leaves goes the exact way (both directions are seen).
TEST(TreeJson, QuickWalkTakesOnlyWhatTheExactReaderReadsAlike) {
    const auto& cls = TreeMeta::Info<Local>();
    TextMaker maker(20261227);
    int taken = 0;
    int left = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = maker.Text(cls);
        // A fresh record is made for each text and is examined only if the walk reports that it
        // took the text.
        std::shared_ptr<void> quick = cls.create();
        const bool took = farsail::treejson::QuickRecord(text, cls, quick.get());
        auto exact = farsail::treejson::ExactRecord(text, cls);
        // Declining is no failure, whatever the exact reader makes of the text. What must not
        // happen is that the walk takes a text the exact reader refuses or reads differently.
        if (!took) {
            ++left;
            continue;
        }
        ++taken;
        ASSERT_TRUE(exact.ok()) << text << "\n" << exact.error();
        std::string a;
        std::string b;
        // Both records go through the same writer, which compares all written members without a
        // comparison for each class.
        TreeJson::WriteRecord(quick.get(), cls, a);
        TreeJson::WriteRecord(exact.value().get(), cls, b);
        ASSERT_EQ(a, b) << text;
    }
    // Both counts must be above zero, or the loop would have tested only one of the two paths.
    EXPECT_GT(taken, 0);
    EXPECT_GT(left, 0);
}

TEST(TreeJson, QuickWalkLeavesTextsOnlyTheExactReaderWords) {
    const auto& cls = TreeMeta::Info<Local>();
    for (const char* text :
         {R"({"LastOpenName":"a\udc00"})", "{\"LastOpenName\":\"\xff\"}", R"({"Nope":tru})",
          R"({"Nope":1e999})", R"({} x)", R"({"ResVersion":1.5})", R"({"GameSetting":{"Bgvolue":1e-400}})",
          R"({"ResVersion":1,"ResVersion":2147483648})"}) {
        std::shared_ptr<void> quick = cls.create();
        // Declining only means that the exact reader has to decide. It still accepts some of these
        // texts, such as the lone surrogate or the huge number in an unknown member, and words the
        // error for the others.
        EXPECT_FALSE(farsail::treejson::QuickRecord(text, cls, quick.get())) << text;
    }
    // A child node named once is filled where it stands; named twice it starts afresh.
    auto once = ReadLocal(R"({"GameSetting":{"Bgvolue":1}})");
    ASSERT_TRUE(once);
    EXPECT_EQ(once->GameSetting()->Bgvolue(), 1.0f);
    auto twice = ReadLocal(R"({"GameSetting":{"Bgvolue":1},"GameSetting":{"QualityLevel":2}})");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->GameSetting()->Bgvolue(), 0.0f);
    EXPECT_EQ(twice->GameSetting()->QualityLevel(), 2);
}

// A child node given exactly its class's fresh text keeps the constructor's node, and
// reads as the exact reader reads it, also when the node was named before with values.
TEST(TreeJson, FreshNodeTextsReadAsFreshNodes) {
    const auto& root = TreeMeta::Info<TreeData::Root>();
    auto fresh = TreeJson::Read<TreeData::Root>(TreeJson::FreshText(root));
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    EXPECT_EQ(TreeJson::Write(*fresh.value()), TreeJson::Write(TreeData::Root()));
    // The fresh text must equal the written default byte for byte, since it stands for a record
    // nobody has changed.
    EXPECT_EQ(TreeJson::FreshText(root), TreeJson::Write(TreeData::Root()));

    const auto& cls = TreeMeta::Info<Local>();
    int nodes = 0;
    for (const auto& m : cls.members) {
        if (m.kind != farsail::TreeKind::Node) {
            continue;
        }
        ++nodes;
        std::shared_ptr<void> filled = m.target().create();
        // Starts from a different number for each member, so the filled nodes don't all begin with
        // the same values.
        int seed = nodes;
        Fill(filled.get(), m.target(), seed, 1);
        std::string filledText;
        TreeJson::WriteRecord(filled.get(), m.target(), filledText);
        const std::string name = std::string("\"") + m.name + "\":";
        // The three texts are the fresh node alone, a filled node followed by a fresh one, and the
        // reverse. The second matters most: a reader that simply leaves the node alone on seeing
        // the fresh text would keep the earlier values.
        for (const std::string& text :
             {"{" + name + TreeJson::FreshText(m.target()) + "}",
              "{" + name + filledText + "," + name + TreeJson::FreshText(m.target()) + "}",
              "{" + name + TreeJson::FreshText(m.target()) + "," + name + filledText + "}"}) {
            std::shared_ptr<void> quick = cls.create();
            // The quick walk has to take these texts itself; had it declined, there would be
            // nothing to compare with the exact reader.
            ASSERT_TRUE(farsail::treejson::QuickRecord(text, cls, quick.get())) << text;
            auto exact = farsail::treejson::ExactRecord(text, cls);
            ASSERT_TRUE(exact.ok()) << exact.error();
            std::string a;
            std::string b;
            TreeJson::WriteRecord(quick.get(), cls, a);
            TreeJson::WriteRecord(exact.value().get(), cls, b);
            EXPECT_EQ(a, b) << text;
        }
    }
    // Makes sure that the loop met several node members and didn't pass by skipping all of them.
    EXPECT_GT(nodes, 3);
}

// WriteWith gives the bytes of a fresh record built with the replaced members and written.
TEST(TreeJson, WriteWithMatchesTheBuiltRecord) {
    auto local = std::make_shared<Local>();
    int seed = 0;
    Fill(local.get(), TreeMeta::Info<Local>(), seed, 0);
    auto role = std::make_shared<TreeData::Role>();
    // The seed runs on from the first call, so the values of the two records differ, and a mix-up
    // between them would show in the bytes.
    Fill(role.get(), TreeMeta::Info<TreeData::Role>(), seed, 0);

    TreeData::Root built;
    built.Local(local);
    built.Our()->Role(role);
    built.Our()->Account(nullptr);

    std::string our;
    // A replacement names a member and points to the record to write there, and a null record
    // gives a JSON null. A third field, when set, points to text that is already written and is
    // used instead. The pointers own nothing, so the records and the string must outlive the call.
    const TreeJson::Replacement ourParts[] = {{"Role", role.get()}, {"Account", nullptr}};
    // The inner record is written first, because its finished text is put into the outer one
    // below.
    TreeJson::WriteWith(TreeMeta::Info<TreeData::Our>(), ourParts, our);
    const TreeJson::Replacement rootParts[] = {{"Local", local.get()}, {"Our", nullptr, &our}};
    // The existing content shows that WriteWith appends to its output and doesn't replace it.
    std::string text = "prefix:";
    TreeJson::WriteWith(TreeMeta::Info<TreeData::Root>(), rootParts, text);
    EXPECT_EQ(text, "prefix:" + TreeJson::Write(built));
    EXPECT_NE(text.find("\"Account\":null"), std::string::npos);
}

namespace {

// The reads of `text` through each entry point, as their outcomes: the error, or the bytes
// the value writes.
std::string Outcome(std::string_view text, const farsail::TreeClassInfo& cls) {
    std::string out;
    if (auto r = TreeJson::ReadRecord(text, cls); r) {
        TreeJson::WriteRecord(r.value().get(), cls, out);
    } else {
        out = "error: " + r.error();
    }
    // Each entry point gets every text, also those of the wrong shape for it, so the wording of
    // its errors is compared too.
    if (auto r = TreeJson::ReadList(text, cls); r) {
        out += " | list of " + std::to_string(r.value().size());
        for (std::size_t i = 0; i < r.value().size(); ++i) {
            out += ' ';
            // A null entry arrives here as a null pointer, since ReadList keeps such entries
            // without making a record for them.
            TreeJson::WriteRecord(r.value().RawAt(i).get(), cls, out);
        }
    } else {
        out += " | list error: " + r.error();
    }
    if (auto r = TreeJson::ReadMap(text, cls); r) {
        // Only the number of entries is noted for the two kinds of map, while records and list
        // entries are compared in full.
        out += " | map of " + std::to_string(r.value().size());
    } else {
        out += " | map error: " + r.error();
    }
    if (auto r = TreeJson::ReadTextMap(text); r) {
        out += " | text map of " + std::to_string(r.value().size());
    } else {
        out += " | text map error: " + r.error();
    }
    return out;
}

}  // namespace

// Text read where it stands (inside a ReadRoom, at the end of a buffer given room, or as a
// part of a buffer with more bytes after it) reads exactly as the padded copy of it does.
TEST(TreeJson, TextsReadInPlaceReadAsTheirCopies) {
    const auto& cls = TreeMeta::Info<Local>();
    TextMaker maker(20261228);
    std::vector<std::string> texts = {R"({"ResVersion":12})",
                                      R"({} x)",
                                      R"({"ResVersion":1)",
                                      "null",
                                      " ",
                                      R"({"LastOpenName":"a\udc00"})",
                                      R"({"ResVersion":1e2})",
                                      "7",
                                      "\"s\""};
    for (int i = 0; i < 300; ++i) {
        const std::string one = maker.Text(cls);
        texts.push_back(one);
        // The added brackets and the map below give ReadList and ReadMap texts of their own shape,
        // which a bare record would not.
        texts.push_back("[" + one + "," + maker.Record(cls, 1) + ",null]");
        texts.push_back(R"({"k":)" + maker.Record(cls, 1) + R"(,"s":"t"})");
    }
    int inPlace = 0;
    for (const std::string& text : texts) {
        // No ReadRoom is open at this point, so this outcome comes from reading a padded copy and
        // serves as the reference.
        const std::string copied = Outcome(text, cls);
        EXPECT_EQ(TreeJson::ReadRoom::After(text), 0u);

        std::string alone = text;
        TreeJson::MakeReadRoom(alone);
        ASSERT_EQ(alone, text);
        // Making room may move the string but must not change its content: only the capacity
        // beyond the text grows.
        ASSERT_GE(alone.capacity(), alone.size() + TreeJson::kReadRoom);
        // Bytes that would change the value if they were read as part of it.
        const std::string buffer = "{\"a\":" + text + "1}]\"\xE2\x99\x82 9" + std::string(80, '7');
        // The prefix {"a": is five bytes long, so the text begins at offset 5. The digit that
        // follows it reveals reading too far: for the text 7, one byte more would give 71. The
        // long tail provides the room that is required after the part.
        const std::string_view part = std::string_view(buffer).substr(5, text.size());
        {
            TreeJson::ReadRoom room(alone);
            // Two rooms are open at once, and a text has to be matched to the buffer that contains
            // it.
            TreeJson::ReadRoom outer(buffer);
            ASSERT_GE(TreeJson::ReadRoom::After(alone), TreeJson::kReadRoom);
            ASSERT_GE(TreeJson::ReadRoom::After(part), TreeJson::kReadRoom);
            EXPECT_EQ(Outcome(alone, cls), copied) << text;
            EXPECT_EQ(Outcome(part, cls), copied) << text;
            ++inPlace;
        }
        // The room ends with its object, so bytes after a text are no longer counted once the
        // scope is left.
        EXPECT_EQ(TreeJson::ReadRoom::After(alone), 0u);
    }
    EXPECT_EQ(inPlace, static_cast<int>(texts.size()));
}

// A part that ends too near its buffer's end, or lies outside every open buffer, has no room.
TEST(TreeJson, ReadRoomCountsOnlyTheBytesOfItsBuffer) {
    std::string buffer(100, ' ');
    // A request the library may ignore, so the checks use the capacity that results and don't
    // assume 100.
    buffer.shrink_to_fit();
    const std::string other(200, ' ');
    TreeJson::ReadRoom room(buffer);
    const std::string_view whole(buffer);
    // Counted up to the capacity and not just to the size: the spare bytes past the end of the
    // string are room too.
    EXPECT_EQ(TreeJson::ReadRoom::After(whole.substr(0, 10)), buffer.capacity() - 10);
    // This part ends exactly at the string's end, so only spare capacity is left, which may be
    // nothing.
    EXPECT_EQ(TreeJson::ReadRoom::After(whole.substr(90, 10)), buffer.capacity() - 100);
    EXPECT_EQ(TreeJson::ReadRoom::After(other), 0u);
    EXPECT_EQ(TreeJson::ReadRoom::After(std::string_view(other).substr(50, 10)), 0u);
}

// A float member takes the float nearest the number's decimal value, whatever its digit
// count, in every reader: the quick walk, the exact reader, a record and a list (as the
// position sync reads its list); a number past the float range is refused with the
// member's error and never taken as some other float.
TEST(TreeJson, FloatMembersTakeTheFloatNearestTheirDecimalInEveryReader) {
    using farsail::testing::LongIntegerSpelling;
    // Compared with == below, which works because the marker is copied and never calculated. No
    // row may use this number as a real result.
    constexpr float kRefused = -1234.5f;  // marks a refused number
    struct Case {
        std::string text;
        float value;  // kRefused: refused
    };
    // Rounding to double first can go wrong here. 1.0000000596046448 is just above the midpoint
    // 1.000000059604644775 between 1 and the next float, but its double is the midpoint itself,
    // and rounding that to even would give 1. The digits decide for the upper float. At the top of
    // the range, the midpoint above the largest float lies between the rows ending in 366 and 367,
    // so one reads as that float and the other is refused.
    const Case cases[] = {
        {"0.100000000000000000000", 0.1f},
        {"-0.1000000000000000000000e-2", -0.001f},
        {"0.000000000000000000000000000000125", 1.25e-31f},
        {"0.5000000000000000000000000001e1", 5.0f},
        {"0.3402823570000000000000e39", kRefused},
        {"-0.1000000000000000000000e40", kRefused},
        {LongIntegerSpelling("0.25"), 0.25f},
        {LongIntegerSpelling("-3.4028235e38"), -3.4028235e38f},
        {LongIntegerSpelling("2e307"), kRefused},
        // The decimal's own digits decide where its double lies halfway between two floats.
        {"1.0000000596046448", 0x1.000002p+0f},
        {"1.0000001788139343", 0x1.000002p+0f},
        {"3.4028235677973366e38", std::numeric_limits<float>::max()},
        {"3.4028235677973367e38", kRefused},
        {"7.0064923216240854e-46", std::numeric_limits<float>::denorm_min()},
    };
    const auto& local = TreeMeta::Info<Local>();
    const auto& entry = TreeMeta::Info<TreeData::StepPosListone>();
    for (const Case& c : cases) {
        // Some spellings run to hundreds of digits, so failure messages show only the start.
        const std::string shown = c.text.substr(0, 40);
        const std::string record = R"({"GameSetting":{"Bgvolue":)" + c.text + "}}";
        std::shared_ptr<void> quick = local.create();
        const bool took = farsail::treejson::QuickRecord(record, local, quick.get());
        auto exact = farsail::treejson::ExactRecord(record, local);
        auto read = TreeJson::Read<Local>(record);
        auto list = TreeJson::ReadList(R"([{"Key":7,"X":)" + c.text + R"(,"Y":1}])", entry);
        if (c.value == kRefused) {
            // The quick walk has no error to give; it must decline the number so that the exact
            // reader can word the refusal.
            EXPECT_FALSE(took) << shown;
            ASSERT_FALSE(exact.ok()) << shown;
            EXPECT_NE(exact.error().find(") to type float"), std::string::npos) << exact.error();
            ASSERT_FALSE(read.ok()) << shown;
            // The public entry point must pass on exactly the error the exact reader gives.
            EXPECT_EQ(read.error(), exact.error());
            ASSERT_FALSE(list.ok()) << shown;
            EXPECT_NE(list.error().find(") to type float"), std::string::npos) << list.error();
            continue;
        }
        // Compares bits and not values, so that 0 and -0 would count as different.
        auto same = [&](float got) { return std::memcmp(&got, &c.value, sizeof got) == 0; };
        auto bgvolue = [](const std::shared_ptr<void>& r) {
            return std::static_pointer_cast<Local>(r)->GameSetting()->Bgvolue();
        };
        // Taking the text is required here: if the walk declined, the public read would still
        // succeed by way of the exact reader and hide that the walk can't handle the spelling.
        ASSERT_TRUE(took) << shown << ": the quick walk left it";
        EXPECT_TRUE(same(bgvolue(quick))) << shown << ": the quick walk read " << bgvolue(quick);
        ASSERT_TRUE(exact.ok()) << shown << ": " << exact.error();
        EXPECT_TRUE(same(bgvolue(exact.value())))
            << shown << ": the exact reader read " << bgvolue(exact.value());
        ASSERT_TRUE(read.ok()) << shown << ": " << read.error();
        EXPECT_TRUE(same(read.value()->GameSetting()->Bgvolue())) << shown;
        ASSERT_TRUE(list.ok()) << shown << ": " << list.error();
        ASSERT_EQ(list.value().size(), 1u);
        EXPECT_TRUE(same(std::static_pointer_cast<TreeData::StepPosListone>(list.value().RawAt(0))->X()))
            << shown;
    }
}

// Floats of every exponent (random bit patterns, subnormals among them) and the float
// limits, written in the store form, read back as themselves, bit for bit, by both readers:
// the quick walk and the exact reader; so do their texts spelled longer for the same decimal
// value ("0." and more than 19 digits, an integer part of 309 or more digits with a negative
// exponent).
TEST(TreeJson, WrittenFloatsReadBackAsThemselvesInBothReaders) {
    using Float = std::numeric_limits<float>;
    std::vector<float> values = {Float::max(),
                                 -Float::max(),
                                 Float::min(),
                                 Float::denorm_min(),
                                 -Float::denorm_min(),
                                 std::nextafter(Float::min(), 0.0f),
                                 0.1f,
                                 16777216.0f,
                                 3e9f,
                                 0.0f};
    std::mt19937 random(20261228);
    // One value is added at a time, so the loop ends at exactly 200000. The even count lets the
    // pairs below use every value.
    while (values.size() < 200000) {
        // Random bits cover all exponents evenly, while a random number from a range would hardly
        // give any subnormals.
        const std::uint32_t bits = random();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value) && !(value == 0 && std::signbit(value))) {  // -0 is written as 0
            values.push_back(value);
        }
    }
    TreeData::Sea sea;
    // Each record holds two neighbouring values: the one at an even index in X and the next in Y.
    // The comparison below relies on this layout.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        auto stone = std::make_shared<TreeData::MLstone>();
        stone->X(values[i]);
        stone->Y(values[i + 1]);
        sea.MLst()->push_back(std::move(stone));
    }
    const auto& cls = TreeMeta::Info<TreeData::Sea>();
    std::string text;
    TreeJson::WriteRecord(&sea, cls, text);
    // Describes the first value that differs, or gives an empty string if none does, so a fault
    // doesn't print thousands of lines. The step says that only every step-th record was written;
    // the count is rounded up, so 100000 records with a step of 10 must give 10000.
    auto firstDifference = [&](const TreeData::Sea& read, std::size_t step) -> std::string {
        if (read.MLst()->size() != (values.size() / 2 + step - 1) / step) {
            return "read " + std::to_string(read.MLst()->size()) + " records";
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            if ((i / 2) % step != 0) {
                continue;
            }
            // Maps a value to the record that holds it: with a step of 10, value 41 belongs to
            // record 20, which is the third one written, at index 2, and being odd it is read from
            // Y.
            const auto& stone = *(*read.MLst())[i / 2 / step];
            const float got = i % 2 == 0 ? stone.X() : stone.Y();
            if (std::memcmp(&got, &values[i], sizeof got) != 0) {
                return farsail::Format(values[i], "R") + " read as " + farsail::Format(got, "R");
            }
        }
        return "";
    };
    // A failed ASSERT leaves only this lambda, so the other spellings are still tried.
    auto readBoth = [&](const std::string& json, std::size_t step, const char* name) {
        std::shared_ptr<void> quick = cls.create();
        ASSERT_TRUE(farsail::treejson::QuickRecord(json, cls, quick.get())) << name;
        EXPECT_EQ(firstDifference(*std::static_pointer_cast<TreeData::Sea>(quick), step), "")
            << name << ": the quick walk";
        auto exact = farsail::treejson::ExactRecord(json, cls);
        ASSERT_TRUE(exact.ok()) << name << ": " << exact.error();
        EXPECT_EQ(firstDifference(*std::static_pointer_cast<TreeData::Sea>(exact.value()), step), "")
            << name << ": the exact reader";
    };
    readBoth(text, 1, "as written");
    // Every `step`-th record, its two floats respelled.
    auto respelled = [&](std::string (*spell)(std::string_view), std::size_t step) {
        std::string json = R"({"MLst":[)";
        // Moves on by two values per record, so it picks the same records that firstDifference
        // expects for this step.
        for (std::size_t i = 0; i + 1 < values.size(); i += 2 * step) {
            json += (i == 0 ? "" : ",") + std::string(R"({"X":)") + spell(farsail::Format(values[i], "R")) +
                    R"(,"Y":)" + spell(farsail::Format(values[i + 1], "R")) + "}";
        }
        return json + "]}";
    };
    readBoth(respelled([](std::string_view t) { return farsail::testing::FractionSpelling(t); }, 1), 1,
             "0. and 19+ digits");
    // Only every tenth record is used, because each number has at least 309 digits: 20000 of them
    // already make more than six million characters.
    readBoth(respelled([](std::string_view t) { return farsail::testing::LongIntegerSpelling(t); }, 10), 10,
             "a 309-digit integer");
}
