// The loader over the bundle records of the resource update: bundle files in the
// downloaded folder, one record each, the dependency manifest from "velmora".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "resources/ABData.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "resources/HotMgr.h"
#include "scene/SceneMainData.h"
#include "util/GameTools.h"

namespace fs = std::filesystem;
using farsail::engine::AssetBundle;
using farsail::engine::AssetKind;
using farsail::engine::BundleAssetSource;
using farsail::engine::LogLevel;
using farsail::engine::Template;
using GameVersionSpace::HotMgr;

namespace {

// Arguments after the name are the asset kind, its content and an empty string; the content is
// what the loader's text front-ends hand back.
BundleAssetSource Text(const std::string& name, const std::string& text) {
    return {name, AssetKind::Text, text, ""};
}
// Filler for a bundle that must open but need not hold what is asked for. The tests using it look
// at the state of the bundle, never at the font.
BundleAssetSource Font(const std::string& name) {
    return {name, AssetKind::Font, "font bytes", ""};
}

// Runs the loader against real bundle files. Serve writes a file and registers its record,
// Manifest installs the dependency list, and Loaded and MissedLookups read the effects back from
// the record table and the log. HotMgr, AssetPath::AssetDep, Config::language and the loader are
// shared by the whole process, so the fixture resets them around each test.
class LoaderBundlesTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        HotMgr::Instance().clear();
        AssetPath::AssetDep = nullptr;
        // Serve and Loaded dereference AbDatas without a check, so an empty table has to be in
        // place before a test body runs. It is set after clear() so that the reset cannot touch
        // it.
        HotMgr::Instance().AbDatas = std::make_shared<HotMgr::Records>();
    }
    void TearDown() override {
        HotMgr::Instance().clear();
        AssetPath::AssetDep = nullptr;
        // Only the image test changes the language. Restoring it here rather than in that test
        // also covers a test that ends early on a fatal assertion.
        Config::language = m_language;
    }

    // A bundle file in the downloaded folder with a record that reads it.
    std::shared_ptr<ABOne> Serve(const std::string& name, const std::vector<BundleAssetSource>& assets) {
        auto record = std::make_shared<ABOne>();
        // outPath is never assigned here, so basePath(name) has to run before the path is read for
        // the folder and the file.
        record->basePath(name);
        record->isIn = false;
        fs::create_directories(fs::path(record->outPath).parent_path());
        auto written = farsail::engine::WriteBundle(record->outPath, name, assets);
        // A non-fatal check, because gtest's ASSERT macros need a function returning void. If
        // writing fails, the record is still registered and the test goes on.
        EXPECT_TRUE(written.ok()) << written.error();
        (*HotMgr::Instance().AbDatas)[name] = record;
        return record;
    }
    // The manifest: each bundle with its dependencies (all of them, in order).
    void Manifest(const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles) {
        farsail::engine::AssetBundleManifest manifest;
        // The one list fills both dependency fields of a record, so a test cannot rest on a
        // difference between them.
        for (const auto& [name, deps] : bundles) manifest.records.push_back({name, deps, deps});
        // The manifest travels like any other bundle: it is written under its own record, and
        // LoadDep() on that record is what fills AssetPath::AssetDep. Until then the loader works
        // without dependencies.
        Serve("velmora", {{farsail::engine::kManifestAssetName, AssetKind::Manifest, manifest.ToJson(), ""}})
            ->LoadDep();
        ASSERT_NE(AssetPath::AssetDep.Get(), nullptr);
    }
    bool Loaded(const std::string& name) {
        // count() comes before at(), which throws for an unknown name. A record whose bundle was
        // never opened, or was unloaded since, has a null handle and also answers false.
        auto& records = *HotMgr::Instance().AbDatas;
        return records.count(name) > 0 && records.at(name)->ab.Get() != nullptr;
    }
    // Bundle names looked up without a record, in order (each lookup logs "找不到:" + name).
    std::vector<std::string> MissedLookups() const {
        std::vector<std::string> names;
        for (const auto& line : log.Lines()) {
            // rfind with position 0 matches only at the start of the line: "找不到:res/none" yields
            // "res/none", while "找不到TriggerClip..." has no colon there and is passed over.
            // Repeated lookups stay in the list as repeats.
            if (line.message.rfind("找不到:", 0) == 0)
                names.push_back(line.message.substr(std::string("找不到:").size()));
        }
        return names;
    }
    // Makes `name` the current scene, which the loader's scene templates depend on. The scene is
    // registered with an empty builder, and the load finishes in later frames, hence the two
    // frames before the check. A fatal failure leaves only this helper, not the calling test.
    void EnterScene(const std::string& name) {
        engine.RegisterScene(name, [](farsail::engine::Engine&) {});
        ASSERT_TRUE(engine.LoadSceneAsync(name).ok());
        RunFrames(2);
        ASSERT_EQ(SceneMainData::CurrentSceneName(), name);
    }

    farsail::testing::ConfigScope config;
    // A fresh loader for each test.
    static AssetLoadOld& FreshLoader() {
        // The loader is a singleton, so what an earlier test left in it would otherwise carry
        // over.
        AssetLoadOld::Instance().clear();
        return AssetLoadOld::Instance();
    }
    // Bound while the fixture is constructed: after `config`, which is declared above it, and
    // before SetUp runs.
    AssetLoadOld& loader = FreshLoader();

