/*
 * Drives a paging carousel through its fields, methods and the touch queue, and reads back item
 * positions, scales, materials and the centred id. Build makes a page whose items are 200 x 300
 * with margins of 20 and 10, so neighbours sit 220 apart across or 310 down, and the chosen item
 * rests at the origin. Init lays the items out and starts a move; NowItemID gets its id when the
 * move ends, so tests run frames before reading it. Press, queued touches and Release make up a
 * drag, after which the page settles on the nearest item.
 */
#include "ui/widgets/FScrollPage.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Image.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::Material;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Image;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;
namespace input = farsail::engine::ui::input;

// Counts what the page tells its items.
class CountingItem : public farsail::engine::Copyable<CountingItem>, public IFScrollItem {
public:
    void OnScrollInit(FScrollPage* page, int32_t id) override { inits.push_back(id); }
    void OnScrollClick() override {}
    void OnScrollPitch() override { ++pitches; }
    std::vector<int32_t> inits;
    int pitches = 0;
};

class CarouselTest : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        grey = farsail::engine::NewAsset<Material>("grey");
        // Held in a static, so TearDown has to clear it again; Greyed recognises a grey item by
        // this same pointer.
        GameTools::grey = grey;
    }
    void TearDown() override {
        GameTools::grey = nullptr;
        input::QueueTouches({});
    }

    // A page over `count` items, each with an image; not started unless `start`.
    FScrollPage& Build(int count, FSlideType type = FSlideType::Horizontal, bool autoInit = false,
                       float pitch = 0) {
        RectTransform& view = Element("page", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 400});
        content = &Element("content", Obj(view));
        // Both lists are appended to, so a test that builds several pages clears them first. An
        // item's name is its index, which the ChooseOne tests read back.
        for (int i = 0; i < count; ++i) {
            RectTransform& item = Element(std::to_string(i), Obj(*content));
            images.push_back(Obj(item)->AddComponent<Image>());
            items.push_back(&item);
        }
        SceneObject* o = Obj(view);
        // The object is inactive while the component is added and set up, so the page wakes with
        // its fields already filled in.
        o->SetActive(false);
        page = o->AddComponent<FScrollPage>();
        page->Content = content;
        page->ScrollSize = {200, 300};
        page->Margin = {20, 10};
        page->SlideType = type;
        page->IsAutoInit = autoInit;
        page->PicthScale = pitch;
        o->SetActive(true);
        if (!autoInit) {
            RunFrames(1);  // a running game: frame times are set
        }
        return *page;
    }
    bool Greyed(int i) const { return images[static_cast<size_t>(i)]->GetMaterial() == grey; }
    Vec2 At(int i) const { return items[static_cast<size_t>(i)]->AnchoredPosition(); }

    Material* grey = nullptr;
    RectTransform* content = nullptr;
    FScrollPage* page = nullptr;
    std::vector<RectTransform*> items;
    std::vector<Image*> images;
};

TEST_F(CarouselTest, LaysOutItemsAlongTheSlideAxis) {
    const struct {
        FSlideType type;
        Vec2 step;
    } cases[] = {{FSlideType::Horizontal, {220, 0}}, {FSlideType::Vertical, {0, -310}}};
    for (const auto& c : cases) {
        items.clear();
        images.clear();
        FScrollPage& p = Build(4, c.type);
        p.StartPivot = {0, 1};
        p.StartPos = {15, -25, 0};
        p.Init(8);  // beyond the last id: the first item stays at the origin
        ASSERT_EQ(p.ScollList.size(), 4u);
        EXPECT_EQ(content->AnchorMin(), Vec2(0, 1));
        EXPECT_EQ(content->Pivot(), Vec2(0, 1));
        EXPECT_EQ(content->AnchoredPosition(), Vec2(15, -25));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(items[i]->Size(), Vec2(200, 300));
            EXPECT_EQ(items[i]->Pivot(), Vec2(0, 1));
            EXPECT_EQ(p.ScollList[i].countID, i);
            ExpectNear(At(i), c.step * static_cast<float>(i));
        }
        engine.DestroyImmediate(p.Owner());
    }
}

