/*
 * Runs the toast methods of the GameMono host against real pools and UI objects, and steps the
 * engine frame by frame to check where a toast stands, how opaque it is and when it goes back.
 * Each pooled test first gives the host a pool whose factory is NewToast, then calls a Show
 * method, then reads the object through the pool's lst. lst keeps an object after it is freed,
 * while freeIds tells which entries can be handed out again. The first step of a toast already
 * happens inside the Show call, so frame counts here are one lower than step counts.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/GameTools.h"
#include "util/toolbox/GameMono.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;
using farsail::testing::ExpectNear;
using Pool = GameMono::ObjectPool;
using Action = std::function<void(const Ref<SceneObject>&)>;

// Holds the host, the parent of the toasts and a callback counter. host is the one shared GameMono
// instance, so pools set through it are seen by the code under test.
class GameMonoToasts : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        root = ScreenCanvas();
        layer = Obj(Element("layer", root));
        // Gives the layer a child of its own, so that a toast placed first and a toast placed last
        // have different sibling indexes.
        Obj(Element("sibling", layer));
    }
    // The login flag is a static of GameTools and outlives the fixture. Left set, it would make
    // later tests lose their unplaced notices.
    void TearDown() override { GameTools::isInLoginLoading = false; }

    // A toast object as window logic's template builds it: a rectangle with a canvas
    // group, "bg" (image) with "bg/Text", "Image" and "msc".
    Ref<SceneObject> NewToast() {
        // The layer is the parent, so SetUp must have run before a pool makes its first object.
        RectTransform& rt = Element("toast", layer);
        SceneObject* o = Obj(rt);
        o->AddComponent<CanvasGroup>();
        SceneObject* bg = Obj(Element("bg", o));
        bg->AddComponent<Image>();
        // The fixed 200 x 40 size matters: the message box derives its background size from this
        // label.
        Obj(Element("Text", bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40}))->AddComponent<Text>();
        Obj(Element("Image", o));
        Obj(Element("msc", o))->AddComponent<Text>();
        return Ref<SceneObject>(o);
    }
    // The factory captures the fixture, so the pool may create objects only while the fixture
    // lives. The get and free actions are parameters because each kind of toast brings its own
    // pair.
    std::shared_ptr<Pool> MakePool(Action get, Action free) {
        return std::make_shared<Pool>([this] { return NewToast(); }, std::move(get), std::move(free));
    }
    // The result of Find is used unchecked, so the path must exist in the object, as "bg/Text" and
    // "msc" do in NewToast.
    static Text* TextOf(SceneObject& o, const char* path) {
        return o.GetTransform().Find(path)->Owner().GetComponent<Text>();
    }
    static float Alpha(SceneObject& o) { return o.GetComponent<CanvasGroup>()->alpha; }
    static Vec2 Anchored(SceneObject& o) { return RectTransform::Of(&o)->AnchoredPosition(); }
    // GameMono::Action takes no arguments, unlike the Action alias above, which receives the
    // pooled object. The counter only grows, so a test that shows several boxes sets it back to 0
    // between them.
    GameMono::Action Count() {
        return [this] { ++callbacks; };
    }

    GameMono& host = GameMono::Instance();
    SceneObject* root = nullptr;
    SceneObject* layer = nullptr;
    int callbacks = 0;
};

// Each step adds 2 to y and takes 0.01 from alpha. After the call the notice is at y 2 and alpha
// 0.99, one frame later at 4 and 0.98, and the 100th step frees it.
TEST_F(GameMonoToasts, RisingNoticeWithoutWaitRisesInsideTheCallAndGoesBack) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    host.ShowWarn("获得金币", false);
    ASSERT_EQ(host.MscPool->lst.size(), 1u);
    SceneObject& o = *host.MscPool->lst[0].Get();
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(o.GetTransform().SiblingIndex(), 0);  // drawn beneath the earlier ones
    EXPECT_EQ(TextOf(o, "bg/Text")->GetText(), "获得金币");
    ExpectNear(Anchored(o), {0, 2});
    EXPECT_NEAR(Alpha(o), 0.99f, 1e-5);
    RunFrames(1);
    ExpectNear(Anchored(o), {0, 4});
    EXPECT_NEAR(Alpha(o), 0.98f, 1e-5);
    EXPECT_GT(o.GetTransform().LocalScale().x, 1);  // the pulse runs beside the rise
    // 1 + 97 frames plus the step in the call make 99 steps, the last moment at which the notice
    // must still be active.
    RunFrames(97);
    EXPECT_TRUE(o.ActiveSelf());
    RunFrames(1);  // the 100th step, 99 frames after the call
    EXPECT_FALSE(o.ActiveSelf());
    // Freeing has to undo the rise and the fade, or the next user of the object would start
    // displaced and transparent.
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(Alpha(o), 1);
    EXPECT_EQ(host.MscPool->freeIds.size(), 1u);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1, 1, 1));  // the pulse is over too
}

// With the wait flag the call itself makes no step. The two samples, at 0.95 and 1.05 seconds,
// enclose the moment at which the rise begins.
TEST_F(GameMonoToasts, RisingNoticeWithWaitStandsStillForASecond) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    host.ShowWarn("稍候", true);
    SceneObject& o = *host.MscPool->lst[0].Get();
    EXPECT_EQ(Alpha(o), 1);
    RunFor(0.95f);
    ExpectNear(Anchored(o), {0, 0});
    EXPECT_EQ(Alpha(o), 1);
    RunFor(0.1f);
    EXPECT_GT(Anchored(o).y, 0);
    EXPECT_LT(Alpha(o), 1);
}

// The flag is read only for the form without a position. A dropped notice takes no object from the
// pool and leaves no log line, while the placed one is shown and logged at Info.
TEST_F(GameMonoToasts, LoginLoadingDropsOnlyTheUnplacedNotice) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    GameTools::isInLoginLoading = true;
    host.ShowWarn("看不见", false);
    EXPECT_TRUE(host.MscPool->lst.empty());
    host.ShowWarn("看得见", Vec2{30, 40}, false);
    ASSERT_EQ(host.MscPool->lst.size(), 1u);
    SceneObject& o = *host.MscPool->lst[0].Get();
    EXPECT_EQ(TextOf(o, "bg/Text")->GetText(), "看得见");
    EXPECT_NEAR(o.GetTransform().Position().x, 30, 1e-3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "看得见"));
    EXPECT_FALSE(log.Contains("看不见"));
}

// The first text appears inside the call and leaves the queue at once, so Warns holds only B and
// C. A second ShowWarns during the run adds D at the end and starts no second run, which would
// show texts closer together.
TEST_F(GameMonoToasts, QueueShowsHalfASecondApartAndOnlyAppendsWhileRunning) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    std::map<std::string, float> shownAt;
    const float start = engine.Time().time;
    // Notes the first time each text is seen in the pool. It has to run after every frame, since a
    // reused object could have its text replaced later.
    auto look = [&] {
        for (const auto& ref : host.MscPool->lst) {
            const std::string& t = TextOf(*ref.Get(), "bg/Text")->GetText();
            if (!t.empty() && !shownAt.count(t)) {
                shownAt[t] = engine.Time().time - start;
            }
        }
    };
    host.ShowWarns({"A", "B", "C"});
    look();
    EXPECT_TRUE(host.isWarning);
    EXPECT_EQ(shownAt.count("A"), 1u);
    EXPECT_EQ(host.Warns, (std::vector<std::string>{"B", "C"}));
    RunFor(0.2f);
    host.ShowWarns({"D"});
    EXPECT_EQ(host.Warns, (std::vector<std::string>{"B", "C", "D"}));
    float idleAt = -1;
    // The limit of 200 frames ends the loop even if the host never becomes idle; the checks below
    // then fail instead of the test hanging.
    for (int i = 0; i < 200 && idleAt < 0; ++i) {
        RunFrames(1);
        look();
        if (!host.isWarning) {
            idleAt = engine.Time().time - start;
        }
    }
    ASSERT_EQ(shownAt.size(), 4u);
    // Times are sampled once a frame, so a gap can be off by up to one frame. The small extra
    // covers float rounding.
    const float apart = 0.5f, slack = kFrameTime + 1e-4f;
    EXPECT_NEAR(shownAt["B"] - shownAt["A"], apart, slack);
    EXPECT_NEAR(shownAt["C"] - shownAt["B"], apart, slack);
    EXPECT_NEAR(shownAt["D"] - shownAt["C"], apart, slack);
    // The host stays busy for another half second after the last text, so a text queued in that
    // time still keeps its distance from D.
    EXPECT_NEAR(idleAt - shownAt["D"], apart, slack);
    EXPECT_TRUE(host.Warns.empty());
}

TEST_F(GameMonoToasts, EmptyQueueLeavesTheHostIdle) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    host.ShowWarns({});
    EXPECT_FALSE(host.isWarning);
    EXPECT_TRUE(host.MscPool->lst.empty());
}

// The texts come out one after another over about a second, long after the caller's vector was
// cleared. Z in the third object proves that the running notices do not read the caller's list.
TEST_F(GameMonoToasts, NoticeListsReadTheirOwnCopy) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    std::vector<std::string> list{"X", "Y", "Z"};
    host.ShowTexts(list);
    list.clear();  // the caller changes its list while the notices run
    RunFor(1.1f);
    ASSERT_EQ(host.MscPool->lst.size(), 3u);
    EXPECT_EQ(TextOf(*host.MscPool->lst[2].Get(), "bg/Text")->GetText(), "Z");
    EXPECT_FALSE(host.isWarning);  // lists do not use the queue

    host.ShowList({"W"});
    EXPECT_EQ(TextOf(*host.MscPool->lst.back().Get(), "bg/Text")->GetText(), "W");
}

// This notice is placed last among its siblings, so it is drawn above them, whereas the plain
// notice goes to index 0.
TEST_F(GameMonoToasts, AddedItemNoticeRisesAtItsPlace) {
    host.ItemAddPool = MakePool(GameMono::AddUsed, GameMono::AddFree);
    struct Case {
        bool placed;
        bool bg;
        int32_t fontSize;
    } cases[] = {{false, true, 50}, {true, false, 36}};
    // The rows differ in every option, and the second one gets the object the first has freed.
    // Background and font size must therefore be written on each call: the image goes from enabled
    // to disabled and the size from 50 to 36.
    for (const Case& c : cases) {
        if (c.placed) {
            host.ShowWarnAdd("+100", Vec2{12, 34}, c.bg, c.fontSize);
        } else {
            host.ShowWarnAdd("+100", c.bg, c.fontSize);
        }
        SceneObject& o = *host.ItemAddPool->lst.back().Get();
        EXPECT_EQ(o.GetTransform().SiblingIndex(), o.GetTransform().Parent()->ChildCount() - 1);
        Text* text = TextOf(o, "bg/Text");
        EXPECT_EQ(text->GetText(), "+100");
        EXPECT_EQ(text->FontSize(), c.fontSize);
        EXPECT_EQ(o.GetTransform().Find("bg")->Owner().GetComponent<Image>()->Enabled(), c.bg);
        EXPECT_NEAR(o.GetTransform().Position().x, c.placed ? 12 : 0, 1e-3);
        EXPECT_NEAR(o.GetTransform().Position().y, (c.placed ? 34 : 0) + 2, 1e-3);  // the first rise
        EXPECT_NEAR(Alpha(o), 0.99f, 1e-5);
        // The step in the call and 99 frames make the full 100 steps, so the object is free again
        // before the next row asks for one.
        RunFrames(99);
        EXPECT_FALSE(o.ActiveSelf());
        EXPECT_EQ(Alpha(o), 1);
    }
    EXPECT_EQ(host.ItemAddPool->lst.size(), 1u);  // the freed object was reused
}

// A pop grows by 0.056 a step. From 0, 17 steps reach 0.952 and an 18th would give 1.008, so that
// step sets exactly 1 instead.
TEST_F(GameMonoToasts, PopsGrowEighteenStepsSnapAndGoBack) {
    host.SuccPool = MakePool(GameMono::SuccUsed, GameMono::SuccFree);
    host.FailPool = MakePool(GameMono::FailUsed, GameMono::FailFree);
    host.ShowSucc();
    SceneObject& succ = *host.SuccPool->lst[0].Get();
    // The scale after the call is measured, not assumed, because only a pop that went through the
    // free action is known to start from 0.
    const float first = succ.GetTransform().LocalScale().x;
    RunFrames(16);
    EXPECT_NEAR(succ.GetTransform().LocalScale().x, first + 16 * 0.056f, 1e-4);
    RunFrames(1);  // the 18th step snaps
    EXPECT_EQ(succ.GetTransform().LocalScale(), Vec3(1, 1, 1));
    // The full-size pop stays for about half a second after the snap: still active after 0.45
    // seconds, gone after 0.55.
    RunFor(0.45f);
    EXPECT_TRUE(succ.ActiveSelf());
    RunFor(0.1f);
    EXPECT_FALSE(succ.ActiveSelf());
    EXPECT_EQ(succ.GetTransform().LocalScale(), Vec3(0, 0, 0));

    // A reused pop grows from 0: 0.056 after the call.
    host.ShowSucc();
    EXPECT_EQ(host.SuccPool->lst.size(), 1u);
    EXPECT_NEAR(succ.GetTransform().LocalScale().x, 0.056f, 1e-6);
    EXPECT_EQ(succ.GetTransform().LocalPosition(), Vec3(0, 0, 0));

    host.ShowFail(Vec2{50, 60});
    SceneObject& fail = *host.FailPool->lst[0].Get();
    ExpectNear(fail.GetTransform().Position(), {50, 60, 0});
    RunFrames(17);
    EXPECT_EQ(fail.GetTransform().LocalScale(), Vec3(1, 1, 1));
}

// Trailing dots are replaced by one, two and three dots in turn, padded with spaces to three
// places so that the text keeps its length.
TEST_F(GameMonoToasts, TimedMessageBoxCyclesItsDots) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    host.ShowMscAsync(1.0f, "加载中...", Count());
    SceneObject& o = *host.MscPool->lst[0].Get();
    // The image is the label's 200 x 40 plus a margin of 128 and 45.
    ExpectNear(RectTransform::Of(o.GetTransform().Find("Image"))->Size(), {328, 85});
    Text* msc = TextOf(o, "msc");
    std::vector<std::string> texts{msc->GetText()};
    while (callbacks == 0 && texts.size() < 200) {
        RunFrames(1);
        // Only changes are recorded, so the list shows the order of the texts and not how many
        // frames each one lasted. The first entry was written inside the call.
        if (msc->GetText() != texts.back()) {
            texts.push_back(msc->GetText());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"加载中.  ", "加载中.. ", "加载中..."}));
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(callbacks, 1);

    // Time 0.3 with dots: one step and closed in the same frame.
    callbacks = 0;
    host.ShowMscAsync(0.3f, "连接中...", Count());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(msc->GetText(), "连接中.  ");

    // Without trailing dots the text is written as it is and the box closes after the time.
    callbacks = 0;
    msc->SetText("old");
    host.ShowMscAsync(0.3f, "请等待", Count());
    EXPECT_EQ(msc->GetText(), "请等待");
    RunFor(0.25f);
    EXPECT_EQ(callbacks, 0);
    RunFor(0.1f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(msc->GetText(), "请等待");
}

// The label must be laid out again before it is measured. With the width left by "old" the image
// would be 21 + 128 = 149 wide, while the 16 letters of either text need 112 + 128 = 240.
TEST_F(GameMonoToasts, TimedMessageBoxIsSizedFromItsOwnText) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    // A rising notice leaves its text in the pooled object.
    host.ShowWarn("old", false);
    SceneObject& o = *host.MscPool->lst[0].Get();
    Text* label = TextOf(o, "bg/Text");
    auto* fitter = label->Owner()->AddComponent<farsail::engine::ui::ContentSizeFitter>();
    fitter->SetHorizontalFit(farsail::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    RunFrames(100);
    ASSERT_FALSE(o.ActiveSelf());
    ASSERT_NEAR(RectTransform::Of(label->Owner())->Size().x, 21, 1e-3);  // 7 per ASCII letter

    // Both texts have 16 characters, but the second ends in dots and so also covers the animated
    // form. The label keeps the whole text in both cases.
    for (const std::string text : {"please wait here", "loading pages..."}) {
        SCOPED_TRACE(text);
        host.ShowMscAsync(0.3f, text, Count());
        ASSERT_EQ(&*host.MscPool->lst[0].Get(), &o) << "the freed object is reused";
        EXPECT_EQ(label->GetText(), text);
        ExpectNear(RectTransform::Of(o.GetTransform().Find("Image"))->Size(), {16 * 7 + 128, 40 + 45});
        RunFor(1);
        EXPECT_FALSE(o.ActiveSelf());
    }
}

// The rise belongs to the host and stops with Clear, but the pulse does not and runs on to scale
// 1. The 150 frames are more than a whole rise would need.
TEST_F(GameMonoToasts, ClearingTheHostStopsToastsWhileThePulseGoesOn) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    host.ShowWarn("在飞", false);
    SceneObject& o = *host.MscPool->lst[0].Get();
    RunFrames(2);
    const Vec2 at = Anchored(o);
    const float scale = o.GetTransform().LocalScale().x;
    host.Clear();
    RunFrames(150);
    ExpectNear(Anchored(o), at);  // left where it was, not freed
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_NE(o.GetTransform().LocalScale().x, scale);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1, 1, 1));  // the pulse ran to its end
    EXPECT_EQ(GameMono::Instance().MscPool, nullptr);
}

// Objects can vanish while a toast runs or while they lie free in the pool. Both must pass without
// an error in the log, and the first must not put a dead entry into freeIds.
TEST_F(GameMonoToasts, ObjectsDestroyedOutsideThePoolAreLeftAlone) {
    host.MscPool = MakePool(GameMono::Used, GameMono::Free);
    host.ShowWarn("一", false);
    engine.DestroyImmediate(host.MscPool->lst[0].Get());
    RunFrames(120);  // the toast ends at its next step, neither touching nor freeing it
    EXPECT_TRUE(host.MscPool->freeIds.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A freed object destroyed later: the get action skips it and the notice does nothing.
    host.ShowWarn("二", false);
    RunFrames(100);
    ASSERT_EQ(host.MscPool->freeIds.size(), 1u);
    // The entry destroyed here is lst[1]: entry 0 was never freed, so the second notice had to
    // create a new object.
    engine.DestroyImmediate(host.MscPool->lst[1].Get());
    host.ShowWarn("三", false);
    RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// No pool is assigned, so each call must return without creating an object. The message box does
// not even run its callback, and the queue ends idle.
TEST_F(GameMonoToasts, ToastsWithoutPoolsDoNothing) {
    host.ShowWarn("x", false);
    host.ShowWarns({"y"});
    host.ShowWarnAdd("z");
    host.ShowSucc();
    host.ShowFail(Vec2{1, 1});
    host.ShowMscAsync(0.1f, "w...", Count());
    RunFor(1.5f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(host.isWarning);
    // The one child is "sibling" from SetUp.
    EXPECT_EQ(layer->GetTransform().ChildCount(), 1);
}

}  // namespace