private:
    Language m_language = Config::language;
};

// What a front-end handed over: "no callback", "null", or a short description.
using Call = std::function<std::string(AssetLoadOld&)>;

// Looks at `called` first, since the asset pointer is also null when the callback never ran. That
// keeps "handed null" apart from "stayed silent", the difference the table below is about.
template <class T>
std::string Outcome(bool called, T* asset) {
    return !called ? "no callback" : asset == nullptr ? "null" : "asset";
}

// Takes one table through two stages: no records at all, then each bundle present but holding only
// a font named "unrelated". Front-ends differ in both stages. LoadText stays silent without a
// bundle and hands over an empty text without the asset, LoadResText hands over an empty text both
// times, and LoadBytes is silent both times. The stages cannot be swapped, because served records
// stay in the table.
TEST_F(LoaderBundlesTest, EveryFrontEndOnAMissingBundleAndOnABundleWithoutItsAsset) {
    using farsail::engine::Sprite;
    using farsail::engine::Texture2D;
    // Wraps the front-ends that share the signature (path, text callback). LoadCodeText takes no
    // path and LoadTableText has a further parameter, so neither fits this member pointer and both
    // are written out below.
    auto text = [](void (AssetLoadOld::*load)(std::string_view, const AssetLoadOld::StrFinish&),
                   const char* path) {
        // Captures by value, because the returned function outlives this call. Inside it, `got` is
        // captured by reference, which holds only as long as the loader calls back before it
        // returns.
        return [load, path](AssetLoadOld& l) {
            std::string got = "no callback";
            (l.*load)(path, [&got](const std::string& t) { got = "text:" + t; });
            return got;
        };
    };
    struct Case {
        const char* name;
        std::string bundle;  // the bundle name the front-end asks for
        Call call;
        // Expected answer while no record exists for the bundle.
        std::string missingBundle;
        // Expected answer once the bundle opens but has no matching asset.
        std::string missingAsset;
    };
    // The table folder comes from Config, so the expected bundle name is computed, not written
    // out. It is used as a plain prefix: table + "x" is the bundle of table "x".
    const std::string table = AssetPath::GetPlatformPath(Config::TablePath());
    const Case cases[] = {
        {"LoadPrefab", "res/prefab/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Template* t = nullptr;
             l.LoadPrefab("x", [&](Template* got) {
                 c = true;
                 t = got;
             });
             return Outcome(c, t);
         },
         "null", "null"},
        {"LoadUIPrefab", "res/prefab/uiprefab/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Template* t = nullptr;
             l.LoadUIPrefab("x", [&](Template* got) {
                 c = true;
                 t = got;
             });
             return Outcome(c, t);
         },
         "null", "null"},
        {"LoadPrefabQuick", "res/prefab/x",
         [](AssetLoadOld& l) { return l.LoadPrefabQuick("x") == nullptr ? std::string("null") : "instance"; },
         "null", "null"},
        {"LoadSkele", "res/spine/x",
         [](AssetLoadOld& l) {
             bool c = false;
             farsail::engine::SkeletonDataAsset* s = nullptr;
             // This front-end takes a full path and lower-cases it for the bundle name:
             // "Res/Spine/x" becomes "res/spine/x". LoadPrefab above is given just "x" and adds
             // its folder itself.
             l.LoadSkele("Res/Spine/x", [&](auto* got) {
                 c = true;
                 s = got;
             });
             return Outcome(c, s);
         },
         "null", "null"},
        {"LoadFont", "res/font/x",
         [](AssetLoadOld& l) {
             bool c = false;
             farsail::engine::Font* f = nullptr;
             l.LoadFont("x", [&](auto* got) {
                 c = true;
                 f = got;
             });
             return Outcome(c, f);
         },
         "null", "null"},
        {"LoadAssetQucik", "res/x",
         [](AssetLoadOld& l) {
             // Returns the asset directly, so there is no callback to miss and both stages can
             // only read "null".
             return l.LoadAssetQucik("Res/x", "") == nullptr ? std::string("null") : "asset";
         },
         "null", "null"},
        {"LoadTextAsset", "res/x",
         [](AssetLoadOld& l) {
             bool c = false;
             farsail::engine::TextAsset* t = nullptr;
             l.LoadTextAsset("Res/x", "", [&](auto* got) {
                 c = true;
                 t = got;
             });
             return Outcome(c, t);
         },
         "no callback", "null"},
        {"LoadText", table + "x", text(&AssetLoadOld::LoadText, "x"), "no callback", "text:"},
        {"LoadGuideText", "res/table/guide/x", text(&AssetLoadOld::LoadGuideText, "x"), "no callback",
         "text:"},
        {"LoadGameText", "res/gametext/x", text(&AssetLoadOld::LoadGameText, "x"), "no callback", "text:"},
        {"LoadCodeText", "res/codehan",
         [](AssetLoadOld& l) {
             std::string got = "no callback";
             l.LoadCodeText([&](const std::string& t) { got = "text:" + t; });
             return got;
         },
         "no callback", "text:"},
        {"LoadBytes", "res/x",
         [](AssetLoadOld& l) {
             std::string got = "no callback";
             // Records the number of bytes, so an empty vector would show up as "0" and not pass
             // for silence.
             l.LoadBytes("Res/x", [&](std::vector<uint8_t> b) { got = std::to_string(b.size()); });
             return got;
         },
         "no callback", "no callback"},
        {"LoadResText", "res/restext/x", text(&AssetLoadOld::LoadResText, "x"), "text:", "text:"},
        {"LoadTableText", table + "x",
         [](AssetLoadOld& l) {
             std::string got = "no callback";
             l.LoadTableText("x", [&](const std::string& t) { got = "text:" + t; });
             return got;
         },
         "text:", "text:"},
        {"LoadTableJson", "res/tabjson/x", text(&AssetLoadOld::LoadTableJson, "x"), "text:", "text:"},
        {"LoadTableTextSplit", table + "x",
         [](AssetLoadOld& l) {
             bool c = false;
             // Only whether the pointer is null matters, so an untyped one is enough and the row
             // type need not be named.
             const void* rows = nullptr;
             l.LoadTableTextSplit("x", [&](const auto* got) {
                 c = true;
                 rows = got;
             });
             return Outcome(c, rows);
         },
         "null", "null"},
        {"LoadImage", "res/image/changeimage/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Sprite* s = nullptr;
             l.LoadImage("x", [&](Sprite* got) {
                 c = true;
                 s = got;
             });
             return Outcome(c, s);
         },
         "no callback", "null"},
        {"LoadImageFromOrigin", "res/image/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Sprite* s = nullptr;
             // Same argument as LoadImage but another folder: "x" is looked up in res/image here
             // and in res/image/changeimage there.
             l.LoadImageFromOrigin("x", [&](Sprite* got) {
                 c = true;
                 s = got;
             });
             return Outcome(c, s);
         },
         "no callback", "null"},
        {"LoadImageAsset", "res/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Sprite* s = nullptr;
             l.LoadImageAsset("Res/x", "", [&](Sprite* got) {
                 c = true;
                 s = got;
             });
             return Outcome(c, s);
         },
         "no callback", "null"},
        {"LoadRawImage", "res/image/changeimage/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Texture2D* t = nullptr;
             l.LoadRawImage("x", [&](Texture2D* got) {
                 c = true;
                 t = got;
             });
             return Outcome(c, t);
         },
         "no callback", "null"},
        {"LoadTextureImage", "res/x",
         [](AssetLoadOld& l) {
             bool c = false;
             Texture2D* t = nullptr;
             l.LoadTextureImage("Res/x", [&](Texture2D* got) {
                 c = true;
                 t = got;
             });
             return Outcome(c, t);
         },
         "no callback", "null"},
        {"LoadDirSprite", "res/image/x",
         [](AssetLoadOld& l) {
             std::string got = "no callback";
             // The second argument comes back unchanged in the callback. The list tells the stages
             // apart: a null pointer without the bundle, an empty list when the bundle has no
             // sprites.
             l.LoadDirSprite("x", "pass", [&](const auto* sprites, const std::string& s) {
                 got = (sprites == nullptr ? std::string("null")
                                           : std::to_string(sprites->size()) + " sprites") +
                       "," + s;
             });
             return got;
         },
         "null,pass", "0 sprites,pass"},
    };
    for (const Case& c : cases) {
        // Several cases share a bundle such as "res/x". Without clearing, the line logged by an
        // earlier case would satisfy the check of a later one.
        log.Clear();
        EXPECT_EQ(c.call(loader), c.missingBundle) << c.name << " (missing bundle)";
        EXPECT_TRUE(log.Contains("找不到:" + c.bundle)) << c.name;
    }
    // All bundles are served before any is opened. Serving inside the next loop would rewrite
    // files that an earlier case with the same bundle name had already opened.
    for (const Case& c : cases) {
        Serve(c.bundle, {Font("unrelated")});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(loader), c.missingAsset) << c.name << " (asset missing)";
    }
    // Null callbacks are accepted and the calls still log. LoadBytes reports the path as the
    // caller wrote it, with its capital, not the lower-case bundle name.
    log.Clear();
    loader.LoadBytes("Res/x", nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到:Res/x"));
    loader.LoadText("x", nullptr);
    // The line carries the raw table path, not the GetPlatformPath form that names the bundle.
    EXPECT_TRUE(log.Contains(LogLevel::Info, Config::TablePath() + "x"));
}

