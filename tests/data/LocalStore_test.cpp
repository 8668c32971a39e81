/*
 * Runs the local store through saves, loads and failures on real files in a temporary directory.
 * It checks what reaches the store file, what goes to the credential store and what comes back
 * into the live tree. A save reads the root held by the AllValueData singleton and a successful
 * load replaces it, so cases drop or refill that pointer between the two. The password and token
 * travel separately, through whichever CredentialStore is installed, which lets a case swap in one
 * that refuses. Writer, warnings, services and tree outlive a case, so the fixture resets them.
 */
#include "data/LocalStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataFixture.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "common/GeneratorRun.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "data/CredentialStore.h"
#include "data/TreeJson.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"
#include "tools/TreeAssetData.h"

namespace farsail::testing {
namespace {

// Each case gets its own temporary directory, a headless config host built on it, and the file
// credential store as the default. A case may install another credential store over that one;
// TearDown resets the service whichever is in place.
class LocalStoreTest : public DataTest {
protected:
    // The base fixture is set up first and torn down last, and the two services are reset in the
    // opposite order to their installation, so neither goes away while something installed after
    // it is still there.
    void SetUp() override {
        DataTest::SetUp();
        farsail::PlatformService<farsail::boot::ConfigHost>::Install(
            std::make_shared<boot::HeadlessConfigHost>(dir.path()));
        farsail::PlatformService<farsail::CredentialStore>::Install(
            std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultPath()));
        // The tree hangs on a singleton and would carry over from an earlier case.
        // SavingWithoutATreeWritesNothing relies on starting with none.
        AllValueData::Instance().rootData.reset();
        (void)LocalStore::TakeWarnings();  // none of an earlier case's
    }
    void TearDown() override {
        // The writer is static state. If a case that installs a failing one stops early on an
        // assertion, this keeps the saves of later cases working.
        LocalStore::SetWriter(nullptr);
        farsail::PlatformService<farsail::CredentialStore>::Reset();
        farsail::PlatformService<farsail::boot::ConfigHost>::Reset();
        DataTest::TearDown();
    }
    std::string StoreText() { return ReadFileBytes(Config::DataCenterJsonPath()).value_or("<none>"); }
    // A failed ASSERT here returns from this helper only: the calling case is marked failed but
    // runs on.
    void WriteStore(const std::string& text) {
        ASSERT_TRUE(WriteFileAtomic(Config::DataCenterJsonPath(), text));
    }
    // A live tree with client values and server values.
    void FillLiveTree() {
        // A new root on each call, so a case that loops starts from unspoiled values. The
        // singleton shares this pointer, so later edits through root_ are what the next save sees.
        root_ = std::make_shared<TreeData::Root>();
        // A value that differs from both the default 0.6 and the constructor's 0, and is exact in
        // binary, so a loaded copy can be compared with ==.
        root_->Local()->GameSetting()->Bgvolue(0.25f);
        root_->Local()->LastTreamIndex(3);
        root_->Our()->Account()->Username("ann");
        root_->Our()->Account()->Password("pw-secret-1");
        root_->Our()->Account()->Token("tok-secret-2");
        root_->Our()->Role()->Name("Ann");
        root_->Our()->Role()->Lv(42);
        // Item and SerBack stand for server data. They get values other than a fresh node's so
        // that their absence after a load shows that the store left them out.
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

// The temporary directory is new and nothing has been written, so the load takes the path for a
// missing file: an info line and a tree with defaults, not an error.
TEST_F(LocalStoreTest, FirstStartGivesTheDefaults) {
    LogCapture log;
    auto holder = UIFrame::TreeAssetData::ReadDataNodeManager("ignored");
    ASSERT_TRUE(holder);
    // The holder points at the singleton itself, so it works on the same live tree as LocalStore.
    EXPECT_EQ((*holder)->AllData, &AllValueData::Instance());
    EXPECT_EQ((*holder)->_rootStr, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "路径不存在:"));
    const auto& tree = AllValueData::Instance().rootData;
    ASSERT_TRUE(tree);
    // These values tell a defaulted tree from a merely constructed one, whose Bgvolue is 0 as the
    // "{}" case of FileContents shows.
    EXPECT_EQ(tree->Local()->GameSetting()->Bgvolue(), 0.6f);
    EXPECT_EQ(tree->Local()->GameSetting()->Soundvolue(), 0.4f);
    EXPECT_EQ(tree->Local()->GameSetting()->QualityLevel(), 1);
    EXPECT_EQ(tree->Our()->Role()->Lv(), 0);
}

TEST_F(LocalStoreTest, SaveThenLoadKeepsTheClientPartsAndCredentialsLeaveTheFile) {
    FillLiveTree();
    UIFrame::TreeAssetData holder;
    // OnlySaveData also leaves the written text in _rootStr, which is compared with the file's
    // bytes below.
    ASSERT_TRUE(holder.OnlySaveData());
    const std::string text = StoreText();
    EXPECT_EQ(holder._rootStr, text);
    EXPECT_EQ(text.find("pw-secret-1"), std::string::npos);
    EXPECT_EQ(text.find("tok-secret-2"), std::string::npos);
    // The credentials are blanked in what is written, not in the tree. Otherwise a save in
    // mid-session would log the player out.
    EXPECT_EQ(root_->Our()->Account()->Password(), "pw-secret-1") << "the live account keeps its credentials";

    // The credentials sit owner-only outside the store folder.
    auto cred = FileCredentialStore::DefaultPath();
    // st_mode also carries the file type bits, so the mask 0777 keeps just the permissions: 0600
    // for the record, 0700 for its folder.
    struct stat st {};
    ASSERT_EQ(::stat(cred.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(cred.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(cred.parent_path(), std::filesystem::path(Config::DataCenterJsonPath()).parent_path());

    // With the live tree gone, the values checked below can only have come from the file and the
    // credential store.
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
    // Emptying credentials that the loaded account held counts as a logout and removes the kept
    // ones. A fresh root that never held them does not, as
    // BadStoreKeepsTheCredentialsThroughTheNextSave checks, so an empty field alone does not
    // decide it.
    AllValueData::Instance().rootData->Our()->Account()->Token("");
    ASSERT_TRUE(LocalStore::Save());
    ASSERT_TRUE(LocalStore::Load());
    EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Password(), "");
    // The record may be gone altogether after the removal, so an unreadable file counts as empty
    // here.
    EXPECT_EQ(ReadFileBytes(cred).value_or("").find("pw-secret-1"), std::string::npos);
}

TEST_F(LocalStoreTest, ClearCredentialsInTheFileMoveOutAtOnce) {
    WriteStore(R"({"Our":{"Account":{"Username":"ann","Password":"old-pw","Token":"old-tok"}}})");
    ASSERT_TRUE(LocalStore::Load());
    EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Password(), "old-pw");
    // No save has run yet: the load itself has already rewritten the file without the two secrets,
    // while the user name stays.
    const std::string text = StoreText();
    EXPECT_EQ(text.find("old-pw"), std::string::npos) << text;
    EXPECT_EQ(text.find("old-tok"), std::string::npos);
    EXPECT_NE(text.find("\"Username\":\"ann\""), std::string::npos);
    // The result has two layers: the outer one says whether the store could be asked, the inner
    // optional whether the name has a value. Only the outer one may be dereferenced without a
    // look.
    auto kept = farsail::PlatformService<farsail::CredentialStore>::Get().Load(LocalStore::kPasswordName);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value_or(""), "old-pw");
}

// A file that parses to an object gives a tree from the constructors plus what the file holds, so
// "{}" yields 0. A damaged, empty or non-object file gives the defaults, so 0.6, with one log
// line. In both groups the load succeeds.
TEST_F(LocalStoreTest, FileContents) {
    struct Case {
        std::string text;
        float bgvolue;
        // The expected number of warning and error lines together, so a case does not fix which of
        // the two levels is used.
        std::size_t warnings;
    };
    const std::vector<Case> cases = {
        {"{}", 0.0f, 0},  // constructors only, no defaults
        {"{\"Local\":{\"GameSetting\":{\"Bgvolue\":0.5}}}", 0.5f, 0},
        {"{\"Local\":", 0.6f, 1},  // damaged: defaults, one line
        {"[1,2]", 0.6f, 1},
        {"  \n ", 0.6f, 1},  // empty
    };
    for (const Case& c : cases) {
        WriteStore(c.text);
        // A new capture for each case, started after the write, so that the count covers this load
        // alone.
        LogCapture log;
        auto text = LocalStore::Load();
        ASSERT_TRUE(text) << c.text;
        EXPECT_EQ(AllValueData::Instance().rootData->Local()->GameSetting()->Bgvolue(), c.bgvolue) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), c.warnings)
            << c.text;
    }
}

