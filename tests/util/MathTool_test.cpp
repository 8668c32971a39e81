/*
 * Pins down the numeric helpers, the helpers that depend on screen shape or UI layout, and the
 * vector assets. The numeric tests feed tables of inputs straight to the functions, while the
 * layout tests first set a screen size or build elements through the fixture. The asset tests
 * follow a value through its stored members, its text form and its packed bytes. Members and the
 * cached vector are separate state there: the members are what gets packed, and a zero cache is
 * refilled from them on reading.
 */
#include "util/MathTool.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/base/AssetCodec.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Rect;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

TEST(MathTool, RoundToIntOnTheWrittenFraction) {
    struct Case {
        float f, middle;
        int32_t expected;
    };
    const Case cases[] = {
        {2.5f, 0.4f, 3},
        {2.5f, 0.5f, 2},
        {3.0f, 0.5f, 3},
        {-2.7f, 0.5f, -1},
        {-0.5f, 0.4f, 1},
        {0.1f, 0.0f, 1},
        {9999999.0f, 0.5f, 9999999},
        {12345678.0f, 0.5f, 12345678},
        {0.00001f, 0.5f, 0},
        {1.2345678f, 0.2f, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathTool::RoundToInt(c.f, c.middle), c.expected) << c.f << " " << c.middle;
    }
}

TEST(MathTool, FactorialAndTriangularSums) {
    EXPECT_EQ(MathTool::SumAdd(4), 10);
    EXPECT_EQ(MathTool::SumAdd(0), 0);
    EXPECT_EQ(MathTool::SumAdd(-7), 0);
    // 65536 * 65537 / 2 is 2147516416, past the int32_t maximum, so the expected value is the
    // wrapped -2147450880.
    EXPECT_EQ(MathTool::SumAdd(65536), static_cast<int32_t>(2147516416u));
    EXPECT_EQ(MathTool::Fact(5), 120);
    EXPECT_EQ(MathTool::Fact(-3), 1);
    EXPECT_EQ(MathTool::Fact(1), 1);
    EXPECT_EQ(MathTool::Fact(13), 1932053504);  // 13! wrapped to 32 bits
}

TEST(MathTool, AngleOfADirection) {
    EXPECT_FLOAT_EQ(MathTool::angle_360({0, 1, 0}, {0, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(MathTool::angle_360({0, -1, 0}, {0, 0, 0}), -90.0f);
    EXPECT_FLOAT_EQ(MathTool::angle_360({-1, 0, 0}, {0, 0, 0}), 180.0f);
    // The direction runs from the second point to the first, here (1, 0), and z is ignored.
    // Swapped arguments would give 180.
    EXPECT_FLOAT_EQ(MathTool::angle_360({3, 0, 5}, {2, 0, 0}), 0.0f);
    EXPECT_NEAR(MathTool::angle_360({1, 1, 0}, {0, 0, 0}), 45.0f, 1e-4f);
    // Equal points have no direction, and the result is NaN, which compares unequal to everything,
    // so callers must test for it with isnan.
    EXPECT_TRUE(std::isnan(MathTool::angle_360({1, 1, 0}, {1, 1, 0})));
}

// The result is the nearest element itself, not its index. 25 lies 5 away from both 20 and 30 and
// yields the lower one, and values beyond either end yield the end element. The sample arrays are
// in ascending order, as a binary search needs.
TEST(MathTool, BinarySearchNearestWithTiesGoingLow) {
    const std::vector<int64_t> arr{10, 20, 30};
    const std::pair<int64_t, int64_t> cases[] = {{24, 20}, {26, 30}, {25, 20}, {5, 10},
                                                 {99, 30}, {20, 20}, {15, 10}};
    for (auto [value, expected] : cases) {
        EXPECT_EQ(MathTool::binarySearch(arr, value), expected) << value;
    }
    EXPECT_EQ(MathTool::binarySearch({1, 5, 5}, 7), 5);
    EXPECT_EQ(MathTool::binarySearch({42}, -1000), 42);
}

TEST(MathTool, DgGetEFF) {
    const std::vector<int32_t> s{1, 3, 5, 7};
    EXPECT_EQ(MathTool::dgGetEFF(s, 0, 3, 5), 2);
    EXPECT_EQ(MathTool::dgGetEFF(s, 0, 3, 4), -1);
    EXPECT_EQ(MathTool::dgGetEFF(s, 0, 3, 1), 0);
    EXPECT_EQ(MathTool::dgGetEFF(s, 0, 3, 7), 3);
    // With duplicates the index is that of the first probe that matches, (0 + 3) / 2 = 1, not the
    // first occurrence.
    EXPECT_EQ(MathTool::dgGetEFF({2, 2, 2, 2}, 0, 3, 2), 1);
}

TEST(MathTool, GetCutDescRanges) {
    EXPECT_EQ(MathTool::GetCutDesc(10, 30, 1), (std::vector<std::string>{"1～10", "11～20", "21～30"}));
    EXPECT_EQ(MathTool::GetCutDesc(5, 10, 1), (std::vector<std::string>{"1～5", "6～10"}));
    // n counts (max - min) / cur: 11 is left out.
    EXPECT_EQ(MathTool::GetCutDesc(5, 11, 1), (std::vector<std::string>{"1～5", "6～10"}));
    // (12 - 1) / 5 is 2.2, which rounds up to three labels, and the last is cut off at 12. With 11
    // the quotient is exactly 2, so there is no third label.
    EXPECT_EQ(MathTool::GetCutDesc(5, 12, 1), (std::vector<std::string>{"1～5", "6～10", "11～12"}));
    std::vector<int32_t> asked;
    // The callback receives the label's number counted from 1, and its text serves as a format:
    // {0} is replaced by the range.
    auto labels = MathTool::GetCutDesc(10, 30, 1, [&](int32_t i) {
        asked.push_back(i);
        return std::string("第") + std::to_string(i) + "档{0}";
    });
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(labels[1], "第2档11～20");
}

TEST(MathTool, GetRandomArrayDrawsDistinctNumbers) {
    // Six draws from 5 to 10 use up the range, so the sorted result must hold every value, which
    // also shows that both bounds are included.
    auto all = MathTool::GetRandomArray(6, 5, 10);
    ASSERT_TRUE(all.ok());
    std::vector<int32_t> sorted = *all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{5, 6, 7, 8, 9, 10}));
    auto some = MathTool::GetRandomArray(3, -2, 100);
    ASSERT_TRUE(some.ok());
    EXPECT_EQ(std::set<int32_t>(some->begin(), some->end()).size(), 3u);
    for (int32_t v : *some) {
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 100);
    }
    // Seven distinct numbers cannot come from six values, so the request is refused instead of
    // drawing forever.
    EXPECT_FALSE(MathTool::GetRandomArray(7, 5, 10).ok());
    EXPECT_FALSE(MathTool::GetRandomArray(-1, 5, 10).ok());
    // Drawing nothing succeeds even though the range 5 to 4 is empty.
    EXPECT_TRUE(MathTool::GetRandomArray(0, 5, 4).ok());
}