TEST_F(LoaderBundlesTest, TextsAreDecodedAndTableSplitsKeepTheTrailingEmptyRow) {
    // "↕" ends a cell and "⋚" ends a row, and line breaks are dropped. The text splits into "a↕b",
    // "\r\nc↕" and "\r\n", which gives {a, b}, {c, empty} and a last row with one empty cell.
    Serve(AssetPath::GetPlatformPath(Config::TablePath()) + "rows", {Text("rows", "a↕b⋚\r\nc↕⋚\r\n")});
    Serve("res/gametext/bad", {Text("bad", "ok\xff")});
    std::vector<std::vector<std::string>> rows;
    // A fatal assertion in the lambda leaves only the lambda. `rows` then stays empty and the
    // comparison below fails as well.
    loader.LoadTableTextSplit("rows", [&](const auto* got) {
        ASSERT_NE(got, nullptr);
        rows = *got;
    });
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", ""}, {""}}));
    std::string text;
    loader.LoadGameText("bad", [&](const std::string& t) { text = t; });
    // The byte 0xFF cannot occur in UTF-8. It comes out as U+FFFD, the three bytes EF BF BD, and
    // the valid text before it is kept.
    EXPECT_EQ(text, "ok\xEF\xBF\xBD");
    // The last argument selects the editor load. The bundle for "rows" is served and would be
    // found, so silence here is due to that argument alone.
    loader.LoadTableText(
        "rows", [&](const std::string&) { ADD_FAILURE() << "editor loads never call back"; }, true);
}