TEST_F(LocalStoreTest, UnreadableFileIsAnErrorAndKeepsTheTree) {
    // The path exists but cannot be read as a file. That must not be taken for a first start,
    // because replacing the tree with defaults would let the next save overwrite what is there.
    std::filesystem::create_directories(Config::DataCenterJsonPath());  // a folder where the file should be
    FillLiveTree();
    EXPECT_FALSE(LocalStore::Load());
    // Compares the pointers: the very same root is still installed, not an equal copy.
    EXPECT_EQ(AllValueData::Instance().rootData, root_);
}

TEST_F(LocalStoreTest, FailedWriteKeepsTheOldFile) {
    FillLiveTree();
    ASSERT_TRUE(LocalStore::Save());
    const std::string before = StoreText();
    root_->Our()->Role()->Name("Changed");
    LocalStore::SetWriter([](std::ostream& out, std::string_view text) {
        // Half of the text really goes out before the failure is reported, so the case would
        // notice a save that wrote straight into the store file: the old text would be cut or
        // replaced.
        out.write(text.data(), static_cast<std::streamsize>(text.size() / 2));
        return false;  // the disk fills half way
    });
    EXPECT_FALSE(LocalStore::Save());
    EXPECT_EQ(StoreText(), before);
    // Passing nullptr brings the normal writer back, and the changed name, still in the live tree,
    // is written by the next save.
    LocalStore::SetWriter(nullptr);
    ASSERT_TRUE(LocalStore::Save());
    EXPECT_NE(StoreText().find("Changed"), std::string::npos);
}

