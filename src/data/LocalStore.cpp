#include "data/LocalStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/CredentialStore.h"
#include "data/TreeJson.h"
#include "data/TreeRelease.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"

namespace farsail {
namespace {

// The account that last held the kept credentials (put back by a load or written by a
// save). Only that account, blanked, removes them: a logout. A fresh account that never
// held them (defaults, a new tree) leaves the credential store alone.
std::weak_ptr<TreeData::Account>& HoldingAccount() {
    static std::weak_ptr<TreeData::Account> account;
    return account;
}

// The credentials the store file holds in clear (an older client's file whose move into
// the credential store was refused), with the file's path; none when it holds none. A save
// the credential store refuses writes them back, so nothing is lost; no other save does.
struct ClearCredentials {
    std::string path;
    std::string password;
    std::string token;
};
std::optional<ClearCredentials>& ClearInFile() {
    static std::optional<ClearCredentials> clear;
    return clear;
}

// The warnings of the loads and saves not yet taken (TakeWarnings).
std::vector<std::string>& Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

// A warning of the store: to the game's log, and kept for the program to tell (the latest
// kKeptWarnings of them, for a program that never takes them).
constexpr size_t kKeptWarnings = 16;
void Warn(std::string warning) {
    engine::Log::Warning(warning);
    std::vector<std::string>& kept = Warnings();
    if (kept.size() == kKeptWarnings) {
        kept.erase(kept.begin());
    }
    kept.push_back(std::move(warning));
}

LocalStore::Writer& InstalledWriter() {
    static LocalStore::Writer writer;
    return writer;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// Puts the kept credentials back into the loaded account, or, when the file still
// held them in clear, moves them into the credential store. True when the file must
// be rewritten.
bool SettleCredentials(const std::shared_ptr<TreeData::Account>& held) {
    TreeData::Account& account = *held;
    CredentialStore& store = farsail::PlatformService<farsail::CredentialStore>::Get();
    if (!account.Password().empty() || !account.Token().empty()) {
        CredentialStore::Entries moved;
        if (!account.Password().empty()) {
            moved.emplace_back(LocalStore::kPasswordName, account.Password());
        }
        if (!account.Token().empty()) {
            moved.emplace_back(LocalStore::kTokenName, account.Token());
        }
        Result<void> kept = store.StoreAll(moved);
        if (!kept) {
            Warn("CenterJson.txt holds credentials in clear and the credential store refused them: " +
                 kept.error());
            ClearInFile() =
                ClearCredentials{Config::DataCenterJsonPath(), account.Password(), account.Token()};
            return false;
        }
        HoldingAccount() = held;
        return true;
    }
    Result<std::vector<std::optional<std::string>>> kept =
        store.LoadEach({LocalStore::kPasswordName, LocalStore::kTokenName});
    if (!kept) {
        Warn("local store: the credential store cannot be read: " + kept.error());
        return false;
    }
    if ((*kept)[0]) {
        account.Password(*(*kept)[0]);
    }
    if ((*kept)[1]) {
        account.Token(*(*kept)[1]);
    }
    if (!account.Password().empty() || !account.Token().empty()) {
        HoldingAccount() = held;
    }
    return false;
}

// A missing or unusable file gives a fresh tree with the defaults; the credential store
// is its own truth, so the kept credentials go back into the fresh account.
void LoadDefaults() {
    auto root = std::make_shared<TreeData::Root>();
    TreeRelease::Drop(std::exchange(AllValueData::Instance().rootData, root));
    SceneMainData::SetDefaultLocalData();
    SettleCredentials(root->Our()->Account());
}

}  // namespace

std::vector<std::string> LocalStore::TakeWarnings() {
    return std::exchange(Warnings(), {});
}

void LocalStore::SetWriter(Writer writer) {
    InstalledWriter() = std::move(writer);
}

Result<std::string> LocalStore::Load() {
    const std::string path = Config::DataCenterJsonPath();
    std::error_code ec;
    // What the file holds in clear is read again (a file that does not read leaves it as it was).
    auto forgetClear = [&path] {
        if (ClearInFile() && ClearInFile()->path == path) {
            ClearInFile().reset();
        }
    };
    if (!std::filesystem::exists(path, ec)) {
        forgetClear();
        engine::Log::Info("路径不存在:" + path);
        LoadDefaults();
        return std::string();
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Error{"local store " + path + " is not a file"};
    }
    // Read with the room the tree reader wants after the text, so it parses the text in place.
    Result<std::string> read = ReadFileBytes(path, TreeJson::kReadRoom);
    if (!read) {
        return Error{read.error()};
    }
    forgetClear();
    std::string_view body = *read;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") {
        body.remove_prefix(3);
    }
    body = Trim(body);
    // The usual file has neither a mark nor blanks around it: its text is taken, not copied.
    std::string text = body.size() == read->size() ? std::move(*read) : std::string(body);
    if (text.empty()) {
        Warn("local store " + path + " is empty: loading the defaults");
        LoadDefaults();
        return text;
    }
    Result<std::shared_ptr<TreeData::Root>> root = [&] {
        TreeJson::ReadRoom room(text);
        return TreeJson::Read<TreeData::Root>(text);
    }();
    if (!root) {
        Warn("local store " + path + " is damaged, loading the defaults: " + root.error());
        LoadDefaults();
        return text;
    }
    TreeRelease::Drop(std::exchange(AllValueData::Instance().rootData, *root));  // the old tree, freed aside
    if (SettleCredentials((*root)->Our()->Account())) {
        Result<std::string> saved = Save();
        if (!saved) {
            Warn("local store: rewriting " + path + " without credentials failed: " + saved.error());
        }
    }
    return text;
}

namespace {

// The text of a save, the account's password and token written as given.
std::string SerializeWith(std::string_view password, std::string_view token) {
    const std::shared_ptr<TreeData::Root> live = AllValueData::Instance().rootData;
    if (!live) {
        return std::string();
    }
    const std::shared_ptr<TreeData::Account>& account = live->Our()->Account();
    // A fresh root holding the live parts, written without building it: every other node
    // is a fresh one's text (TreeJson::WriteWith).
    TreeData::Account written(*account);
    written.Password(std::string(password));
    written.Token(std::string(token));
    std::vector<TreeJson::Replacement> ourParts{{"Account", &written}};
    if (const auto& role = live->Our()->Role()) {
        ourParts.push_back({"Role", role.get()});
    }
    std::string ourText;
    TreeJson::WriteWith(TreeMeta::Info<TreeData::Our>(), ourParts, ourText);
    std::vector<TreeJson::Replacement> rootParts{{"Our", nullptr, &ourText}};
    if (const auto& local = live->Local()) {
        rootParts.push_back({"Local", local.get()});
    }
    std::string text;
    TreeJson::WriteWith(TreeMeta::Info<TreeData::Root>(), rootParts, text);

    return text;
}

}  // namespace

std::string LocalStore::Serialize() {
    return SerializeWith("", "");
}

Result<std::string> LocalStore::Save() {
    const std::shared_ptr<TreeData::Root> live = AllValueData::Instance().rootData;
    if (!live) {
        return std::string();
    }
    const std::shared_ptr<TreeData::Account>& account = live->Our()->Account();
    // Password and token are one record, written in one change. An account that holds
    // neither removes the kept ones only when it held them before (a logout).
    const bool holds = !account->Password().empty() || !account->Token().empty();
    std::optional<std::string> refusal;
    bool unconfirmed = false;  // sent and not answered: the store may yet keep them
    if (holds || HoldingAccount().lock() == account) {
        CredentialStore& store = farsail::PlatformService<farsail::CredentialStore>::Get();
        Result<void> kept =
            store.StoreAll({{kPasswordName, account->Password()}, {kTokenName, account->Token()}});
        if (kept) {
            HoldingAccount() = holds ? account : std::shared_ptr<TreeData::Account>();
        } else {
            refusal = kept.error();
            unconfirmed = store.LastChangeUnconfirmed();
        }
    }

    // Refused, the credentials stay where they were: in the credential store's old record, and
    // in clear in the file when an older file held them so (never newly written in clear).
    const std::string path = Config::DataCenterJsonPath();
    const std::optional<ClearCredentials>& clear = ClearInFile();
    const bool keepClear = refusal && clear && clear->path == path;
    std::string text = keepClear ? SerializeWith(clear->password, clear->token) : Serialize();

    const Writer& custom = InstalledWriter();
    Result<void> written = WriteFileAtomic(path, [&](std::ostream& out) {
        if (custom) {
            return custom(out, text);
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
    if (!written) {
        return Error{written.error()};
    }
    if (!keepClear && clear && clear->path == path) {
        ClearInFile().reset();
    }
    if (refusal) {
        Warn("local store saved to " + path +
             (unconfirmed ? ", the credentials sent but not confirmed" : ", the credentials not kept") +
             (keepClear ? " (it keeps those it held in clear)" : "") +
             (unconfirmed ? ": the credential store did not answer: "
                          : ": the credential store refused them: ") +
             *refusal);
    }
    return text;
}

}  // namespace farsail