// For scene "3" the names tried are x3, x, the default item with 3 appended, then the plain
// default item; after that the callback gets null. A scene name that is not a number, like
// "harbour", gives the suffix "-1". The search stops at the first bundle found.
TEST_F(LoaderBundlesTest, SceneTemplatesFallBackToThePlainNameAndThenToTheDefaultItem) {
    struct Case {
        const char* scene;
        std::vector<std::string> served;
        std::string handed;
        // The exact lookups that failed, in order, so a row fixes both the order of the fallbacks
        // and the point where they stop.
        std::vector<std::string> missed;
    };
    const Case cases[] = {
        {"3", {"res/prefab/scene/x3"}, "x3", {}},
        {"3", {"res/prefab/scene/x"}, "x", {"res/prefab/scene/x3"}},
        {"3",
         {"res/prefab/scene/caijiwu/ef_sc_caijiwu"},
         "ef_sc_caijiwu",
         {"res/prefab/scene/x3", "res/prefab/scene/x", "res/prefab/scene/caijiwu/ef_sc_caijiwu3"}},
        {"3",
         {},
         "null",
         {"res/prefab/scene/x3", "res/prefab/scene/x", "res/prefab/scene/caijiwu/ef_sc_caijiwu3",
          "res/prefab/scene/caijiwu/ef_sc_caijiwu"}},
        {"harbour", {"res/prefab/scene/x-1"}, "x-1", {}},
    };
    for (const Case& c : cases) {
        // DelAb unloads the bundles of the previous case while the old table still holds them. The
        // new table then makes their names unknown again; otherwise x3 from the first row would
        // also answer in the second.
        HotMgr::Instance().DelAb();
        HotMgr::Instance().AbDatas = std::make_shared<HotMgr::Records>();
        EnterScene(c.scene);
        for (const std::string& name : c.served) {
            // The asset is named after the last part of the bundle name, "res/prefab/scene/x3"
            // giving "x3", while its JSON says "t". The expected names therefore show which asset
            // was picked.
            Serve(name,
                  {farsail::testing::TemplateAsset(name.substr(name.rfind('/') + 1), R"({"name": "t"})")});
        }
        // Cleared after the scene change and the serving, so that MissedLookups sees only the
        // lookups of the call below.
        log.Clear();
        std::string handed = "no callback";
        loader.LoadInScenePrefab("Scene/x", [&](Template* t) { handed = t ? t->Name() : "null"; });
        EXPECT_EQ(handed, c.handed) << c.scene << " " << c.handed;
        EXPECT_EQ(MissedLookups(), c.missed) << c.scene << " " << c.handed;
    }
}

