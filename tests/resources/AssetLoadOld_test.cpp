/*
 * Drives the loader over bundles opened in memory by OpenBundle, with no bundle files or records
 * set up here. The image test runs a table of front-ends and records the width of each asset
 * handed over, and the template test does the same with names. Both rely on the loader calling
 * back before it returns, since they compare the results straight after the call.
 */
#include "resources/AssetLoadOld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"

namespace {

using farsail::engine::Sprite;
using farsail::engine::Template;
using farsail::engine::Texture2D;
using farsail::testing::OpenBundle;
using farsail::testing::PngTexture;
using farsail::testing::SpriteAsset;
using farsail::testing::TemplateAsset;

class AssetLoadOldTest : public farsail::testing::EngineFixture {
protected:
    // The shared singleton, used as it is: no test here clears it first.
    AssetLoadOld& loader = AssetLoadOld::Instance();
};

TEST_F(AssetLoadOldTest, ImagesComeFromTheBundleOfTheirAssetPath) {
    // Asset "Star" is asked for as "icons/star", so names match without regard to case. The
    // widths, 6 here and 2 below Res/Image, tell which bundle answered.
    OpenBundle("res/image/changeimage/icons/star",
               {PngTexture("Star", 6, 4), SpriteAsset("Star", "Star", 6, 4)});
    OpenBundle("res/image/changeimage/icons/words", {{"words", farsail::engine::AssetKind::Text, "hi", ""}});
    OpenBundle("res/image/icons/star", {PngTexture("star", 2, 2), SpriteAsset("star", "star", 2, 2)});
    struct Case {
        const char* name;
        void (*load)(AssetLoadOld&, std::vector<int>&);
        // An empty list means the callback never ran, which {0}, one call with null, keeps apart.
        std::vector<int> widths;  // of each asset handed over, 0 for null
    } cases[] = {
        {"sprite below ChangeImage",
         [](AssetLoadOld& l, std::vector<int>& w) {
             l.LoadImage("icons/star",
                         [&](Sprite* s) { w.push_back(s ? static_cast<int>(s->GetRect().width) : 0); });
         },
         {6}},
        {"sprite below Res/Image",
         [](AssetLoadOld& l, std::vector<int>& w) {
             l.LoadImageFromOrigin(
                 "icons/star", [&](Sprite* s) { w.push_back(s ? static_cast<int>(s->GetRect().width) : 0); });
         },
         {2}},
        {"texture below ChangeImage",
         [](AssetLoadOld& l, std::vector<int>& w) {
             l.LoadRawImage("icons/star", [&](Texture2D* t) { w.push_back(t ? t->Width() : 0); });
         },
         {6}},
        {"texture by full path",
         [](AssetLoadOld& l, std::vector<int>& w) {
             l.LoadTextureImage("Res/Image/icons/star",
                                [&](Texture2D* t) { w.push_back(t ? t->Width() : 0); });
         },
         {2}},
        {"missing bundle never calls back",
         [](AssetLoadOld& l, std::vector<int>& w) {
             l.LoadImage("icons/moon", [&](Sprite* s) { w.push_back(s ? 1 : 0); });
         },
         {}},
        {"bundle without that kind hands null",
         [](AssetLoadOld& l, std::vector<int>& w) {
             l.LoadImage("icons/words", [&](Sprite* s) { w.push_back(s ? 1 : 0); });
         },
         {0}},
    };
    for (const Case& c : cases) {
        std::vector<int> widths;
        c.load(loader, widths);  // completes inside the call
        EXPECT_EQ(widths, c.widths) << c.name;
    }
}

// A trigger path loses its "Assets/Res" or "Resources" start and its ".prefab" ending, and
// "effectnew" is read as "effectold". Both boom paths therefore reach the bundle
// "res/effectold/skill/boom".
TEST_F(AssetLoadOldTest, TemplatesAndTriggerPaths) {
    OpenBundle("res/prefab/baseuiprefab/cell", {TemplateAsset("Cell", R"({"name": "Cell"})")});
    OpenBundle("res/effectold/skill/boom", {TemplateAsset("boom", R"({"name": "boom"})")});
    std::vector<std::string> got;
    auto record = [&](Template* t) { got.push_back(t ? t->Name() : "null"); };
    loader.LoadPrefab("BaseUIPrefab/Cell", record);
    loader.LoadTriggerPrefab("Assets/Res/effectnew/skill/boom.prefab", record);
    loader.LoadTriggerPrefab("Resources/effectold/skill/boom.prefab", record);
    // Without a bundle a template front-end still calls back, with null, unlike LoadImage above.
    loader.LoadTriggerPrefab("Assets/Res/effectnew/skill/bang.prefab", record);
    EXPECT_EQ(got, (std::vector<std::string>{"Cell", "boom", "boom", "null"}));
}

}  // namespace
