#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/BundlePacker.h"
#include "platform/engine/Material.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace {

namespace fs = std::filesystem;
using testing::EngineFixture;

const fs::path kSource = fs::path(FARSAIL_TEST_DATA_DIR) / "bundles" / "source";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A bundle archive with an index written by hand: "index.json", then "assets/<i>".
std::string RawBundle(const std::string& index, const std::vector<std::string>& payloads) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(sink, ZIP_TRUNCATE, &err);
    zip_source_keep(sink);
    auto add = [&](const std::string& name, const std::string& data) {
        zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
    };
    add("index.json", index);
    for (size_t i = 0; i < payloads.size(); ++i) {
        add("assets/" + std::to_string(i), payloads[i]);
    }
    zip_close(za);
    zip_stat_t st;
    zip_source_stat(sink, &st);
    std::string out(st.size, '\0');
    zip_source_open(sink);
    zip_source_read(sink, out.data(), st.size);
    zip_source_close(sink);
    zip_source_free(sink);
    zip_error_fini(&err);
    return out;
}

class BundleTest : public EngineFixture {
protected:
    void SetUp() override {
        auto packed = PackFolder({kSource.string(), out.path().string(), 7, "20261227"});
        ASSERT_TRUE(packed.ok()) << packed.error();
        bundles = *packed;
    }
    AssetBundle* Open(const std::string& name) {
        auto r = AssetBundle::Open((out / name).string());
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? *r : nullptr;
    }

    testing::TempDir out;
    std::vector<std::string> bundles;
};

TEST_F(BundleTest, PackerWritesOneBundlePerAssetPathAndTheManifestLast) {
    EXPECT_EQ(bundles, (std::vector<std::string>{
                           "altas/common",
                           "res/font/main",
                           "res/image/changeimage/icon",
                           "res/music/bg/theme",
                           "res/prefab/uiprefab/uilogin",
                           "res/spine/middle/140006/140006_skeletondata",
                           "res/table/hero",
                           "velmora",
                       }));
    std::string version = ReadAll(out / "version.txt");
    std::string hero = ReadAll(out / "res/table/hero");
    EXPECT_EQ(version.rfind("version,7\nversionTime,20261227\n", 0), 0u);
    EXPECT_NE(version.find("res/table/hero," + Md5Hex(hero) + "," + std::to_string(hero.size()) + "\n"),
              std::string::npos);
}

TEST_F(BundleTest, EveryAssetComesBackByteExact) {
    struct Case {
        std::string bundle;
        std::string asset;
        AssetKind kind;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"res/table/hero", "hero", AssetKind::Text, "Res/table/hero.txt"},
        {"res/font/main", "main", AssetKind::Font, "Res/font/main.ttf"},
        {"res/music/bg/theme", "theme", AssetKind::AudioClip, "Res/music/bg/theme.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        AssetBundle* b = Open(c.bundle);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Name(), c.bundle);
        Asset* a = b->LoadAsset(c.asset, c.kind);
        ASSERT_NE(a, nullptr);
        std::string expected = ReadAll(kSource / c.file);
        switch (c.kind) {
            case AssetKind::Text:
                EXPECT_EQ(static_cast<TextAsset*>(a)->Bytes(), expected);
                break;
            case AssetKind::Font:
                EXPECT_EQ(static_cast<Font*>(a)->Bytes(), expected);
                break;
            default:
                EXPECT_EQ(static_cast<AudioClip*>(a)->Bytes(), expected);
                EXPECT_FLOAT_EQ(static_cast<AudioClip*>(a)->Length(), 0.5f);
                break;
        }
    }
}

TEST_F(BundleTest, TextureAndSpriteDecodeBottomRowFirst) {
    AssetBundle* b = Open("res/image/changeimage/icon");
    auto* texture = b->LoadAsset<Texture2D>("icon");
    auto* sprite = b->LoadAsset<Sprite>("ICON");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    // The file's top row is red, green, blue; its bottom row white, black, clear.
    EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture->GetPixel32(2, 0), (Color32{10, 20, 30, 0}));
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(b->LoadAllAssets().size(), 2u);
}

TEST_F(BundleTest, DependenciesComeBackInManifestOrder) {
    AssetBundle* b = Open("velmora");
    auto* manifest = b->LoadAsset<AssetBundleManifest>(kManifestAssetName);
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllDependencies("res/prefab/uiprefab/uilogin"),
              (std::vector<std::string>{"altas/common", "res/font/main", "res/table/hero"}));
    EXPECT_EQ(manifest->GetDirectDependencies("res/prefab/uiprefab/uilogin"),
              (std::vector<std::string>{"altas/common", "res/font/main"}));
    EXPECT_TRUE(manifest->GetAllDependencies("res/table/hero").empty());
    EXPECT_TRUE(manifest->GetAllDependencies("no/such/bundle").empty());
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), 7u);
}