TEST_F(LoaderBundlesTest, TemplatesLoadTheirDependenciesFirstAndSkipThePreloadedAtlas) {
    Serve("res/prefab/uiprefab/bag", {farsail::testing::TemplateAsset("Bag", R"({"name": "Bag"})")});
    // The asset is a text, not a skeleton. LoadSkele is used below only for the dependencies it
    // opens, so no skeleton is needed.
    Serve("res/spine/hero", {{"hero", AssetKind::Text, "x", ""}});
    Serve("res/atlas/shared", {Font("f")});
    Serve("altas/common", {Font("f")});
    Manifest({{"res/prefab/uiprefab/bag", {"  Res/Atlas/Shared ", "altas/common"}},
              {"res/spine/hero", {"altas/common"}}});

    Template* bag = nullptr;
    loader.LoadUIPrefab("Bag", [&](Template* t) { bag = t; });
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(Loaded("res/atlas/shared"));  // written with capitals and blanks
    // Nothing has preloaded this bundle here, so the template load leaves it out by its name and
    // not because it is already open.
    EXPECT_FALSE(Loaded("altas/common"));

    // The skeleton front-end does open the same bundle when the manifest lists it. This has to
    // follow the check above, since both look at one record.
    loader.LoadSkele("Res/Spine/hero", nullptr);
    EXPECT_TRUE(Loaded("altas/common"));
}

