/*
 * Checks how ScreenTool fits cameras and layout to screens outside the design range of 1224 to
 * 1624 by 750, and how it loads a table of device values from JSON. Init measures the screen once
 * into statics, then applies the stored rect to the cameras; later calls only apply it again,
 * while ReSetScreen can measure anew. Because of those statics the fixture resets ScreenTool
 * around each test, and a test sets the screen before it calls Init. The loader works on a copy of
 * the packaged file, which it deletes whether or not the parse succeeds.
 */
#include "ui/widgets/ScreenTool.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "boot/GameRuningData.h"
#include "common/ConfigScope.h"
#include "common/UiFixture.h"
#include "platform/base/Limits.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Rect;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::Camera;
using farsail::engine::ui::CanvasScaler;
using farsail::engine::ui::RectTransform;

// Viewport of a camera that was left alone; it is compared exactly, while fitted rects get a
// tolerance.
constexpr Rect kFull{0, 0, 1, 1};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

class ScreenToolTest : public farsail::testing::UiFixture {
protected:
    void SetUp() override { ScreenTool::Reset(); }
    void TearDown() override {
        ScreenTool::Reset();
        GameRuningData::Instance().clear();
    }

    // The safe area is reset to the whole screen here, so a test that wants a notch has to set
    // safeArea after this call.
    void Screen(int width, int height) {
        engine.App().screenWidth = width;
        engine.App().screenHeight = height;
        engine.App().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on. The scene is
    // registered with an empty builder first so that there is something to load.
    void EnterScene(const std::string& name) {
        engine.RegisterScene(name, [](farsail::engine::Engine&) {});
        ASSERT_TRUE(engine.LoadSceneAsync(name));
        RunFrames(1);
    }
    Camera* MakeCamera(const std::string& name) { return Make(name)->AddComponent<Camera>(); }
    // The interface canvas with a scaler matching height, as a template sets it.
    CanvasScaler* UiCanvas(bool withScaler = true) {
        SceneObject* o = Make("UICanvas");
        o->AddComponent<farsail::engine::ui::Canvas>();
        if (!withScaler) {
            return nullptr;
        }
        CanvasScaler* scaler = o->AddComponent<CanvasScaler>();
        // Starting from 1 lets the narrow cases, which expect 0, show that Init changed the value.
        scaler->matchWidthOrHeight = 1;
        return scaler;
    }
};

// One screen and its expected outcome. camerasFitted is separate from the two range flags because
// some scenes on a wide screen get the rect computed but not applied. camRect is compared only
// when one of the flags is set.
struct ScreenCase {
    const char* label;
    int width, height;
    const char* scene;  // empty: no numbered scene
    bool outMax, outMin;
    bool camerasFitted;
    Rect camRect;
};

TEST_F(ScreenToolTest, FitsCamerasByScreenRatio) {
    // Wide: 1624/750 = 2.1653 against 2400/1080 = 2.2222 gives a width share of 0.9744, and half
    // of the rest, 0.0128, is the left edge. Narrow: 1224 units across 2048 pixels make the height
    // 918 units, so 750/918 = 0.8170 is the height share and 0.0915 the lower edge. A ratio
    // exactly on a bound still counts as inside. Scenes 2003, 5300 and 5302 keep full cameras on a
    // wide screen, but 2003 does not on a narrow one.
    const ScreenCase cases[] = {
        {"wide", 2400, 1080, "", true, false, true, {0.0128f, 0, 0.9744f, 1}},
        {"wide, scene 5303", 2400, 1080, "5303", true, false, true, {0.0128f, 0, 0.9744f, 1}},
        {"wide, cross-server scene", 2400, 1080, "2003", true, false, false, {0.0128f, 0, 0.9744f, 1}},
        {"wide, scene 5300", 2400, 1080, "5300", true, false, false, {0.0128f, 0, 0.9744f, 1}},
        {"wide, scene 5302", 2400, 1080, "5302", true, false, false, {0.0128f, 0, 0.9744f, 1}},
        {"narrow", 2048, 1536, "", false, true, true, {0, 0.0915f, 1, 0.8170f}},
        {"narrow, cross-server scene", 2048, 1536, "2003", false, true, true, {0, 0.0915f, 1, 0.8170f}},
        {"inside", 1920, 1080, "", false, false, false, {}},
        {"on the widest bound", 1624, 750, "", false, false, false, {}},
        {"on the narrowest bound", 1224, 750, "", false, false, false, {}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, Init would keep the measurements of the previous case.
        ScreenTool::Reset();
        if (*c.scene != 0) {
            EnterScene(c.scene);
        }
        Screen(c.width, c.height);
        Camera* main = MakeCamera("Main Camera");
        Camera* black = MakeCamera("blackcam");
        Camera* off = MakeCamera("off");
        off->SetEnabled(false);
        CanvasScaler* scaler = UiCanvas();

        ScreenTool::Init();

        EXPECT_TRUE(ScreenTool::isInited);
        EXPECT_EQ(ScreenTool::isOutMaxScreen, c.outMax);
        EXPECT_EQ(ScreenTool::isOutMinScreen, c.outMin);
        if (c.outMax || c.outMin) {
            ExpectRect(ScreenTool::camRect, c.camRect);
        }
        if (c.camerasFitted) {
            ExpectRect(main->ViewportRect(), c.camRect);
        } else {
            EXPECT_EQ(main->ViewportRect(), kFull);
        }
        // This camera differs from the main one only in its name, and that is enough to leave it
        // full; the next one is passed over because it is disabled.
        EXPECT_EQ(black->ViewportRect(), kFull);
        EXPECT_EQ(off->ViewportRect(), kFull);
        // Only a narrow screen switches the scaler from matching height to matching width.
        EXPECT_EQ(scaler->matchWidthOrHeight, c.outMin ? 0.0f : 1.0f);
        EXPECT_EQ(engine.Time().targetFrameRate, Config::Frame());
        // The loop runs over a copy because destroying a root changes the engine's own list.
        // Cameras and canvas must go so that the next case finds just its own; the EventSystem
        // stays.
        for (SceneObject* root : std::vector<SceneObject*>(engine.Roots())) {
            if (root->Name() != "EventSystem") {
                engine.DestroyImmediate(root);
            }
        }
    }
}

TEST_F(ScreenToolTest, MeasuresTheDesignShares) {
    Screen(2400, 1080);
    ScreenTool::Init();
    EXPECT_EQ(ScreenTool::curScreenWidth, 2400);
    EXPECT_EQ(ScreenTool::curScreenHeight, 1080);
    EXPECT_NEAR(ScreenTool::DevelopRate, 750.0f / 1624.0f, 1e-6f);
    EXPECT_NEAR(ScreenTool::ScreenRate, 0.45f, 1e-6f);
    EXPECT_NEAR(ScreenTool::cameraRectWidthRate, 0.9744f, 1e-4f);
    // Both shares are computed whatever the screen. Here 1224/2400 * 1080 = 550.8, so the height
    // share is about 1.36, yet the rect of a wide screen keeps the full height.
    EXPECT_NEAR(ScreenTool::cameraRectHeightRate, 750.0f / (1224.0f / 2400 * 1080), 1e-4f);
}

// The missing scaler stops the narrow path after the flag is set and before a camera is touched,
// so isOutMinScreen is true while the viewport is still full.
TEST_F(ScreenToolTest, NarrowScreenWithoutScalerFitsNoCamera) {
    Screen(2048, 1536);
    Camera* main = MakeCamera("Main Camera");
    UiCanvas(false);
    ScreenTool::Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到CanvasScaler"));
    EXPECT_EQ(main->ViewportRect(), kFull);
    EXPECT_TRUE(ScreenTool::isOutMinScreen);
}

// Unlike a canvas that lacks its scaler, a canvas that is absent altogether does not stop the
// fitting.
TEST_F(ScreenToolTest, NarrowScreenWithoutCanvasStillFitsCameras) {
    Screen(2048, 1536);
    Camera* main = MakeCamera("Main Camera");
    ScreenTool::Init();
    ExpectRect(main->ViewportRect(), {0, 0.0915f, 1, 0.8170f});
}

TEST_F(ScreenToolTest, NotchAtOneSideGivesTheMargin) {
    Screen(2400, 1080);
    engine.App().safeArea = {80, 0, 2320, 1080};
    ScreenTool::Init();
    // The notch takes 80 pixels on the left and the pillarbox bar already covers about 30.7 of
    // them. The remaining 49.3 pixels times 750/1080 are about 34.2, and the expected margin is
    // the whole number 35.
    EXPECT_EQ(ScreenTool::modifyX, 35);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "35"));