TEST(ManifestResolve, DepthFirstEachOnceNeverItself) {
    AssetBundleManifest m;
    m.records = {{"a", {"b", "c"}, {}}, {"b", {"d", "a"}, {}}, {"c", {"d"}, {}}, {"d", {"c"}, {}}};
    m.ResolveAll();
    EXPECT_EQ(m.GetAllDependencies("a"), (std::vector<std::string>{"b", "d", "c"}));
    EXPECT_EQ(m.GetAllDependencies("b"), (std::vector<std::string>{"d", "c", "a"}));
    EXPECT_EQ(m.GetAllDependencies("d"), (std::vector<std::string>{"c"}));
}

TEST_F(BundleTest, FolderBundleHoldsItsFilesWithCrossReferences) {
    AssetBundle* b = Open("altas/common");
    EXPECT_EQ(b->AllAssetNames(), (std::vector<std::string>{"common", "common"}));
    auto* atlas = b->LoadAsset<AtlasAsset>("common");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->materials.size(), 1u);
    Material* mat = atlas->materials[0].Get();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat, b->LoadAsset<Material>("common"));
    EXPECT_EQ(mat->Shader(), "UI/Default");
    EXPECT_EQ(mat->RenderQueue(), 3000);
    EXPECT_EQ(mat->GetColor("_Color"), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(atlas->regions, (std::vector<std::string>{"btn", "frame"}));
    EXPECT_EQ(b->LoadAllAssets(AssetKind::Material).size(), 1u);
    EXPECT_EQ(b->LoadAsset<TextAsset>("common"), nullptr);
}

TEST_F(BundleTest, SkeletonDataReadsBonesAnimationsAndEvents) {
    AssetBundle* b = Open("res/spine/middle/140006/140006_skeletondata");
    auto* data = b->LoadAsset<SkeletonDataAsset>("140006_skeletondata");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name(), "140006_SkeletonData");
    EXPECT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[2].parent, 1);
    const SkeletonAnimationData* att = data->FindAnimation("noratt");
    ASSERT_NE(att, nullptr);
    EXPECT_FLOAT_EQ(att->duration, 0.5f);
    ASSERT_EQ(att->events.size(), 2u);
    EXPECT_EQ(att->events[0].name, "shake");  // sorted by time
    EXPECT_EQ(att->events[0].intValue, 3);
    EXPECT_TRUE(data->HasSkin("red"));
}

TEST_F(BundleTest, LoadedAssetsAreKeptUntilUnloadedWithTheBundle) {
    AssetBundle* b = Open("res/table/hero");
    Ref<AssetBundle> bundleRef = b;
    Ref<TextAsset> first = b->LoadAsset<TextAsset>("hero");
    EXPECT_EQ(first.Get(), b->LoadAsset<TextAsset>("HERO"));
    EXPECT_EQ(b->LoadAsset("hero", AssetKind::Sprite), nullptr);

    // A second bundle of the same name is refused while the first is loaded.
    auto twice = AssetBundle::Open((out / "res/table/hero").string());
    EXPECT_FALSE(twice.ok());
    EXPECT_NE(twice.error().find("already loaded"), std::string::npos);

    b->Unload(false);
    EXPECT_EQ(bundleRef, nullptr);
    ASSERT_NE(first, nullptr);  // kept without its bundle
    EXPECT_TRUE(AssetBundle::AllLoaded().empty());

    AssetBundle* again = Open("res/table/hero");
    Ref<TextAsset> second = again->LoadAsset<TextAsset>("hero");
    EXPECT_NE(first.Get(), second.Get());
    again->Unload(true);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(first, nullptr);
}

TEST_F(BundleTest, UnloadAllUnloadsEveryBundle) {
    Ref<TextAsset> text = Open("res/table/hero")->LoadAsset<TextAsset>("hero");
    Ref<AssetBundle> font = Open("res/font/main");
    EXPECT_EQ(AssetBundle::AllLoaded().size(), 2u);
    AssetBundle::UnloadAll(true);
    EXPECT_TRUE(AssetBundle::AllLoaded().empty());
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(font, nullptr);
}

TEST_F(BundleTest, PackingTwiceGivesTheSameBytes) {
    testing::TempDir again;
    auto packed = PackFolder({kSource.string(), again.path().string(), 7, "20261227"});
    ASSERT_TRUE(packed.ok()) << packed.error();
    for (const std::string& name : bundles) {
        EXPECT_EQ(ReadAll(out / name), ReadAll(again / name)) << name;
    }
}