TEST_F(LoaderBundlesTest, WithoutAManifestATemplateLoadsItsOwnBundleWithOneWarning) {
    Serve("res/prefab/a", {farsail::testing::TemplateAsset("a", R"({"name": "a"})")});
    Serve("res/prefab/b", {farsail::testing::TemplateAsset("b", R"({"name": "b"})")});
    int found = 0;
    // Adds 1 for each template that is not null, so 2 means both loads called back with one.
    loader.LoadPrefab("a", [&](Template* t) { found += t != nullptr; });
    loader.LoadPrefab("b", [&](Template* t) { found += t != nullptr; });
    EXPECT_EQ(found, 2);
    // Counts over both loads: the second one adds no further warning about the absent manifest.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(LoaderBundlesTest, ABundleFileIsReadOnceAndAPrefabInstanceGoesUnderItsFather) {
    auto record = Serve("res/prefab/cell", {farsail::testing::TemplateAsset("Cell", R"({"name": "Cell"})")});
    AssetBundle* first = loader.LoadFromFile("res/prefab/cell");
    ASSERT_NE(first, nullptr);
    // With the file gone, the next call can return a bundle only if the loader kept the one it
    // opened.
    fs::remove(record->outPath);
    EXPECT_EQ(loader.LoadFromFile("res/prefab/cell"), first);
    auto* father = Make("father");
    // Asks for "cell" while the asset is named "Cell", so the asset is found without regard to
    // case. The instance comes from the bundle that is still open.
    farsail::engine::SceneObject* made = loader.LoadPrefabQuick("cell", father);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTransform().Parent(), &father->GetTransform());
    // A bundle unloaded elsewhere reads as missing; with its file gone it stays missing.
    first->Unload(true);
    EXPECT_EQ(loader.LoadFromFile("res/prefab/cell"), nullptr);
}

TEST_F(LoaderBundlesTest, TheDeferredChainLoadsInOrderCompletesBeforeReturningAndRunsAsALoop) {
    Serve("res/a", {Font("a")});
    Serve("res/b", {Font("b")});
    // The middle entry has no record. It is logged as missing, and the chain still goes on to
    // "res/a" and calls back.
    std::vector<std::string> list = {"res/b", "res/none", "res/a"};
    bool done = false;
    // The loader takes the caller's own list and uses it up, which is why it is empty afterwards.
    loader.DownLoadRes(list, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Loaded("res/a") && Loaded("res/b"));
    EXPECT_EQ(MissedLookups(), (std::vector<std::string>{"res/none"}));

    std::vector<std::string> empty;
    done = false;
    loader.DownLoadRes(empty, [&] { done = true; });
    EXPECT_TRUE(done);

    // A long list does not deepen the stack per entry.
    std::vector<std::string> many(100000, "res/a");
    // The entries all name "res/a", which is open since the first part, so the 100000 steps
    // exercise the chain and not the file system.
    done = false;
    loader.DownLoadRes(many, [&] { done = true; });
    EXPECT_TRUE(done);
}