    SceneObject* root = Make("root");
    RectTransform& full = Element("full", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1624, 750});
    RectTransform& almost = Element("almost", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1621, 750});
    ScreenTool::SetAdapta(&full, 0, 0);
    ScreenTool::SetAdapta(&almost, 0, 0);
    // The margin comes off both sides although the notch is on one, which keeps the element
    // centred: 1624 - 2 * 35 = 1554. At 1621 an element is no longer taken as full width and keeps
    // its size.
    EXPECT_FLOAT_EQ(full.Size().x, 1624 - 70);
    EXPECT_FLOAT_EQ(almost.Size().x, 1621);

    RectTransform& bg = Element("bg", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {1000, 750});
    // A background is meant to reach under the notch: it gets the full 1624 by 750 with no margin
    // taken off, and its pivot moves from the corner to the centre.
    ScreenTool::SetBgContent(&bg);
    EXPECT_EQ(bg.Pivot(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(bg.Size().x, 1624);
    EXPECT_FLOAT_EQ(bg.Size().y, 750);
}

TEST_F(ScreenToolTest, SafeAreaCutOnlyAtTopOrBottomLeavesNoMargin) {
    // The first area leaves 80 pixels free at the far end of y, the second 60 at the near end.
    // Both span the full width, and only a cut in x produces a margin.
    const Rect areas[] = {{0, 0, 2400, 1000}, {0, 60, 2400, 1020}};
    for (const Rect& area : areas) {
        ScreenTool::Reset();
        Screen(2400, 1080);
        engine.App().safeArea = area;
        ScreenTool::Init();
        EXPECT_EQ(ScreenTool::modifyX, 0);
        SceneObject* root = Make("root");
        RectTransform& full = Element("full", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1624, 750});
        ScreenTool::SetAdapta(&full, 0, 0);
        ScreenTool::SetBgContent(&full);
        EXPECT_FLOAT_EQ(full.Size().x, 1624);
    }
}