TEST_F(BundleTest, DamagedFilesAreRejectedWithTheirName) {
    std::string good = ReadAll(out / "res/prefab/uiprefab/uilogin");
    std::vector<std::pair<std::string, std::string>> damaged;
    for (size_t cut : {size_t{0}, size_t{10}, good.size() / 2, good.size() - 1}) {
        damaged.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    }
    // One byte of the deflated payload changed: the CRC no longer matches.
    std::string altered = good;
    size_t payload = good.find("assets/0") + 8 + 40;
    altered[payload] = static_cast<char>(altered[payload] ^ 0x5a);
    damaged.emplace_back("payload byte changed", altered);
    damaged.emplace_back("not a zip", std::string(200, 'x'));
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        fs::path p = out / "damaged";
        WriteAll(p, bytes);
        auto r = AssetBundle::Open(p.string());
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(p.string()), std::string::npos) << r.error();
    }
    EXPECT_TRUE(AssetBundle::AllLoaded().empty());
    auto missing = AssetBundle::Open((out / "no/such").string());
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(AssetBundle::LoadFromFile((out / "no/such").string()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no/such"));
}

TEST_F(BundleTest, IndexThatDoesNotMatchTheArchiveIsRejected) {
    const std::string good =
        R"({"format":"farsail-bundle","version":1,"name":"b","assets":[{"name":"a","kind":"text","size":2}]})";
    ASSERT_TRUE(AssetBundle::OpenMemory(RawBundle(good, {"xy"}), "mem").ok());
    AssetBundle::UnloadAll(true);
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> payloads;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"farsail-bundle", "other-bundle", {"xy"}, "format"},
        {"\"version\":1", "\"version\":9", {"xy"}, "version 9"},
        {"\"text\"", "\"texture-ish\"", {"xy"}, "unknown kind"},
        {"\"size\":2", "\"size\":3", {"xy"}, "index says 3"},
        {"\"size\":2", "\"size\":-1", {"xy"}, "no valid size"},
        {"\"name\":\"a\"", "\"name\":\"\"", {"xy"}, "has no name"},
        {"\"name\":\"b\",", "", {"xy"}, "no name"},
        {"", "", {"xy", "extra"}, "entries"},
        {"", "", {}, "entries"},
        {"\"assets\":[", "\"assets\":{", {"xy"}, "bad JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        std::string index = good;
        if (*c.from != '\0') {
            index.replace(index.find(c.from), std::string(c.from).size(), c.to);
        }
        auto r = AssetBundle::OpenMemory(RawBundle(index, c.payloads), "mem");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
}

// An index of `count` text assets of `size` bytes each, named "<name>"-0, -1, ...
std::string TextIndex(const std::string& name, size_t count, size_t size) {
    std::string index = R"({"format":"farsail-bundle","version":1,"name":")" + name + R"(","assets":[)";
    for (size_t i = 0; i < count; ++i) {
        index += (i ? "," : "") + std::string(R"({"name":"a)") + std::to_string(i) +
                 R"(","kind":"text","size":)" + std::to_string(size) + "}";
    }
    return index + "]}";
}

TEST_F(BundleTest, InflatedPayloadsPastTheCapsAreALoadError) {
    const std::vector<std::string> four(4, std::string(100, 'z'));
    // One bundle: 400 bytes against a cap of 399, then 400.
    Result<AssetBundle*> over = Result<AssetBundle*>(Error{""});
    EXPECT_NO_THROW(
        over = AssetBundle::OpenMemory(RawBundle(TextIndex("big", 4, 100), four), "mem", {399, 1000}));
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().find("asset 3 \"a3\": the payloads pass the cap of 399 inflated bytes per bundle"),
              std::string::npos)
        << over.error();
    EXPECT_TRUE(AssetBundle::AllLoaded().empty());
    ASSERT_TRUE(AssetBundle::OpenMemory(RawBundle(TextIndex("big", 4, 100), four), "mem", {400, 1000}).ok());

    // Across loaded bundles: 400 held, 300 more against 650 is refused until the first goes.
    const std::vector<std::string> three(3, std::string(100, 'y'));
    auto second = AssetBundle::OpenMemory(RawBundle(TextIndex("more", 3, 100), three), "mem2", {1000, 650});
    ASSERT_FALSE(second.ok());
    EXPECT_NE(second.error().find("inflated bytes of all loaded bundles"), std::string::npos)
        << second.error();
    AssetBundle::UnloadAll(true);
    EXPECT_TRUE(
        AssetBundle::OpenMemory(RawBundle(TextIndex("more", 3, 100), three), "mem2", {1000, 650}).ok());
}

