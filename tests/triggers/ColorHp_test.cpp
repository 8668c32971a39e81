/*
 * Drives a health bar made of stacked coloured layers and checks the numbers behind it: layer
 * boundaries, the fill of the shown layer, the layer counter and the health text. A colour table
 * held in memory decides how many layers there are, so its rows are in place before a bar is
 * initialised. A test builds a fresh bar, calls Init with the maximum and current health, may
 * change the health, and steps frames while the bar walks to its target.
 */
#include <cmath>

#include "TriggersFixture.h"
#include "platform/engine/ui/ColorUtil.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgrFixture.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/skill/ColorHp.h"
#include "util/ColorTool.h"
#include "util/StringTool.h"

namespace farsail::testing {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::ui::Image;
using engine::ui::Text;
using tables::MemoryTableTextSource;

// Colours of the five layers, lowest first.
const std::vector<std::string> kFive = {"ff0000", "00ff00", "0000ff", "ffff00", "00ffff"};

class ColorHpTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        // The text source is installed before the Colours call that writes into it. The cache
        // outlives a test, so it is emptied here and again in TearDown to keep one test's rows out
        // of the next.
        texts = std::make_shared<MemoryTableTextSource>();
        PlatformService<tables::TableTextSource>::Install(texts);
        TableCache::Instance().clear();
        Colours(kFive);
    }
    void TearDown() override {
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        TriggersFixture::TearDown();
    }
    // Replaces the whole colour table. Ids count from 1 in list order, so names[0] becomes the
    // lowest layer, and clearing the cache afterwards makes the next lookup read the new rows
    // instead of the old ones.
    void Colours(const std::vector<std::string>& names) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < names.size(); ++i) {
            rows.push_back(tables::testing::Cells({std::to_string(i + 1), names[i], "", ""}));
        }
        texts->Set("hp_color", tables::testing::Rows(rows));
        TableCache::Instance().clear();
    }
    ColorHp* Bar() {
        SceneObject* bar = Make("bar");
        Make("hptext", bar)->AddComponent<Text>();
        Make("existtext", bar)->AddComponent<Text>();
        Make("hpone", bar)->AddComponent<Image>();
        Make("hptwo", bar)->AddComponent<Image>();
        Make("violent", bar);
        Make("violentNum", bar);
        return bar->AddComponent<ColorHp>();
    }
    static Text* TextAt(ColorHp* hp, const char* name) {
        return hp->Owner()->GetTransform().Find(name)->Owner().GetComponent<Text>();
    }
    static Image* ImageAt(ColorHp* hp, const char* name) {
        return hp->Owner()->GetTransform().Find(name)->Owner().GetComponent<Image>();
    }
    static bool Shown(ColorHp* hp, const char* name) {
        return hp->Owner()->GetTransform().Find(name)->Owner().ActiveSelf();
    }
    static Color Colour(const std::string& hex) { return engine::ui::ParseHtmlColor("#" + hex).value(); }
    static std::string Health(const std::string& shown) {
        return shown + "/" + StringTool::ChangeSize("1500", 16);
    }

    std::shared_ptr<MemoryTableTextSource> texts;
};

