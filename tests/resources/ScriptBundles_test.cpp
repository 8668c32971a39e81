// The script assembly read from downloaded bundles: opened only when the file is the
// one its version line vouches for.
#include <gtest/gtest.h>

#include <filesystem>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/ScriptAssemblies.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/engine/Bundle.h"
#include "resources/HotMgr.h"

namespace fs = std::filesystem;
using farsail::engine::AssetKind;
using farsail::engine::LogLevel;
using GameVersionSpace::HotMgr;

namespace {

// Gives the tests a fresh record table and reset Launch statics. HotMgr and Launch are
// process-wide, so records, the script domain or the runtime switch would otherwise leak from test
// to test.
class ScriptBundlesTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        HotMgr::Instance().clear();
        Launch::ResetStatics();
        Config::IsUseScriptRunTime = true;
        // Downloaded() stores into this map, so it has to exist before a test body runs.
        HotMgr::Instance().AbDatas = std::make_shared<HotMgr::Records>();
    }
    void TearDown() override {
        Launch::ResetStatics();
        Config::IsUseScriptRunTime = false;
        HotMgr::Instance().clear();
    }
    // A downloaded script bundle holding `bytes`, its record listing the MD5 of `listed`.
    void Downloaded(const std::string& name, const std::string& asset, const std::vector<uint8_t>& bytes,
                    bool tamper) {
        auto record = std::make_shared<ABOne>();
        record->basePath(name);
        record->isIn = false;
        std::string file;
        ASSERT_TRUE(farsail::engine::WriteBundleToMemory(
            file, name, {{asset, AssetKind::Text, std::string(bytes.begin(), bytes.end()), ""}}));
        // The digest is taken before the byte flip below. That order is what makes a tampered file
        // disagree with its own record.
        record->md5 = farsail::Md5Hex(file);
        // Flips one bit in the middle byte. The size stays the same, so a length check could not
        // notice the change.
        if (tamper)
            file[file.size() / 2] ^= 0x20;
        fs::create_directories(fs::path(record->outPath).parent_path());
        ASSERT_TRUE(farsail::WriteFileAtomic(record->outPath, file));
        (*HotMgr::Instance().AbDatas)[name] = record;
    }

    farsail::testing::ConfigScope config;
};

TEST_F(ScriptBundlesTest, TheAssemblyLoadsFromDownloadedBundlesOnlyWhenTheirDigestsMatch) {
    for (const bool tamper : {false, true}) {
        // The first pass leaves a loaded script domain behind, which would break the null
        // expectation of the tampered pass.
        Launch::ResetStatics();
        Downloaded("res/hotscript/hotfixdll", "HotFixDll", farsail::testing::HotFixTestAssemblyBytes(),
                   tamper);
        // The symbols stay intact in both passes, so the assembly's digest alone decides the
        // outcome.
        Downloaded("res/hotscript/hotfixpdb", "HotfixPdb", farsail::testing::HotFixTestSymbolBytes(), false);
        // Drops earlier lines, so the refusal check below sees this pass's messages.
        log.Clear();

        engine.CreateObject("Single")->AddComponent<Launch>()->Init();

        EXPECT_EQ(Launch::scriptDomain != nullptr, !tamper) << tamper;
        EXPECT_EQ(Launch::hotAllTypes.contains("UILogin"), !tamper) << tamper;
        EXPECT_EQ(log.Contains(LogLevel::Error, "script bundle refused"), tamper) << tamper;
        HotMgr::Instance().DelAb();
    }
}

TEST_F(ScriptBundlesTest, ADownloadedScriptBundleWithoutAVersionLineIsRefused) {
    Downloaded("res/hotscript/hotfixdll", "HotFixDll", farsail::testing::HotFixTestAssemblyBytes(), false);
    // The file on disk is still intact, so the refusal can come from nothing but the empty digest.
    HotMgr::Instance().AbDatas->at("res/hotscript/hotfixdll")->md5.clear();
    EXPECT_EQ(HotMgr::Instance().LoadAB("res/hotscript/hotfixdll"), nullptr);
    // The package's own script bundle needs no line: it came with the application.
    auto& record = *HotMgr::Instance().AbDatas->at("res/hotscript/hotfixdll");
    record.isIn = true;
    // Points the package path at the very same file. With md5 still empty, the switch of isIn is
    // what lets it load.
    record.inPath = record.outPath;
    EXPECT_NE(HotMgr::Instance().LoadAB("res/hotscript/hotfixdll"), nullptr);
}

}  // namespace

namespace {

TEST_F(ScriptBundlesTest, LaunchMakesPackageOnlyRecords) {
    Launch* launch = engine.CreateObject("Single")->AddComponent<Launch>();
    std::shared_ptr<ABOne> record = launch->CreateAbOne("res/ui/a.cfg");
    // The expected path loses the ".c" inside the name: "a.cfg" becomes "afg", and the folder part
    // stays as it was.
    EXPECT_EQ(record->basePath(), "res/ui/afg");
    EXPECT_TRUE(record->isIn);
    EXPECT_FALSE(record->isNeedUrlDownLoad);
    EXPECT_EQ(record->loadPath(), config.host->StreamingAssetsPath() + "/asset/res/ui/afg");
}

}  // namespace