TEST_F(LocalStoreTest, BadStoreKeepsTheCredentialsThroughTheNextSave) {
    struct Case {
        const char* name;
        // Puts the store file into the case's bad state after a good save. The credential record
        // is not touched, which is what lets the load restore the login.
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"missing", [] { std::filesystem::remove(Config::DataCenterJsonPath()); }},
        {"empty", [this] { WriteStore(""); }},
        {"damaged", [this] { WriteStore("{\"Our\":{\"Account\":"); }},
        {"no root", [this] { WriteStore("[1]"); }},
    };
    for (const Case& c : cases) {
        FillLiveTree();
        // This save puts both secrets into the credential store. Without it the load after the
        // spoiling would have nothing to give back.
        ASSERT_TRUE(LocalStore::Save()) << c.name;
        c.spoil();
        ASSERT_TRUE(LocalStore::Load()) << c.name;
        // The player stays logged in: the fresh account gets the kept credentials back.
        EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Password(), "pw-secret-1") << c.name;
        EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Token(), "tok-secret-2") << c.name;
        ASSERT_TRUE(LocalStore::Save()) << c.name;
        // A tree that never held them (a fresh root) saves without blanking them either.
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        ASSERT_TRUE(LocalStore::Save()) << c.name;
        // An error and a missing value are checked apart: the store must answer, and the answer
        // must still hold something for both names.
        for (auto name : {LocalStore::kPasswordName, LocalStore::kTokenName}) {
            auto kept = PlatformService<CredentialStore>::Get().Load(name);
            ASSERT_TRUE(kept) << c.name;
            EXPECT_TRUE(kept->has_value()) << c.name << " " << name;
        }
        ASSERT_TRUE(LocalStore::Load()) << c.name;
        EXPECT_EQ(AllValueData::Instance().rootData->Our()->Account()->Token(), "tok-secret-2") << c.name;
    }
}

