/*
 * Checks the TranTool helpers that find an element below an item by path and change its text,
 * image, visibility or components. The tests work on a small tree, root/a/b, call a helper with an
 * item and a path, and then read both the component and the captured log. The log matters because
 * the helpers treat a missing element differently: some write a guarded message, some report the
 * operation with the element's path, and some stay silent. Image, texture and skeleton tests open
 * an in-memory bundle first, since the helpers load their assets by name from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "common/UiFixture.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "ui/EventTriggerListener.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Color;
using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::RawImage;
using farsail::engine::ui::Text;

// Root and b carry a Text and a deliberately does not, so one tree offers an own text, a nested
// text and an element without the component. Tests add other components where they need them.
class TranToolAccess : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        root = Obj(Element("root", nullptr));
        a = Obj(Element("a", root));
        b = Obj(Element("b", a));
        rootText = root->AddComponent<Text>();
        bText = b->AddComponent<Text>();
    }
    Transform* T(SceneObject* o) { return &o->GetTransform(); }
    // The bundle of the interface image `name` (below "Res/Image/ChangeImage/"): a
    // width x height sprite and texture, both named like the image.
    farsail::engine::AssetBundle* ImageBundle(const std::string& name, int width, int height) {
        // Takes the part after the last slash, "star" for "icons/star". Without a slash rfind
        // gives npos, and npos + 1 is 0, so the whole name is kept.
        std::string leaf = name.substr(name.rfind('/') + 1);
        return farsail::testing::OpenBundle("res/image/changeimage/" + name,
                                            {farsail::testing::PngTexture(leaf, width, height),
                                             farsail::testing::SpriteAsset(leaf, leaf, width, height)});
    }

    SceneObject* root = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    Text* rootText = nullptr;
    Text* bText = nullptr;
};

// Each row names the one text that may change and the error expected. The messages tell apart a
// missing element, an element without Text and a missing item; a destroyed item is reported just
// like a null one.
TEST_F(TranToolAccess, GuardedTextSetterFindsItsElementOrSaysWhyNot) {
    SceneObject* gone = Make("gone");
    engine.DestroyImmediate(gone);
    struct Case {
        const char* name;
        Transform* item;
        const char* path;
        Text* target;         // the text that must show "x", or null
        const char* logLine;  // the error written, or null
    } cases[] = {
        {"own text", T(root), "", rootText, nullptr},
        {"grandchild", T(root), "a/b", bText, nullptr},
        {"path finds nothing", T(root), "a/c", nullptr, "找不到root下的a/c"},
        {"name of item, not of a descendant", T(a), "zz", nullptr, "找不到a下的zz"},
        {"element without text", T(root), "a", nullptr, "在a上没有找到Text组件"},
        {"null item", nullptr, "", nullptr, "参数 item 不能为空"},
        {"destroyed item", T(gone), "", nullptr, "参数 item 不能为空"},
    };
    for (const Case& c : cases) {
        // Both texts and the log are reset for every row, so a write or a message from an earlier
        // row cannot satisfy a later check.
        rootText->SetText("old");
        bText->SetText("old");
        log.Clear();
        TranTool::SetText(c.item, std::string("x"), c.path);
        // Looks at both texts, which also catches a write that lands on the wrong element.
        for (Text* t : {rootText, bText}) {
            EXPECT_EQ(t->GetText(), t == c.target ? "x" : "old") << c.name;
        }
        if (c.logLine != nullptr) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.logLine)) << c.name;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name;
        }
    }
}

// The comparison is with the whole text "1", not with the number one: "01" and "11" are shown
// unchanged. The empty input follows "01" and must really clear it.
TEST_F(TranToolAccess, OneIsNotShown) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {{"1", ""}, {"11", "11"}, {"01", "01"}, {"", ""}, {"2", "2"}};
    for (const Case& c : cases) {
        TranTool::SetTextOneNoShow(T(root), c.in);
        EXPECT_EQ(rootText->GetText(), c.shown) << c.in;
    }
}

// A size of 0 or below means the font size is left alone, so 0 and -1 keep the 14 set before each
// call, while 1 is the smallest size applied.
TEST_F(TranToolAccess, ObjectFormSetsTheFontSizeOnlyAboveZero) {
    struct Case {
        int32_t fontSize;
        int expected;
    } cases[] = {{0, 14}, {-1, 14}, {24, 24}, {1, 1}};
    for (const Case& c : cases) {
        rootText->SetFontSize(14);
        // Wrapping the value in FormatArg selects the object form, the one that takes a font size
        // after the path.
        TranTool::SetText(T(root), farsail::FormatArg("y"), "", c.fontSize);
        EXPECT_EQ(rootText->GetText(), "y");
        EXPECT_EQ(rootText->FontSize(), c.expected) << c.fontSize;
    }
    // Numbers of other types take the object form, through the one number formatter.
    TranTool::SetText(T(root), 2.5f, "a/b");
    EXPECT_EQ(bText->GetText(), farsail::Format(2.5f));
    // The value does not fit in 32 bits and is written in full: a signed 64-bit number is not
    // abbreviated, unlike the unsigned types in the next test.
    TranTool::SetText(T(root), int64_t{-7000000000}, "a/b");
    EXPECT_EQ(bText->GetText(), "-7000000000");
}

// The argument's static type decides the form. The same 1234567 is written digit by digit as
// int32_t but goes through StringTool::ChangeNum as uint32_t, so changing a caller's variable type
// changes what the player sees.
TEST_F(TranToolAccess, NumbersByStaticType) {
    // Above the abbreviation threshold, so the forms differ.
    const int32_t i = 1234567;
    const uint32_t u = 1234567u;
    const uint64_t ul = 98765432101ull;
    TranTool::SetText(T(root), i);
    EXPECT_EQ(rootText->GetText(), "1234567");
    TranTool::SetText(T(root), u, "a/b");
    EXPECT_EQ(bText->GetText(), StringTool::ChangeNum(uint64_t{u}));
    // Makes sure the number is large enough to be abbreviated; otherwise the check above could not
    // tell the two forms apart.
    EXPECT_NE(bText->GetText(), "1234567");
    TranTool::SetText(T(root), ul);
    EXPECT_EQ(rootText->GetText(), StringTool::ChangeNum(ul));

    // The form with an activity flag writes item's own text, then shows or hides item.
    TranTool::SetText(T(b), ul, false);
    EXPECT_EQ(bText->GetText(), StringTool::ChangeNum(ul));
    EXPECT_FALSE(b->ActiveSelf());
    TranTool::SetText(T(b), uint64_t{5}, true);
    EXPECT_EQ(bText->GetText(), "5");
    EXPECT_TRUE(b->ActiveSelf());

    // The int form is guarded; the unsigned forms report the operation and the element.
    TranTool::SetText(T(root), i, "nope");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到root下的nope"));
    // Cleared so that the next checks see only the message of the unsigned form.
    log.Clear();
    TranTool::SetText(T(root), u, "nope");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetText"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "root/nope"));
    log.Clear();
    // Element a has no Text, so the call is reported; the parent's text must keep the value
    // written earlier.
    TranTool::SetText(T(a), ul);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetText"));
    EXPECT_EQ(rootText->GetText(), StringTool::ChangeNum(ul));
}

// A missing TextMesh is reported with the operation and the full path, and is not added to the
// element.
TEST_F(TranToolAccess, MeshTextAndUnguardedReports) {
    auto* mesh = a->AddComponent<farsail::engine::TextMesh>();
    TranTool::SetMeshText(T(root), "plate", "a");
    EXPECT_EQ(mesh->text, "plate");
    TranTool::SetMeshText(T(root), "plate", "a/b");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetMeshText"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "root/a/b"));
    EXPECT_EQ(b->GetComponent<farsail::engine::TextMesh>(), nullptr);
}

// Width and height differ, so a swap would show. The transparency replaces only alpha: the colour
// (0.2, 0.4, 0.6) must survive both calls.
TEST_F(TranToolAccess, ImageTakesSpriteNativeSizeAndTransparency) {
    farsail::engine::AssetBundle* icons = ImageBundle("icons/star", 40, 30);
    Image* image = a->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    farsail::engine::ui::RectTransform* rt = farsail::engine::ui::RectTransform::Of(a);

    TranTool::SetImage(T(root), "icons/star", "a", true, 0.5f);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->GetRect().width, 40);
    EXPECT_EQ(image->GetSprite(), icons->LoadAsset<farsail::engine::Sprite>("star"));  // the bundle's own
    farsail::testing::ExpectNear(rt->Size(), {40, 30});
    Color c = image->GetColor();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);

    rt->SetSizeDelta({10, 10});
    // Without the optional arguments alpha is set to 1, not kept at the earlier 0.5, so a caller
    // that wants a transparent image has to pass its value each time.
    TranTool::SetImage(T(root), "icons/star", "a");
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.2f);
    farsail::testing::ExpectNear(rt->Size(), {10, 10});  // no native size by default
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// When the sprite is not found, nothing else is applied either. The call asks for alpha 1 and
// native size, yet the old sprite and alpha 0.3 remain.
TEST_F(TranToolAccess, ASpriteThatCannotBeLoadedLeavesTheImage) {
    ImageBundle("icons/star", 8, 8);
    Image* image = a->AddComponent<Image>();
    TranTool::SetImage(image, "icons/star");
    auto before = image->GetSprite();
    image->SetColor({1, 1, 1, 0.3f});
    TranTool::SetImage(T(a), "icons/none", "", true, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到图片:icons/none"));
    EXPECT_EQ(image->GetSprite(), before);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.3f);

    // Int names are decimal; the origin form reads below "Res/Image/" itself.
    TranTool::SetImage(T(a), 5, "", false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到图片:5"));
    // This bundle lies directly below res/image, without the changeimage folder that ImageBundle
    // adds.
    farsail::testing::OpenBundle("res/image/flags/red", {farsail::testing::PngTexture("red", 4, 4),
                                                         farsail::testing::SpriteAsset("red", "red", 4, 4)});
    TranTool::SetImageFromOrigin(image, "flags/red");
    EXPECT_EQ(image->GetSprite()->Name(), "red");
    // A missing item is ignored without a report.
    log.Clear();
    // The cast picks the Transform overload; a bare nullptr would also fit the overload that takes
    // an Image.
    TranTool::SetImage(static_cast<Transform*>(nullptr), "icons/star");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Unlike a missing sprite, a missing texture writes no error. The previous texture stays in place,
// and the log is checked once at the end for all calls.
TEST_F(TranToolAccess, TexturesAndMeshTexturesAreSilentWhenMissing) {
    farsail::engine::AssetBundle* sea = ImageBundle("bg/sea", 16, 8);
    RawImage* raw = a->AddComponent<RawImage>();
    TranTool::SetRawImage(T(root), "bg/sea", "a");
    ASSERT_NE(raw->GetTexture(), nullptr);
    EXPECT_EQ(raw->GetTexture()->Width(), 16);
    EXPECT_EQ(raw->GetTexture(), sea->LoadAsset<farsail::engine::Texture2D>("sea"));  // the bundle's own
    auto kept = raw->GetTexture();
    TranTool::SetRawImage(raw, "bg/none");
    EXPECT_EQ(raw->GetTexture(), kept);

    auto* renderer = b->AddComponent<farsail::engine::MeshRenderer>();
    auto* shared = farsail::engine::NewAsset<farsail::engine::Material>("flag");
    // The shared material starts without a texture, so any texture found on it later would mean
    // that other renderers using it were changed too.
    renderer->SetSharedMaterial(shared);
    TranTool::SetMeshImage(T(root), "bg/sea", "a/b");
    // GetMaterial gives the renderer's own instance, which is kept here to see that the failed
    // call below leaves its texture alone.
    farsail::engine::Material* own = renderer->GetMaterial();
    ASSERT_NE(own->MainTexture(), nullptr);
    EXPECT_EQ(own->MainTexture()->Width(), 16);
    EXPECT_EQ(shared->MainTexture(), nullptr);  // the renderer's own instance took it
    TranTool::SetMeshImage(renderer, "bg/none");
    EXPECT_EQ(own->MainTexture()->Width(), 16);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Two helpers show one child by index but differ outside the range. With three children and index
// 3, ChildShowOne changes nothing, while SetOneChildActive hides them all.
TEST_F(TranToolAccess, VisibilityFamily) {
    SceneObject* grid = Make("grid");
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(Make("c" + std::to_string(i), grid));
    }
    // Writes one digit per child in order, so "010" means that only the middle one is active.
    auto shown = [&] {
        std::string s;
        for (SceneObject* k : kids) {
            s += k->ActiveSelf() ? '1' : '0';
        }
        return s;
    };
    TranTool::ChildShowOne(T(grid), 1);
    EXPECT_EQ(shown(), "010");
    TranTool::ChildShowOne(T(grid), 3);  // outside: nothing changes
    EXPECT_EQ(shown(), "010");
    TranTool::SetOneChildActive(T(grid), 2);
    EXPECT_EQ(shown(), "001");
    TranTool::SetOneChildActive(T(grid), 3);  // outside: all hidden
    EXPECT_EQ(shown(), "000");
    TranTool::SetChildActive(T(grid), true);
    EXPECT_EQ(shown(), "111");

    TranTool::SetActive(T(root), false, "a/b");
    EXPECT_FALSE(b->ActiveSelf());
    // The path finds a but nothing below it. Neither the item nor the part of the path that does
    // exist may be hidden.
    TranTool::SetActive(T(root), false, "a/zz");
    EXPECT_TRUE(a->ActiveSelf());
    TranTool::SetActive(T(a), false);
    EXPECT_FALSE(a->ActiveSelf());
    TranTool::SetActive(static_cast<Transform*>(nullptr), true);
    // Element a is still hidden here. ActiveSelf reads an object's own flag, so b counts as active
    // although its parent is not.
    TranTool::SetActive(b, true);
    EXPECT_TRUE(b->ActiveSelf());
    TranTool::SetActive(root, true, "a");
    EXPECT_TRUE(a->ActiveSelf());
}

// The group is created on the first call and reused on the second, so repeated fades do not pile
// up components. With a path that finds nothing, the item itself must not receive a group.
TEST_F(TranToolAccess, AlphaAddsAGroupWhenMissing) {
    EXPECT_EQ(b->GetComponent<CanvasGroup>(), nullptr);
    TranTool::SetAlpha(T(root), 0.25f, "a/b");
    ASSERT_NE(b->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(b->GetComponent<CanvasGroup>()->alpha, 0.25f);
    TranTool::SetAlpha(T(root), 0.75f, "a/b");
    EXPECT_EQ(b->GetComponents<CanvasGroup>().size(), 1u);
    EXPECT_FLOAT_EQ(b->GetComponent<CanvasGroup>()->alpha, 0.75f);
    TranTool::SetAlpha(T(root), 0.5f, "nope");
    EXPECT_EQ(root->GetComponent<CanvasGroup>(), nullptr);
}

// The effect is looked up under the item's name joined to the given name, "root" + "fx" =
// "rootfx". Its handle still holds right after the call and becomes null once the frame has ended.
TEST_F(TranToolAccess, DisEffectDestroysAtTheEndOfTheFrame) {
    SceneObject* effect = Make("rootfx", root);
    farsail::engine::Ref<SceneObject> handle(effect);
    TranTool::DisEffect(T(root), "fx");
    EXPECT_NE(handle, nullptr);
    RunFrames(1);
    EXPECT_EQ(handle, nullptr);
    // The path is the item's name followed directly by the name: "fx" alone is not it.
    SceneObject* other = Make("fx", root);
    farsail::engine::Ref<SceneObject> kept(other);
    TranTool::DisEffect(T(root), "fx");
    RunFrames(1);
    EXPECT_NE(kept, nullptr);
}

// The key list is stored in the given order, unsorted. On an element without a listener the call
// is reported and adds none, so a listener has to exist before its keys are set.
TEST_F(TranToolAccess, EventKeysGoOnlyToAnExistingListener) {
    EventTriggerListener* listener = EventTriggerListener::Get(b);
    TranTool::SetEvent(T(root), {3, 1, 2}, 0, "a/b");
    EXPECT_EQ(listener->keyIndexs, (std::vector<int32_t>{3, 1, 2}));
    TranTool::SetEvent(T(root), {9}, 0, "a");
    EXPECT_EQ(a->GetComponent<EventTriggerListener>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetEvent"));
}

// The last part of the name is used twice: "middle/140006" leads to the folder of that name and,
// inside it, to the asset 140006_SkeletonData. The graphic must already be on the element, since
// the helper only binds the data to it.
TEST_F(TranToolAccess, SkeletonFigureIsBoundThroughItsBundle) {
    farsail::testing::OpenBundle(
        "res/spine/middle/140006/140006_skeletondata",
        {{"140006_SkeletonData", farsail::engine::AssetKind::SkeletonData,
          farsail::testing::FixtureText(
              "bundles/source/Res/Spine/middle/140006/140006_SkeletonData.skeleton.json"),
          ""}});
    auto* graphic = a->AddComponent<farsail::skeleton::SkeletonGraphic>();
    TranTool::SetSkel(T(root), "middle/140006", 0, "a");
    ASSERT_NE(graphic->skeletonDataAsset, nullptr);
    EXPECT_EQ(graphic->skeletonDataAsset->Name(), "140006_SkeletonData");
    EXPECT_TRUE(graphic->Valid());
    TranTool::SetSkel(T(root), "middle/140006", 0, "zz");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetSkel"));
}

// Every axis has its own start value, so a setter that touched a neighbouring axis would be
// noticed: position (1, 2, 3) becomes (9, 2, 3) and scale (4, 5, 6) becomes (7, 8, 6).
TEST_F(TranToolAccess, ComponentsAndPlacement) {
    auto* group = TranTool::GetOrAddComponent<CanvasGroup>(T(a));
    // The second call must return the same group, not add another.
    EXPECT_EQ(TranTool::GetOrAddComponent<CanvasGroup>(T(a)), group);
    Transform* t = T(a);
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale({4, 5, 6});
    TranTool::SetLocalPositionX(t, 9);
    TranTool::SetLocalScaleX(t, 7);
    TranTool::SetLocalScaleY(t, 8);
    farsail::testing::ExpectNear(t->LocalPosition(), {9, 2, 3});
    farsail::testing::ExpectNear(t->LocalScale(), {7, 8, 6});
    SceneObject* probe = Make("diagnostic-probe");
    TranTool::TestTran(&probe->GetTransform());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "diagnostic-probe"));
}

}  // namespace