TEST_F(ScreenToolTest, SmallIntrusionLeavesNoMargin) {
    // Inside the pillarbox bars (about 30.7 pixels each side) a cut of 33 intrudes 3 at most.
    Screen(2400, 1080);
    // 33 + 2367 = 2400, so only the left side is cut, and about 2.3 pixels reach past the bar.
    engine.App().safeArea = {33, 0, 2367, 1080};
    ScreenTool::Init();
    EXPECT_EQ(ScreenTool::modifyX, 0);
}

// The screen has changed to one inside the range, yet the second call keeps the width of 2400 and
// the wide flag. A camera created in between still receives the stored rect, which is why Init may
// be called again after new cameras appear.
TEST_F(ScreenToolTest, SecondInitOnlyRefits) {
    Screen(2400, 1080);
    ScreenTool::Init();
    const Rect first = ScreenTool::camRect;
    Screen(1920, 1080);
    Camera* later = MakeCamera("later");
    ScreenTool::Init();
    EXPECT_EQ(ScreenTool::curScreenWidth, 2400);
    EXPECT_TRUE(ScreenTool::isOutMaxScreen);
    EXPECT_EQ(later->ViewportRect(), first);
}

TEST_F(ScreenToolTest, ReSetScreenOnNarrowScreenDoesNothing) {
    Screen(2048, 1536);
    UiCanvas();
    ScreenTool::Init();
    const Rect before = ScreenTool::camRect;
    // Created after Init, so a viewport that is still full shows that ReSetScreen returned before
    // fitting cameras.
    Camera* later = MakeCamera("later");
    GameRuningData::Instance().CanvasSize = {1224, 750};
    ScreenTool::ReSetScreen();
    EXPECT_EQ(ScreenTool::camRect, before);
    EXPECT_FALSE(ScreenTool::isOutMaxScreen);
    EXPECT_EQ(later->ViewportRect(), kFull);
    EXPECT_EQ(GameRuningData::Instance().CanvasSize, Vec2(1224, 750));
}