// Counts the renames and fails the chosen one (1-based; 0 fails none).
class CountingCalls : public FileSystemCalls {
public:
    int renames = 0;
    int failRename = 0;
    int Rename(const char* from, const char* to) override {
        // The count goes up before the comparison, so the first call is 1 and failRename 0 never
        // matches. One call fails and later ones pass through.
        if (++renames == failRename) {
            // Mimics a failing rename(2), with errno set and -1 returned, before the real call is
            // made, so the target file stays as it was.
            errno = EIO;
            return -1;
        }
        return FileSystemCalls::Rename(from, to);
    }
};

TEST_F(LocalStoreTest, PasswordAndTokenChangeInOneReplace) {
    FillLiveTree();
    ASSERT_TRUE(LocalStore::Save());
    root_->Our()->Account()->Password("pw-new");
    root_->Our()->Account()->Token("tok-new");
    {
        auto calls = PlatformServiceScope<FileSystemCalls, CountingCalls>::Make();
        // A save replaces the credential record first and the store second. Failing rename 1
        // therefore hits the credentials alone, and the count of 2 shows that the save still went
        // on to the store.
        calls->failRename = 1;  // the credential record's replace fails
        LogCapture log;
        EXPECT_TRUE(LocalStore::Save());
        EXPECT_EQ(calls->renames, 2) << "the store is written all the same";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the credentials not kept"));
    }
    EXPECT_EQ(StoreText().find("pw-new"), std::string::npos);
    // Neither changed: no new password beside the old token.
    EXPECT_EQ(PlatformService<CredentialStore>::Get().Load(LocalStore::kPasswordName)->value_or(""),
              "pw-secret-1");
    EXPECT_EQ(PlatformService<CredentialStore>::Get().Load(LocalStore::kTokenName)->value_or(""),
              "tok-secret-2");
    {
        auto calls = PlatformServiceScope<FileSystemCalls, CountingCalls>::Make();
        // The live account still holds the new pair, so a plain second save is enough to bring the
        // record up to date.
        ASSERT_TRUE(LocalStore::Save());
        EXPECT_EQ(calls->renames, 2) << "one replace for the credential record, one for the store";
    }
    EXPECT_EQ(PlatformService<CredentialStore>::Get().Load(LocalStore::kPasswordName)->value_or(""),
              "pw-new");
    EXPECT_EQ(PlatformService<CredentialStore>::Get().Load(LocalStore::kTokenName)->value_or(""), "tok-new");
}

// A credential store that refuses every call while `refusing` is set, as a locked keyring
// whose unlock is dismissed does; otherwise the owner-only file's.
constexpr std::string_view kRefusal = "Cannot create an item in a locked collection";
// Refusal starts switched on. Accepted calls go to a real file store at the default path, so a
// record written while it accepts can be read back later and outlives the refusals.
class RefusingCredentialStore final : public CredentialStore {
public:
    RefusingCredentialStore() : m_file(FileCredentialStore::DefaultPath()) {}
    bool refusing = true;
    Result<std::optional<std::string>> Load(std::string_view name) override {
        return refusing ? Error{std::string(kRefusal)} : m_file.Load(name);
    }
    Result<void> Store(std::string_view name, std::string_view value) override {
        return refusing ? Error{std::string(kRefusal)} : m_file.Store(name, value);
    }
    Result<void> StoreAll(const Entries& entries) override {
        return refusing ? Error{std::string(kRefusal)} : m_file.StoreAll(entries);
    }
    std::string Where() const override { return "a store that refuses"; }
    bool unconfirmed = false;  // its refusals are changes sent and not answered
    // Tied to refusing, so a change that was accepted is not reported as unconfirmed even when the
    // flag is left on.
    bool LastChangeUnconfirmed() const override { return refusing && unconfirmed; }

private:
    FileCredentialStore m_file;
};

