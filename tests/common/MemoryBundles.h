#pragma once
// Asset bundles built in memory and loaded into the current engine, for code that
// loads interface images, textures, templates and skeleton data by asset path.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Bundle.h"
#include "platform/engine/Texture.h"

namespace farsail::testing {

// Loads a bundle named `bundleName` holding `assets`; null (with a test failure) when it does not load.
inline engine::AssetBundle* OpenBundle(const std::string& bundleName,
                                       const std::vector<engine::BundleAssetSource>& assets) {
    std::string bytes;
    Result<void> written = engine::WriteBundleToMemory(bytes, bundleName, assets);
    EXPECT_TRUE(written.ok()) << written.error();
    Result<engine::AssetBundle*> loaded = engine::AssetBundle::OpenMemory(std::move(bytes), bundleName);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return loaded.ok() ? loaded.value() : nullptr;
}

// A width x height PNG texture asset.
inline engine::BundleAssetSource PngTexture(const std::string& name, int width, int height) {
    engine::Texture2D pixels(width, height);
    return {name, engine::AssetKind::Texture, pixels.EncodeToPNG(), ""};
}

// A sprite over the whole of the texture `texture` (width x height) of the same bundle.
inline engine::BundleAssetSource SpriteAsset(const std::string& name, const std::string& texture, int width,
                                             int height) {
    return {name, engine::AssetKind::Sprite,
            R"({"texture": ")" + texture + R"(", "rect": [0, 0, )" + std::to_string(width) + ", " +
                std::to_string(height) + "]}",
            ""};
}

// A template asset of the stored form.
inline engine::BundleAssetSource TemplateAsset(const std::string& name, const std::string& json) {
    return {name, engine::AssetKind::Template, json, ""};
}

// An effect template: a particle system with its renderer on the root, and one child
// named `name` + "_part" that tells which template a copy came from.
inline engine::BundleAssetSource EffectTemplateAsset(const std::string& name) {
    return TemplateAsset(
        name, R"({"name": ")" + name +
                  R"(", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}],
                                   "children": [{"name": ")" +
                  name + R"(_part"}]})");
}

// The NPC talk-bubble template ("res/prefab/hud/talkmsc"): a canvas with a "text" child.
inline engine::BundleAssetSource TalkBubbleTemplateAsset() {
    return TemplateAsset("talkmsc", R"({"name": "talkmsc", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [{"name": "text", "components": [{"type": "RectTransform"},
        {"type": "Text"}]}]})");
}

// A file of the shared test fixtures below tests/fixtures.
inline std::string FixtureText(const std::string& relativePath) {
    std::ifstream in(std::string(FARSAIL_TEST_DATA_DIR) + "/" + relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace farsail::testing