TEST_F(ScreenToolTest, ReSetScreenForcesThePillarbox) {
    Screen(1920, 1080);
    ScreenTool::Init();
    Camera* main = MakeCamera("Main Camera");
    EXPECT_FALSE(ScreenTool::isOutMaxScreen);
    GameRuningData::Instance().CanvasSize = {1920, 1080};
    // ReSetScreen takes its widest width from this static, here 1920 in place of 1624, and unlike
    // a second Init it reads the screen size again.
    ScreenTool::DevelopMaxWidth = 1920;
    Screen(2400, 1080);
    ScreenTool::ReSetScreen();
    EXPECT_TRUE(ScreenTool::isOutMaxScreen);
    EXPECT_EQ(ScreenTool::curScreenWidth, 2400);
    // 750/1080 * 2400 = 1666.67, so the rate is 1920/1666.67 = 1.152 and the left edge is -0.076.
    // The rect is applied as computed, without being cut to the 0..1 range.
    const float rate = 1920.0f / (750.0f / 1080 * 2400);
    ExpectRect(main->ViewportRect(), {(1 - rate) * 0.5f, 0, rate, 1});
    EXPECT_EQ(GameRuningData::Instance().CanvasSize, Vec2(1920, 1080));
}

// A screen of zero size is not accepted as a measurement: isInited stays false, so the later Init
// with a real size does the full work. The error is logged for the first of the two failed calls
// only.
TEST_F(ScreenToolTest, ScreenWithoutSizeIsLoggedOnceAndFitsNothing) {
    Screen(0, 0);
    Camera* main = MakeCamera("Main Camera");
    ScreenTool::Init();
    ScreenTool::Init();
    EXPECT_FALSE(ScreenTool::isInited);
    EXPECT_FALSE(ScreenTool::isOutMaxScreen);
    EXPECT_FALSE(ScreenTool::isOutMinScreen);
    EXPECT_EQ(main->ViewportRect(), kFull);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    Screen(2400, 1080);
    ScreenTool::Init();
    EXPECT_TRUE(ScreenTool::isOutMaxScreen);
    ExpectRect(main->ViewportRect(), {0.0128f, 0, 0.9744f, 1});
}

class DeviceAdapterTest : public ScreenToolTest {
protected:
    farsail::testing::ConfigScope config;
    static void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the loader opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
};

TEST_F(DeviceAdapterTest, CopiesParsesAndDeletesTheWorkingCopy) {
    Write(Config::DeviceModelAdapterPath(), R"({"iPhone10,3": 44, "SM-G9650": 1.5})");
    ScreenTool::LoadConifgJson();
    ASSERT_EQ(ScreenTool::deviceAdapter.size(), 2u);
    // In byte order "SM-G9650" would sort before "iPhone10,3", so this first entry shows that the
    // map keeps the order of the file.
    EXPECT_EQ(ScreenTool::deviceAdapter.begin()->first, "iPhone10,3");
    EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("iPhone10,3"), 44);
    EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("SM-G9650"), 1.5f);
    EXPECT_FALSE(Exists(Config::DeviceModelAdapterLoadPath()));

    // A working copy already there is the one read, and the map is replaced.
    Write(Config::DeviceModelAdapterLoadPath(), R"({"other": 2})");
    ScreenTool::LoadConifgJson();
    ASSERT_EQ(ScreenTool::deviceAdapter.size(), 1u);
    EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("other"), 2);
    EXPECT_FALSE(Exists(Config::DeviceModelAdapterLoadPath()));
}