TEST_F(LocalStoreTest, ARefusingCredentialStoreCostsOnlyTheCredentials) {
    auto store = std::make_shared<RefusingCredentialStore>();
    PlatformService<CredentialStore>::Install(store);
    // The first save must succeed in full, so that there is an old record whose survival can be
    // checked after the refused change.
    store->refusing = false;
    FillLiveTree();
    ASSERT_TRUE(LocalStore::Save());
    store->refusing = true;
    root_->Our()->Role()->Name("Changed");
    root_->Our()->Account()->Password("pw-typed-new");
    LogCapture log;
    auto saved = LocalStore::Save();
    ASSERT_TRUE(saved) << saved.error();
    const std::string text = StoreText();
    EXPECT_EQ(*saved, text);
    EXPECT_NE(text.find("Changed"), std::string::npos) << "the game state is saved";
    // Neither the new password nor the old pair may appear: a refused credential store is no
    // reason to fall back to clear text in the store file.
    for (const char* secret : {"pw-typed-new", "pw-secret-1", "tok-secret-2"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string(kRefusal)));
    // Kept for a program whose game log is off, once, with the same words.
    const std::vector<std::string> warnings = LocalStore::TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with start 0 matches only at the beginning, so this is a test for the prefix.
    EXPECT_EQ(warnings[0].rfind("local store saved to ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find(kRefusal), std::string::npos) << warnings[0];
    // Taking the warnings empties the list, so a second call gives none and no warning is shown
    // twice.
    EXPECT_EQ(LocalStore::TakeWarnings(), std::vector<std::string>());
    // The old record stays as it was.
    store->refusing = false;
    // Load refuses as well, so the store has to accept again before the record can be read.
    EXPECT_EQ(store->Load(LocalStore::kPasswordName)->value_or(""), "pw-secret-1");
    EXPECT_EQ(store->Load(LocalStore::kTokenName)->value_or(""), "tok-secret-2");
}

// A change the credential store took and never answered may still be made: the warning says
// that it was not confirmed, not that the credentials were lost.
TEST_F(LocalStoreTest, ACredentialChangeTheStoreDidNotAnswerIsToldAsNotConfirmed) {
    auto store = std::make_shared<RefusingCredentialStore>();
    PlatformService<CredentialStore>::Install(store);
    FillLiveTree();
    store->unconfirmed = true;
    ASSERT_TRUE(LocalStore::Save());
    const std::vector<std::string> warnings = LocalStore::TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    // The whole sentence is compared because programs show it to the user: where the store went,
    // what became of the credentials, and the store's own reason at the end.
    EXPECT_EQ(warnings[0], "local store saved to " + Config::DataCenterJsonPath() +
                               ", the credentials sent but not confirmed: the credential store did not "
                               "answer: " +
                               std::string(kRefusal));
    EXPECT_EQ(StoreText().find("pw-secret-1"), std::string::npos);
}

// Credentials that were already in clear in the file have no other copy until the credential store
// accepts them. Dropping them earlier would log the player out for good.
TEST_F(LocalStoreTest, ClearCredentialsARefusingCredentialStoreLeavesStayInTheFileUntilItTakesThem) {
    auto store = std::make_shared<RefusingCredentialStore>();
    PlatformService<CredentialStore>::Install(store);
    WriteStore(R"({"Our":{"Account":{"Username":"ann","Password":"old-pw","Token":"old-tok"}}})");
    LogCapture log;
    // The second run loads what the first one saved, which proves that the old secrets survive a
    // full save and load. The run number goes into LastTreamIndex to show that each save really
    // rewrote the file.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(LocalStore::Load());
        const auto& tree = AllValueData::Instance().rootData;
        EXPECT_EQ(tree->Our()->Account()->Password(), "old-pw");
        tree->Local()->LastTreamIndex(run);
        ASSERT_TRUE(LocalStore::Save());
        const std::string text = StoreText();
        EXPECT_NE(text.find("\"LastTreamIndex\":" + std::to_string(run)), std::string::npos) << text;
        EXPECT_NE(text.find("old-pw"), std::string::npos) << text;
        EXPECT_NE(text.find("old-tok"), std::string::npos) << text;
    }
    // A password typed while the store refuses is not written in clear.
    AllValueData::Instance().rootData->Our()->Account()->Password("pw-typed-new");
    ASSERT_TRUE(LocalStore::Save());
    EXPECT_EQ(StoreText().find("pw-typed-new"), std::string::npos);
    EXPECT_NE(StoreText().find("old-pw"), std::string::npos);
    // Once the store takes the credentials, they leave the file.
    store->refusing = false;
    // The live password and the token carried over from the file now move out together, so the
    // record ends up with "pw-typed-new" and "old-tok".
    ASSERT_TRUE(LocalStore::Save());
    EXPECT_EQ(StoreText().find("old-pw"), std::string::npos);
    EXPECT_EQ(StoreText().find("old-tok"), std::string::npos);
    EXPECT_EQ(store->Load(LocalStore::kPasswordName)->value_or(""), "pw-typed-new");
    EXPECT_EQ(store->Load(LocalStore::kTokenName)->value_or(""), "old-tok");
    // One more save checks that the carried-over secrets are forgotten after the move and do not
    // return to the file.
    ASSERT_TRUE(LocalStore::Save());
    EXPECT_EQ(StoreText().find("old-pw"), std::string::npos);
}

TEST_F(LocalStoreTest, CredentialTemporariesLeftByAKillAreRemovedBeforeUse) {
    FillLiveTree();
    ASSERT_TRUE(LocalStore::Save());
    const auto cred = FileCredentialStore::DefaultPath();
    // What a save killed between writing and renaming leaves: a temporary of this process
    // that no save is writing any more.
    const auto left =
        cred.parent_path() / (".credentials.json.tmp-" + std::to_string(::getpid()) + "-424242");
    ASSERT_TRUE(WriteFileAtomic(left, "{\"account.password\":\"pw-secret-1\"}"));
    // Reading a single entry is enough to clear the leftover; no save is needed. One entry must
    // remain in the folder afterwards, the record itself.
    ASSERT_TRUE(PlatformService<CredentialStore>::Get().Load(LocalStore::kPasswordName));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cred.parent_path()), {}), 1);
}

