/*
 * Feeds touches to a pinch zoom and messages to a toast queue, then checks what a known number of
 * frames makes of them. The pinch steps run one frame each and carry their state over, so a step
 * cannot be moved or removed without working out the later ones again. The toast tests go through
 * the static SEffect::Instance and a login flag that the fixture clears before and after each
 * test. Their frame counts are exact: one frame more or less changes which message has started.
 */
#include "ui/widgets/ScanInputChange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeTranslations.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "ui/MsgOne.h"
#include "ui/UIManager.h"
#include "ui/widgets/WidgetFixture.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::ScrollRect;
using farsail::engine::ui::Text;
using farsail::engine::ui::Touch;
using farsail::engine::ui::TouchPhase;
namespace input = farsail::engine::ui::input;

// Scene for the zoom: a 400 by 300 scroll view off centre at (50, 20) with the zoomed content as
// its child, and beside it a root stretched over the canvas, whose corners the widget measures.
class PinchTest : public farsail::testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        root = &Element("root", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        UIManager::Root = root->Owner();
        RectTransform& view =
            Element("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {50, 20});
        scroll = Obj(view)->AddComponent<ScrollRect>();
        content = &Element("content", Obj(view));
        // A start of 0.6 lies between the limits 0.5 and 1, so a pinch can move it both ways. The
        // odd z of 3 makes it visible that a pinch writes z as well.
        content->Owner()->GetTransform().SetLocalScale({0.6f, 0.6f, 3});
        zoom = content->Owner()->AddComponent<ScanInputChange>();
    }
    void TearDown() override {
        // The static outlives the test, so it is cleared before the base class takes the scene
        // down.
        UIManager::Root = nullptr;
        WidgetFixture::TearDown();
    }
    // One call is one frame of input, and an empty list means that no finger is down.
    void Fingers(std::vector<Touch> touches) {
        input::QueueTouches(std::move(touches));
        RunFrames(1);
    }
    // Touches share y = 100, so the distance between two fingers is simply the difference of their
    // x values.
    static Touch At(int id, float x, TouchPhase phase) { return Touch{id, {x, 100}, {}, phase}; }
    float ScaleX() const { return content->Owner()->GetTransform().LocalScale().x; }

    RectTransform* root = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    ScanInputChange* zoom = nullptr;
};

TEST_F(PinchTest, TwoFingersScaleTheContentWithTheScrollViewOff) {
    struct Step {
        std::vector<Touch> touches;
        float scale;
        bool scrollOn;
    };
    using P = TouchPhase;
    // The scale moves by a hundredth of the change in finger distance and is held within 0.5 and
    // 1. From 100 to 120 it gains 0.2 and reaches 0.8; 50 more would give 1.3 and stops at 1; 150
    // less would give -0.5 and stops at 0.5. A new second finger sets a new start distance, so
    // landing at 300 changes nothing and 330 then adds 0.3.
    const Step steps[] = {
        {{At(0, 100, P::Began)}, 0.6f, true},                              // one finger: nothing
        {{At(0, 100, P::Stationary), At(1, 200, P::Began)}, 0.6f, false},  // the pinch starts at distance 100
        {{At(0, 90, P::Moved), At(1, 210, P::Moved)}, 0.8f, false},        // 20 apart
        {{At(0, 65, P::Moved), At(1, 235, P::Moved)}, 1.0f, false},        // 50 more: clamped at the top
        {{At(0, 140, P::Moved), At(1, 160, P::Moved)}, 0.5f, false},  // 150 together: clamped at the bottom
        {{At(0, 140, P::Stationary), At(1, 160, P::Ended)}, 0.5f, false},
        {{At(0, 140, P::Stationary)}, 0.5f, false},  // one finger lifted: the pinch holds
        {{At(0, 140, P::Stationary), At(2, 440, P::Began)}, 0.5f, false},  // down again at 300: no jump
        {{At(0, 140, P::Stationary), At(2, 470, P::Moved)}, 0.8f, false},
        {{}, 0.8f, true},  // the last finger lifted
    };
    int n = 0;
    for (const Step& s : steps) {
        Fingers(s.touches);
        EXPECT_NEAR(ScaleX(), s.scale, 1e-4f) << "step " << n;
        EXPECT_NEAR(content->Owner()->GetTransform().LocalScale().y, s.scale, 1e-4f) << "step " << n;
        // The scroll view goes off when the second finger lands and returns only once no finger is
        // left, so the finger that remains after a pinch cannot drag the content.
        EXPECT_EQ(scroll->Enabled(), s.scrollOn) << "step " << n;
        ++n;
    }
    EXPECT_FLOAT_EQ(content->Owner()->GetTransform().LocalScale().z, 1);
    EXPECT_FALSE(zoom->isTwoTouch);
}

