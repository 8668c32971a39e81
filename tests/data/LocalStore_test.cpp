#include "data/LocalStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/PlatformService.h"
#include "DataFixture.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "data/CredentialStore.h"
#include "tools/TreeAssetData.h"
#include "util/FileUtil.h"

namespace farsail::testing {
namespace {

class LocalStoreTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        farsail::PlatformService<farsail::boot::ConfigHost>::Install(std::make_shared<boot::HeadlessConfigHost>(dir.path()));
        farsail::PlatformService<farsail::CredentialStore>::Install(std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultPath()));
        AllValueData::Instance().rootData.reset();
    }
    void TearDown() override {
        LocalStore::SetWriter(nullptr);
        farsail::PlatformService<farsail::CredentialStore>::Reset();
        farsail::PlatformService<farsail::boot::ConfigHost>::Reset();
        DataTest::TearDown();
    }
    std::string StoreText() { return ReadFileBytes(Config::DataCenterJsonPath()).value_or("<none>"); }
    void WriteStore(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(Config::DataCenterJsonPath(), text)); }
    // A live tree with client values and server values.
    void FillLiveTree() {
        root_ = std::make_shared<TreeData::Root>();
        root_->Local()->GameSetting()->Bgvolue(0.25f);
        root_->Local()->LastTreamIndex(3);
        root_->Our()->Account()->Username("ann");
        root_->Our()->Account()->Password("pw-secret-1");
        root_->Our()->Account()->Token("tok-secret-2");
        root_->Our()->Role()->Name("Ann");
        root_->Our()->Role()->Lv(42);
        auto item = std::make_shared<TreeData::Itemlistone>();
        item->Key(1);
        item->Num(9);
        root_->Our()->Item()->Itemlist()->Put("1", item);
        root_->SerBack()->State(1);
        AllValueData::Instance().rootData = root_;
    }
    TempDir dir;
    std::shared_ptr<TreeData::Root> root_;
};

TEST_F(LocalStoreTest, FirstStartGivesTheDefaults) {
    LogCapture log;
    auto holder = UIFrame::TreeAssetData::ReadDataNodeManager("ignored");
    ASSERT_TRUE(holder);
    EXPECT_EQ((*holder)->AllData, &AllValueData::Instance());
    EXPECT_EQ((*holder)->_rootStr, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "路径不存在:"));
    const auto& tree = AllValueData::Instance().rootData;
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Local()->GameSetting()->Bgvolue(), 0.6f);
    EXPECT_EQ(tree->Local()->GameSetting()->Soundvolue(), 0.4f);
    EXPECT_EQ(tree->Local()->GameSetting()->QualityLevel(), 1);
    EXPECT_EQ(tree->Our()->Role()->Lv(), 0);
}

TEST_F(LocalStoreTest, SaveThenLoadKeepsTheClientPartsAndCredentialsLeaveTheFile) {
    FillLiveTree();
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.OnlySaveData());
    const std::string text = StoreText();
    EXPECT_EQ(holder._rootStr, text);
    EXPECT_EQ(text.find("pw-secret-1"), std::string::npos);
    EXPECT_EQ(text.find("tok-secret-2"), std::string::npos);
    EXPECT_EQ(root_->Our()->Account()->Password(), "pw-secret-1") << "the live account keeps its credentials";

    // The credentials sit owner-only outside the store folder.
    auto cred = FileCredentialStore::DefaultPath();
    struct stat st {};
    ASSERT_EQ(::stat(cred.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(cred.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(cred.parent_path(), std::filesystem::path(Config::DataCenterJsonPath()).parent_path());

    AllValueData::Instance().rootData.reset();
    ASSERT_TRUE(LocalStore::Load());
    const auto& tree = *AllValueData::Instance().rootData;
    EXPECT_NE(&tree, root_.get());
    EXPECT_EQ(tree.Local()->GameSetting()->Bgvolue(), 0.25f);
    EXPECT_EQ(tree.Local()->LastTreamIndex(), 3);
    EXPECT_EQ(tree.Our()->Account()->Username(), "ann");
    EXPECT_EQ(tree.Our()->Account()->Password(), "pw-secret-1");
    EXPECT_EQ(tree.Our()->Account()->Token(), "tok-secret-2");
    EXPECT_EQ(tree.Our()->Role()->Name(), "Ann");
    EXPECT_EQ(tree.Our()->Role()->Lv(), 42);
    EXPECT_TRUE(tree.Our()->Item()->Itemlist()->empty()) << "server values are not kept";
    EXPECT_EQ(tree.SerBack()->State(), 0);

    // A logged-out account removes the kept credentials.
    AllValueData::Instance().rootData->Our()->Account()->Password("");
    AllValueData::Instance().rootData->Our()->Account()->Token("");
    ASSERT_TRUE(LocalStore::Save());
    ASSERT_TRUE(LocalStore::Load());
    EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Password(), "");
    EXPECT_EQ(ReadFileBytes(cred).value_or("").find("pw-secret-1"), std::string::npos);
}

TEST_F(LocalStoreTest, ClearCredentialsInTheFileMoveOutAtOnce) {
    WriteStore(R"({"Our":{"Account":{"Username":"ann","Password":"old-pw","Token":"old-tok"}}})");
    ASSERT_TRUE(LocalStore::Load());
    EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Password(), "old-pw");
    const std::string text = StoreText();
    EXPECT_EQ(text.find("old-pw"), std::string::npos) << text;
    EXPECT_EQ(text.find("old-tok"), std::string::npos);
    EXPECT_NE(text.find("\"Username\":\"ann\""), std::string::npos);
    auto kept = farsail::PlatformService<farsail::CredentialStore>::Get().Load(LocalStore::kPasswordName);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value_or(""), "old-pw");
}