class ScreenShape : public farsail::testing::UiFixture {
protected:
    void Screen(int w, int h) {
        engine.App().screenWidth = w;
        engine.App().screenHeight = h;
    }
};

TEST_F(ScreenShape, ScalingAndScreenScale) {
    struct Case {
        int w, h;
        float scaling, screenScale;
    };
    // Scaling(0.8): 0.8 on the design shape, 1 on 1624 x 750; GetScreenScale(10): 0 to 10.
    const Case cases[] = {{1334, 750, 0.8f, 0.0f},
                          {1624, 750, 1.0f, 10.0f},
                          {2436, 1125, 1.0f, 10.0f},
                          {1479, 750, 0.9f, 5.0f}};
    // 1479 lies midway between 1334 and 1624, which gives half of each span: 0.9 and 5. 2436 x
    // 1125 is 1624 x 750 times 1.5, so the shape counts and not the number of pixels.
    for (const Case& c : cases) {
        Screen(c.w, c.h);
        EXPECT_NEAR(MathTool::Scaling(0.8f), c.scaling, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(MathTool::GetScreenScale(10), c.screenScale, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenShape, ChangeSceneTranPos) {
    auto* item = Make("item");
    item->GetTransform().SetLocalPosition({9, 9, 9});
    // The vector packs two things: x and z become the local position, and y becomes the rotation
    // about the x axis in degrees. The position's own y goes to 0, whatever it was before.
    VecTool::ChangeSceneTranPos(item->GetTransform(), {3, 30, -4});
    EXPECT_EQ(item->GetTransform().LocalPosition(), Vec3(3, 0, -4));
    Vec3 euler = item->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(euler.x, 30, 1e-3f);
    EXPECT_NEAR(euler.y, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
}

TEST_F(ScreenShape, AnchoredPositionOfTheCurrentLocalPosition) {
    auto& parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}},
        {{0, 0}, {0, 0}, {0, 1}, {15, 40}},
        {{0, 0}, {1, 1}, {0.3f, 0.7f}, {-12, 8}},
    };
    for (const Case& c : cases) {
        auto& item = Element("item", Obj(parent), c.anchorMin, c.anchorMax, c.pivot, {50, 60}, c.anchored);
        // Each item is created with a known anchored position, and the helper must work it out
        // again from the resulting local position. The cases cover a centred anchor, a corner
        // anchor with an off-centre pivot, and stretched anchors, where the item's size depends on
        // the parent.
        Vec2 got = VecTool::GetAnchoredPositionByLocalPosition(item, parent);
        farsail::testing::ExpectNear(got, item.AnchoredPosition());
        farsail::testing::ExpectNear(got, c.anchored);
    }
}

TEST(VectorAssets, CacheRebuiltFromStoredMembers) {
    Vector3Asset read;  // as read from an asset: members set, cache zero
    read.x = 1;
    read.y = 2;
    read.z = 3;
    EXPECT_EQ(read.vec(), Vec3(1, 2, 3));
    EXPECT_EQ(Vector3Asset().vec(), Vec3());

    Vector2Asset v2;
    // One non-zero member is enough for the cache to be rebuilt.
    v2.y = -4;
    EXPECT_EQ(v2.vec(), Vec2(0, -4));
    v2.set_vec({7, 8});
    EXPECT_EQ(v2.x, 7);
    EXPECT_EQ(v2.y, 8);

    Vector4Asset v4;
    v4.a = 5;
    // The fourth member is named a and pairs with the fourth field of Rect, while z pairs with the
    // third.
    EXPECT_EQ(v4.vec(), (Rect{0, 0, 0, 5}));
    v4.set_vec({1, 2, 3, 4});
    EXPECT_EQ(v4.z, 3);
    EXPECT_EQ(v4.a, 4);
    EXPECT_EQ(Vector4Asset(Rect{1, 2, 3, 4}).vec(), (Rect{1, 2, 3, 4}));
}

TEST(VectorAssets, ChangeByVecStr) {
    farsail::testing::LogCapture log;
    Vector3Asset v(9, 9, 9);
    v.SetVecStr("1,2,3");
    ASSERT_TRUE(v.ChangeByVecStr().ok());
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.z, 3);
    EXPECT_EQ(v._vec, Vec3(9, 9, 9));  // the cache is not touched

    // A text without exactly three comma-separated parts is logged as an error, yet the call still
    // returns ok and the members keep their values. Callers cannot detect this case from the
    // result alone.
    for (const char* bad : {"1;2;3", "1,2", "1,2,3,4"}) {
        v.SetVecStr(bad);
        ASSERT_TRUE(v.ChangeByVecStr().ok());
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("格式错误:") + bad));
    }
    EXPECT_EQ(v.y, 2);
    v.SetVecStr("1,x,3");
    // Set to something other than the text's leading 1, so the check below proves that no member
    // is written unless all parts parse.
    v.x = 5;
    EXPECT_FALSE(v.ChangeByVecStr().ok());
    EXPECT_EQ(v.x, 5);

    // The text form has three parts here as well, so a keeps its 7.
    Vector4Asset r(0, 0, 0, 7);
    r.SetVecStr("4,5,6");
    ASSERT_TRUE(r.ChangeByVecStr().ok());
    EXPECT_EQ(r.z, 6);
    EXPECT_EQ(r.a, 7);
}

