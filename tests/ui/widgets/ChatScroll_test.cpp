#include "ui/widgets/ChatScroll.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/ScrollRect.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::ScrollRect;

// ---------------------------------------------------------------- data window

using Data = ScrollData<LoopItem>;

std::shared_ptr<LoopItem> Entry(int32_t index) {
    return std::make_shared<LoopItem>(LoopItem{index, 10, 0});
}

// One operation on the window and what it gives: the index of a returned entry ("-"
// for none) or "yes"/"no"; the window's indexes after it.
struct Step {
    const char* op;
    const char* result;
    std::vector<int32_t> window;
};

std::string Apply(Data& d, const std::string& op) {
    auto name = [](const std::shared_ptr<LoopItem>& t) {
        return t ? std::to_string(t->index) : std::string("-");
    };
    auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    if (op == "head")
        return name(d.GetHeadData());
    if (op == "end")
        return name(d.GetEndData());
    if (op == "removeHead")
        return yes(d.RemoveHeadData());
    if (op == "removeEnd")
        return yes(d.RemoveEndData());
    if (op == "removeAll")
        return yes(d.RemoveAllData());
    if (op == "first")
        return std::to_string(d.GetFirstIndex());
    if (op == "clear") {
        d.ClearCurData();
        return "";
    }
    ADD_FAILURE() << "unknown op " << op;
    return "";
}

std::vector<int32_t> Window(const Data& d) {
    std::vector<int32_t> out;
    for (const auto& t : d.curDatas) {
        out.push_back(t->index);
    }
    return out;
}

