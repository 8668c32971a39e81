/*
 * Runs the flag helpers of TranTool on texts such as "3,12,7,..." and checks which image and
 * colour end up on the background, face and icon layers. The fixture builds a flag element with
 * two children, and the tests read back the widget colours and the error log. Log and colours
 * carry over from one call to the next, so the table-driven tests clear the log before each row,
 * and the one about untouched layers resets the colours too. A mesh flag and a plain-number flag
 * are covered at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/UiFixture.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/NewImage.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Color;
using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Transform;

using farsail::testing::ExpectColor;

// The flag images are not in any bundle here: the loader's "找不到图片:" line names
// exactly the image each layer asked for.
class TranToolFlags : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        // The order background, face, icon in images matters: the indexes of Case::changed further
        // down refer to it.
        flag = Obj(Element("flag", nullptr));
        face = Obj(Element("faceicon", flag));
        icon = Obj(Element("flagicon", flag));
        images = {flag->AddComponent<NewImage>(), face->AddComponent<NewImage>(),
                  icon->AddComponent<NewImage>()};
        for (NewImage* image : images) {
            image->SetColor(untouched);
        }
    }
    static Transform* T(SceneObject* o) { return &o->GetTransform(); }
    bool Asked(const std::string& image) { return log.Contains(LogLevel::Error, "找不到图片:" + image); }

    const Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
    SceneObject* flag = nullptr;
    SceneObject* face = nullptr;
    SceneObject* icon = nullptr;
    std::vector<NewImage*> images;
};

// The numbers are padded per layer: 3 becomes "03" for the background, while the icon puts a "0"
// before a two-digit number, so 7 gives "007", 15 gives "015" and 120 gives "0120". What stands
// before the first # of a colour has no effect here, be it a, x, 0 or nothing.
TEST_F(TranToolFlags, LayersGetTheirImagesAndColours) {
    const Color hsv = farsail::engine::math::HSVToRGB(0.5f, 0.8f, 1.0f);
    // With a last field of 2 the three numbers are divided by 360 and used as red, green and blue
    // with alpha 1. A last field of 1, or none, reads them as hue, saturation and value.
    const Color div{0.5f / 360, 0.8f / 360, 1.0f / 360, 1};
    struct Case {
        const char* text;
        std::vector<std::string> asked;
        Color colour;
    } cases[] = {
        {"3,12,7,a#0.5#0.8#1,#0.5#0.8#1,x#0.5#0.8#1",
         {"unionflagBg/03", "unionflag/12", "unionflagIcon/007"},
         hsv},
        {"3,12,7,a#0.5#0.8#1,#0.5#0.8#1,x#0.5#0.8#1,2",
         {"unionflagBg/03", "unionflag/12", "unionflagIcon/007"},
         div},
        {"3,12,15,0#0.5#0.8#1,0#0.5#0.8#1,0#0.5#0.8#1,1", {"unionflagIcon/015"}, hsv},
        {"3,12,120,0#0.5#0.8#1,0#0.5#0.8#1,0#0.5#0.8#1", {"unionflagIcon/0120"}, hsv},
    };
    for (const Case& c : cases) {
        log.Clear();
        TranTool::SetUninoFlag(T(flag), c.text);
        for (const std::string& image : c.asked) {
            EXPECT_TRUE(Asked(image)) << c.text << " " << image;
        }
        for (NewImage* image : images) {
            ExpectColor(image->GetColor(), c.colour, std::string(c.text) + " " + image->Owner()->Name());
        }
    }
}

// A bad layer is skipped by itself, but a text with the wrong shape changes nothing. In the first
// row "../x" is refused (one error) and the other two layers each log a missing image, which makes
// 3. Five fields, or a last field of k, cost a single error for the whole text, and an empty text
// is ignored silently.
TEST_F(TranToolFlags, UnreadableLayersAreLeftAsTheyWere) {
    struct Case {
        const char* text;
        std::vector<bool> changed;  // background, face, icon
        std::vector<std::string> asked;
        size_t errors;  // refused layers or texts plus the images asked for
    } cases[] = {
        {"../x,12,7,0#1#1#1,0#1#1#1,0#1#1#1", {false, true, true}, {"unionflag/12", "unionflagIcon/007"}, 3},
        {"3,1/2,-7,0#1#1#1,0#1#1#1,0#1#1#1", {true, false, false}, {"unionflagBg/03"}, 3},
        {"3,12,7,0#1#1,0#1#z#1,0#1#1#1", {false, false, true}, {"unionflagIcon/007"}, 3},
        {"3,12,7,0#1#1#1,0#1#1#1", {false, false, false}, {}, 1},
        {"3,12,7,0#1#1#1,0#1#1#1,0#1#1#1,k", {false, false, false}, {}, 1},
        {"", {false, false, false}, {}, 0},
    };
    for (const Case& c : cases) {
        for (NewImage* image : images) {
            image->SetColor(untouched);
        }
        log.Clear();
        TranTool::SetUninoFlag(T(flag), c.text);
        for (size_t i = 0; i < images.size(); ++i) {
            // Comparing red is enough, since the readable colours in the table do not produce the
            // 0.1 of untouched.
            const Color now = images[i]->GetColor();
            EXPECT_EQ(now.r != untouched.r, c.changed[i]) << c.text << " layer " << i;
        }
        for (const std::string& image : c.asked) {
            EXPECT_TRUE(Asked(image)) << c.text << " " << image;
        }
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.text;
    }
}

TEST_F(TranToolFlags, MeshFlagColoursEachLayersMaterial) {
    SceneObject* world = Make("worldflag");
    std::vector<farsail::engine::MeshRenderer*> renderers;
    // The mesh flag finds its layers by child name: "3" is the background, "2" the face and "1"
    // the icon.
    for (const char* name : {"3", "2", "1"}) {
        SceneObject* layer = Make(name, world);
        auto* renderer = layer->AddComponent<farsail::engine::MeshRenderer>();
        renderer->SetSharedMaterial(farsail::engine::NewAsset<farsail::engine::Material>(name));
        renderers.push_back(renderer);
    }
    // The last field 0 selects division by 360, so 90#180#360 becomes 0.25, 0.5, 1 and 36#72#0
    // becomes 0.1, 0.2, 0.
    TranTool::SetUninoFlagMash(T(world), "3,12,7,0#90#180#360,0#36#72#0,0#0#0#0,0");
    ExpectColor(renderers[0]->GetMaterial()->GetMainColor(), Color{0.25f, 0.5f, 1, 1}, "background");
    ExpectColor(renderers[1]->GetMaterial()->GetMainColor(), Color{0.1f, 0.2f, 0, 1}, "face");
    ExpectColor(renderers[2]->GetMaterial()->GetMainColor(), Color{0, 0, 0, 1}, "icon");
}

TEST_F(TranToolFlags, SimpleFlagUsesPlainNumbers) {
    SceneObject* item = Obj(Element("item", nullptr));
    auto* name = Obj(Element("name", item))->AddComponent<farsail::engine::ui::Text>();
    Obj(Element("flagbg", item))->AddComponent<farsail::engine::ui::Image>();
    Obj(Element("flag", item))->AddComponent<farsail::engine::ui::Image>();
    // The numbers go into the image names without padding: 3 asks for "unionflagBg/3", not
    // "unionflagBg/03".
    TranTool::SetUnionFlag(T(item), 3, 7, "远帆");
    EXPECT_EQ(name->GetText(), "远帆");
    EXPECT_TRUE(Asked("unionflagBg/3"));
    EXPECT_TRUE(Asked("unionflagIcon/7"));
}

}  // namespace
