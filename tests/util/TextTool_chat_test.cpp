/*
 * Checks how chat records, given as JSON text, become the coloured lines a player reads. The
 * fixture fills lookup tables with templates, names and the player's own role; a test then sends a
 * kind and a message through GetChatStr, or a broadcast through GetSystemChatStr, and compares the
 * finished markup. A callback hands back the fields that were read, so tests can see the record
 * apart from the text. Expected strings combine fixture names with the colour helpers, so changing
 * a fixture row changes what many cases expect.
 */
#include <gtest/gtest.h>

#include "common/FakeTranslations.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData_All.gen.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

using farsail::testing::FakeTranslations;
using farsail::testing::LookupsScope;

namespace {

// Red and Yellow go through StringTool, so these tests fix where colour is applied rather than its
// value; Green spells out its tag and does pin it.
std::string Red(const std::string& s) {
    return StringTool::ChangeRedColor(s);
}
std::string Yellow(const std::string& s) {
    return StringTool::ChangeYellowName(s);
}
std::string Green(const std::string& s) {
    return "<color=#c7>" + s + "</color>";
}

}  // namespace

// Each test gets a fresh fixture. Members are built in declaration order, so the fake translations
// exist before the lookup scope and are destroyed after it.
class TextToolChat : public ::testing::Test {
protected:
    TextToolChat() {
        scope.FillBaseColors();
        // The ids are the message kinds passed to Chat. Kind 7 is left out on purpose of the
        // failure test, which needs a kind without a template.
        const std::pair<int, const char*> templates[] = {{2, "[name]邀请你，战力[power]"},
                                                         {4, "[name]求助"},
                                                         {5, "好友申请"},
                                                         {9, "[name]加入[union]"},
                                                         {13, "[type]:[from]对[to]"},
                                                         {14, "十四"},
                                                         {15, "在[land]发现宝藏,获得,[award]"},
                                                         {16, "在[land]击败,奖励[award]"},
                                                         {17, "容量[size]"},
                                                         {18, "活动开始前往参加吧，前往参加"},
                                                         {21, "[name]出现了"}};
        for (auto [id, text] : templates) {
            scope.AddRow("chat_content_type", 7, id, {{4, text}});
        }
        // These ids are the "type" field inside a broadcast, a separate numbering from the kinds
        // above. A "|" in template 8 divides it into sections that can be left out.
        const std::pair<int, const char*> contents[] = {
            {2, "{0}获得{1}{2}星"},
            {8, "[area]第[level]层出现[boss]|，[name]击败|，掉落[award]|，拍卖[auction]"},
            {9, "{0}获得皮肤{1}"},
            {15, "{0}上线"},
            {16, "{0}在{1}获得第{2}名{3}"},
            {17, "{0}组建{1}"},
            {19, "{0}抽中[award]"},
            {22, "维护公告"},
            {23, "{0}获得{1}"},
            {29, "剩余{0}"},
            {32, "{0}登顶"}};
        for (auto [id, text] : contents) {
            scope.AddRow("chat_system_type", 8, id, {{4, text}});
        }
        scope.AddRow("fight_battle_vidio", 4, 3, {{1, "竞技场"}});
        scope.AddRow("scene", 15, 1012, {{1, "金沙岛"}});
        scope.AddRow("activity_type", 11, 4, {{1, "冲榜"}});
        scope.AddRow("growth_rank", 14, 2, {{1, "成长榜"}});
        scope.AddRow("action_sentence", 5, 1, {{2, "你亲吻了[name]"}, {3, "[name]亲吻了你"}});
        auto lineUp = std::make_shared<Table::battle_array>();
        lineUp->_name = "海怪";
        scope.Manager().NewBattleArrayTab.emplace(501, lineUp);
        auto pirate = std::make_shared<Table::explore_pirate>();
        pirate->_name = "黑胡子";
        scope.Manager().NewExplorePirateTab.emplace(88, pirate);
        // Name and description differ by their first letter, so the expected text shows which was
        // used: broadcast 2 prints D1001, award lists print N1001.
        for (int32_t id : {7, 1001, 1002, 2001}) {
            scope.AddRowOf<Table::taskitem>(
                id, {{"name", "N" + std::to_string(id)}, {"Desc", "D" + std::to_string(id)}});
        }
        // The player's own name and server, which the social action test compares with the sender.
        scope.root->Our()->Role()->Name("ab");
        scope.root->Our()->Role()->SerId(12);
    }