// The store round trip: what a save writes is the whole fresh root holding the live parts
// written by the general writer, and loading it gives a tree that writes the same text.
TEST_F(LocalStoreTest, RoundTripKeepsEveryStoredValueByteForByte) {
    FillLiveTree();
    auto& local = *root_->Local();
    // Values that strain the number text: both zeros, fractions without an exact binary form, and
    // integers beyond float precision. 16777217 is 2^24 + 1, for instance, and is already held as
    // 16777216.
    const float values[] = {0.0f, -0.0f, 0.1f, 12.5f, -3.75f, 1e-5f, 123456789.0f, 0.3333333f, 16777217.0f};
    int key = 0;
    for (float v : values) {
        auto pose = std::make_shared<TreeData::ScenePosesone>();
        pose->Key(++key);
        pose->RoleX(v);
        pose->RoleY(-v * 7);
        pose->CamX(v / 3);
        local.ScenePoses()->Put(std::to_string(key), pose);
        auto guide = std::make_shared<TreeData::Guidedone>();
        // Spreads negative keys of growing size: the last of the nine is -9 * 1000003 = -9000027,
        // checked again after the load.
        guide->Key(-key * 1000003);
        local.Guided()->push_back(guide);
    }
    // Quotes, a line break, a control character and non-ASCII text each need right handling in
    // JSON on the way out and back.
    root_->Our()->Role()->Name("远帆\"船长\"\n\x01");

    auto saved = LocalStore::Save();
    ASSERT_TRUE(saved);
    TreeData::Root whole;
    whole.Local(root_->Local());
    // The account is copied before it is blanked. Local and Role are only shared with the live
    // tree, and blanking a shared account would wipe the live credentials.
    auto blanked = std::make_shared<TreeData::Account>(*root_->Our()->Account());
    blanked->Password("");
    blanked->Token("");
    whole.Our()->Account(blanked);
    whole.Our()->Role(root_->Our()->Role());
    EXPECT_EQ(*saved, TreeJson::Write(whole));
    EXPECT_EQ(StoreText(), *saved);

    AllValueData::Instance().rootData.reset();
    ASSERT_TRUE(LocalStore::Load());
    const auto& loaded = AllValueData::Instance().rootData;
    ASSERT_TRUE(loaded);
    // The loaded tree holds the credentials again, yet its text equals the saved one, so Serialize
    // leaves them out too.
    EXPECT_EQ(LocalStore::Serialize(), *saved);
    EXPECT_EQ(loaded->Our()->Role()->Name(), "远帆\"船长\"\n\x01");
    ASSERT_EQ(loaded->Local()->ScenePoses()->size(), std::size(values));
    // Keys count from 1, so "4" is the fourth value of the array, 12.5.
    EXPECT_EQ(loaded->Local()->ScenePoses()->Find("4")->RoleX(), 12.5f);
    EXPECT_EQ(loaded->Local()->Guided()->back()->Key(), -key * 1000003);
    EXPECT_EQ(loaded->Our()->Account()->Password(), "pw-secret-1");
    // Every part outside the stored ones is a fresh node again.
    EXPECT_EQ(TreeJson::Write(*loaded->All()), TreeJson::Write(TreeData::All()));
    EXPECT_EQ(TreeJson::Write(*loaded->Our()->Item()), TreeJson::Write(TreeData::Item()));
}