TEST_F(BundleTest, EntryLongerThanItDeclaresSaysSo) {
    // A deflated payload of 1000 bytes whose zip headers declare 10 (the index agrees).
    std::string bytes = RawBundle(TextIndex("lie", 1, 10), {std::string(1000, 'a')});
    auto patch = [&](const std::string& signature, size_t sizeOffset) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            const size_t nameLength = static_cast<unsigned char>(bytes[at + (signature[2] == 1 ? 28 : 26)]);
            const size_t nameAt = at + (signature[2] == 1 ? 46 : 30);
            if (bytes.compare(nameAt, nameLength, "assets/0") == 0) {
                bytes[at + sizeOffset] = 10;
                bytes[at + sizeOffset + 1] = bytes[at + sizeOffset + 2] = bytes[at + sizeOffset + 3] = 0;
            }
        }
    };
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    auto r = AssetBundle::OpenMemory(bytes, "mem");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("holds more bytes than it declares (10)"), std::string::npos) << r.error();
    EXPECT_EQ(r.error().find("No error"), std::string::npos) << r.error();
}

TEST_F(BundleTest, HostileNestingInTheIndexIsRefused) {
    const std::string million(1'000'000, '[');
    const std::string closing(1'000'000, ']');
    const std::vector<std::string> indexes = {
        million + closing,
        R"({"format":"farsail-bundle","version":1,"name":"b","assets":)" + million + closing + "}",
    };
    for (const std::string& index : indexes) {
        SCOPED_TRACE(index.substr(0, 40));
        auto r = AssetBundle::OpenMemory(RawBundle(index, {}), "deep");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find("nesting deeper than"), std::string::npos) << r.error();
    }
}

TEST_F(BundleTest, MutatedBundlesNeverCrashTheReader) {
    std::string good = ReadAll(out / "res/prefab/uiprefab/uilogin");
    std::mt19937 rng(20261227);
    int opened = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string bytes = good;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            size_t at = rng() % bytes.size();
            switch (rng() % 4) {
                case 0:
                    bytes[at] = static_cast<char>(rng());
                    break;
                case 1:
                    bytes.resize(at);
                    break;
                case 2:
                    bytes.insert(at, 1, static_cast<char>(rng()));
                    break;
                default:
                    bytes.erase(at, 1 + rng() % 8);
                    break;
            }
        }
        auto r = AssetBundle::OpenMemory(bytes, "mutant");
        if (r.ok()) {
            ++opened;
            (void)(*r)->LoadAllAssets();
            (*r)->Unload(true);
        } else {
            EXPECT_FALSE(r.error().empty());
        }
    }
    EXPECT_LT(opened, 1500);
}

TEST_F(BundleTest, MutatedPayloadsNeverCrashTheDecoders) {
    // Valid archives around damaged payloads: every decoder sees the damage.
    std::vector<BundleAssetSource> sources = {
        {"tex", AssetKind::Texture, ReadAll(kSource / "Res/Image/ChangeImage/Icon.png"), ""},
        {"spr", AssetKind::Sprite, R"({"texture": "tex", "rect": [0, 0, 2, 2], "pivot": [0.5, 0.5]})", ""},
        {"mat", AssetKind::Material, ReadAll(kSource / "altas/common/common.material.json"), ""},
        {"atl", AssetKind::Atlas, R"({"materials": ["mat"], "regions": ["a"]})", ""},
        {"ske", AssetKind::SkeletonData,
         ReadAll(kSource / "Res/Spine/middle/140006/140006_SkeletonData.skeleton.json"), ""},
        {"tpl", AssetKind::Template, ReadAll(kSource / "Res/Prefab/UIPrefab/UILogin.template.json"), ""},
        {"man", AssetKind::Manifest, R"({"bundles": [{"name": "a", "direct": ["b"], "all": ["b"]}]})", ""},
        {"wav", AssetKind::AudioClip, ReadAll(kSource / "Res/music/bg/theme.wav").substr(0, 64), ""},
    };
    const std::string_view kJsonBits = "{}[]\",:0-e";
    std::mt19937 rng(7);
    int decoded = 0;
    for (int i = 0; i < 400; ++i) {
        std::vector<BundleAssetSource> assets = sources;
        for (BundleAssetSource& a : assets) {
            std::string& p = a.payload;
            for (int e = 0; e < 3 && !p.empty(); ++e) {
                size_t at = rng() % p.size();
                switch (rng() % 3) {
                    case 0:
                        p[at] = static_cast<char>(rng());
                        break;
                    case 1:
                        p.resize(at);
                        break;
                    default:
                        p.insert(at, 1, kJsonBits[rng() % kJsonBits.size()]);
                        break;
                }
            }
        }
        std::string bytes;
        ASSERT_TRUE(WriteBundleToMemory(bytes, "mutant", assets).ok());
        auto r = AssetBundle::OpenMemory(bytes, "mutant");
        ASSERT_TRUE(r.ok()) << r.error();
        for (Asset* a : (*r)->LoadAllAssets()) {
            ++decoded;
            if (auto* t = dynamic_cast<Template*>(a)) {
                (void)t->Instantiate();
            }
        }
        (*r)->Unload(true);
        engine.Step(0);
    }
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, 400 * 8);
}

}  // namespace
}  // namespace farsail::engine