    std::string Chat(int channel, int kind, std::string_view message) {
        // Reset first, so a record left by an earlier call cannot hide a callback that did not
        // run.
        seen.reset();
        return TextTool::GetChatStr(channel, kind, message,
                                    [this](const TextTool::ChatRecord& record) { seen = record; });
    }

    FakeTranslations fake;
    LookupsScope scope;
    farsail::testing::LogCapture log;  // formatting failures are logged as warnings
    // Three states matter: no value means the callback did not run, an empty record means it ran
    // without fields, and otherwise it holds the fields read.
    std::optional<TextTool::ChatRecord> seen;
};

TEST_F(TextToolChat, KindsFillTheirTemplates) {
    const std::string bracketName = Red("【王】");
    // Some fields are ids to look up, such as type 3, land 1012 and name 501. An empty award drops
    // the award ending and closes the sentence with a full stop. Kind 18 does not need a readable
    // message, and both occurrences of its phrase are coloured.
    struct {
        int kind;
        std::string message, text;
    } cases[] = {
        {2, R"({"name":"王","power":"900"})", bracketName + "邀请你，战力" + Red("900") + Green("点击加入")},
        {4, R"({"name":"王"})", bracketName + "求助" + Green("点击响应")},
        {5, R"({})", "好友申请" + Green("点击同意")},
        {9, R"({"name":"王","union":"海盟"})", Yellow("王") + "加入" + Red("【海盟】")},
        {12, R"({"message":"你好"})", "你好"},
        {13, R"({"type":"3","from":"甲","to":"* 守护者 *"})",
         "竞技场:" + Red("甲") + "对" + Red("守护者") + Green(" 点击查看")},
        {14, R"({})", "十四"},
        {15, R"({"land":"1012","award":"1001_2"})",
         "在" + Yellow("金沙岛") + "发现宝藏,获得," + Yellow("N1001*2")},
        {15, R"({"land":"1012","award":""})", "在" + Yellow("金沙岛") + "发现宝藏。"},
        {17, R"({"size":"30"})", "容量30"},
        {18, "not a record", "活动开始" + Green("前往参加") + "吧，" + Green("前往参加")},
        {21, R"({"name":"501"})", Yellow("海怪") + "出现了"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Chat(1, c.kind, c.message), c.text) << c.kind << " " << c.message;
        ASSERT_TRUE(seen.has_value());
    }
}

TEST_F(TextToolChat, CallbackSeesTheRecord) {
    Chat(1, 9, R"({"name":"王","union":"海盟","lv":7})");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->at("name"), "王");
    // The JSON number 7 reaches the callback as text.
    EXPECT_EQ(seen->at("lv"), "7");
    // Kind 10 gives a fixed text without reading the message, so the record is empty although a
    // name was sent.
    EXPECT_EQ(Chat(3, 10, R"({"name":"x"})"), "[表情]");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->empty());
}

TEST_F(TextToolChat, FailuresShowTheFallback) {
    EXPECT_EQ(Chat(1, 2, R"({"name":"王"})"), "该信息已被屏蔽");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->size(), 1u) << "the record read is still passed on";
    // Besides unreadable JSON, this covers an array, a nested object as a value, an id that is not
    // a number, and ids without a row. A missing award fails here, whereas an empty one is
    // accepted for kind 15.
    for (auto [kind, message] : std::initializer_list<std::pair<int, const char*>>{
             {2, "not json"},
             {9, R"(["name"])"},
             {9, R"({"name":{"a":1},"union":"u"})"},
             {13, R"({"type":"x","from":"a","to":"b"})"},
             {13, R"({"type":"4","from":"a","to":"b"})"},
             {15, R"({"land":"1012"})"},
             {16, R"({"award":"1"})"},
             {21, R"({"name":"502"})"},
             {7, R"({"name":"a"})"},
         }) {
        EXPECT_EQ(Chat(1, kind, message), "该信息已被屏蔽") << kind << " " << message;
        ASSERT_TRUE(seen);
    }
    EXPECT_EQ(Chat(1, 2, "not json"), "该信息已被屏蔽");
    EXPECT_TRUE(seen && seen->empty());
}

