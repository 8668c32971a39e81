// Parsing of NPC talk dialogues and their buttons.
#include "triggers/TalkTabData.h"
#include "common/LogCapture.h"
#include "triggers/StoryFixture.h"

namespace farsail::testing {
namespace {

class TalkData : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        // Row 5 has an integer param and row 6 has not; the tests also use id 7, which has no row,
        // to cover a failed lookup.
        texts->Set("fun_event", Rows({RowOf<Table::fun_event>({{"id", "5"}, {"param", "1003"}}),
                                      RowOf<Table::fun_event>({{"id", "6"}, {"param", "x"}})}));
    }
    // A plain copy of the compared button fields; the defaulted equality lets whole lists be
    // checked at once.
    struct Btn {
        std::string name;
        std::string event;
        int32_t scene;
        bool operator==(const Btn&) const = default;
    };
    // A missing button list and an empty one both come out empty here, so tests that need the
    // difference look at Btns itself.
    static std::vector<Btn> Buttons(const TalkTabData& data) {
        std::vector<Btn> out;
        if (data.Btns) {
            for (const auto& b : *data.Btns) {
                out.push_back({b->btnName, b->btnEvent, b->GotoSceneId});
            }
        }
        return out;
    }
};

// The text splits at ":" into name and event. An integer event is looked up as a fun_event id, and
// an integer param of that row becomes the scene: "去:5" gives 1003. When any of this fails the
// scene is 0, but the event text is kept.
TEST_F(TalkData, ButtonEvents) {
    struct Case {
        std::string text;
        Btn expected;
    };
    const std::vector<Case> cases = {
        {"去:5", {"去", "5", 1003}},        // a row whose param is an integer
        {"看:6", {"看", "6", 0}},           // param not an integer
        {"走:7", {"走", "7", 0}},           // no row
        {"说:hello", {"说", "hello", 0}},   // event not an integer
        {"只有名字", {"只有名字", "", 0}},  // no ":": no event
        {"", {"", "", 0}},
    };
    for (const Case& c : cases) {
        FunBtnData b(c.text);
        EXPECT_EQ((Btn{b.btnName, b.btnEvent, b.GotoSceneId}), c.expected) << c.text;
    }
}

// The part before "✟" holds name, skeleton id and face, parted by ":", and the part after it is
// the talk. Buttons come from the second string, parted by "|"; when that is empty no list is
// made. A missing or empty id gives 0 silently, while "abc" gives 0 and logs one error.
TEST_F(TalkData, TalkTexts) {
    struct Case {
        std::string str;
        std::string btnStr;
        std::string name;
        int32_t skel;
        std::string face;
        std::string msc;
        bool hasBtns;
        std::vector<Btn> btns;
        bool error;
    };
    const std::vector<Case> cases = {
        {"船长:12:笑\xE2\x9C\x9F你好",
         "去:5|留:x",
         "船长",
         12,
         "笑",
         "你好",
         true,
         {{"去", "5", 1003}, {"留", "x", 0}},
         false},
        {"船长\xE2\x9C\x9F你好", "", "船长", 0, "", "你好", false, {}, false},
        {"船长::怒\xE2\x9C\x9F嗯", "", "船长", 0, "怒", "嗯", false, {}, false},
        {"船长", "", "船长", 0, "", "", false, {}, false},  // no "✟": no talk text
        {"船长:abc\xE2\x9C\x9F嗯", "", "船长", 0, "", "嗯", false, {}, true},
    };
    for (const Case& c : cases) {
        // Made anew before each parse, so the errors counted belong to this case alone.
        LogCapture log;
        TalkTabData data(c.str, c.btnStr);
        EXPECT_EQ(data.skelName, c.name) << c.str;
        EXPECT_EQ(data.skelId(), c.skel) << c.str;
        EXPECT_EQ(data.face, c.face) << c.str;
        EXPECT_EQ(data.msc, c.msc) << c.str;
        EXPECT_EQ(static_cast<bool>(data.Btns), c.hasBtns) << c.str;
        EXPECT_EQ(Buttons(data), c.btns) << c.str;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1u : 0u) << c.str;
    }
}

TEST_F(TalkData, NpcTalkWithButtons) {
    // In this form the buttons follow "#" in the talk text and are parted by "_", and the last
    // argument, 1 here and 0 below, decides isUseMiddleBtn.
    TalkTabData data(2001, "老板", "要什么?#买:5_卖:6", 1);
    EXPECT_EQ(data.skelId(), 2001);
    EXPECT_EQ(data.skelName, "老板");
    EXPECT_TRUE(data.isUseMiddleBtn);
    EXPECT_EQ(data.msc, "要什么?");
    EXPECT_EQ(Buttons(data), (std::vector<Btn>{{"买", "5", 1003}, {"卖", "6", 0}}));
    // Adding keeps the buttons already parsed and puts the new one at the end.
    data.AddBtns("走:7");
    EXPECT_EQ(Buttons(data), (std::vector<Btn>{{"买", "5", 1003}, {"卖", "6", 0}, {"走", "7", 0}}));

    TalkTabData plain(1, "a", "只说话", 0);
    EXPECT_FALSE(plain.isUseMiddleBtn);
    EXPECT_EQ(plain.msc, "只说话");
    // Unlike the two-string form with an empty button string, this one makes a list even when it
    // has nothing to put in it.
    ASSERT_TRUE(plain.Btns);
    EXPECT_TRUE(plain.Btns->empty()) << "no \"#\": no buttons";

    // A default-made object has no list, so AddBtns has to create one before it can add.
    TalkTabData empty;
    EXPECT_FALSE(empty.Btns);
    empty.AddBtns("去:5");
    EXPECT_EQ(Buttons(empty), (std::vector<Btn>{{"去", "5", 1003}}));
}

}  // namespace
}  // namespace farsail::testing