// Id 8 is placed at once: item 0 stands 8 * 220 = 1760 to the left before a frame has run, and the
// next frame reports the id. Id 3 eases over 3 * 220 = 660 units and passes the origin by roughly
// 66, which leaves room for the bound of -50.
TEST_F(CarouselTest, InitAboveSixJumpsAndLowerIdsEaseWithOvershoot) {
    FScrollPage& p = Build(10);
    p.Init(8);
    ExpectNear(At(8), {0, 0});
    ExpectNear(At(0), {-1760, 0});
    EXPECT_EQ(p.NowItemID, -1);
    RunFrames(1);
    EXPECT_EQ(p.NowItemID, 8);

    p.Init(3);
    EXPECT_EQ(p.NowItemID, -1);
    float smallest = 0;
    int frames = 0;
    // NowItemID stays -1 until the move ends, which makes it the loop's end mark; the limit of 100
    // frames stops a move that does not finish.
    while (p.NowItemID != 3 && frames < 100) {
        RunFrames(1);
        ++frames;
        smallest = std::min(smallest, At(3).x);
    }
    EXPECT_EQ(p.NowItemID, 3);
    ExpectNear(At(3), {0, 0});
    // It went past the origin on the way: the overshoot of about a tenth of 660.
    EXPECT_LT(smallest, -50);
    EXPECT_GE(frames, 21);
    EXPECT_LE(frames, 23);
}

TEST_F(CarouselTest, KeyedInitReadsIdsAndStopsAtABadKey) {
    FScrollPage& p = Build(3);
    std::vector<CountingItem*> counters;
    for (RectTransform* item : items) {
        counters.push_back(Obj(*item)->AddComponent<CountingItem>());
    }
    int chosen = 0;
    p.ChooseOne = [&](RectTransform*) { ++chosen; };
    // Slots follow the order of insertion, not of the keys: 30 takes slot 0 and 10 takes slot 1.
    farsail::OrderedMap<std::string, CountingItem*> good{{"30", counters[2]}, {"10", counters[0]}};
    ASSERT_TRUE(p.Init(10, &good));
    EXPECT_TRUE(p.ChooseOne);
    ASSERT_EQ(p.ScollList.size(), 2u);
    EXPECT_EQ(p.ScollList[0].countID, 30);
    EXPECT_EQ(counters[2]->inits, std::vector<int32_t>{30});
    ExpectNear(At(2), {-220, 0});  // slot 0, moved so that id 10 (slot 1) is at the origin
    RunFor(0.5f);
    EXPECT_EQ(p.NowItemID, 10);
    ExpectNear(At(0), {0, 0});

    // The list is rebuilt up to the bad key and left that way: 5 takes slot 0, x7 fails and is
    // named in the error, and 9 is not reached, so its item gets no second OnScrollInit. The two
    // entries of the earlier call are gone, but NowItemID keeps its 10.
    farsail::OrderedMap<std::string, CountingItem*> bad{
        {"5", counters[1]}, {"x7", counters[0]}, {"9", counters[2]}};
    farsail::Result<void> result = p.Init(5, &bad);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("x7"), std::string::npos);
    ASSERT_EQ(p.ScollList.size(), 1u);
    EXPECT_EQ(p.ScollList[0].countID, 5);
    ExpectNear(At(1), {0, 0});
    RunFor(0.5f);
    EXPECT_EQ(p.NowItemID, 10);  // no move followed
    ExpectNear(At(1), {0, 0});
    EXPECT_EQ(counters[2]->inits, std::vector<int32_t>{30});
}