// The tools' save: the store first, then one generation run whose key index lands in the
// server documents beside the checkout.
TEST_F(LocalStoreTest, ToolSaveWritesTheStoreThenTheKeyIndex) {
    // The cast to a reference throws if another host is installed, instead of going on with a
    // wrong one.
    auto& host = dynamic_cast<boot::HeadlessConfigHost&>(farsail::PlatformService<boot::ConfigHost>::Get());
    host.dataPath = (dir / "client" / "Assets").string();
    const std::filesystem::path index = std::filesystem::path(Config::AutoGoTreeDataPath()) / "index";
    // Checked before anything is saved: the index path must start with the temporary directory, or
    // the run below would write outside it.
    ASSERT_EQ(index.string().rfind(dir.path().string(), 0), 0u) << index;

    FillLiveTree();
    UIFrame::TreeAssetData holder;
    auto name = std::make_shared<FieldTree>("Name");
    name->hashCode = 256;
    name->GetComponent<UIFrame::FieldTypeComponent>()->currentName = "string";
    name->tran().SetParent(&holder.Root()->tran());
    farsail::testing::WriteAccessorSources(Config::AutoTreeDataPath());
    ASSERT_TRUE(holder.SaveToFile());
    EXPECT_EQ(holder._rootStr, StoreText());
    EXPECT_NE(StoreText().find("\"LastTreamIndex\":3"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(index).value_or("<none>"), holder.KeyIndexText());

    // A key used twice: the store is saved, the run writes nothing.
    std::filesystem::remove(index);
    root_->Local()->LastTreamIndex(4);
    auto twin = std::make_shared<FieldTree>("Twin");
    // The same code as the first field, 256. The run refuses it and SaveToFile returns false,
    // although the store with LastTreamIndex 4 is already on disk.
    twin->hashCode = 256;
    twin->tran().SetParent(&holder.Root()->tran());
    EXPECT_FALSE(holder.SaveToFile());
    EXPECT_NE(StoreText().find("\"LastTreamIndex\":4"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(index));
}

TEST_F(LocalStoreTest, SavingWithoutATreeWritesNothing) {
    // A text that no tree would produce, so any rewrite of the file would show. Having no tree
    // counts as success, not as a failed save.
    WriteStore("{\"x\":1}");
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.OnlySaveData());
    EXPECT_EQ(StoreText(), "{\"x\":1}");
}

TEST_F(LocalStoreTest, CredentialStoreTakesAndGivesSeveralEntriesAtOnce) {
    farsail::CredentialStore& store = farsail::PlatformService<farsail::CredentialStore>::Get();
    ASSERT_TRUE(store.StoreAll({{"a", "1"}, {"b", "2"}}).ok());
    auto both = store.LoadEach({"b", "a", "c"});
    // Answers follow the order of the names asked for, not the order of storing: b, a, c gives
    // "2", "1" and no value. An unknown name is an empty entry, not an error.
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(*both, (std::vector<std::optional<std::string>>{"2", "1", std::nullopt}));
    ASSERT_TRUE(store.StoreAll({{"a", ""}, {"b", "3"}}).ok());  // the empty value removes
    EXPECT_EQ(*store.LoadEach({"a", "b"}), (std::vector<std::optional<std::string>>{std::nullopt, "3"}));
}

}  // namespace
}  // namespace farsail::testing