TEST(ScrollDataTest, OperationsOnEmptyAndFilledWindows) {
    struct Case {
        const char* name;
        int entries;  // allDatas holds entries 0 .. entries - 1, newest first
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"empty list",
         0,
         {{"head", "-", {}},
          {"end", "-", {}},
          {"removeHead", "no", {}},
          {"removeEnd", "no", {}},
          {"removeAll", "no", {}},
          {"first", "-1", {}}}},
        {"empty window takes the newest from either end", 3, {{"end", "0", {0}}}},
        {"walking toward the oldest end",
         3,
         {{"head", "0", {0}},
          {"head", "-", {0}},
          {"end", "1", {0, 1}},
          {"end", "2", {0, 1, 2}},
          {"end", "-", {0, 1, 2}},
          {"first", "0", {0, 1, 2}}}},
        {"drops at both ends keep the last entry",
         3,
         {{"head", "0", {0}},
          {"end", "1", {0, 1}},
          {"removeEnd", "yes", {0}},
          {"removeEnd", "no", {0}},
          {"removeHead", "yes", {}},
          {"removeHead", "no", {}}}},
        {"walking back toward the newest end",
         3,
         {{"head", "0", {0}},
          {"end", "1", {0, 1}},
          {"end", "2", {0, 1, 2}},
          {"removeHead", "yes", {1, 2}},
          {"first", "1", {1, 2}},
          {"head", "0", {0, 1, 2}},
          {"clear", "", {}}}},
        {"removing from all messages takes the newest",
         2,
         {{"removeAll", "yes", {}},
          {"head", "1", {1}},
          {"removeAll", "yes", {1}},
          {"removeAll", "no", {1}},
          {"head", "-", {1}},
          {"end", "-", {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data d;
        std::vector<std::shared_ptr<LoopItem>> all;
        for (int i = 0; i < c.entries; ++i) {
            all.push_back(Entry(i));
        }
        d.AddData(all);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.op);
            EXPECT_EQ(Apply(d, s.op), s.result);
            EXPECT_EQ(Window(d), s.window);
        }
    }
}

TEST(ScrollDataTest, SingleEntriesGoToTheFrontOfBothListsAndAreFoundByIdentity) {
    Data d;
    auto a = Entry(7);
    auto b = Entry(7);  // equal fields, another entry
    d.AddData(a);
    d.AddData(b);
    EXPECT_EQ(d.allDatas.front(), b);
    EXPECT_EQ(Window(d), (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(d.curDatas.front(), b);
    EXPECT_EQ(d.GetFirstIndex(), 0);
    d.RemoveHeadData();
    EXPECT_EQ(d.GetFirstIndex(), 1);
    // A window entry that is not in the list has no neighbours.
    d.curDatas.push_front(Entry(9));
    EXPECT_EQ(d.GetHeadData(), nullptr);
    EXPECT_EQ(d.GetFirstIndex(), -1);
}

// ---------------------------------------------------------------- chat list

// A 400 x 300 scroll view centred on the origin with a viewport and a content centred
// in it (height 0); the item template (400 x 50) lies outside, inactive.
class ChatScrollTest : public farsail::testing::UiFixture {
protected:
    ChatScroll& Build(float spacing = 10) {
        RectTransform& view = Element("chat", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        RectTransform& viewport = Element("viewport", Obj(view), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        RectTransform& content =
            Element("content", Obj(viewport), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 0});
        RectTransform& item = Element("item", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {400, 50});
        Obj(item)->AddComponent<ChatItem>();
        Obj(item)->SetActive(false);
        scroll = Obj(view)->AddComponent<ScrollRect>();
        scroll->content = &content;
        scroll->viewport = &viewport;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        ChatScroll* chat = Obj(view)->AddComponent<ChatScroll>();
        chat->spacing = spacing;
        chat->chatItem = Obj(item);
        chat->baseInit([this](int32_t index, Transform* t, int32_t type) { fills.push_back({index, type}); });
        contentRect = &content;
        return *chat;
    }
    Transform& Content() { return contentRect->GetTransform(); }
    RectTransform& ChildRect(int i) { return *RectTransform::Of(Content().Child(i)); }
    std::vector<std::string> ActiveNames() {
        std::vector<std::string> out;
        for (int i = 0; i < Content().ChildCount(); ++i) {
            if (Content().Child(i)->Owner().ActiveSelf()) {
                out.push_back(Content().Child(i)->Owner().Name());
            }
        }
        return out;
    }

    ScrollRect* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    std::vector<std::pair<int32_t, int32_t>> fills;
};

TEST_F(ChatScrollTest, FirstMessageFillsTheContent) {
    ChatScroll& chat = Build();
    chat.OnAddOne(80, 3);
    EXPECT_EQ(chat.count, 1);
    EXPECT_FLOAT_EQ(contentRect->Size().y, 80);
    ASSERT_EQ(Content().ChildCount(), 1);
    EXPECT_EQ(Content().Child(0)->Owner().Name(), "0");
    EXPECT_FLOAT_EQ(ChildRect(0).Size().y, 80);
    farsail::testing::ExpectNear(ChildRect(0).AnchoredPosition(), Vec2{0, 40});
    EXPECT_EQ(fills, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
    EXPECT_TRUE(chat.goFirsh);
}

TEST_F(ChatScrollTest, SecondMessageGrowsByHeightAndSpacingAndSitsAtTheBottom) {
    ChatScroll& chat = Build(10);
    chat.OnAddOne(40, 0);
    chat.OnAddOne(50, 0);
    EXPECT_FLOAT_EQ(contentRect->Size().y, 100);
    ASSERT_EQ(Content().ChildCount(), 2);
    EXPECT_EQ(Content().Child(0)->Owner().Name(), "1");                               // the newest first
    farsail::testing::ExpectNear(ChildRect(1).AnchoredPosition(), Vec2{0, 20 + 30});  // moved up by 30
    farsail::testing::ExpectNear(ChildRect(0).AnchoredPosition(),
                                 Vec2{0, 50 - 50});  // bottom on the content's
    auto corners = ChildRect(0).GetWorldCorners();
    EXPECT_NEAR(corners[0].y, contentRect->GetWorldCorners()[0].y, 1e-3f);
}

TEST_F(ChatScrollTest, RemoveOneNeverShrinksBelowZeroAndDoesNothingOnAnEmptyList) {
    ChatScroll& chat = Build(10);
    chat.RemoveOne(50);
    EXPECT_EQ(chat.count, 0);
    EXPECT_FLOAT_EQ(contentRect->Size().y, 0);
    chat.OnAddOne(40, 0);
    chat.goFirsh = false;
    chat.RemoveOne(50);
    EXPECT_EQ(chat.count, 0);
    EXPECT_TRUE(chat.goFirsh);
    EXPECT_FLOAT_EQ(contentRect->Size().y, 0);
    EXPECT_TRUE(ActiveNames().empty());
    EXPECT_TRUE(chat.chatData->allDatas.empty());
}

TEST_F(ChatScrollTest, ScrollingUpDropsTheNewestObjectAndScrollingBackReloadsIt) {
    ChatScroll& chat = Build(10);
    for (int i = 0; i < 3; ++i) {
        chat.OnAddOne(50, 0);
    }
    chat.goFirsh = false;
    RunFrames(2);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"2", "1", "0"}));
    Vec2 newestAt = ChildRect(0).AnchoredPosition();

    contentRect->SetAnchoredPosition({0, -120});  // the newest object's top passes the view's bottom
    RunFrames(2);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(chat.chatData->curDatas.size(), 2u);

    contentRect->SetAnchoredPosition({0, 0});
    fills.clear();
    RunFrames(2);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(fills, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    farsail::testing::ExpectNear(ChildRect(0).AnchoredPosition(), newestAt);
    EXPECT_EQ(Content().ChildCount(), 3);  // the dropped object was reused
}

TEST_F(ChatScrollTest, TheOnlyLoadedObjectIsNeverDropped) {
    ChatScroll& chat = Build(10);
    chat.OnAddOne(50, 0);
    chat.goFirsh = false;
    contentRect->SetAnchoredPosition({0, 400});  // wholly above the view's top
    RunFrames(3);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(chat.chatData->curDatas.size(), 1u);
}

TEST_F(ChatScrollTest, FollowFlagStaysSetUntilAGlideStepReachesTheBottom) {
    ChatScroll& chat = Build(10);
    for (int i = 0; i < 10; ++i) {
        chat.OnAddOne(50, 0);
    }
    scroll->SetVerticalNormalizedPosition(0.5f);
    chat.goFirsh = true;
    RunFrames(10);
    EXPECT_TRUE(chat.goFirsh);
    EXPECT_FALSE(scroll->vertical);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.2f, 1e-3f);
    RunFrames(7);
    EXPECT_FALSE(chat.goFirsh);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    RunFrames(1);
    EXPECT_TRUE(scroll->vertical);
}

TEST_F(ChatScrollTest, AtTheBottomTheFlagStaysSetAndNothingMoves) {
    ChatScroll& chat = Build(10);
    for (int i = 0; i < 10; ++i) {
        chat.OnAddOne(50, 0);
    }
    scroll->SetVerticalNormalizedPosition(0);
    chat.goFirsh = true;
    Vec2 at = contentRect->AnchoredPosition();
    RunFrames(3);
    EXPECT_TRUE(chat.goFirsh);
    farsail::testing::ExpectNear(contentRect->AnchoredPosition(), at);
}

}  // namespace