// With 10 items and 3 shown the last target is 10 - 3 = 7, so a move to 9 ends on 7. The callback
// still runs once, and NowItemID holds 7, not the id asked for.
TEST_F(CarouselTest, ShowNumCapsTheMoveTarget) {
    FScrollPage& p = Build(10);
    p.ShowNum = 3;
    p.Init(0);
    RunFor(0.5f);
    int done = 0;
    p.MoveToItemID(
        9, [&] { ++done; }, false);
    RunFor(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(p.NowItemID, 7);
    ExpectNear(At(7), {0, 0});
}

// An unknown id falls back to the first slot for the position but is still reported, so NowItemID
// need not name an item on the page. With true as the last argument the move is done within two
// frames.
TEST_F(CarouselTest, MoveToAnUnknownIdCentresTheFirstItem) {
    FScrollPage& p = Build(4);
    p.Init(2);
    RunFor(0.5f);
    ExpectNear(At(2), {0, 0});
    p.MoveToItemID(42, nullptr, true);
    RunFrames(2);
    ExpectNear(At(0), {0, 0});
    EXPECT_EQ(p.NowItemID, 42);
}

// At a shift of -110 items 0 and 1 are both 110 from the origin and the earlier one wins; at -120
// they are 120 and 100 away, so item 1 is chosen.
TEST_F(CarouselTest, ReleaseSettlesOnTheNearestItemAndTheEarlierOnATie) {
    const struct {
        const char* label;
        float shift;
        int32_t chosen;
    } cases[] = {{"tie", -110, 0}, {"nearer the first", -100, 0}, {"nearer the second", -120, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        items.clear();
        images.clear();
        FScrollPage& p = Build(3);
        p.Init(0);
        RunFor(0.5f);
        p.Press();
        for (int i = 0; i < 3; ++i) {
            items[i]->SetAnchoredPosition({220.0f * i + c.shift, 0});
        }
        p.Release();
        RunFor(0.5f);
        EXPECT_EQ(p.NowItemID, c.chosen);
        ExpectNear(At(c.chosen), {0, 0});
        engine.DestroyImmediate(p.Owner());
    }
}

TEST_F(CarouselTest, TouchesDragAlongTheAxisAndTheReleaseGlides) {
    FScrollPage& p = Build(5);
    p.Init(0);
    RunFor(0.5f);
    p.Press();
    // This touch is over the limit and shows the clamp: 60 * 2.2 = 132 plus the frame-time part.
    // The later one of -8 is under it and counts in full, 17.6 plus its own part.
    input::QueueTouches({{0, {300, 300}, {-100, 40}, farsail::engine::ui::TouchPhase::Moved}});
    RunFrames(1);
    // Clamped to 60 across x, y dropped, times (1 - 0 + 0.1) x 2 plus the frame time.
    const float fast = -60 * 2.2f - 60 * kFrameTime;
    ExpectNear(At(0), {fast, 0}, 1e-3f);
    ExpectNear(At(1), {220 + fast, 0}, 1e-3f);
    input::QueueTouches({{0, {300, 300}, {-8, 40}, farsail::engine::ui::TouchPhase::Moved}});
    RunFrames(1);
    const float moved = fast - 8 * 2.2f - 8 * kFrameTime;
    ExpectNear(At(0), {moved, 0}, 1e-3f);
    input::QueueTouches({});
    RunFrames(1);
    p.Release();
    // The glide carries on past the point of release before the settle.
    RunFrames(1);
    EXPECT_LT(At(0).x, moved - 10);
    RunFor(1);
    EXPECT_FALSE(p.isScroll);
    // The drag alone leaves item 0 near -150, past the halfway point of -110. Item 1 is then the
    // nearest, and stays so unless the glide carries item 0 beyond -330.
    EXPECT_EQ(p.NowItemID, 1);
    ExpectNear(At(1), {0, 0});
}

TEST_F(CarouselTest, LookScalesAndGreysByDistance) {
    for (bool needGrey : {true, false}) {
        SCOPED_TRACE(needGrey);
        items.clear();
        images.clear();
        FScrollPage& p = Build(3, FSlideType::Horizontal, false, 0.2f);
        p.NeedChangeGrey = needGrey;
        p.Init(0);
        RunFor(0.5f);
        // The look writes 0 as the z scale, whereas a page with pitch 0 leaves the scale at (1, 1,
        // 1).
        ExpectNear(items[0]->GetTransform().LocalScale(), {1.2f, 1.2f, 0});
        ExpectNear(items[1]->GetTransform().LocalScale(), {1, 1, 0});
        EXPECT_FALSE(Greyed(0));
        EXPECT_EQ(Greyed(1), needGrey);
        EXPECT_EQ(Greyed(2), needGrey);
        // Half a slot away: d 0.5.
        p.Press();
        // At 110 of 220 units the gain is halved, 1 + 0.2 * 0.5 = 1.1, and the item is already
        // grey: half a slot lies outside the centre zone.
        for (int i = 0; i < 3; ++i) {
            items[i]->SetAnchoredPosition({220.0f * i - 110, 0});
        }
        // A drag this small makes the page refresh scales and materials while shifting the items
        // by about 0.002, far within the tolerance.
        input::QueueTouches({{0, {0, 0}, {0.001f, 0}, farsail::engine::ui::TouchPhase::Moved}});
        RunFrames(1);
        input::QueueTouches({});
        EXPECT_NEAR(items[0]->GetTransform().LocalScale().x, 1.1f, 1e-3f);
        EXPECT_EQ(Greyed(0), needGrey);
        engine.DestroyImmediate(p.Owner());
    }
}

// With pitch 0.2 a move from 0 to 2 reports 1 and then 2, but not the item it starts from. The
// overshoot, about 44 of 440 units, is too small to bring item 3 to the centre. With pitch 0 the
// move reports nothing and leaves scales and materials alone.
TEST_F(CarouselTest, CentreReportsComeFromMovesUnlessPitchIsZero) {
    for (float pitch : {0.2f, 0.0f}) {
        SCOPED_TRACE(pitch);
        items.clear();
        images.clear();
        FScrollPage& p = Build(4, FSlideType::Horizontal, false, pitch);
        p.Init(0);
        std::vector<std::string> chosen;
        p.ChooseOne = [&](RectTransform* r) { chosen.push_back(r->Owner()->Name()); };
        RunFor(0.5f);
        p.MoveToItemID(2, nullptr, false);
        RunFor(0.5f);
        if (pitch != 0) {
            // Item 1 passes through the centre zone on the way.
            EXPECT_EQ(chosen, (std::vector<std::string>{"1", "2"}));
            EXPECT_NEAR(items[2]->GetTransform().LocalScale().x, 1.2f, 1e-4f);
        } else {
            EXPECT_TRUE(chosen.empty());
            EXPECT_EQ(items[2]->GetTransform().LocalScale(), Vec3(1, 1, 1));
            EXPECT_FALSE(Greyed(0));
        }
        engine.DestroyImmediate(p.Owner());
    }
}

TEST_F(CarouselTest, ItemTapClicksAndMovesWhenAsked) {
    FScrollPage& p = Build(4, FSlideType::Horizontal, false, 0);
    for (RectTransform* item : items) {
        FScrollItem::Get(&item->GetTransform())->clickNeedMove = true;
    }
    p.Init(0);
    RunFor(0.5f);
    std::vector<std::string> chosen;
    p.ChooseOne = [&](RectTransform* r) { chosen.push_back(r->Owner()->Name()); };
    FScrollItem* third = FScrollItem::Get(&items[2]->GetTransform());
    EXPECT_EQ(third->ItemID, 2);
    EXPECT_EQ(third->scrollPage.Get(), &p);
    std::vector<SceneObject*> clicked;
    third->set_onClick([&](SceneObject* o) { clicked.push_back(o); });

    PointerEventData e;
    e.position = {100, 100};
    third->OnPointerDown(e);
    EXPECT_TRUE(p.isScroll);
    e.position = {100.4f, 100.2f};
    // The pointer moved about 0.45, under the half unit that still counts as a tap. Both callbacks
    // run inside this call, while the move itself takes the following frames; click is set here
    // and is cleared again by the time the page has settled.
    third->OnPointerUp(e);
    EXPECT_EQ(clicked, std::vector<SceneObject*>{Obj(*items[2])});
    EXPECT_EQ(chosen, std::vector<std::string>{"2"});
    EXPECT_TRUE(p.click);
    RunFor(0.6f);
    EXPECT_EQ(p.NowItemID, 2);
    EXPECT_FALSE(p.click);
    ExpectNear(At(2), {0, 0});

    // Moved more than half a unit: no tap, the page settles where it is.
    third->OnPointerDown(e);
    e.position = {102, 100};
    third->OnPointerUp(e);
    EXPECT_EQ(clicked.size(), 1u);
    RunFor(0.6f);
    EXPECT_EQ(p.NowItemID, 2);
}

TEST_F(CarouselTest, PitchIsToldWhenTheCentredItemChanges) {
    FScrollPage& p = Build(3);
    std::vector<CountingItem*> counters;
    for (RectTransform* item : items) {
        counters.push_back(Obj(*item)->AddComponent<CountingItem>());
    }
    p.Init(1);
    RunFor(0.5f);
    EXPECT_EQ(counters[1]->pitches, 1);
    // Item 1 is already centred, so moving to it again must not count as a change.
    p.MoveToItemID(1, nullptr, false);
    RunFor(0.5f);
    EXPECT_EQ(counters[1]->pitches, 1);
    EXPECT_EQ(counters[0]->inits, std::vector<int32_t>{0});
}

TEST_F(CarouselTest, AutoInitLaysOutBeforeTheFirstFrameAndClearsChooseOne) {
    FScrollPage& p = Build(3, FSlideType::Horizontal, true);
    EXPECT_TRUE(p.ScollList.empty());
    // Assigned between activation and the first frame, and then wiped by the automatic layout. A
    // callback for such a page has to be set after that frame; a direct keyed Init, by contrast,
    // keeps it.
    p.ChooseOne = [](RectTransform*) {};
    engine.Step(0);
    EXPECT_EQ(p.ScollList.size(), 3u);
    EXPECT_FALSE(p.ChooseOne);
}

TEST_F(CarouselTest, EaseOvershootsAndEndsAtOne) {
    const struct {
        float t, e;
    } cases[] = {{0, 0}, {0.25f, 0.817f}, {0.5f, 1.088f}, {0.75f, 1.064f},
                 {1, 1}, {1.5f, 1},       {0.58f, 1.100f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(FScrollPage::Ease(c.t), c.e, 1e-3f) << c.t;
    }
}

}  // namespace
