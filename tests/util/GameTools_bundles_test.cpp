/*
 * Runs the asset bundle helpers on bundles held in memory: picking objects, the registry of
 * bundles, unloading, and setting the sprite of a UI image. The registry needDel and the cache
 * CacheAssets are static, so the fixture empties both around each test. The tests also tell two
 * kinds of unloading apart: LoadAllAssets leaves the loaded objects alive, while
 * ClearAllAssetBundle destroys them with their bundles.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Image.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::AssetKind;
using farsail::engine::LogLevel;
using farsail::testing::OpenBundle;
using farsail::testing::TemplateAsset;

class GameToolsBundles : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        GameTools::needDel.clear();
        GameTools::CacheAssets.clear();
    }
    void TearDown() override {
        GameTools::needDel.clear();
        GameTools::CacheAssets.clear();
    }
};

TEST_F(GameToolsBundles, PicksAndTheRegistry) {
    // "Bag" is second and matches the last part of the bundle path except for case.
    // GetObjectFromAB must return it, whereas GetAssetObject returns the first template, "Other".
    auto* ab = OpenBundle("res/prefab/ui/bag", {TemplateAsset("Other", R"({"name": "Other"})"),
                                                TemplateAsset("Bag", R"({"name": "Bag"})"),
                                                {"notes", AssetKind::Text, "n", ""}});
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(GameTools::GetObjectFromAB(ab)->Name(), "Bag");
    EXPECT_EQ(GameTools::GetTextAsset("notes", ab)->Text(), "n");
    EXPECT_EQ(GameTools::GetTextAsset("none", ab), nullptr);
    farsail::engine::Template* handed = nullptr;
    EXPECT_EQ(GameTools::GetAssetObject(ab, [&](farsail::engine::Template* t) { handed = t; })->Name(),
              "Other");
    EXPECT_EQ(handed->Name(), "Other");
    ASSERT_EQ(GameTools::needDel.count("res/prefab/ui/bag"), 1u);

    // Passing true unloads the bundle once its three assets are cached as one entry.
    GameTools::LoadAllAssets(ab, true);
    ASSERT_EQ(GameTools::CacheAssets.size(), 1u);
    EXPECT_EQ(GameTools::CacheAssets[0].size(), 3u);
    EXPECT_FALSE(ab->Alive());
    EXPECT_NE(GameTools::CacheAssets[0][1].Get(), nullptr);  // loaded objects stay
    // The registry keeps the entry but never hands back an unloaded bundle.
    EXPECT_EQ(GameTools::needDel.at("res/prefab/ui/bag").Get(), nullptr);
    // A null bundle adds no entry to the cache.
    GameTools::LoadAllAssets(nullptr, false);
    EXPECT_EQ(GameTools::CacheAssets.size(), 1u);
}

TEST_F(GameToolsBundles, ClearAllUnloadsEveryBundleWithItsObjects) {
    auto* a = OpenBundle("res/a", {TemplateAsset("a", R"({"name": "a"})")});
    auto* b = OpenBundle("res/b", {TemplateAsset("b", R"({"name": "b"})")});
    // The Ref reads as null once its object is destroyed, so the check after unloading does not
    // touch a dangling pointer.
    farsail::engine::Ref<farsail::engine::Template> loaded(GameTools::GetObjectFromAB(a));
    GameTools::ClearAssetBundle(b);
    GameTools::ClearAllAssetBundle();
    EXPECT_TRUE(farsail::engine::AssetBundle::AllLoaded().empty());
    EXPECT_EQ(loaded.Get(), nullptr);
    // The entry outlives its bundle, so finding a key in needDel does not mean that the bundle is
    // still loaded.
    EXPECT_EQ(GameTools::needDel.count("res/b"), 1u);
}

TEST_F(GameToolsBundles, SetUIImageSetsTheSpriteOrLogsTheMissingOne) {
    // SetUIImage receives only "icons/star"; the bundle lies under res/image/changeimage/ and its
    // sprite is named after the last part.
    OpenBundle("res/image/changeimage/icons/star", {farsail::testing::PngTexture("star", 4, 2),
                                                    farsail::testing::SpriteAsset("star", "star", 4, 2)});
    auto* image = Make("img")->AddComponent<farsail::engine::ui::Image>();
    GameTools::SetUIImage(image, "icons/star");
    ASSERT_NE(image->GetSprite(), nullptr);
    auto* before = image->GetSprite();
    GameTools::SetUIImage(image, "icons/none");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到图片:icons/none"));
    // A missing image leaves the earlier sprite in place instead of clearing it.
    EXPECT_EQ(image->GetSprite(), before);
}

}  // namespace