TEST_F(PinchTest, FirstFrameMeasuresTheScreenAndTheRootCorners) {
    // Measuring happens on the first enabled frame and is not repeated, so the widget has to stay
    // off until the canvas has taken the new height.
    zoom->SetEnabled(false);
    engine.App().screenHeight = 1334;
    RunFrames(1);  // the canvas takes the new screen
    zoom->SetEnabled(true);
    RunFrames(1);
    EXPECT_NEAR(zoom->changeX, 787.345f, 1e-3f);
    EXPECT_NEAR(zoom->changeY, 92, 1e-4f);
    // The factors by the corners of the root (bottom-right x, top-right y).
    const auto corners = root->GetWorldCorners();
    const Vec3 own = content->Owner()->GetTransform().Position();
    EXPECT_FLOAT_EQ(zoom->w, 0.5f / corners[3].x - own.x);
    EXPECT_FLOAT_EQ(zoom->h, 0.5f / corners[2].y - own.y);
    // A second measurement at this height would give other numbers; the unchanged values below
    // prove that the first ones are kept.
    engine.App().screenHeight = 1434;
    RunFrames(1);
    EXPECT_NEAR(zoom->changeX, 787.345f, 1e-3f) << "measured once";
    EXPECT_FLOAT_EQ(zoom->h, 0.5f / corners[2].y - own.y);
    engine.App().screenHeight = 1334;
    RunFrames(1);

    // The pivot under the fingers' midpoint.
    Fingers({At(0, 100, TouchPhase::Began), At(1, 300, TouchPhase::Began)});
    // The fingers at x = 100 and x = 300 have their midpoint at 200, and both are at y = 100,
    // hence the two constants.
    EXPECT_FLOAT_EQ(zoom->px, 0.5f - zoom->w * (200 - own.x));
    EXPECT_FLOAT_EQ(zoom->py, 0.5f - zoom->h * (100 - own.y));
    farsail::testing::ExpectNear(content->Pivot(), Vec2{zoom->px, zoom->py});
}

class ToastQueueTest : public farsail::testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        GameTools::isInLoginLoading = false;
        // The pool's very first fading line only primes it; spend it on a scratch pool.
        SceneObject* scratch = Make("scratch");
        Line(scratch);
        MsgOne(&scratch->GetTransform()).ShowEffect(WarnOne("prime"), 0.5f, false, nullptr);

        SceneObject* o = Make("effect");
        Make("first", o);
        Make("second", o);
        pool = Make("pool", o);
        Line(pool);
        effect = o->AddComponent<SEffect>();
    }
    void TearDown() override {
        GameTools::isInLoginLoading = false;
        TableMgr::Instance().clear();
        WidgetFixture::TearDown();
    }
    void Line(SceneObject* holder) {
        SceneObject* line = Make("line", holder);
        Make("name", line)->AddComponent<Text>();
        Make("shadow", line)->AddComponent<Text>();
        line->SetActive(false);
    }
    // Whether a line of the pool (a copy of the template "line") shows the text.
    bool Shown(const std::string& msc) const {
        for (int i = 0; i < pool->GetTransform().ChildCount(); ++i) {
            farsail::engine::Transform* line = pool->GetTransform().Child(i);
            farsail::engine::Transform* name = line->Find("name");
            // The template is skipped so that its own text never counts as a shown line; copies
            // are recognised by having a different name.
            if (line->Owner().Name() == "line") {
                continue;
            }
            if (name != nullptr && name->Owner().GetComponent<Text>()->GetText() == msc) {
                return true;
            }
        }
        return false;
    }

    farsail::testing::FakeTranslations translations{Language::English};
    SceneObject* pool = nullptr;
    SEffect* effect = nullptr;
};

// Four calls leave three entries, because a text that is still waiting is not queued twice; the
// translation is already done when the entry is stored. After the quiet spell the first message
// starts on the next frame and the others follow at 30 frames: Hello on frame 1, b on frame 31, c
// on frame 61.
TEST_F(ToastQueueTest, QueuedOnceAndStartedThirtyFramesApart) {
    translations.Build(&TableMgr::gameMscs)["你好"] = "Hello";
    EXPECT_EQ(SEffect::Instance.Get(), effect);
    RunFrames(5);  // a quiet spell
    SEffect::Instance->Show("你好");
    SEffect::Instance->Show("b");
    SEffect::Instance->Show("你好");
    SEffect::Instance->Show("c");
    ASSERT_EQ(effect->allNeedShows.size(), 3u);
    EXPECT_EQ(effect->allNeedShows[0].msc, "Hello");
    RunFrames(1);
    EXPECT_TRUE(Shown("Hello"));
    EXPECT_FALSE(Shown("b"));
    RunFrames(29);
    EXPECT_FALSE(Shown("b"));
    RunFrames(1);
    EXPECT_TRUE(Shown("b"));
    EXPECT_FALSE(Shown("c"));
    // Played: the same text can wait again.
    SEffect::Instance->Show("你好");
    EXPECT_EQ(effect->allNeedShows.size(), 2u);
    RunFrames(29);
    EXPECT_FALSE(Shown("c"));
    RunFrames(1);
    EXPECT_TRUE(Shown("c"));
}

// Loading does not hold a message back, it uses it up: the entry leaves the queue unseen, and 60
// further frames, twice the usual gap, do not bring it out.
TEST_F(ToastQueueTest, AMessageTakenDuringTheLoginLoadingIsDropped) {
    GameTools::isInLoginLoading = true;
    effect->Show("lost");
    RunFrames(1);
    EXPECT_TRUE(effect->allNeedShows.empty());
    GameTools::isInLoginLoading = false;
    RunFrames(60);
    EXPECT_FALSE(Shown("lost"));
    effect->Show("kept");
    RunFrames(1);
    EXPECT_TRUE(Shown("kept"));
}

}  // namespace