TEST_F(ColorHpTest, BoundariesGrowOneStepPerLayer) {
    ColorHp* hp = Bar();
    hp->Init(1500, 1500, false);
    EXPECT_EQ(hp->sum, 15);
    // Layer i gets i + 1 of 15 equal shares, and 1500 / 15 = 100, so the widths are 100, 200, 300,
    // 400 and 500. The boundary list starts with 0 and so has one entry more than there are
    // layers.
    EXPECT_EQ(hp->hpPoints, (std::vector<float>{0, 100, 300, 600, 1000, 1500}));
    ASSERT_EQ(hp->colors.size(), 5u);
    EXPECT_EQ(hp->colors[2], Colour("0000ff"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1500::1500"));
}

TEST_F(ColorHpTest, FirstDisplayJumpsToTheLayerOfTheHealth) {
    struct Case {
        int64_t health;
        int32_t layer;
        float fill;
        const char* counter;
        const char* text;
    };
    // A boundary belongs to the layer below it: 300 fills layer 1 completely, while 301 opens
    // layer 2 with 1 / 300 of its width. For 250 the layer spans 100 to 300, giving (250 - 100) /
    // 200 = 0.75. The counter is the layer plus one, except at 0 health, where it reads x0.
    const std::vector<Case> cases = {
        {1500, 4, 1, "x5", "1500"},        {250, 1, 0.75f, "x2", "250"}, {300, 1, 1, "x2", "300"},
        {301, 2, 1.0f / 300, "x3", "301"}, {100, 0, 1, "x1", "100"},     {0, 0, 0, "x0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        ColorHp* hp = Bar();
        hp->Init(1500, c.health, false);
        EXPECT_EQ(hp->oldIndex, c.layer);
        EXPECT_NEAR(ImageAt(hp, "hptwo")->FillAmount(), c.fill, 1e-5);
        // hpone shows the layer beneath hptwo and is full when there is one. On layer 0 nothing
        // lies beneath, so it is empty and its colour is not checked.
        EXPECT_FLOAT_EQ(ImageAt(hp, "hpone")->FillAmount(), c.layer > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(ImageAt(hp, "hptwo")->GetColor(), Colour(kFive[static_cast<size_t>(c.layer)]));
        if (c.layer > 0) {
            EXPECT_EQ(ImageAt(hp, "hpone")->GetColor(), Colour(kFive[static_cast<size_t>(c.layer - 1)]));
        }
        EXPECT_EQ(TextAt(hp, "existtext")->GetText(), c.counter);
        EXPECT_EQ(TextAt(hp, "hptext")->GetText(), Health(c.text));
        EXPECT_FALSE(Shown(hp, "violent"));
        EXPECT_FALSE(Shown(hp, "violentNum"));
    }
}

// The walk moves the fill by 0.01 a frame whatever the width of the layer. From full layer 4 to
// 0.75 of layer 1 it crosses three whole layers in about 300 frames, then spends 25 more on the
// last quarter.
TEST_F(ColorHpTest, ChangeWalksDownOneLayerPerHundredFrames) {
    ColorHp* hp = Bar();
    hp->Init(1500, 1500, false);
    hp->ShowHp(250);
    std::vector<int> changes;  // frame of each layer change
    std::vector<Color> tops;   // colour of the shown layer after each change
    int frame = 0;
    int32_t layer = hp->oldIndex;
    while (frame < 500 && hp->Co.Running()) {
        RunFrames(1);
        ++frame;
        if (hp->oldIndex != layer) {
            layer = hp->oldIndex;
            changes.push_back(frame);
            tops.push_back(ImageAt(hp, "hptwo")->GetColor());
        }
        EXPECT_EQ(TextAt(hp, "existtext")->GetText(), "x2") << "the counter shows the target";
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 100, 1);
    EXPECT_NEAR(changes[1] - changes[0], 100, 1);
    EXPECT_NEAR(changes[2] - changes[1], 100, 1);
    EXPECT_NEAR(frame - changes[2], 25, 1);
    EXPECT_EQ(tops, (std::vector<Color>{Colour(kFive[3]), Colour(kFive[2]), Colour(kFive[1])}));
    EXPECT_EQ(TextAt(hp, "hptext")->GetText(), Health("250"));
    RunFrames(5);
    EXPECT_NEAR(ImageAt(hp, "hptwo")->FillAmount(), 0.75f, 1e-6);
}

// The first step runs inside ShowHp, so 49 frames make 50 steps. A step takes 1 / 100 of the
// 500-wide layer, that is 5 health, and 1500 - 50 * 5 = 1250.
TEST_F(ColorHpTest, ShownHealthMovesWithTheLayerWidth) {
    ColorHp* hp = Bar();
    hp->Init(1500, 1500, false);
    hp->ShowHp(1000);
    RunFrames(49);  // 50 steps of layer 4 (500 wide): 250 down
    EXPECT_NEAR(hp->oldCurrentHp, 1250, 0.5);
    EXPECT_EQ(TextAt(hp, "hptext")->GetText().substr(0, 5), "1250/");
}

TEST_F(ColorHpTest, ChangesAreRelativeToTheLastTarget) {
    ColorHp* hp = Bar();
    hp->Init(1500, 1500, false);
    hp->ShowHp(250);
    RunFrames(60);
    // The bar still shows far more than 250 here, yet the change applies to the target: 250 - 50 =
    // 200, which is (200 - 100) / 200 = 0.5 of layer 1. Counting from the shown value would lose
    // the part of the first drop not yet displayed.
    hp->ShowChangeHp(-50);
    EXPECT_FLOAT_EQ(hp->newCurrentHp, 200);
    EXPECT_EQ(hp->newIndex, 1);
    EXPECT_NEAR(hp->newFill, 0.5f, 1e-6);
    RunFrames(500);
    EXPECT_EQ(hp->oldIndex, 1);
    EXPECT_NEAR(hp->oldFill, 0.5f, 1e-6);
    EXPECT_EQ(TextAt(hp, "hptext")->GetText(), Health("200"));

    // Up again, across a layer.
    hp->ShowChangeHp(500);
    // 200 + 500 = 700 lies between 600 and 1000, so the bar climbs to layer 3 with 100 / 400 =
    // 0.25.
    RunFrames(500);
    EXPECT_EQ(hp->oldIndex, 3);
    EXPECT_NEAR(hp->oldFill, 0.25f, 1e-5);
}

TEST_F(ColorHpTest, HealthOutsideTheBarKeepsTheTarget) {
    struct Case {
        int64_t health;
        float fill;        // shown once the bar has settled
        const char* text;  // the shown health; none is shown below 0
    };
    // Neither value has a layer on a bar from 0 to 1500, so newIndex and newFill stay at those of
    // the earlier 250. The display still reacts: -5 empties the fill and shows 0, while 1600 keeps
    // 0.75 and appears in the text as given.
    for (const Case& c : std::vector<Case>{{-5, 0, "0"}, {1600, 0.75f, "1600"}}) {
        SCOPED_TRACE(c.health);
        ColorHp* hp = Bar();
        hp->Init(1500, 250, false);
        hp->ShowHp(c.health);
        RunFrames(10);
        EXPECT_EQ(hp->newIndex, 1);
        EXPECT_NEAR(hp->newFill, 0.75f, 1e-6);
        EXPECT_NEAR(ImageAt(hp, "hptwo")->FillAmount(), c.fill, 1e-6);
        EXPECT_EQ(TextAt(hp, "hptext")->GetText(), Health(c.text));
    }
}

TEST_F(ColorHpTest, LaterInitAnimates) {
    ColorHp* hp = Bar();
    hp->Init(1500, 1500, false);
    hp->Init(1500, 250, false);
    EXPECT_EQ(hp->oldIndex, 4) << "no jump after the first display";
    RunFrames(400);
    EXPECT_EQ(hp->oldIndex, 1);
}

TEST_F(ColorHpTest, LockHidesTheHealthAndIgnoresChanges) {
    struct Case {
        std::vector<std::string> rows;
        std::string lockColour;
    };
    for (const Case& c : std::vector<Case>{{kFive, kFive[4]}, {{"ff0000", "00ff00", "0000ff"}, "0000ff"}}) {
        SCOPED_TRACE(c.rows.size());
        Colours(c.rows);
        ColorHp* hp = Bar();
        hp->Init(1500, 250, true);
        const std::string hidden = ColorTool::ChangeColor("", 5);
        EXPECT_EQ(TextAt(hp, "hptext")->GetText(), hidden);
        EXPECT_EQ(TextAt(hp, "existtext")->GetText(), hidden);
        for (const char* image : {"hpone", "hptwo"}) {
            EXPECT_FLOAT_EQ(ImageAt(hp, image)->FillAmount(), 1);
            EXPECT_EQ(ImageAt(hp, image)->GetColor(), Colour(c.lockColour));
        }
        EXPECT_TRUE(Shown(hp, "violent"));
        EXPECT_TRUE(Shown(hp, "violentNum"));
        hp->ShowChangeHp(-100);
        RunFrames(50);
        EXPECT_FALSE(hp->isInited) << "a locked bar takes no health";
        EXPECT_EQ(TextAt(hp, "hptext")->GetText(), hidden);

        // The locked Init left isInited false, so this one counts as a first display and writes
        // the health at once, with no frames run in between.
        hp->Init(1500, 250, false);
        EXPECT_FALSE(Shown(hp, "violent"));
        EXPECT_EQ(TextAt(hp, "hptext")->GetText(), Health("250"));
    }
}

TEST_F(ColorHpTest, EmptyTableShowsNothingAndLogsOnce) {
    Colours({});
    ColorHp* hp = Bar();
    hp->Init(1500, 250, false);
    // Repeating Init and adding a change gives the missing-rows error several chances to be
    // logged; the count below must still be 1.
    hp->Init(1500, 250, false);
    hp->ShowChangeHp(-10);
    RunFrames(5);
    EXPECT_TRUE(hp->hpPoints.empty());
    EXPECT_EQ(TextAt(hp, "hptext")->GetText(), "");
    size_t noRows = 0;
    for (const auto& line : log.Lines()) {
        noRows += line.message.find("hp_color has no rows") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(noRows, 1u);
}

TEST_F(ColorHpTest, UnreadableColourIsTransparent) {
    Colours({"ff0000", "nonsense", "0000ff", "ffff00", "00ffff"});
    ColorHp* hp = Bar();
    // Health 250 falls in layer 1, whose colour is the second row, the unparsable one.
    hp->Init(1500, 250, false);
    EXPECT_EQ(ImageAt(hp, "hptwo")->GetColor(), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace farsail::testing