// A failed load must leave the earlier map untouched and still delete the working copy. If the
// damaged copy stayed, it would be read again on each call and the packaged file would never get
// its turn.
TEST_F(DeviceAdapterTest, DamagedWorkingCopyKeepsTheMapAndIsReplacedNextTime) {
    Write(Config::DeviceModelAdapterPath(), R"({"good": 7})");
    ScreenTool::LoadConifgJson();
    const struct {
        const char* label;
        std::string text;
    } bad[] = {
        {"not JSON", "{\"a\": "},
        {"not an object", "[1, 2]"},
        {"text value", R"({"a": "44"})"},
        {"nested value", R"({"a": {"b": 1}})"},
        {"oversized", "{\"a\": 1," + std::string(farsail::limits::kMaxDeviceAdapterBytes, ' ') + "\"b\": 2}"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so that an error logged by an earlier one cannot satisfy the
        // check below.
        log.Clear();
        Write(Config::DeviceModelAdapterLoadPath(), c.text);
        ScreenTool::LoadConifgJson();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "DeviceAdapter"));
        ASSERT_EQ(ScreenTool::deviceAdapter.size(), 1u);
        EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("good"), 7);
        EXPECT_FALSE(Exists(Config::DeviceModelAdapterLoadPath()));
    }
    // The next call copies the packaged file again.
    Write(Config::DeviceModelAdapterPath(), R"({"good": 8})");
    ScreenTool::LoadConifgJson();
    EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("good"), 8);
}

// A number the float cannot hold would be stored as an infinity: the file is refused.
TEST_F(DeviceAdapterTest, NumberBeyondTheFloatRangeRefusesTheFile) {
    Write(Config::DeviceModelAdapterPath(), R"({"good": 7})");
    ScreenTool::LoadConifgJson();
    // The last text lies just past the midpoint between the largest float, about 3.40282347e38,
    // and the next power of two, so it would round to infinity. In the first text "a" is fine and
    // only "b" is too large, yet "a" is not taken over either: a file is accepted whole or not at
    // all.
    for (const char* text : {R"({"a": 1, "b": 1e39})", R"({"a": -3.5e38})", R"({"a": 3.4028236e38})"}) {
        SCOPED_TRACE(text);
        log.Clear();
        Write(Config::DeviceModelAdapterLoadPath(), text);
        ScreenTool::LoadConifgJson();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "float range"));
        ASSERT_EQ(ScreenTool::deviceAdapter.size(), 1u);
        EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("good"), 7);
    }
    // A number near the top of the range is taken; one that rounds to the largest float (as
    // the writer writes it, or a little past it) is that float.
    Write(Config::DeviceModelAdapterLoadPath(),
          R"({"edge": -3.4e38, "max": 3.40282347E+38, "near": -3.4028235e38})");
    ScreenTool::LoadConifgJson();
    ASSERT_EQ(ScreenTool::deviceAdapter.size(), 3u);
    EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("edge"), -3.4e38f);
    EXPECT_EQ(ScreenTool::deviceAdapter.at("max"), std::numeric_limits<float>::max());
    EXPECT_EQ(ScreenTool::deviceAdapter.at("near"), -std::numeric_limits<float>::max());
}

// With no packaged file there is nothing to copy. The call logs an error, leaves the map as it was
// and creates no empty working copy.
TEST_F(DeviceAdapterTest, MissingPackagedFileKeepsTheMap) {
    ScreenTool::deviceAdapter["kept"] = 3;
    ScreenTool::LoadConifgJson();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DeviceAdapter"));
    ASSERT_EQ(ScreenTool::deviceAdapter.size(), 1u);
    EXPECT_FLOAT_EQ(ScreenTool::deviceAdapter.at("kept"), 3);
    EXPECT_FALSE(Exists(Config::DeviceModelAdapterLoadPath()));
}

}  // namespace