TEST_F(LocalStoreTest, FileContents) {
    struct Case {
        std::string text;
        float bgvolue;
        std::size_t warnings;
    };
    const std::vector<Case> cases = {
        {"{}", 0.0f, 0},                                   // constructors only, no defaults
        {"{\"Local\":{\"GameSetting\":{\"Bgvolue\":0.5}}}", 0.5f, 0},
        {"{\"Local\":", 0.6f, 1},                          // damaged: defaults, one line
        {"[1,2]", 0.6f, 1},
        {"  \n ", 0.6f, 1},                                // empty
    };
    for (const Case& c : cases) {
        WriteStore(c.text);
        LogCapture log;
        auto text = LocalStore::Load();
        ASSERT_TRUE(text) << c.text;
        EXPECT_EQ(AllValueData::Instance().rootData->Local()->GameSetting()->Bgvolue(), c.bgvolue) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), c.warnings) << c.text;
    }
}

TEST_F(LocalStoreTest, UnreadableFileIsAnErrorAndKeepsTheTree) {
    std::filesystem::create_directories(Config::DataCenterJsonPath());  // a folder where the file should be
    FillLiveTree();
    EXPECT_FALSE(LocalStore::Load());
    EXPECT_EQ(AllValueData::Instance().rootData, root_);
}

TEST_F(LocalStoreTest, FailedWriteKeepsTheOldFile) {
    FillLiveTree();
    ASSERT_TRUE(LocalStore::Save());
    const std::string before = StoreText();
    root_->Our()->Role()->Name("Changed");
    LocalStore::SetWriter([](std::ostream& out, std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size() / 2));
        return false;  // the disk fills half way
    });
    EXPECT_FALSE(LocalStore::Save());
    EXPECT_EQ(StoreText(), before);
    LocalStore::SetWriter(nullptr);
    ASSERT_TRUE(LocalStore::Save());
    EXPECT_NE(StoreText().find("Changed"), std::string::npos);
}

TEST_F(LocalStoreTest, SavingWithoutATreeWritesNothing) {
    WriteStore("{\"x\":1}");
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.OnlySaveData());
    EXPECT_EQ(StoreText(), "{\"x\":1}");
}

}  // namespace

TEST_F(LocalStoreTest, CredentialStoreTakesAndGivesSeveralEntriesAtOnce) {
    farsail::CredentialStore& store = farsail::PlatformService<farsail::CredentialStore>::Get();
    ASSERT_TRUE(store.StoreEach({{"a", "1"}, {"b", "2"}}).ok());
    auto both = store.LoadEach({"b", "a", "c"});
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(*both, (std::vector<std::optional<std::string>>{"2", "1", std::nullopt}));
    ASSERT_TRUE(store.StoreEach({{"a", ""}, {"b", "3"}}).ok());  // the empty value removes
    EXPECT_EQ(*store.LoadEach({"a", "b"}), (std::vector<std::optional<std::string>>{std::nullopt, "3"}));
}

}  // namespace farsail::testing