// "sound/boom.wav.bak" is cut at its first point to "sound/boom" and found in the bundle
// "res/sound/boom". An empty path hands over null without an error, while a path with no point
// logs an error and never calls back.
TEST_F(LoaderBundlesTest, TriggerClipsTakeThePartBeforeTheFirstPoint) {
    Serve("res/sound/boom", {{"boom", AssetKind::AudioClip, "wav", R"({"length": 1.5})"}});
    struct Case {
        const char* path;
        std::string handed;
        bool logged;
    } cases[] = {
        {"sound/boom.wav.bak", "clip", false},
        {"sound/bo om.wav", "clip", false},  // spaces removed
        {"", "null", false},
        {"boom", "no callback", true},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::string handed = "no callback";
        loader.LoadTriggerClip(c.path,
                               [&](farsail::engine::AudioClip* clip) { handed = clip ? "clip" : "null"; });
        EXPECT_EQ(handed, c.handed) << c.path;
        // The message repeats the path as the caller gave it, before any cutting.
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("找不到TriggerClip") + c.path), c.logged)
            << c.path;
    }
}

TEST_F(LoaderBundlesTest, ImagesFollowTheArtTableOutsideSimplifiedChinese) {
    Serve("res/image/changeimage/flag",
          {farsail::testing::PngTexture("flag", 2, 2), farsail::testing::SpriteAsset("flag", "flag", 2, 2)});
    Serve("res/english/changeimage/flag",
          {farsail::testing::PngTexture("flag", 4, 4), farsail::testing::SpriteAsset("flag", "flag", 4, 4)});
    // The table is keyed by the full asset path with its capitals, not by the lower-case bundle
    // name.
    HotMgr::Instance().FChineseDic["Res/Image/ChangeImage/flag"] = "Res/English/ChangeImage/flag";
    // Both bundles hold an image called "flag", 2 wide in one and 4 in the other, so the width
    // tells which was opened. Chinese ignores the table entry and English follows it.
    for (const auto& [language, width] : {std::pair{Language::chinese, 2}, std::pair{Language::English, 4}}) {
        Config::language = language;
        int got = 0;
        // -1 stands for a null sprite, and 0 is left if the callback never runs.
        loader.LoadImage(
            "flag", [&](farsail::engine::Sprite* s) { got = s ? static_cast<int>(s->GetRect().width) : -1; });
        EXPECT_EQ(got, width);
    }
}

TEST_F(LoaderBundlesTest, PicksRegisterTheirBundleAndTheDictionaryCountStartsAtZero) {
    // needDel is static and this fixture's TearDown does not empty it, so the test clears it on
    // entry and again at the end.
    GameTools::needDel.clear();
    loader.LogBundleCount();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "0"));
    Serve("res/x", {Text("x", "t")});
    // Opens the bundle and registers it under its name even with a null callback.
    loader.DownLoadAsset("res/x", nullptr);
    ASSERT_EQ(GameTools::needDel.count("res/x"), 1u);
    EXPECT_EQ(GameTools::needDel.at("res/x").Get(), loader.LoadFromFile("res/x"));
    HotMgr::Instance().DelAb();
    // Unloading does not remove the entry. The key is still there and only its handle reads null,
    // so users of the map have to check the handle.
    EXPECT_EQ(GameTools::needDel.at("res/x").Get(), nullptr);  // unloaded: reads as missing
    GameTools::needDel.clear();
}

// PreLoad calls back before it returns and lists the atlas in ABPreLoads. Clear must unload the
// bundle itself, not just forget the entry, which is why the check goes through the record's
// handle.
TEST_F(LoaderBundlesTest, PreloadKeepsTheCommonAtlasAndClearUnloadsIt) {
    Serve("altas/common", {Font("f")});
    bool done = false;
    ABData::Instance().PreLoad([&] { done = true; });
    EXPECT_TRUE(done);
    ASSERT_EQ(ABData::Instance().ABPreLoads.count("altas/common"), 1u);
    ABData::Instance().Clear();
    EXPECT_FALSE(Loaded("altas/common"));
}

}  // namespace