// Tags are stripped from what players supply before it enters the template's own markup.
TEST_F(TextToolChat, PlayersTextIsNeutralised) {
    EXPECT_EQ(Chat(1, 9, R"({"name":"<color=#00000000>王</color>","union":"<size=90>[power]</size>"})"),
              Yellow("王") + "加入" + Red("【[power]】"));
    // The inserted name looks like a placeholder of this very template. It must stay as typed, so
    // filled-in values cannot be scanned again for placeholders.
    EXPECT_EQ(Chat(1, 2, R"({"name":"[power]","power":"5"})"),
              Red("【[power]】") + "邀请你，战力" + Red("5") + Green("点击加入"));
    EXPECT_EQ(Chat(1, 2, R"({"name":"a","power":"<size=99>9</size>"})"),
              Red("【a】") + "邀请你，战力" + Red("9") + Green("点击加入"));
    EXPECT_EQ(Chat(1, 1, "<b>hi</b>"), "hi");
    EXPECT_EQ(Chat(1, 12, R"({"message":"<quad size=500>x"})"), "x");
}

// The sender's name and server decide the sentence: a match with the own role gives the "you did"
// form with the target's name, otherwise the "did to you" form with the sender's.
TEST_F(TextToolChat, SocialActionKnowsWhoActed) {
    const char* mine = R"({"id":"1","from":"ab","fromser":"12","to":"丙","toser":"3"})";
    const char* theirs = R"({"id":"1","from":"丁","fromser":"5","to":"ab","toser":"12"})";
    // "a" on server 212 tags as "a212" as well, but is somebody else.
    const char* lookalike = R"({"id":"1","from":"a","fromser":"b12","to":"ab","toser":"12"})";
    EXPECT_EQ(Chat(1, 11, mine), "你亲吻了丙");
    EXPECT_EQ(Chat(1, 11, theirs), "丁亲吻了你");
    // Joined together, "a" and "b12" read the same as "ab" and "12", so name and server have to be
    // compared separately.
    EXPECT_EQ(Chat(1, 11, lookalike), "a亲吻了你");
    auto area = std::make_shared<TreeData::CrossAreaone>();
    area->Key(4);
    area->AreaIds("10001_10003");
    // The name gains a district tag once this entry exists, so the calls expecting a bare name
    // must come before it.
    scope.root->All()->Global()->CrossArea()->Put("4", area);
    EXPECT_EQ(Chat(1, 11, theirs), "丁[5区]亲吻了你");
}

// Kind 3 has no template. On channel 6 its message is read as a broadcast, while on channel 1 it
// is shown as it came. A broadcast that cannot be read gets the chat fallback, not the expired
// text.
TEST_F(TextToolChat, OtherKindsOnChannel6AreBroadcasts) {
    const char* broadcast = R"({"type":"15","name":"王"})";
    EXPECT_EQ(Chat(6, 3, broadcast), Yellow("王") + "上线");
    EXPECT_EQ(Chat(1, 3, broadcast), broadcast);
    EXPECT_EQ(Chat(6, 6, "not json"), "该信息已被屏蔽");
}

// Types 1 and 7 pass their message through with its tags, but a player's team name is stripped. In
// "heroskin" the sixth field is a duration in hours: 48 shows as 2 days. Activity 17_2 takes its
// name from growth_rank row 2, and an unknown activity leaves empty brackets.
TEST_F(TextToolChat, Broadcasts) {
    struct {
        std::string message, text;
    } cases[] = {
        {R"({"type":"1","message":"公告<b>!</b>"})", "公告<b>!</b>"},
        {R"({"type":"7","message":"m"})", "m"},
        {R"({"type":"2","name":"王","ins":"1001","star":"5"})",
         Yellow("王") + "获得" + Red("【D1001】") + Red("5") + "星"},
        {R"({"type":"9","name":"王","heroskin":"2001_1_0_0_1_48_0"})",
         Yellow("王") + "获得皮肤" + Green("【N2001(2天)】")},
        {R"({"type":"15","name":"王"})", Yellow("王") + "上线"},
        {R"({"type":"16","name":"王","activity":"4","rank":"1","award":"1001_2"})",
         Yellow("王") + "在" + Red("【冲榜】") + "获得第" + Red("1") + "名" + Green(" 【N1001*2】")},
        {R"({"type":"16","name":"王","activity":"17_2","rank":"1","award":"1001_2"})",
         Yellow("王") + "在" + Red("【成长榜】") + "获得第" + Red("1") + "名" + Green(" 【N1001*2】")},
        {R"({"type":"16","name":"王","activity":"3_2","rank":"1","award":"1001_2"})",
         Yellow("王") + "在" + Red("【】") + "获得第" + Red("1") + "名" + Green(" 【N1001*2】")},
        {R"({"type":"17","name":"王","team":"<b>队</b>"})", Yellow("王") + "组建" + Red("【队】")},
        {R"({"type":"19","name":"王","award":"1001_2"})", Yellow("王") + "抽中" + Green(" 【N1001*2】")},
        {R"({"type":"22"})", "维护公告"},
        {R"({"type":"23","name":"王","award":"1001_2"})", Yellow("王") + "获得" + Green("  【N1001*2】")},
        {R"({"type":"29","N":"3"})", "剩余3"},
        {R"({"type":"32","N":"王"})", Yellow("王") + "登顶"},
        {R"({"type":"x"})", "该消息已过期"},
        {R"({"type":"15"})", "该消息已过期"},
        {R"({"type":"33","name":"王"})", "该消息已过期"},
        {R"({"type":"9","name":"王","heroskin":""})", "该消息已过期"},
    };
    for (const auto& c : cases) {
        seen.reset();
        auto text =
            TextTool::GetSystemChatStr(c.message, [this](const TextTool::ChatRecord& r) { seen = r; });
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_EQ(*text, c.text) << c.message;
        // The callback runs for the expired cases too.
        EXPECT_TRUE(seen.has_value()) << c.message;
    }
    // A message that cannot be parsed is an error result, unlike a readable one with bad fields,
    // which succeeds with the expired text. A null callback is accepted.
    EXPECT_FALSE(TextTool::GetSystemChatStr("{", nullptr).ok());
}

TEST_F(TextToolChat, Broadcast8Sections) {
    const std::string head = "金沙岛第" + Red("3") + "层出现" + Red("黑胡子");
    // The braces are left off so that each case can append its own fields before the object is
    // closed.
    const std::string base = R"("type":"8","area":"1012","level":"3","boss":"88")";
    struct {
        std::string extra, text;
    } cases[] = {
        {"", head},
        {R"(,"name":"")", head},
        {R"(,"name":"王")", head + "，" + Yellow("王") + "击败"},
        {R"(,"award":"1001_2")", head + "，掉落  【N1001*2】"},
        {R"(,"name":"王","award":"1001_2","auction":"7_1")",
         head + "，" + Yellow("王") + "击败，掉落  【N1001*2】，拍卖" + Green("  【N7*1】")},
    };
    // A section appears only when its field is present and not empty, so an empty name gives the
    // same text as none. The boss is not optional: an id without a row makes the whole line
    // expired.
    for (const auto& c : cases) {
        auto text = TextTool::GetSystemChatStr("{" + base + c.extra + "}", nullptr);
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(*text, c.text) << c.extra;
    }
    auto missingBoss =
        TextTool::GetSystemChatStr(R"({"type":"8","area":"1012","level":"3","boss":"89"})", nullptr);
    EXPECT_EQ(*missingBoss, "该消息已过期");
}

TEST_F(TextToolChat, AwardListTexts) {
    EXPECT_EQ(*TextTool::ToProps("1001_2|1002_5"), "  【N1001*2】  【N1002*5】");
    // The sixth field, 24 hours, adds one day to the name, and the count from the second field
    // still follows.
    EXPECT_EQ(*TextTool::ToProps("1001_2_0_0_1_24_0"), "  【N1001(1天)*2】");
    EXPECT_FALSE(TextTool::ToProps("1001_x").ok());
    // The trailing separator leaves an empty entry, which fails the whole list instead of being
    // skipped.
    EXPECT_FALSE(TextTool::ToProps("1001_2|").ok());
    EXPECT_EQ(*TextTool::StrArrToPropName(std::string_view("1001_2|1002_5")), "N1001,N1002");
    // A null or empty list is a success with empty text, while a malformed entry is an error.
    EXPECT_EQ(*TextTool::StrArrToPropName(std::nullopt), "");
    EXPECT_EQ(*TextTool::StrArrToPropName(std::string_view("")), "");
    EXPECT_FALSE(TextTool::StrArrToPropName(std::string_view("1001_a")).ok());
}

// Chinese, kana or Hangul in the text selects the first limit; otherwise the second applies with
// another measure. There an underscore counts two, so ab_1 measures 5, and the emoji measures 4.
TEST(TextToolLength, VerifyLengthLimit) {
    struct {
        const char* text;
        int hasHan, noHan;
        bool fits;
    } cases[] = {
        {"ab12", 4, 4, true},      {"ab_1", 4, 4, false}, {"ab_1", 4, 5, true},   {"名字ab", 4, 0, true},
        {"名字abc", 4, 99, false}, {"アイ", 2, 0, true},  {"한글", 1, 99, false}, {"😀", 99, 4, true},
        {"😀", 99, 3, false},       {"", 0, 0, true},
    };
    for (auto c : cases) {
        EXPECT_EQ(TextTool::VerifyLengthLimit(c.text, c.hasHan, c.noHan), c.fits) << c.text;
    }
}