TEST(VectorAssets, StoredFormKeepsTheMembersNotTheCache) {
    Vector3Asset v(1, 2, 3);
    v.SetVecStr("1,2,3");
    Vector4Asset r(5, 6, 7, 8);
    // Writer and reader must agree on the record name, the field count and the field order: v is
    // field 0 and r is field 1.
    std::string bytes = farsail::asset::Encode("VecTest", [&](farsail::asset::Writer& w) {
        w.Array(2);
        v.PackAsset(w);
        r.PackAsset(w);
    });
    Vector3Asset v2;
    Vector4Asset r2;
    // Starts non-zero so that the check after decoding shows that unpacking clears the cache. A
    // stale cache would otherwise hide the members just read.
    v2._vec = {9, 9, 9};
    auto read = farsail::asset::Decode(bytes, "VecTest", [&](const farsail::asset::Node& n) {
        n.ExpectFields(2);
        v2.UnpackAsset(n.Field(0, "v"));
        r2.UnpackAsset(n.Field(1, "r"));
    });
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(v2._vec, Vec3());  // the cache is not stored
    EXPECT_EQ(v2.vec(), Vec3(1, 2, 3));
    EXPECT_EQ(v2.VecStr(), "1,2,3");
    EXPECT_EQ(r2.vec(), (Rect{5, 6, 7, 8}));

    // A record of the wrong shape is refused, naming its place.
    std::string shortBytes = farsail::asset::Encode("VecTest", [&](farsail::asset::Writer& w) {
        w.Array(2);
        w.Float(1);
        w.Float(2);
    });
    auto bad = farsail::asset::Decode(shortBytes, "VecTest",
                                      [&](const farsail::asset::Node& n) { v2.UnpackAsset(n); });
    EXPECT_FALSE(bad.ok());
}
}  // namespace
